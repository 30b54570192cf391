// The module's entry point: NTL's factoriser (integer_factoriser_ntl.cpp) behind the one
// symbol the module exports.
#include "irreducible/irreducible_factors.hpp"

extern "C" __attribute__((visibility("default"))) bool
SCOMPONI_MODULE_ENTRY_NAME(const scomponi::polynomial* p, scomponi::irreducible_factorisation* result) {
    return scomponi::factor_over_integers(*p, *result);
}
