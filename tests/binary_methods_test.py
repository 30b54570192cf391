"""The textbook plan's data checked by Python's integers and SymPy, through
tests/methods_probe: every step's factors multiplied back, every remainder of Ruffini's rule
against P(p/q) evaluated with Python's fractions, the candidates tried against a listing made
here, Ruffini's tables, the checking divisions of the complete factorisation, and the final
factorisation against SymPy's factor_list.

    binary_methods_test.py METHODS_PROBE   (run by a Python that has SymPy)"""

import json
import math
import random
import subprocess
import sys
import unittest
from fractions import Fraction

import sympy

from polynomials import times, value_at

PROBE = sys.argv.pop(1)
X = sympy.Symbol("x")


def product_of(constant, powers):
    product = [constant]
    for base, exponent in powers:
        for _ in range(exponent):
            product = times(product, base)
    return product


def divisors(n):
    return [int(d) for d in sympy.divisors(abs(n))]


def candidates(p):
    """As --rational lists them: each divisor d of the constant then -d, then for each
    denominator q > 1 dividing the leading coefficient, each numerator in lowest terms, n/q then
    -n/q."""
    listed = []
    for d in divisors(p[-1]):
        listed += [Fraction(d), Fraction(-d)]
    numerators = divisors(p[-1])
    for q in divisors(p[0])[1:]:
        for n in numerators:
            if math.gcd(n, q) == 1:
                listed += [Fraction(n, q), Fraction(-n, q)]
    return listed


def explained(polynomials):
    lines = "".join(" ".join(str(c) for c in p) + "\n" for p in polynomials)
    out = subprocess.run([PROBE], input=lines.encode(), capture_output=True, check=True).stdout
    return [json.loads(line) for line in out.decode().splitlines()]


def textbook_products(count, seed):
    """Random products of the shapes of the exercises, with 32-bit coefficients."""
    rng = random.Random(seed)
    shapes = [
        lambda: [rng.randint(1, 5), rng.choice([-1, 1]) * rng.randint(1, 9)],
        lambda: [rng.randint(1, 3) ** 2, 0, -rng.randint(1, 5) ** 2],
        lambda: [1, 0, rng.randint(1, 9)],
        lambda: [1, rng.randint(-9, 9), rng.randint(-20, 20) or 1],
        lambda: [rng.randint(1, 2) ** 3, 0, 0, rng.choice([-1, 1]) * rng.randint(1, 3) ** 3],
        lambda: [rng.randint(2, 6), rng.randint(-9, 9), rng.choice([-1, 1]) * rng.randint(1, 9)],
        lambda: rng.choice([[1, 0, 0, 0, 4], [1, 0, 1, 0, 1], [1, 0, 0, -2], [1, 0, 0, 0, 0, 1]]),
    ]
    made = []
    while len(made) < count:
        p = [rng.choice([-3, -2, -1, 1, 1, 1, 2, 6])]
        for _ in range(rng.randint(1, 5)):
            f = rng.choice(shapes)()
            g = math.gcd(*f)
            p = times(p, [c // g for c in f])
        p += [0] * rng.choice([0, 0, 0, 1, 2])
        if 2 <= len(p) <= 20 and all(-2 ** 31 <= c < 2 ** 31 for c in p):
            made.append(p)
    return made


EXERCISES = [
    [6, -2, 0, 0], [4, 0, -9], [1, 0, 0, 0, 0, 0, -1], [8, 0, 0, 27], [1, -6, 9], [4, 0, 12, 0, 9],
    [1, 7, 12], [1, 0, -5, 0, 4], [6, -1, -2], [1, -3, 3, -1], [1, 1, 1, 1], [2, -1, 2, -1],
    [1, 0, -7, 6], [2, -3, -11, 6], [2, 1, 1, -1], [1, 0, 0, 0, 4], [1, 0, 0, -2], [1, 0, 0, 0, 0, -32],
    [1, -59, -59, -60],
    [1, -2, -139, 278, 7320, -14640, -183878, 367756, 2268929, -4537858, -12432927, 24865854, 18159478,
     -36318956, 43583744, -87167488, -102205728, 204411456, 50803200, -101606400],
    [1, 0, -136, 0, 6476, 0, -141912, 0, 1513334, 0, -7453176, 0, 13950764, 0, -5596840, 0, 46225],
    [2147483629] + [0] * 17 + [1, -2147483647],
    [1048576, 1338105451, 1338105451, 1337056875],
]


class Plan(unittest.TestCase):
    def check(self, p, e):
        made = [p]
        for s in e["steps"]:
            with self.subTest(polynomial=p, step=s["method"]):
                self.assertIn(s["from"], made)
                self.assertEqual(product_of(s["constant"], s["factors"]), s["from"])
                made += [f for f, _ in s["factors"]]
                if "search" in s:
                    self.check_search(s["from"], s["search"])
                if "table" in s:
                    self.check_table(s["from"], s["table"])
                if "trinomial" in s:
                    t = s["trinomial"]
                    self.assertEqual(int(t["discriminant"]), t["b"] ** 2 - 4 * t["a"] * t["c"])
                    for n, q in t["zeros"] if s["method"] != "irreducible_quadratic" else []:
                        self.assertEqual(t["a"] * Fraction(n, q) ** 2 + t["b"] * Fraction(n, q) + t["c"], 0)
                if "grouping" in s:
                    g = s["grouping"]
                    for group, (c, k) in zip(g["groups"], g["gathered"]):
                        self.assertEqual(times(g["common"], [c] + [0] * k), group)
                if "complete" in s and s["complete"]["done"]:
                    dividend = s["from"]
                    for index, quotient, exact in s["complete"]["divisions"]:
                        self.assertTrue(exact)
                        self.assertEqual(times(quotient, s["factors"][index][0]), dividend)
                        dividend = quotient
        with self.subTest(polynomial=p):
            self.assertEqual(product_of(e["content"], e["factorisation"]), p)
            if e["complete"]:
                content, factors = sympy.factor_list(sympy.Poly(p, X))
                expected = []
                for f, k in factors:
                    c = [int(v) for v in f.all_coeffs()]
                    if c[0] < 0:
                        c = [-v for v in c]
                        content = -content if k % 2 else content
                    expected.append((c, k))
                self.assertEqual(e["content"], int(content))
                self.assertEqual(sorted(map(tuple, ((tuple(f), k) for f, k in e["factorisation"]))),
                                 sorted((tuple(f), k) for f, k in expected))

    def check_search(self, p, z):
        listed = candidates(p)
        self.assertEqual(z["integers"] + z["fractions"], len(listed))
        self.assertEqual(z["integers"], 2 * len(divisors(p[-1])))
        zero_at = next((i for i, c in enumerate(listed) if value_at(p, c) == 0), None)
        self.assertEqual(z["found"], zero_at is not None)
        self.assertEqual(z["tried_count"], zero_at + 1 if zero_at is not None else len(listed))
        if zero_at is not None:
            self.assertEqual(Fraction(*z["zero"]), listed[zero_at])
        self.assertEqual(len(z["tried"]), min(20, z["tried_count"]))
        for (candidate, numerator, denominator), c in zip(z["tried"], listed):
            self.assertEqual(Fraction(*candidate), c)
            self.assertGreater(int(denominator), 0)
            self.assertEqual(math.gcd(int(numerator), int(denominator)), 1 if int(numerator) else int(denominator))
            self.assertEqual(Fraction(int(numerator), int(denominator)), value_at(p, c))

    def check_table(self, p, t):
        zero = Fraction(*t["zero"])
        self.assertEqual(t["dividend"], p)
        sums = [Fraction(p[0])]
        for k in range(1, len(p)):
            self.assertEqual(t["products"][k - 1], zero * sums[-1])
            sums.append(p[k] + zero * sums[-1])
        self.assertEqual(t["sums"], sums)
        self.assertEqual(t["sums"][-1], 0)

    def test_exercises(self):
        for p, e in zip(EXERCISES, explained(EXERCISES)):
            self.check(p, e)

    def test_random_textbook_products(self):
        polynomials = textbook_products(400, 26)
        for p, e in zip(polynomials, explained(polynomials)):
            self.check(p, e)

    def test_random_typed_polynomials(self):
        rng = random.Random(1226)
        polynomials = []
        for _ in range(150):
            bound = 2 ** rng.randint(1, 31)
            p = [rng.randrange(-bound, bound) if rng.random() < 0.7 else 0 for _ in range(rng.randint(2, 12))]
            p[0] = p[0] or 1
            polynomials.append(p)
        for p, e in zip(polynomials, explained(polynomials)):
            self.check(p, e)


if __name__ == "__main__":
    unittest.main()
