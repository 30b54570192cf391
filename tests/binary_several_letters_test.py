"""The factorisation in several letters (src/irreducible/several_letters.hpp) against SymPy's
factor_list over the integers, through tests/several_letters_probe: products of random factors
in two to four letters, repeated factors, contents, irreducible polynomials, and the order in
which the factors come; and the route through the square-free parts against FLINT's
fmpz_mpoly_factor on the whole polynomial, the one it shortens.

    binary_several_letters_test.py SEVERAL_LETTERS_PROBE   (run by a Python that has SymPy)"""

import os
import random
import resource
import subprocess
import sys
import unittest

import sympy

PROBE = sys.argv.pop(1) if len(sys.argv) > 1 else "build/tests/several_letters_probe"
LETTERS = sympy.symbols("a b c d e f")
INT64 = range(-2 ** 63, 2 ** 63)
INT128 = range(-2 ** 127 + 1, 2 ** 127)


def run_probe(cases, *options, stack=None):
    """Each case (letters, terms) answered: status, content and factors, or the status alone;
    with `stack`, in a stack of that many KiB."""
    lines = ["%d %s" % (n, " ".join("%d %s" % (c, " ".join(map(str, e))) for e, c in terms)) for n, terms in cases]

    def limit():
        if stack is not None:
            resource.setrlimit(resource.RLIMIT_STACK, (stack * 1024, stack * 1024))

    done = subprocess.run([PROBE, *options], input="".join(line + "\n" for line in lines).encode(), capture_output=True,
                          timeout=600, check=True, preexec_fn=limit)
    answers, current = [], []
    for line in done.stdout.decode().splitlines():
        if line == "end":
            answers.append(current)
            current = []
        else:
            current.append(line)
    assert len(answers) == len(cases), (len(answers), len(cases))
    parsed = []
    for (n, _), answer in zip(cases, answers):
        status = answer[0].split()[1]
        if status != "done":
            parsed.append((status, None, None))
            continue
        content = int(answer[1].split()[1])
        factors = []
        for line in answer[2:]:
            words = [int(w) for w in line.split()[1:]]
            multiplicity, rest = words[0], words[1:]
            terms = [(tuple(rest[k + 1:k + 1 + n]), rest[k]) for k in range(0, len(rest), n + 1)]
            factors.append((terms, multiplicity))
        parsed.append((status, content, factors))
    return parsed


def terms_of(poly):
    """The terms of a SymPy polynomial in lexicographic order, the greatest monomial first."""
    return sorted(((tuple(m), int(c)) for m, c in poly.terms()), reverse=True)


def expected(n, terms):
    """SymPy's content and factors, each primitive with a positive first term, ordered by total
    degree, then by their terms (greater monomials first, then smaller coefficients)."""
    letters = LETTERS[:n]
    poly = sympy.Poly(sum(c * sympy.prod(x ** e for x, e in zip(letters, m)) for m, c in terms), *letters)
    content, factors = sympy.factor_list(poly)
    entries = []
    for factor, multiplicity in factors:
        f = terms_of(sympy.Poly(factor, *letters))
        if f[0][1] < 0:
            f = [(m, -c) for m, c in f]
            content = -content if multiplicity % 2 else content
        entries.append((f, multiplicity))
    entries.sort(key=lambda e: (max(sum(m) for m, _ in e[0]), [(tuple(-x for x in m), c) for m, c in e[0]]))
    return int(content), entries


def random_factor(rng, n):
    terms = {}
    for _ in range(rng.randint(1, 4)):
        terms[tuple(rng.randint(0, 2) for _ in range(n))] = rng.choice((1, -1)) * rng.randint(1, 9)
    if all(sum(m) == 0 for m in terms):
        terms[tuple(1 if i == 0 else 0 for i in range(n))] = 1
    return terms


def multiplied(n, factors, content=1):
    letters = LETTERS[:n]
    p = sympy.Poly(content, *letters)
    for f in factors:
        p *= sympy.Poly(sum(c * sympy.prod(x ** e for x, e in zip(letters, m)) for m, c in f.items()), *letters)
    return terms_of(p)


class AgainstSympy(unittest.TestCase):
    def check(self, cases):
        for (n, terms), (status, content, factors) in zip(cases, run_probe(cases)):
            with self.subTest(letters=n, terms=terms):
                self.assertEqual(status, "done")
                self.assertEqual((content, factors), expected(n, terms))

    def test_known_factorisations(self):
        # a^2 - b^2, a^3 + b^3, 6a^2b - 6b^3 (a content), (a + b)^2 (c - 1), a^2 + b^2 (irreducible),
        # and a polynomial in four letters with a repeated factor.
        cases = [(2, [((2, 0), 1), ((0, 2), -1)]), (2, [((3, 0), 1), ((0, 3), 1)]),
                 (2, [((2, 1), 6), ((0, 3), -6)]), (3, multiplied(3, [{(1, 0, 0): 1, (0, 1, 0): 1}] * 2
                                                                   + [{(0, 0, 1): 1, (0, 0, 0): -1}])),
                 (2, [((2, 0), 1), ((0, 2), 1)]),
                 (4, multiplied(4, [{(1, 0, 0, 1): 2, (0, 1, 0, 0): -3}] * 3 + [{(0, 0, 2, 0): 1, (1, 0, 0, 0): 5}],
                                -7))]
        results = run_probe(cases)
        self.assertEqual(results[0][2], [([((1, 0), 1), ((0, 1), -1)], 1), ([((1, 0), 1), ((0, 1), 1)], 1)])
        self.assertEqual(results[4][2], [([((2, 0), 1), ((0, 2), 1)], 1)])
        self.check(cases)

    def test_generated_products(self):
        rng = random.Random(20270103)
        cases = []
        while len(cases) < 120:
            n = rng.randint(2, 4)
            factors = [random_factor(rng, n) for _ in range(rng.randint(1, 4))]
            factors += factors[:rng.randint(0, 1)]  # a repeated factor, at times
            terms = multiplied(n, factors, rng.choice((1, -1, 2, -6, 2 ** 31 - 1)))
            if 0 < len(terms) <= 64 and all(max(m) <= 255 for m, _ in terms) and all(c in INT64 for _, c in terms):
                cases.append((n, terms))
        self.check(cases)

    def test_six_letters_many_terms_and_128_bit_coefficients(self):
        # Products in five and six letters up to the table's 200 terms, and contents that take
        # the coefficients past 64 bits (below 2^127).
        rng = random.Random(20270104)
        cases = []
        while len(cases) < 30:
            n = rng.randint(5, 6)
            factors = [random_factor(rng, n) for _ in range(rng.randint(2, 4))]
            content = rng.choice((1, -1, 2 ** 61 + 1, -(3 ** 40), 10 ** 20 + 7))
            terms = multiplied(n, factors, content)
            if 64 < len(terms) <= 200 or (0 < len(terms) <= 200 and content not in (1, -1)):
                if all(max(m) <= 255 for m, _ in terms) and all(c in INT128 for _, c in terms):
                    cases.append((n, terms))
        self.assertTrue(any(abs(c) >= 2 ** 63 for _, terms in cases for _, c in terms))
        self.assertTrue(any(len(terms) > 64 for _, terms in cases))
        self.check(cases)

    def test_a_factor_past_the_table_is_unavailable(self):
        # a^211 - b^211 = (a - b)(a^210 + a^209 b + ... + b^210), 211 a prime: a factor of 211
        # terms, more than a factor holds, is refused rather than cut short; a^64 - b^64, whose
        # factors have at most 2 terms, is not.
        unavailable, done = run_probe([(2, [((211, 0), 1), ((0, 211), -1)]), (2, [((64, 0), 1), ((0, 64), -1)])])
        self.assertEqual(unavailable, ("unavailable", None, None))
        self.assertEqual(done[0], "done")
        self.check([(2, [((64, 0), 1), ((0, 64), -1)])])

class AgainstTheWholeFactorisation(unittest.TestCase):
    # The square-free parts, each split on its own, against fmpz_mpoly_factor on the whole: the
    # same answer, whatever the shape of the polynomial (powers of one factor, repeated and
    # monomial factors, irreducible polynomials, up to six letters and 200 terms, the terms in
    # FLINT's order or in any other).
    def test_the_same_factorisation_as_fmpz_mpoly_factor(self):
        rng = random.Random(20270105)
        cases = []
        while len(cases) < 400:
            n = rng.randint(1, 6)
            shape = rng.randrange(4)
            if shape == 0:  # one factor raised to a power
                factors = [random_factor(rng, n)] * rng.randint(1, 5)
            elif shape == 1:  # an irreducible polynomial, most of the time
                factors = [random_factor(rng, n)]
                factors[0][tuple(rng.randint(0, 3) for _ in range(n))] = rng.randint(1, 9)
            else:  # a product, a factor repeated at times, and a monomial at times
                factors = [random_factor(rng, n) for _ in range(rng.randint(2, 4))]
                factors += factors[:rng.randint(0, 2)]
                if rng.random() < 0.3:
                    factors.append({tuple(rng.randint(0, 2) for _ in range(n)): 1})
            terms = multiplied(n, factors, rng.choice((1, -1, 3, -10, 2 ** 40 + 1)))
            if not 0 < len(terms) <= 200 or not all(max(m) <= 255 for m, _ in terms):
                continue
            if not all(c in INT128 for _, c in terms):
                continue
            if rng.random() < 0.2:
                rng.shuffle(terms)
            cases.append((n, terms))
        cases.append((6, multiplied(6, [{(1, 0, 0, 0, 0, 0): 1, (0, 1, 0, 0, 0, 0): 1, (0, 0, 1, 0, 0, 0): 1,
                                         (0, 0, 0, 1, 0, 0): 1, (0, 0, 0, 0, 1, 0): 1, (0, 0, 0, 0, 0, 1): 1}] * 4)))
        self.assertTrue(any(len(terms) > 100 for _, terms in cases))
        shortened, whole = run_probe(cases), run_probe(cases, "--reference")
        for (n, terms), a, b in zip(cases, shortened, whole):
            with self.subTest(letters=n, terms=terms):
                self.assertEqual(a, b)
        self.assertGreater(sum(1 for status, _, factors in shortened if status == "done" and len(factors) > 1), 100)
        # A few of them against SymPy as well.
        self.assertEqual([(content, factors) for _, content, factors in shortened[-1:]], [expected(*cases[-1])])


class SmallStack(unittest.TestCase):
    # The factorisation keeps its tables off the stack, and FLINT's frames are small: the
    # worst cases in six letters factor in 64 KiB of stack as in the default 8 MiB (the whole
    # program in several letters keeps within a few times that).
    @unittest.skipIf(os.environ.get("SCOMPONI_SANITIZED") == "ON", "the sanitizers' frames are not the program's")
    def test_the_six_letter_worst_cases_in_64_kib_of_stack(self):
        sum_of_squares = {tuple(2 if i == k else 0 for i in range(6)): 1 for k in range(6)}
        pairs = {(1, 1, 0, 0, 0, 0): 1, (0, 0, 1, 1, 0, 0): 1, (0, 0, 0, 0, 1, 1): 1, (0,) * 6: 1}
        linear = {tuple(1 if i == k else 0 for i in range(6)): 1 for k in range(6)}
        cases = [(6, multiplied(6, [linear] * 4)), (6, multiplied(6, [sum_of_squares, pairs])),
                 (6, multiplied(6, [pairs, {(1, 0, 0, 0, 0, 0): 1, (0, 1, 0, 0, 0, 0): -1}] * 2 + [sum_of_squares])),
                 (6, terms_of(sympy.Poly(sum(x ** 2 for x in LETTERS), *LETTERS)))]
        self.assertTrue(all(len(terms) <= 200 for _, terms in cases))
        limited = run_probe(cases, stack=64)
        self.assertEqual(limited, run_probe(cases))
        self.assertEqual([len(factors) for _, _, factors in limited], [1, 2, 3, 1])


if __name__ == "__main__":
    unittest.main()
