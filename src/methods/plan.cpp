#include "methods/plan.hpp"

#include <algorithm>
#include <cstdint>

#include "core/numbers.hpp"
#include "methods/polynomial_arithmetic.hpp"

namespace scomponi {

namespace {

// The factors of the polynomial so far, in the textbook's order: distinct, each of degree 1
// or more with its multiplicity, so no more than 19 of them.
struct work_list {
    struct item {
        polynomial base;
        std::int32_t exponent = 1;
        bool irreducible = false;
    };
    std::array<item, max_degree> items{};
    std::size_t count = 0;

    // Adds base^exponent at `at` (then one place further), or to the entry of an equal base.
    void add(std::size_t& at, const polynomial& base, std::int32_t exponent, bool irreducible) {
        if (add_to_equal_factor(items, count, &item::base, &item::exponent, base, exponent)) {
            return;
        }
        for (std::size_t i = count; i > at; --i) {
            items[i] = items[i - 1];
        }
        items[at++] = {base, exponent, irreducible};
        ++count;
    }

    void remove(std::size_t at) {
        for (std::size_t i = at; i + 1 < count; ++i) {
            items[i] = items[i + 1];
        }
        --count;
    }
};

// The search's lists, as split_by_ruffini left them in the room, kept after the others'; or
// those of the search before, `before`, when they are the same: its constant and leading
// coefficient have the same magnitudes (a zero of 1 or -1 leaves them so).
void keep_lists(const fraction_candidates& made, zero_search& z, explanation& result, const zero_search* before) {
    if (before != nullptr && magnitude(before->constant) == magnitude(z.constant) &&
        magnitude(before->leading) == magnitude(z.leading)) {
        z.lists_at = before->lists_at;
        z.numerator_count = before->numerator_count;
        z.wide = before->wide;
        z.denominator_count = before->denominator_count;
        z.fractions_kept = before->fractions_kept;
        z.primes_at = before->primes_at;
        return;
    }
    search_lists& lists = result.lists;
    const divisor_list& numerators = made.numerators;
    z.lists_at = result.words_used;
    z.numerator_count = numerators.count;
    z.wide = numerators.count > 0 && numerators.divisors[numerators.count - 1] > std::int64_t{UINT32_MAX};
    std::size_t at = result.words_used;
    for (std::size_t k = 0; k < numerators.count; ++k) {
        const auto d = static_cast<std::uint64_t>(numerators.divisors[k]);
        if (z.wide) {
            lists.words[at++] = static_cast<std::uint32_t>(d >> 32);
        }
        lists.words[at++] = static_cast<std::uint32_t>(d);
    }
    z.fractions_kept = made.count > 0 && made.count <= longest_kept_fraction_list;
    z.denominator_count = 0;
    z.primes_at = result.primes_used;
    if (z.fractions_kept) {
        // The leading coefficient is a typed 32-bit value: its divisors fit one word.
        const divisor_list& denominators = made.denominators;
        z.denominator_count = denominators.count;
        for (std::size_t j = 0; j < denominators.count; ++j) {
            lists.words[at++] = static_cast<std::uint32_t>(denominators.divisors[j]);
        }
        std::copy_n(made.numerator_primes.begin(), numerators.count, lists.primes.begin() + z.primes_at);
        std::copy_n(made.denominator_primes.begin(), denominators.count,
                    lists.primes.begin() + z.primes_at + numerators.count);
        result.primes_used += numerators.count + denominators.count;
    }
    result.words_used = at;
}

// The first school method that splits p, by the number of its terms.
bool split_by_school_method(const polynomial& p, step& s) {
    switch (term_count(p)) {
    case 2:
        return split_difference_of_squares(p, s) || split_sum_of_cubes(p, s) || split_difference_of_cubes(p, s) ||
               split_by_completing_square(p, s);
    case 3:
        return split_square_of_binomial(p, s) || split_sum_product_trinomial(p, s) || split_quadratic_trinomial(p, s) ||
               split_by_completing_square(p, s);
    case 4:
        return split_cube_of_binomial(p, s) || split_by_grouping(p, s) || split_square_of_trinomial(p, s);
    case 5:
    case 6:
        return split_square_of_trinomial(p, s);
    default:
        return false;
    }
}

// A product given factor by factor: each factor's raccoglimento totale, as a step where it
// takes something out, and the rest into the work list; the contents into the factorisation's.
void start_from_given(const given_product& given, explanation& result, work_list& work) {
    std::size_t at = 0;
    std::int64_t content = given.constant;
    for (std::size_t i = 0; i < given.count; ++i) {
        const polynomial& f = given.factors[i].base;
        const std::int32_t exponent = given.factors[i].exponent;
        std::int64_t taken = 1;
        if (term_count(f) == 1) {
            // c x^k: its own factorisation, with no step.
            taken = f.leading();
            work.add(at, binomial(1, 1, 0), f.degree * exponent, true);
        } else {
            step& s = result.steps.make(result.step_count);
            if (collect_common_factor(f, s)) {
                ++result.step_count;
                taken = s.factors.constant;
                for (std::size_t k = 0; k < s.factors.count; ++k) {
                    const power_of_factor& e = s.factors.entries[k];
                    work.add(at, e.base, e.exponent * exponent, e.base.degree == 1);
                }
            } else {
                work.add(at, f, exponent, f.degree == 1);
            }
        }
        for (std::int32_t k = 0; k < exponent; ++k) {
            content *= taken; // the content of p, up to its sign: below 2^31
        }
    }
    result.factorisation.content = content;
}

// a + sign b, its degree the highest power with a coefficient other than 0 (0 for a constant).
polynomial sum_of(const polynomial& a, const polynomial& b, std::int64_t sign) {
    polynomial sum;
    sum.degree = std::max(a.degree, b.degree);
    for (std::int32_t power = 0; power <= sum.degree; ++power) {
        const std::int64_t x = power <= a.degree ? a.coefficients[static_cast<std::size_t>(a.degree - power)] : 0;
        const std::int64_t y = power <= b.degree ? b.coefficients[static_cast<std::size_t>(b.degree - power)] : 0;
        sum.coefficients[static_cast<std::size_t>(sum.degree - power)] = x + sign * y;
    }
    std::int32_t lead = 0;
    while (lead < sum.degree && sum.coefficients[static_cast<std::size_t>(lead)] == 0) {
        ++lead;
    }
    for (std::int32_t i = lead; i <= sum.degree; ++i) {
        sum.coefficients[static_cast<std::size_t>(i - lead)] = sum.coefficients[static_cast<std::size_t>(i)];
    }
    sum.degree -= lead;
    return sum;
}

// A^2 - B^2 as written: its differenza di quadrati as the first step, then A - B and A + B
// as a product's factors; false, with nothing done, when one of them is a constant.
bool start_from_squares(const polynomial& p, const given_product& given, explanation& result, work_list& work) {
    given_product halves;
    halves.count = 2;
    halves.factors[0] = {sum_of(given.factors[0].base, given.factors[1].base, -1), 1};
    halves.factors[1] = {sum_of(given.factors[0].base, given.factors[1].base, 1), 1};
    if (halves.factors[0].base.degree < 1 || halves.factors[1].base.degree < 1) {
        return false;
    }
    step& s = result.steps.make(0);
    s.how = method::difference_of_squares;
    s.as_written = true;
    s.from = p;
    s.factors.constant = 1;
    s.factors.count = 0;
    for (std::size_t i = 0; i < 2; ++i) {
        if (!add_to_equal_factor(s.factors.entries, s.factors.count, &power_of_factor::base, &power_of_factor::exponent,
                                 halves.factors[i].base, 1)) {
            s.factors.entries.set(s.factors.count++, halves.factors[i]);
        }
    }
    result.step_count = 1;
    result.squares_given = true;
    result.given = given;
    start_from_given(halves, result, work);
    return true;
}

} // namespace

void explain_factorisation(const polynomial& p, const polynomial_factoriser& factoriser, explanation& result,
                           const given_product* given) {
    result.equation = p;
    result.step_count = 0;
    result.factorisation = irreducible_factorisation{};
    result.complete = true;
    result.squares_given = false;
    result.words_used = 0;
    result.primes_used = 0;
    polynomial_factoriser opened = factoriser;
    work_list work;
    const bool squares = given != nullptr && given->squares && start_from_squares(p, *given, result, work);
    if (given != nullptr && given->squares && !squares) {
        given = nullptr; // A - B or A + B a constant: the polynomial as it is
    }
    result.product_given = given != nullptr && !squares;

    std::size_t at = 0;
    step* s = nullptr;
    const zero_search* kept_before = nullptr; // the last search whose lists are kept
    if (squares) {
        // started: the difference of squares and the raccoglimenti of its two factors
    } else if (given != nullptr) {
        result.given = *given;
        start_from_given(*given, result, work);
    } else if (s = &result.steps.make(0); collect_common_factor(p, *s)) {
        result.factorisation.content = s->factors.constant;
        for (std::size_t i = 0; i < s->factors.count; ++i) {
            const power_of_factor& f = s->factors.entries[i];
            work.add(at, f.base, f.exponent, f.base.degree == 1);
        }
        ++result.step_count;
    } else if (term_count(p) == 1) {
        // A monomial c x^k needs no step: it is its own factorisation.
        result.factorisation.content = p.leading();
        work.add(at, binomial(1, 1, 0), p.degree, true);
    } else {
        work.add(at, p, 1, false);
    }

    // The factor at `at` is split in place by its first method, or left as irreducible; the
    // steps are fewer than max_steps (see there).
    at = 0;
    while (at < work.count) {
        work_list::item& item = work.items[at];
        if (item.irreducible || item.base.degree == 1) {
            item.irreducible = true;
            ++at;
            continue;
        }
        s = &result.steps.make(result.step_count);
        const polynomial base = item.base;
        const std::int32_t exponent = item.exponent;
        bool split = split_by_school_method(base, *s);
        bool factors_irreducible = false; // the factoriser's
        if (!split) {
            if (base.degree == 2) {
                note_irreducible_quadratic(base, *s);
            } else if (note_binomial_equation(base, *s) || note_trinomial_equation(base, *s, false)) {
                // an irreducible factor, solved by a root: its note
            } else if (split_by_ruffini(base, *s, result.fractions.make(0))) {
                if (result.keep_lists) {
                    keep_lists(result.fractions[0], s->search, result, kept_before);
                    kept_before = &s->search;
                }
                split = true;
            } else {
                if (result.keep_lists) {
                    keep_lists(result.fractions[0], s->search, result, kept_before);
                    kept_before = &s->search;
                }
                if (opened.factor == nullptr && opened.open != nullptr && !irreducible_by_degree(base)) {
                    opened = opened.open(); // the first factor that needs it
                    opened.open = nullptr;
                }
                split_completely(base, opened, *s);
                split = s->factors.count > 1 || s->factors.entries[0].exponent > 1;
                factors_irreducible = s->complete.status == factoring::done;
                result.complete = result.complete && factors_irreducible;
                if (factors_irreducible && s->complete.irreducible) {
                    note_trinomial_equation(base, *s, true); // an equazione trinomia, when it is one
                }
            }
        }
        ++result.step_count;
        if (!split) {
            work.items[at].irreducible = true;
            ++at;
            continue;
        }
        work.remove(at);
        std::size_t insert_at = at;
        for (std::size_t i = 0; i < s->factors.count; ++i) {
            const power_of_factor& f = s->factors.entries[i];
            work.add(insert_at, f.base, f.exponent * exponent, factors_irreducible);
        }
    }
    for (std::size_t i = 0; i < work.count; ++i) {
        add_factor(result.factorisation, work.items[i].base, work.items[i].exponent);
    }
}

} // namespace scomponi
