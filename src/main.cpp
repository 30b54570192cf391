#include "dialogue/dialogue.hpp"
#include "dialogue/standard_console.hpp"

int main() {
    scomponi::console console = scomponi::make_standard_console();
    return scomponi::run_dialogue(console);
}
