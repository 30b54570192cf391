// The fattorizzazione completa in several letters by the factoriser built into the program.
#include "irreducible/several_letters.hpp"
#include "letters/literal_plan.hpp"

namespace scomponi {

namespace {

bool factor_by_flint(const literal_polynomial& p, std::size_t letters, int128& content, literal_polynomial* factors,
                     std::int32_t* exponents, std::size_t& count) {
    static_assert(max_letters >= most_literal_letters && max_letter_terms >= most_literal_terms);
    letter_polynomial given; // about 6 KB, and the factorisation about 100 KB: the run's deepest frame
    given.letters = letters;
    given.count = p.count;
    for (std::size_t i = 0; i < p.count; ++i) {
        given.terms[i].coefficient = p.terms[i].coefficient;
        for (std::size_t k = 0; k < letters; ++k) {
            given.terms[i].exponents[k] = p.terms[i].exponents[k];
        }
    }
    letter_factorisation found;
    if (factor_in_several_letters(given, found) != factoring::done || found.count > most_literal_step_factors) {
        return false;
    }
    content = found.content;
    count = found.count;
    for (std::size_t f = 0; f < found.count; ++f) {
        const letter_polynomial& base = found.factors[f].factor;
        literal_polynomial& to = factors[f];
        to = literal_polynomial{};
        for (std::size_t i = 0; i < base.count; ++i) {
            literal_term t;
            t.coefficient = base.terms[i].coefficient;
            for (std::size_t k = 0; k < letters; ++k) {
                t.exponents[k] = base.terms[i].exponents[k];
            }
            if (!add_term(to, t)) {
                return false;
            }
        }
        sort_terms(to);
        exponents[f] = found.factors[f].multiplicity;
    }
    return true;
}

} // namespace

literal_factoriser built_in_literal_factoriser() {
    return factor_by_flint;
}

} // namespace scomponi
