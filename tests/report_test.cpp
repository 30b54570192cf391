#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "support/harness.hpp"

namespace scomponi {
namespace {

using testing::after_echo;
using testing::final_heading;
using testing::run_on;
using testing::typed;

struct report_case {
    std::string input;
    std::string report; // after the heading
};

TEST(FinalReport, LeadingCoefficientZerosAndTheQuadraticFactors) {
    const report_case table[] = {
        {typed({3, 1, -6, 11, -6}), "(x-1)(x-3)(x-2) = 0"},
        {typed({3, 1, 0, -7, -6}), "(x--1)(x-3)(x--2) = 0"},
        {typed({2, 2, -6, 4}), "2(x-2)(x-1) = 0"},
        {typed({2, 1, -3, 2}), "(x-2)(x-1) = 0"},
        {typed({2, -1, 0, 1}), "-1(x-1/-1)(x--1/-1) = 0"},
        {typed({2, 0, 2, 4}), "0(x-0/0)(x--4/0) = 0"},
        {typed({2, 1, 0, 1}), "(x-(0 + 2i*1)/2)(x-(0 - 2i*1)/2) = 0"},
        {typed({2, 1, -2, 1}), "(x-1)(x-1) = 0"},
        {typed({2, 1, -3, 0}), "(x-3)(x-0/2) = 0"},
        // b*b wraps to 0: a discriminant of 0.
        {typed({2, 1, 65536, 0}), "(x--32768)(x--32768) = 0"},
        // b*b past the signed range wraps negative: complex although the true discriminant is positive.
        {typed({2, 1, 46341, 0}), "(x-(-46341 + i*sqrt2147479015)/2)(x-(-46341 - i*sqrt2147479015)/2) = 0"},
        {typed({3, 1, -1000000, 1, -1000000}), "(x-1e+06)(x-(0 + 2i*1)/2)(x-(0 - 2i*1)/2) = 0"},
        // The discriminant -2^31, and a prime discriminant near 2^31.
        {typed({2, 1, 0, 536870912}), "(x-(2(0 + 16384i*sqrt2))/2)(x-(2(0 - 16384i*sqrt2))/2) = 0"},
        {typed({2, 1, 1, -536870907}), "(x-(-1 + sqrt2147483629)/2)(x-(-1 - sqrt2147483629)/2) = 0"},
        // A typed degree of 1: the zero -b / a as a reduced fraction over a.
        {typed({1, 2, -4}), "2(x-2) = 0"},
        {typed({1, 1, -3}), "(x-3) = 0"},
        {typed({1, 3, 1}), "3(x--1/3) = 0"},
        {typed({1, -1, 1}), "-1(x--1/-1) = 0"},
        {typed({1, 0, 4}), "0(x--4/0) = 0"},
        {typed({1, 6, 0}), "6(x-0/6) = 0"},
        {typed({1, 1, -2147483648LL}), "(x--2147483648) = 0"},
    };
    for (const auto& c : table) {
        const auto run = run_on(c.input);
        const std::string after = after_echo(run.output);
        const std::size_t heading = after.find(final_heading);
        ASSERT_NE(heading, std::string::npos) << c.input;
        EXPECT_EQ(after.substr(heading + final_heading.size()), c.report) << c.input;
        EXPECT_EQ(run.output_at_key_wait, run.output.size()) << "the key wait came before the end of the report";
    }
}

// Exact rationals, enough for small polynomials.
struct rational {
    long long n;
    long long d;
};

rational make(long long n, long long d) {
    if (d < 0) {
        n = -n;
        d = -d;
    }
    long long a = n < 0 ? -n : n, b = d;
    while (b != 0) {
        const long long t = a % b;
        a = b;
        b = t;
    }
    return a == 0 ? rational{0, 1} : rational{n / a, d / a};
}

rational operator+(rational x, rational y) {
    return make(x.n * y.d + y.n * x.d, x.d * y.d);
}
rational operator*(rational x, rational y) {
    return make(x.n * y.n, x.d * y.d);
}

// Multiplies the written factorisation back: the leading coefficient, the linear factors,
// and the quadratic pair through the sum and product of its zeros.
std::vector<rational> multiplied_back(const std::string& report) {
    // The leading coefficient, then factors "(x-...)" at depth 0: the last two are the
    // quadratic's, the others the zeros found.
    std::size_t at = report.find('(');
    const std::string leading = report.substr(0, at);
    std::vector<std::string> factors;
    while (at != std::string::npos && report.compare(at, 3, "(x-") == 0) {
        int depth = 0;
        std::size_t end = at;
        do {
            depth += report[end] == '(' ? 1 : report[end] == ')' ? -1 : 0;
            ++end;
        } while (depth > 0 && end < report.size());
        factors.push_back(report.substr(at, end - at));
        at = end < report.size() && report[end] == '(' ? end : std::string::npos;
    }
    if (factors.size() < 2 || !report.ends_with(") = 0")) {
        ADD_FAILURE() << "unexpected report: " << report;
        return {};
    }
    std::vector<rational> poly = {make(leading.empty() ? 1 : std::stoll(leading), 1)};
    auto times = [&poly](const std::vector<rational>& factor) {
        std::vector<rational> product(poly.size() + factor.size() - 1, rational{0, 1});
        for (std::size_t i = 0; i < poly.size(); ++i) {
            for (std::size_t j = 0; j < factor.size(); ++j) {
                product[i + j] = product[i + j] + poly[i] * factor[j];
            }
        }
        poly = product;
    };
    for (std::size_t i = 0; i + 2 < factors.size(); ++i) {
        times({make(1, 1), make(-std::stoll(factors[i].substr(3)), 1)});
    }
    const std::string quadratic = factors[factors.size() - 2] + factors.back();
    // A cursor over the factor text.
    std::size_t pos = 0;
    auto take = [&](const char* piece) {
        const std::size_t n = std::char_traits<char>::length(piece);
        if (quadratic.compare(pos, n, piece) != 0) {
            return false;
        }
        pos += n;
        return true;
    };
    auto number = [&](long long& value) {
        std::size_t used = 0;
        if (pos >= quadratic.size() ||
            !(std::isdigit(static_cast<unsigned char>(quadratic[pos])) || quadratic[pos] == '-')) {
            return false;
        }
        value = std::stoll(quadratic.substr(pos), &used);
        pos += used;
        return true;
    };
    long long n1 = 0, d1 = 1, n2 = 0, d2 = 1;
    if (take("(x-") && number(n1) && (!take("/") || number(d1)) && take(")(x-") && number(n2) &&
        (!take("/") || number(d2)) && take(")") && pos == quadratic.size()) {
        const rational z1 = make(n1, d1), z2 = make(n2, d2);
        times({make(1, 1), make(-1, 1) * (z1 + z2), z1 * z2});
        return poly;
    }
    // (x-(C(MB + O i* sqrt R))/T): each of C, O, i*, sqrt and /T may be missing.
    pos = 0;
    long long c = 1, mb = 0, o = 1, r = 0, two_a = 1;
    bool ok = take("(x-(") && number(mb);
    const bool has_common = ok && take("(");
    if (has_common) {
        c = mb;
        ok = number(mb);
    }
    ok = ok && take(" + ");
    long long first = 0;
    const bool has_number = ok && number(first);
    const bool complex = ok && take("i*");
    const bool has_sqrt = ok && take("sqrt");
    if (has_number && !complex && !has_sqrt) {
        r = first;
    } else {
        o = has_number ? first : 1;
        ok = ok && number(r);
    }
    ok = ok && (!has_common || take(")")) && take(")") && (!take("/") || number(two_a)) && take(")(x-(");
    if (!ok) {
        ADD_FAILURE() << "unexpected quadratic factors: " << quadratic;
        return poly;
    }
    // z = c (mb +- o sqrt(r)) / two_a: sum 2 c mb / two_a, product c^2 (mb^2 -+ o^2 r) / two_a^2.
    const rational sum = make(2 * c * mb, two_a);
    const rational product = make(c * c * (mb * mb + (complex ? 1 : -1) * o * o * r), two_a * two_a);
    times({make(1, 1), make(-1, 1) * sum, product});
    return poly;
}

TEST(FinalReport, ThePrintedFactorisationMultipliesBackToTheTypedPolynomial) {
    std::mt19937 random(23);
    std::uniform_int_distribution<int> small(-9, 9);
    std::uniform_int_distribution<int> root_count(0, 4);
    int checked = 0;
    for (int i = 0; i < 3000; ++i) {
        const int a = small(random), b = small(random), c = small(random);
        if (a == 0 || c == 0) {
            continue;
        }
        std::vector<long long> poly = {a, b, c};
        const int roots = root_count(random);
        for (int r = 0; r < roots; ++r) {
            int z = 0;
            while (z == 0) {
                z = small(random) / 2;
            }
            std::vector<long long> next(poly.size() + 1, 0);
            for (std::size_t k = 0; k < poly.size(); ++k) {
                next[k] += poly[k];
                next[k + 1] -= z * poly[k];
            }
            poly = next;
        }
        std::string input = std::to_string(poly.size() - 1) + "\n";
        for (const long long v : poly) {
            input += std::to_string(v) + "\n";
        }
        const std::string after = after_echo(run_on(input).output);
        const std::size_t heading = after.find(final_heading);
        ASSERT_NE(heading, std::string::npos) << input << after;
        const auto back = multiplied_back(after.substr(heading + final_heading.size()));
        ASSERT_EQ(back.size(), poly.size()) << input << after;
        for (std::size_t k = 0; k < poly.size(); ++k) {
            ASSERT_TRUE(back[k].d == 1 && back[k].n == poly[k]) << "coefficient " << k << " of " << input << after;
        }
        ++checked;
    }
    EXPECT_GT(checked, 2000);
}

} // namespace
} // namespace scomponi
