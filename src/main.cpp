#include "console/standard_console.hpp"
#include "dialogue/dialogue.hpp"

int main() {
    scomponi::console console = scomponi::make_standard_console();
    return scomponi::run_dialogue(console);
}
