// Built only to show that the zeros layer cannot see the console: this must not compile.
#include "console/console.hpp"
#include "zeros/divisors.hpp"
