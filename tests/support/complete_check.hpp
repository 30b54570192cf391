// The complete factorisation over the integers as a run writes it, read back from the text
// and multiplied out in 128-bit integers: for the tests of --complete and the fuzz target.
#pragma once

#include <cctype>
#include <cstdint>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "core/numbers.hpp"

namespace scomponi::check {

inline const std::string heading = "\n\n\nLa scomposizione in fattori irriducibili e':\n";

using coefficients = std::vector<std::int64_t>; // highest power first

// What follows the heading, without " = 0" (and the line feed that ends a run without the key
// wait); empty when there is no heading.
inline std::string written_factors(const std::string& output) {
    const std::size_t at = output.find(heading);
    if (at == std::string::npos) {
        return {};
    }
    std::string factors = output.substr(at + heading.size());
    if (factors.ends_with('\n')) {
        factors.pop_back();
    }
    return factors.size() >= 4 && factors.ends_with(" = 0") ? factors.substr(0, factors.size() - 4) : "?" + factors;
}

// The product of the written factorisation, read back from the text.
struct parsed {
    std::int64_t content = 1;
    std::vector<std::pair<coefficients, int>> factors;
    bool ok = true;
};

// "-3x^2+x-7" as coefficients, highest power first.
inline coefficients parse_polynomial(const std::string& text, bool& ok) {
    std::vector<std::pair<int, std::int64_t>> terms;
    std::size_t i = 0;
    while (i < text.size()) {
        std::int64_t sign = 1;
        if (text[i] == '+' || text[i] == '-') {
            sign = text[i] == '-' ? -1 : 1;
            ++i;
        } else if (!terms.empty()) {
            ok = false;
        }
        std::int64_t value = 1;
        const std::size_t digits = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
        }
        const bool has_digits = i > digits;
        if (has_digits) {
            value = std::stoll(text.substr(digits, i - digits));
        }
        int power = 0;
        if (i < text.size() && text[i] == 'x') {
            ++i;
            power = 1;
            if (i < text.size() && text[i] == '^') {
                const std::size_t start = ++i;
                while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
                    ++i;
                }
                power = std::stoi(text.substr(start, i - start));
                ok = ok && power >= 2;
            }
        } else {
            ok = ok && has_digits; // a sign alone
        }
        // No term of 0; a coefficient of 1 is written only as the constant term.
        ok = ok && value != 0 && !(has_digits && value == 1 && power > 0);
        if (!terms.empty() && power >= terms.back().first) {
            ok = false; // powers strictly decrease
        }
        terms.emplace_back(power, sign * value);
    }
    if (terms.empty()) {
        ok = false;
        return {};
    }
    coefficients p(static_cast<std::size_t>(terms.front().first) + 1, 0);
    for (const auto& [power, value] : terms) {
        p[p.size() - 1 - static_cast<std::size_t>(power)] = value;
    }
    return p;
}

inline parsed parse_factors(const std::string& text) {
    parsed result;
    std::size_t i = text.find('(');
    if (i == std::string::npos) {
        result.ok = false;
        return result;
    }
    const std::string content = text.substr(0, i);
    result.content = content.empty() ? 1 : content == "-" ? -1 : std::stoll(content);
    result.ok = content != "1" && content != "-1";
    while (i < text.size()) {
        if (text[i] != '(') {
            result.ok = false;
            return result;
        }
        const std::size_t close = text.find(')', i);
        const coefficients factor = parse_polynomial(text.substr(i + 1, close - i - 1), result.ok);
        i = close + 1;
        int multiplicity = 1;
        if (i < text.size() && text[i] == '^') {
            const std::size_t start = ++i;
            while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
                ++i;
            }
            multiplicity = std::stoi(text.substr(start, i - start));
            result.ok = result.ok && multiplicity >= 2;
        }
        result.factors.emplace_back(factor, multiplicity);
    }
    return result;
}

inline std::vector<int128> times(const std::vector<int128>& a, const coefficients& b) {
    std::vector<int128> product(a.size() + b.size() - 1, 0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (std::size_t j = 0; j < b.size(); ++j) {
            product[i + j] += a[i] * b[j];
        }
    }
    return product;
}

inline std::int64_t gcd_of(const coefficients& p) {
    std::uint64_t g = 0;
    for (const std::int64_t c : p) {
        g = std::gcd(g, magnitude(c));
    }
    return static_cast<std::int64_t>(g);
}

// What is wrong with the complete factorisation that `output` ends with, as that of the
// typed polynomial: primitive factors with a positive leading coefficient, distinct, in
// order, whose product with the content is the typed polynomial; empty if nothing.
inline std::string complete_fault(const std::string& output, const coefficients& typed) {
    const std::string text = written_factors(output);
    const parsed written = parse_factors(text);
    if (text.empty() || !written.ok) {
        return "the complete factorisation cannot be read";
    }
    std::vector<int128> product = {written.content};
    for (std::size_t k = 0; k < written.factors.size(); ++k) {
        const auto& [factor, multiplicity] = written.factors[k];
        if (factor.front() <= 0 || gcd_of(factor) != 1) {
            return "a factor that is not primitive with a positive leading coefficient";
        }
        if (k > 0) {
            const coefficients& before = written.factors[k - 1].first;
            if (!(before.size() < factor.size() || (before.size() == factor.size() && before < factor))) {
                return "factors out of order or repeated";
            }
        }
        for (int m = 0; m < multiplicity; ++m) {
            product = times(product, factor);
        }
    }
    if (product.size() != typed.size()) {
        return "the factors multiply to another degree";
    }
    for (std::size_t i = 0; i < typed.size(); ++i) {
        if (product[i] != typed[i]) {
            return "the factors multiply to another polynomial";
        }
    }
    return {};
}

} // namespace scomponi::check
