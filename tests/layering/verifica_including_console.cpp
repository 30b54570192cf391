// Built only to show that the sheet's computation cannot see the console: it returns data
// and writes nothing, so this must not compile.
#include "console/console.hpp"
#include "verifica/verifica.hpp"
