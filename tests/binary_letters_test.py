"""scomponi on polynomials in several letters, through pipes: a table of textbook exercises with
the method a teacher uses first, and on random products of textbook-shaped factors in two and
three letters the JSON object checked by an independent route: each step's factors multiplied
back to its "da", every "da" dividing the polynomial, the factorisation multiplied back and, when
it is complete, equal to SymPy's factor_list; the same on products typed as products in two to six
letters, whose answer is byte for byte that of the product typed expanded. Then the equation in one other letter, and the
refusals with their positions.

    binary_letters_test.py BINARY   (run by a Python that has SymPy)"""

import functools
import itertools
import json
import math
import os
import random
import subprocess
import sys
import unittest

import sympy

BINARY = sys.argv.pop(1)
TIMEOUT = 20


def run(*arguments, locale="C"):
    return subprocess.run([BINARY] + list(arguments), capture_output=True, timeout=TIMEOUT,
                          start_new_session=True, env={**os.environ, "LC_ALL": locale})


def from_terms(terms, letters):
    symbols = [sympy.Symbol(name) for name in letters]
    total = sympy.Integer(0)
    for term in terms:
        self_exponents = term["esponenti"]
        assert len(self_exponents) == len(symbols)
        monomial = sympy.Integer(int(term["coefficiente"]))
        for symbol, exponent in zip(symbols, self_exponents):
            monomial *= symbol ** exponent
        total += monomial
    return sympy.expand(total)


def from_monomial(term, letters):
    return from_terms([term], letters)


def solve(operand):
    done = run("--json", operand)
    return done, (json.loads(done.stdout) if done.stdout else None)


def check_solution(test, operand, expected):
    """The checks of one polynomial's JSON against SymPy; its first method returned."""
    done, solution = solve(operand)
    test.assertIn(done.returncode, (0, 1), done.stderr)
    letters = solution["variabili"]
    test.assertEqual(letters, sorted(letters, key=lambda c: (c.lower(), c.isupper())))
    polynomial = from_terms(solution["polinomio"], letters)
    test.assertEqual(sympy.expand(polynomial - expected), 0, operand)
    test.assertIsNone(solution["soluzioni"])
    for step in solution["passi"]:
        da = from_terms(step["da"], letters)
        product = sympy.Integer(int(step["costante"]))
        if "MCD" in step:
            product *= from_monomial(step["MCD"], letters)
        for factor in step["fattori"]:
            product *= from_terms(factor["polinomio"], letters) ** factor["esponente"]
        if step["metodo"] != "fattorizzazione completa" or step["fatta"]:
            test.assertEqual(sympy.expand(product - da), 0, (operand, step["metodo"]))
        if step["metodo"] == "regola di Ruffini":
            # The table in its letter: the coefficients of "da", each sum the coefficient plus
            # the zero times the sum before, the last 0, the others the quotient's.
            t = sympy.Symbol(step["lettera"])
            zero = from_monomial(step["zero"], letters)
            table = step["tabella"]
            coefficients = [from_terms(c, letters) for c in table["coefficienti"]]
            sums = [from_terms(c, letters) for c in table["somme"]]
            products = [from_terms(c, letters) for c in table["prodotti"]]
            test.assertEqual(sympy.expand(sum(c * t ** (len(coefficients) - 1 - k) for k, c in enumerate(coefficients))
                                          - da), 0, operand)
            test.assertEqual(sums[0], coefficients[0], operand)
            for k in range(1, len(sums)):
                test.assertEqual(sympy.expand(products[k - 1] - zero * sums[k - 1]), 0, operand)
                test.assertEqual(sympy.expand(sums[k] - coefficients[k] - products[k - 1]), 0, operand)
            test.assertEqual(sums[-1], 0, operand)
            quotient = from_terms(step["quoziente"], letters)
            test.assertEqual(sympy.expand(sum(c * t ** (len(sums) - 2 - k) for k, c in enumerate(sums[:-1]))
                                          - quotient), 0, operand)
        _, remainder = sympy.div(polynomial, da, *[sympy.Symbol(c) for c in letters])
        test.assertEqual(remainder, 0, (operand, step["metodo"]))
    split = solution["scomposizione"]
    product = sympy.Rational(split["costante"])
    ours = []
    for factor in split["fattori"]:
        base = from_terms(factor["polinomio"], letters)
        ours.append((base, factor["esponente"]))
        product *= base ** factor["esponente"]
        # Primitive, its first coefficient positive.
        coefficients = [int(t["coefficiente"]) for t in factor["polinomio"]]
        test.assertGreater(coefficients[0], 0, operand)
        test.assertEqual(functools.reduce(math.gcd, coefficients), 1, operand)
    test.assertEqual(sympy.expand(product - expected), 0, operand)
    test.assertEqual(split["completa"], done.returncode == 0)
    if split["completa"]:
        constant, theirs = sympy.factor_list(expected)
        test.assertEqual(abs(sympy.Rational(split["costante"])), abs(constant), operand)
        test.assertEqual(len(ours), len(theirs), (operand, ours, theirs))
        for base, exponent in ours:
            matching = [e for f, e in theirs if sympy.expand(f - base) == 0 or sympy.expand(f + base) == 0]
            test.assertEqual(matching, [exponent], (operand, base))
    return solution["passi"][0]["metodo"] if solution["passi"] else None


a, b, c, x, y, t = sympy.symbols("a b c x y t")

# The exercises of the chapter, each with the method a teacher uses first.
EXERCISES = (
    ("3a^2b - 6ab^2", "raccoglimento totale"),
    ("2ab(a - b) + 4a^2b", "raccoglimento totale"),
    ("4x^2 - 9y^2", "differenza di quadrati"),
    ("x^2y^2 - 1", "differenza di quadrati"),
    ("a^4 - b^4", "differenza di quadrati"),
    ("a^3 - 8b^3", "differenza di cubi"),
    ("27x^3 + y^3", "somma di cubi"),
    ("4a^2 - 12ab + 9b^2", "quadrato di binomio"),
    ("x^2 - 5xy + 6y^2", "trinomio notevole"),
    ("a^2b^2 + 3ab + 2", "trinomio notevole"),
    ("6a^2 - ab - 2b^2", "trinomio di secondo grado"),
    ("a^3 + 3a^2b + 3ab^2 + b^3", "cubo di binomio"),
    ("8x^3 - 12x^2y + 6xy^2 - y^3", "cubo di binomio"),
    ("ax + ay + bx + by", "raccoglimento parziale"),
    ("ax + ay + az + bx + by + bz", "raccoglimento parziale"),
    ("x^2 + 2xy + y^2 - 9", "raccoglimento parziale"),
    ("a^2 - x^2 - 2xy - y^2", "raccoglimento parziale"),
    ("a^2 + b^2 + c^2 + 2ab + 2ac + 2bc", "quadrato di trinomio"),
    ("a^2 - 2ab + b^2 - c^2 + 2c - 1", "raccoglimento parziale"),
    ("x^2y^2 + 1", "fattorizzazione completa"),
    ("a^3 - 2a^2b - ab^2 + 2b^3", "raccoglimento parziale"),
    ("a^3 - 3a^2b + 4b^3", "regola di Ruffini"),
    ("x^4 + 4y^4", "completamento del quadrato"),
    ("x^4 + x^2y^2 + y^4", "completamento del quadrato"),
    ("x^2 + xy + y^2", "trinomio di secondo grado"),
    ("x + y", None),
    ("3xy", None),
)


def shaped_factor(rng, symbols):
    u, v = rng.sample(symbols, 2)
    p, q = rng.choice([1, 1, 2, 3]), rng.choice([1, -1, 2, -2, 3, -5])
    shapes = [p * u + q * v, u + q, u ** 2 + v ** 2, u ** 2 + u * v + v ** 2, u * v + q, p * u - q * v ** 2,
              rng.choice(symbols)]
    if len(symbols) > 2:
        w = [s for s in symbols if s not in (u, v)][0]
        shapes.append(u + v + q * w)
    return rng.choice(shapes) ** rng.choice([1, 1, 1, 2])


SIX = sympy.symbols("a b c d e f")


def shaped_factor_in_more_letters(rng, symbols):
    """The shapes above, and those of four to six letters: a sum of letters, of squares, of
    products."""
    if len(symbols) < 4 or rng.random() < 0.5:
        return shaped_factor(rng, symbols)
    chosen = rng.sample(symbols, rng.randint(3, len(symbols)))
    q = rng.choice([1, -1, 2, -3])
    shapes = [sum(chosen), sum(chosen) + q, sum(s ** 2 for s in chosen),
              chosen[0] * chosen[1] + chosen[2] * chosen[-1] + q, chosen[0] - chosen[1] + q * chosen[2]]
    return rng.choice(shapes) ** rng.choice([1, 1, 2])


class Letters(unittest.TestCase):
    def test_textbook_exercises(self):
        for operand, first in EXERCISES:
            with self.subTest(operand=operand):
                expected = sympy.expand(sympy.sympify(operand.replace("^", "**").replace("ab", "a*b")
                                                      .replace("xy", "x*y"), locals={}) if False else
                                        parse(operand))
                self.assertEqual(check_solution(self, operand, expected), first)

    def test_random_products_in_two_and_three_letters(self):
        rng = random.Random(20270103)
        for count in range(150):
            symbols = [a, b] if count % 2 == 0 else [x, y, t]
            product = rng.choice([1, 1, 2, -3, 6])
            for _ in range(rng.randint(1, 3)):
                product *= shaped_factor(rng, symbols)
            expanded = sympy.expand(product)
            if len(expanded.free_symbols) < 2 or len(sympy.Poly(expanded, *symbols).terms()) > 200:
                continue
            operand = str(expanded)
            with self.subTest(operand=operand):
                check_solution(self, operand, expanded)

    def test_random_products_typed_as_products(self):
        """Typed as a product of its factors, in two to six letters: the same bytes as the
        product typed expanded (through the factoriser alone), and SymPy's factorisation."""
        rng = random.Random(20270104)
        checked = 0
        for count in range(80):
            symbols = list(SIX[: 2 + count % 5])
            product = sympy.Integer(rng.choice([1, 1, 2, -3]))
            for _ in range(rng.randint(2, 4)):
                product *= shaped_factor_in_more_letters(rng, symbols)
            expanded = sympy.expand(product)
            if (len(expanded.free_symbols) < 2 or not isinstance(product, sympy.Mul)
                    or len(sympy.Poly(expanded, *symbols).terms()) > 200
                    or max(sympy.degree(expanded, s) for s in expanded.free_symbols) > 19):
                continue
            operand = str(product)
            with self.subTest(operand=operand):
                check_solution(self, operand, expanded)
                for mode in ("--json", "--explain"):
                    typed, whole = run(mode, "--no-wait", operand), run(mode, "--no-wait", str(expanded))
                    self.assertEqual(typed.returncode, whole.returncode)
                    self.assertEqual(typed.stdout, whole.stdout, mode)
                checked += 1
        self.assertGreater(checked, 40)

    def test_the_text_writes_the_steps(self):
        done = run("--explain", "ax + ay + bx + by", locale="C.UTF-8")
        self.assertEqual(done.returncode, 0)
        self.assertIn("a(x + y) + b(x + y) = (x + y)(a + b)".encode(), done.stdout)
        done = run("3a^2b - 6ab^2", locale="C.UTF-8")  # without --explain, the same solution
        self.assertEqual(done.returncode, 0)
        self.assertIn("3a²b - 6ab² = 3ab(a - 2b)".encode(), done.stdout)
        self.assertIn(b"3a^2b - 6ab^2 = 3ab(a - 2b)", run("--explain", "3a^2b - 6ab^2").stdout)

    def test_an_equation_in_one_other_letter(self):
        done = run("--explain", "--no-wait", "y^2 - 4 = 0")
        self.assertEqual(done.returncode, 0)
        self.assertIn(b"y - 2 = 0: y = 2", done.stdout)
        self.assertNotIn(b"x", done.stdout.replace(b"Equazione", b""))
        done, solution = solve("t^3 - 8")
        self.assertEqual(solution["variabili"], ["t"])
        self.assertEqual([s["testo"] for s in solution["soluzioni"]], ["2"])
        # The same as in x, but for the letter.
        in_x = run("--explain", "--no-wait", "x^3 - 8").stdout
        self.assertEqual(run("--explain", "--no-wait", "t^3 - 8").stdout, in_x.replace(b"x", b"t"))

    def test_refusals(self):
        for operand, position, part in (("x^2 - y^2 = 1", 11, "equazione in pi"),
                                        ("abcdefg", 7, "troppe lettere"),
                                        ("a^20b", 1, "al massimo 19"),
                                        ("(a + b + c + d + e + f)^8", 1, "200 termini"),
                                        ("ab + (a", 8, "per la '(' alla posizione 6"),
                                        ("a/b", 3, "divisione per un polinomio"),
                                        ("99999999999999999999a * 99999999999999999999b", 1, "38 cifre"),
                                        # in a later term, as a sum typed expanded has them
                                        ("a + b^20", 5, "al massimo 19"),
                                        ("a + b^10b^10", 5, "al massimo 19"),
                                        ("a + 2b2", 7, "prima del numero"),
                                        ("a + b^2^3", 8, "potenza di una potenza"),
                                        ("a + bcdefgh", 10, "troppe lettere"),
                                        ("a + 1234567890123456789012345678901234567890b", 5, "38 cifre"),
                                        ("a - b ^ 2 + c^1.5", 16, "prima del numero")):
            with self.subTest(operand=operand):
                done = run("--json", operand)
                self.assertEqual(done.returncode, 2)
                refusal = json.loads(done.stdout)
                self.assertEqual(refusal["posizione"], position, refusal)
                self.assertIn(part, refusal["errore"])
                self.assertEqual(len(done.stderr.decode("latin-1").splitlines()), 2)

    def test_expanded_terms_in_any_order_and_notation(self):
        """A product typed expanded, its terms shuffled and each written its own way (powers by
        ^, ** or a superscript, factors juxtaposed or by *): SymPy's expansion read back, the
        same bytes as the terms typed in SymPy's order, and the text's polynomial as the JSON's
        terms written by hand."""
        rng = random.Random(20270107)
        superscripts = "\u2070\u00b9\u00b2\u00b3\u2074\u2075\u2076\u2077\u2078\u2079"
        checked = 0
        for count in range(60):
            symbols = list(SIX[: 2 + count % 5])
            product = sympy.Integer(rng.choice([1, 1, 2, -3]))
            for _ in range(rng.randint(2, 4)):
                product *= shaped_factor_in_more_letters(rng, symbols)
            if count % 4 == 0:
                product *= rng.choice(symbols) ** rng.randint(5, 9)  # powers of two digits
            expanded = sympy.expand(product)
            poly = sympy.Poly(expanded, *symbols)
            if (len(expanded.free_symbols) < 2 or len(poly.terms()) > 200
                    or max(sympy.degree(expanded, s) for s in expanded.free_symbols) > 19):
                continue
            terms = poly.terms()
            rng.shuffle(terms)
            pieces = []
            for exponents, coefficient in terms:
                factors = [] if abs(coefficient) == 1 and any(exponents) else [str(abs(coefficient))]
                for symbol, e in zip(symbols, exponents):
                    if e > 0:
                        power = rng.choice(["^%d" % e, "**%d" % e,
                                            "".join(superscripts[int(d)] for d in str(e))])
                        factors.append(str(symbol) + ("" if e == 1 else power))
                body = rng.choice(["", "*", " "]).join(factors)
                pieces.append(("-" if coefficient < 0 else "+", body))
            operand = ("-" if pieces[0][0] == "-" else "") + pieces[0][1]
            operand += "".join(" %s %s" % piece for piece in pieces[1:])
            with self.subTest(operand=operand):
                check_solution(self, operand, expanded)
                for mode in ("--json", "--explain"):
                    for locale in ("C", "C.UTF-8"):
                        shuffled = run(mode, "--no-wait", operand, locale=locale)
                        ordered = run(mode, "--no-wait", str(expanded), locale=locale)
                        self.assertEqual(shuffled.returncode, ordered.returncode)
                        self.assertEqual(shuffled.stdout, ordered.stdout, (mode, locale))
                solution = json.loads(run("--json", "--no-wait", operand).stdout)
                for locale in ("C", "C.UTF-8"):
                    text = run("--explain", "--no-wait", operand, locale=locale).stdout
                    text = text.decode("latin-1" if locale == "C" else "utf-8")
                    written = written_sum(solution["polinomio"], solution["variabili"], locale != "C")
                    self.assertEqual(text.splitlines()[0], "Polinomio: " + written, locale)
                checked += 1
        self.assertGreater(checked, 30)

    def test_a_long_sum_term_by_term(self):
        """The terms of a sum collected one by one: past 200 terms at the term that makes them
        201, not when a term that cancels makes room first; a coefficient past 38 digits at the
        term that makes it."""
        monomials = ["".join(name + ("^%d" % e if e > 1 else "") for name, e in zip("abcd", exponents) if e)
                     for exponents in itertools.product(range(4), repeat=4) if any(exponents)][:201]
        over = " + ".join(monomials)
        done = run("--json", over)
        self.assertEqual(done.returncode, 2)
        self.assertEqual(json.loads(done.stdout)["posizione"], over.rindex(monomials[-1]) + 1)
        made_room = " + ".join(monomials[:200]) + " - " + monomials[0] + " + " + monomials[200]
        done, solution = solve(made_room)
        # Whole, or with the factor of 199 terms left whole in a build without the factoriser
        # in several letters (the shared one).
        self.assertIn(done.returncode, (0, 1), done.stderr)
        self.assertEqual(solution["scomposizione"]["completa"], done.returncode == 0)
        self.assertEqual(len(solution["polinomio"]), 200)
        self.assertEqual(sympy.expand(from_terms(solution["polinomio"], solution["variabili"]) - parse(made_room)), 0)
        big = "9" * 38
        for operand in ("%sa + %sa" % (big, big), "a + %sb^2 + %sb^2 - c" % (big, big)):
            with self.subTest(operand=operand):
                done = run("--json", operand)
                self.assertEqual(done.returncode, 2)
                refusal = json.loads(done.stdout)
                self.assertEqual(refusal["posizione"], operand.rindex(big) + 1)
                self.assertIn("38 cifre", refusal["errore"])


def written_sum(terms, letters, unicode):
    """The terms as the text writes a polynomial: "3a²b - ab + 2", powers by superscripts or ^."""
    superscripts = "\u2070\u00b9\u00b2\u00b3\u2074\u2075\u2076\u2077\u2078\u2079"
    out = ""
    for i, term in enumerate(terms):
        c = int(term["coefficiente"])
        out += ("-" if c < 0 else "") if i == 0 else (" - " if c < 0 else " + ")
        if abs(c) != 1 or not any(term["esponenti"]):
            out += str(abs(c))
        for name, e in zip(letters, term["esponenti"]):
            if e > 0:
                out += name
                if e > 1:
                    out += "".join(superscripts[int(d)] for d in str(e)) if unicode else "^%d" % e
    return out


def parse(operand):
    """The operand as SymPy reads it: juxtaposed letters are products."""
    from sympy.parsing.sympy_parser import (convert_xor, implicit_multiplication_application, parse_expr,
                                            split_symbols, standard_transformations)
    transformations = standard_transformations + (split_symbols, implicit_multiplication_application, convert_xor)
    return sympy.expand(parse_expr(operand, transformations=transformations))


if __name__ == "__main__":
    unittest.main()
