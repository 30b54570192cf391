// The module's entry point: FLINT's factoriser (polynomial_factoriser_flint.cpp) behind the one
// symbol the module exports. No exception crosses it: the factoriser returns how it ended.
#include "irreducible/irreducible_factors.hpp"

extern "C" __attribute__((visibility("default"))) scomponi::factoring
SCOMPONI_MODULE_ENTRY_NAME(const scomponi::polynomial* p, scomponi::irreducible_factorisation* result) {
    return scomponi::factor_over_integers(*p, *result);
}
