// Built only to show that the operand's notation cannot see the command line: this must not
// compile.
#include "notation/notation.hpp"
#include "options/options.hpp"
