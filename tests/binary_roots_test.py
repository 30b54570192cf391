"""The real solutions (src/roots) and the big integers (src/core/big_integer.hpp) against
independent routes, through tests/roots_probe: SymPy's real roots and exact root counts of
products of irreducible factors of every kind, and Python's integers.

    binary_roots_test.py ROOTS_PROBE   (run by a Python that has SymPy)"""

import math
import random
import subprocess
import sys
import unittest
from fractions import Fraction

import sympy

from polynomials import narrowed, nearest_double, rounded_digits, rounding_cell, value_at

sys.set_int_max_str_digits(0)
PROBE = sys.argv.pop(1) if len(sys.argv) > 1 else "build/tests/roots_probe"
X = sympy.Symbol("x")
INT32 = range(-2 ** 31, 2 ** 31)
CAPACITY = 16384


def run_probe(lines):
    """Each line's answer: the lines written before its "end"."""
    done = subprocess.run([PROBE], input="".join(line + "\n" for line in lines).encode(), capture_output=True,
                          timeout=600, check=True)
    answers, current = [], []
    for line in done.stdout.decode().splitlines():
        if line == "end":
            answers.append(current)
            current = []
        else:
            current.append(line)
    assert len(answers) == len(lines), (len(answers), len(lines))
    return answers


def product(factors):
    p = sympy.Poly(1, X)
    for f in factors:
        p *= sympy.Poly(f, X)
    return [int(v) for v in p.all_coeffs()]


def chebyshev(n):
    return [int(v) for v in sympy.Poly(sympy.chebyshevt(n, X), X).all_coeffs()]


def swinnerton_dyer(primes):
    roots = [sum(s * sympy.sqrt(p) for s, p in zip(signs, primes))
             for signs in __import__("itertools").product((1, -1), repeat=len(primes))]
    p = sympy.Poly(sympy.expand(sympy.prod([X - r for r in roots])), X)
    return [int(v) for v in p.all_coeffs()]


def irreducible_factors(coefficients):
    """SymPy's factors over the integers, primitive with a positive leading coefficient, with
    their multiplicities."""
    _, factors = sympy.factor_list(sympy.Poly(coefficients, X))
    result = []
    for f, m in factors:
        c = [int(v) for v in f.all_coeffs()]
        if c[0] < 0:
            c = [-v for v in c]
        result.append((c, m))
    return result


def generated(rng):
    """Products of irreducible factors of every kind, with 32-bit coefficients and degree 19
    at most: random factors, close zeros (Mignotte's polynomials, quadratics nearly equal),
    many real zeros (Chebyshev's, Swinnerton-Dyer's), large discriminants."""
    cases = [
        [[1, 0, 0, -2]],
        [[1] + [0] * 18 + [-1]],
        [[1] + [0] * 18 + [1]],
        [[2 * v for v in chebyshev(19)[:-1]] + [1]],  # 2 T_19 + 1: 19 real zeros over two factors
        [[3 * v for v in chebyshev(19)[:-1]] + [1]],  # 3 T_19 + 1: irreducible, 19 real zeros
        [chebyshev(19)],
        [[v for v in chebyshev(17)[:-1]] + [1], [3, -1]],
        [swinnerton_dyer([2, 3, 5, 7])],
        [swinnerton_dyer([2, 3, 5]), [1, 0, -11], [5, 7]],
        [[1, 0, -k] for k in (2, 3, 5, 6, 7, 10, 11, 13, 14)] + [[1, -1]],  # 19 real zeros, surds
        [[1, 0, -2], [100000000, 0, -200000001]],  # sqrt(2) and a zero 3.5e-9 from it
        [[1, 0, -2], [985, -1393], [1, 0, 0, -3]],  # sqrt(2) against 1393/985
        [[1, 0, 0, -2], [1, 0, 0, 0, 0, 0, -4]],  # 2^(1/3) twice, from two factors
        [[2147483647, 2147483645, -2147483643]],  # a discriminant past 2^64
        [[2147483629, 2147483647, -2147483587]],
        [[1, 0, 1], [2, -1], [2, -1], [1, 1], [1, 1], [1, 1]],
        [[1, 0]],
        [[1, 0], [1, 0, 0, -3]],
        # Zeros next to a power of 10, where the 6 digits pass to the next decade: 9999.99995,
        # 99.9999667, 100.000033, 0.0999999995.
        [[1, 0, -99999999]], [[1, 0, 0, -999999]], [[1, 0, 0, -1000001]], [[1, 0, 0, 0, -999999990]],
        [[100000000, 0, -999999999]], [[1000, 0, 0, -999999]], [[1, 0, 0, 1000001]],
    ]
    mignotte = lambda n, a: [1] + [0] * (n - 3) + [-2 * a * a, 4 * a, -2]
    for n, a in ((19, 30000), (19, 32767), (12, 20000), (7, 30000), (3, 10000), (4, 32767), (18, 8), (19, 7),
                 (17, 6), (16, 5), (19, 2), (13, 3), (9, 11)):
        # x^n - 2 (a x - 1)^2: two zeros about a^-(n+2)/2 apart near 1/a (irreducible by Eisenstein).
        cases.append([mignotte(n, a)])
    for k, n, a in ((1, 18, 8), (2, 17, 6), (3, 16, 5), (1, 15, 4), (5, 12, 3)):
        # x^k times one: the zero 0 beside the cluster, and for k > 1 a multiple one.
        cases.append([[1, 0]] * k + [mignotte(n, a)])
    # (x - 8)^9 (2x + 8) - 1, whose zeros near 8 and -4 the doubles of some C libraries' pow
    # missed, and x^k (x - 1)^m - 1 with its zeros near 1.
    cases.append([[int(v) for v in sympy.Poly((X - 8) ** 9 * (2 * X + 8) - 1, X).all_coeffs()]])
    for k, m in ((3, 9), (10, 7), (1, 15)):
        cases.append([[int(v) for v in sympy.Poly(X ** k * (X - 1) ** m - 1, X).all_coeffs()]])
    for bits in (16, 20, 24, 28, 31):  # random quadratics with large coefficients
        for _ in range(6):
            cases.append([[rng.randint(1, 2 ** bits), rng.randint(-2 ** bits, 2 ** bits),
                           rng.randint(-2 ** bits, 2 ** bits)]])
    for degree in (19, 19, 18, 17, 12, 7):  # dense, with coefficients up to 2^31
        cases.append([[rng.randint(1, 2 ** 31 - 1)] + [rng.randint(-2 ** 31, 2 ** 31 - 1) for _ in range(degree)]])
    while len(cases) < 270:
        factors = []
        degree = 0
        for _ in range(rng.randint(1, 6)):
            d = rng.choice((1, 1, 2, 2, 3, 4, 5, 7))
            bound = rng.choice((3, 9, 100))
            f = [rng.randint(1, bound)] + [rng.randint(-bound, bound) for _ in range(d)]
            if f[-1] == 0:
                f[-1] = 1
            for _ in range(rng.choice((1, 1, 1, 2, 3))):
                if degree + d <= 19:
                    factors.append(f)
                    degree += d
        if factors:
            cases.append(factors)
    return [c for c in cases if all(v in INT32 for v in product(c)) and len(product(c)) <= 20]


class RealSolutions(unittest.TestCase):
    def test_against_sympy(self):
        cases = generated(random.Random(20261225))
        factorisations = [irreducible_factors(product(case)) for case in cases]
        lines = ["solve " + " ".join(f"{m} {len(c) - 1} " + " ".join(map(str, c)) for c, m in factors)
                 for factors in factorisations]
        for factors, answer in zip(factorisations, run_probe(lines)):
            with self.subTest(factors=factors):
                self.check(factors, answer)

    def check(self, factors, answer):
        # SymPy's exact count of each factor's real zeros (Sturm's sequence) and its count in
        # each interval make the intervals an isolation of all the real zeros; SymPy's
        # refinement of each zero in its interval then gives the digits.
        self.assertEqual(answer[0], "status done")
        entries = [line.split() for line in answer[1:] if line.startswith("factor ")]
        solutions = [line.split() for line in answer[1:] if line.startswith("solution ")]
        self.assertEqual(len(entries), len(factors))
        counts = [0] * len(factors)
        previous_high = None
        for place, s in enumerate(solutions):
            form, entry, multiplicity = int(s[1]), int(s[2]), int(s[3])
            numerator, denominator, sign = int(s[4]), int(s[5]), int(s[6])
            digits, count = (int(s[7]), int(s[8])), int(s[9])
            double, interval = float(s[10]), (int(s[11]), int(s[12]))
            i = int(entries[entry][1])
            self.assertIn(str(place), entries[entry][8:])
            c, m = factors[i]
            counts[i] += 1
            self.assertEqual(multiplicity, m)
            degree = len(c) - 1
            f = sympy.Poly(c, X)
            self.assertEqual(form, 0 if degree == 1 else 1 if degree == 2 else 2)
            if degree == 1:
                zero = Fraction(numerator, denominator)
                self.assertEqual(zero, Fraction(-c[1], c[0]))
                self.assertEqual(math.gcd(numerator, denominator), 1)
                self.assertGreater(denominator, 0)
                self.assertEqual(double, float(zero))
                low = high = zero
            else:
                # The interval holds one zero of this factor, by an exact count and signs.
                low = Fraction(interval[0]) / Fraction(2) ** interval[1]
                high = Fraction(interval[0] + 1) / Fraction(2) ** interval[1]
                self.assertLess(value_at(c, low) * value_at(c, high), 0)
                self.assertEqual(f.count_roots(sympy.Rational(low), sympy.Rational(high)), 1)
                # The zero to its digits, from an interval of SymPy's within which they do not change.
                a, b = low, high
                while not (rounded_digits(sympy.Rational(a), count) == rounded_digits(sympy.Rational(b), count) and
                           a * b > 0 and b - a <= abs(a) / 10 ** (count + 7)):
                    a, b = narrowed(c, a, b, (b - a) / 2 ** 16)
                a = sympy.Rational(a)
                self.assertEqual(digits, rounded_digits(a, count), (a, b))
                self.assertGreaterEqual(count, 6)
                if degree == 2:
                    self.assertEqual(count, 6)  # a surd's text is exact: its digits only order it
                else:
                    # As many digits as it takes for no other zero to round alike: the zero alone
                    # where its digits round from, and, past 6, another one there with a digit less.
                    cell = rounding_cell(*digits, count)
                    everything = sympy.Poly(product([c for c, _ in factors]), X)
                    self.assertEqual(everything.count_roots(sympy.Rational(cell[0]), sympy.Rational(cell[1])), 1,
                                     (digits, count))
                    if count > 6:
                        fewer = rounding_cell(*rounded_digits(a, count - 1), count - 1)
                        self.assertGreater(everything.count_roots(sympy.Rational(fewer[0]), sympy.Rational(fewer[1])),
                                           1, (digits, count))
                # The double is the one nearest to the zero.
                self.assertEqual(double, nearest_double(c, low, high), (c, low, high))
            # Every interval after the one before: the zeros in increasing order, each interval
            # holding no other zero of any factor.
            if previous_high is not None:
                self.assertLessEqual(previous_high, low)
            previous_high = high
            for j, (other, _) in enumerate(factors):
                if j != i and low < high:  # none inside the open interval
                    at_ends = (value_at(other, low) == 0) + (value_at(other, high) == 0)
                    self.assertEqual(sympy.Poly(other, X).count_roots(sympy.Rational(low), sympy.Rational(high)),
                                     at_ends)
            if degree == 2:
                # (minus_b + sign outside sqrt(radicand)) / denominator, reduced, exactly a zero.
                _, _, _, discriminant, minus_b, outside, radicand, two_a = entries[entry][:8]
                minus_b, outside, radicand, two_a = int(minus_b), int(outside), int(radicand), int(two_a)
                self.assertEqual(int(discriminant), c[1] ** 2 - 4 * c[0] * c[2])
                self.assertEqual(math.gcd(math.gcd(minus_b, outside), two_a), 1)
                self.assertGreater(radicand, 1)
                self.assertGreater(two_a, 0)
                self.assertTrue(all(e == 1 for e in sympy.factorint(radicand).values()))
                self.assertEqual(outside ** 2 * radicand * (c[0] * 2 // two_a) ** 2, int(discriminant))
                surd = (minus_b + sign * outside * sympy.sqrt(radicand)) / two_a
                self.assertEqual(sympy.expand(c[0] * surd ** 2 + c[1] * surd + c[2]), 0)
                self.assertTrue(sympy.Rational(low) < surd < sympy.Rational(high))
        for (c, _), entry, count in zip(factors, entries, counts):
            self.assertEqual(count, sympy.Poly(c, X).count_roots())
            kind = int(entry[2])
            if len(c) == 3:
                discriminant = c[1] ** 2 - 4 * c[0] * c[2]
                self.assertEqual(kind, 1 if discriminant > 0 else 2)
            else:
                self.assertEqual(kind, 0 if len(c) == 2 else 3)


def big_values(rng):
    """Values of every size up to the capacity, of both signs, with long runs of equal bits."""
    values = [0, 1, -1, 2 ** 63 - 1, -2 ** 63, 2 ** 64, 2 ** CAPACITY - 1, -(2 ** CAPACITY - 1), 2 ** (CAPACITY - 1),
              10 ** 1000, -(10 ** 1000) + 1, 2 ** 8192 - 1]
    for _ in range(300):
        bits = rng.choice((rng.randint(1, 200), rng.randint(1, 3000), rng.randint(1, CAPACITY)))
        v = rng.getrandbits(bits)
        if rng.random() < 0.3:
            v |= (1 << rng.randint(0, bits)) - 1
        values.append(-v if rng.random() < 0.5 else v)
    return values


def expected_text(v):
    return "overflowed" if abs(v) >= 2 ** CAPACITY else str(v)


class BigIntegers(unittest.TestCase):
    def test_against_python_integers(self):
        rng = random.Random(16384)
        values = big_values(rng)
        lines, expected = [], []

        def case(operation, a, b, answer):
            lines.append(f"big {operation} {a} {b}")
            expected.append(answer)

        for i, a in enumerate(values):
            b = values[(i * 31 + 7) % len(values)]
            case("add", a, b, expected_text(a + b))
            case("sub", a, b, expected_text(a - b))
            case("mul", a, b, expected_text(a * b))
            case("compare", a, b, str((a > b) - (a < b)))
            d = rng.choice((1, -1, 10 ** 18, -7, 2 ** 63 - 1, -2 ** 63, rng.randint(1, 2 ** 63 - 1)))
            q = abs(a) // abs(d) * (1 if (a < 0) == (d < 0) else -1)
            case("divide", a, d, f"{q} {a - q * d}")
            small = b >> max(0, b.bit_length() - rng.randint(1, 3000)) if b else 7
            if small and abs(a * small) < 2 ** CAPACITY:
                case("exact", a * small, small, str(a))
                if abs(small) > 1:
                    case("exact", a * small + 1, small, "none")
            case("gcd", a, b, str(math.gcd(a, b)))
            shift = rng.randint(0, 5000)
            case("shl", a, shift, expected_text(a * 2 ** shift))
            case("shr", a, shift, str(a >> shift))
            case("int64", a, 0, str(a) if -2 ** 63 <= a < 2 ** 63 else "none")
            try:
                case("double", a, 0, repr(float(a)))
            except OverflowError:
                case("double", a, 0, "-inf" if a < 0 else "inf")
        for line, answer, want in zip(lines, run_probe(lines), expected):
            got = answer[0]
            if line.startswith("big double"):
                self.assertEqual(float(got), float(want), line[:80])
            else:
                self.assertEqual(got, want, line[:80])


if __name__ == "__main__":
    unittest.main()
