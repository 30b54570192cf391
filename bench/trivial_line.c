/* The yardstick of the process benchmarks: a C program that prints one line, or, given a
   count, that many bytes of copies of it (the last one cut short), as a program whose
   output is as long as the one it is compared with, through stdio as C programs write. */
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    static const char line[] = "Inserire il grado dell'equazione che si desidera scomporre: \n";
    long bytes = argc > 1 ? strtol(argv[1], NULL, 10) : 0;
    if (bytes <= 0) {
        fputs(line, stdout);
        return 0;
    }
    while (bytes > 0) {
        const size_t size = (size_t)bytes < sizeof line - 1 ? (size_t)bytes : sizeof line - 1;
        fwrite(line, 1, size, stdout);
        bytes -= (long)size;
    }
    return 0;
}
