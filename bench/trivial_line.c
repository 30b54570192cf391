/* The yardstick of the process benchmarks: a C program that prints one line. */
#include <stdio.h>

int main(void) {
    puts("Inserire il grado dell'equazione che si desidera scomporre: ");
    return 0;
}
