// The fattorizzazione completa in several letters by the factoriser built into the program.
#include <memory>

#include "core/allocation.hpp"
#include "irreducible/several_letters.hpp"
#include "letters/literal_plan.hpp"

namespace scomponi {

namespace {

// The polynomial as the factoriser takes it and its factorisation, about 110 KB: off the stack,
// for the call, and not cleared first: only what is written is touched.
struct flint_tables {
    // An anonymous union member is not constructed with its struct, so each field of given has to
    // be assigned before it is read.
    union {
        letter_polynomial given;
    };
    union {
        letter_factorisation found;
    };
    flint_tables() {}
};

literal_factoring factor_by_flint(const literal_polynomial& p, std::size_t letters, int128& content,
                                  literal_polynomial* factors, std::int32_t* exponents, std::size_t& count) {
    // The copy below relies on this: every term and exponent index of p has a place in given.
    static_assert(max_letters >= most_literal_letters && max_letter_terms >= most_literal_terms);
    const allocated<flint_tables> tables = allocate<flint_tables>();
    if (tables == nullptr) {
        return literal_factoring::out_of_memory;
    }
    letter_polynomial& given = tables->given;
    given.letters = letters;
    given.count = p.count;
    for (std::size_t i = 0; i < p.count; ++i) {
        given.terms[i].coefficient = p.terms[i].coefficient;
        // The table starts uncleared, so the exponents past the letters in use are set to 0 by
        // hand.
        for (std::size_t k = 0; k < max_letters; ++k) {
            given.terms[i].exponents[k] = k < letters ? p.terms[i].exponents[k] : 0;
        }
    }
    letter_factorisation& found = tables->found;
    const factoring done = factor_in_several_letters(given, found);
    if (done == factoring::out_of_memory) {
        return literal_factoring::out_of_memory;
    }
    // The caller's factors and exponents are indexed by f up to found.count, hence the bound
    // before anything is written to them.
    if (done != factoring::done || found.count > most_literal_step_factors) {
        return literal_factoring::left_whole;
    }
    content = found.content;
    count = found.count;
    for (std::size_t f = 0; f < found.count; ++f) {
        const letter_polynomial& base = found.factors[f].factor;
        // Made anew with count 0, whatever the slot held before, so that add_term starts from an
        // empty polynomial.
        literal_polynomial& to = *std::construct_at(&factors[f]);
        for (std::size_t i = 0; i < base.count; ++i) {
            literal_term t;
            t.coefficient = base.terms[i].coefficient;
            for (std::size_t k = 0; k < letters; ++k) {
                t.exponents[k] = base.terms[i].exponents[k];
            }
            // A factor with more than most_literal_terms terms ends here, with content, count and
            // the earlier factors already written: they mean something only when done is returned.
            if (!add_term(to, t)) {
                return literal_factoring::left_whole;
            }
        }
        // literal_equal compares terms position by position, so the factor must leave in the
        // textbook's order.
        sort_terms(to);
        exponents[f] = found.factors[f].multiplicity;
    }
    return literal_factoring::done;
}

} // namespace

literal_factoriser built_in_literal_factoriser() {
    return factor_by_flint;
}

} // namespace scomponi
