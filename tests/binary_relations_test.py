"""Inequalities and fractional equations through the real binary: the exercise book's own
exercises with their exact solution lines in both character sets, the refusals with their
positions, and random fractions of textbook-shaped factors against SymPy's solveset over the
reals, the sign of every row checked exactly at a rational point of every interval.

    binary_relations_test.py BINARY   (run by a Python that has SymPy)"""

import json
import os
import random
import subprocess
import sys
import unittest
from fractions import Fraction

import sympy

from texts import command_from_arguments

COMMAND, WINDOWS = command_from_arguments(sys.argv)
X = sympy.Symbol("x")


def run(*arguments, locale="C.UTF-8"):
    environment = dict(os.environ, LC_ALL=locale, LANG=locale)
    return subprocess.run(COMMAND + list(arguments), capture_output=True, timeout=120, env=environment,
                          stdin=subprocess.DEVNULL)


# Each exercise: its lines that must be in the solution, in order, under UTF-8 and under C.
TEXTBOOK = [
    ("(x - 3)/(x + 1) >= 0",
     ["C.E.: x \u2260 -1", "Soluzione: x < -1 \u2228 x \u2265 3", "S = ]-\u221e; -1[ \u222a [3; +\u221e["],
     ["C.E.: x != -1", "Soluzione: x < -1 oppure x >= 3", "S = ]-inf; -1[ U [3; +inf["]),
    ("x^4 + 5x^2 + 4 <= 0",
     ["x\u00b2 + 1 > 0 per ogni x: \u0394 < 0", "Soluzione: impossibile", "S = \u2205"],
     ["x^2 + 1 > 0 per ogni x: Delta < 0", "Soluzione: impossibile", "S = {}"]),
    ("(x^2 - 1)/(x - 1) = 0",
     ["C.E.: x \u2260 1", "x - 1 = 0: x = 1 non accettabile", "S = {-1}"],
     ["C.E.: x != 1", "x - 1 = 0: x = 1 non accettabile", "S = {-1}"]),
    ("x/(x - 2) + 1/(x + 2) = 8/(x^2 - 4)",
     ["C.E.: x \u2260 \u00b12", "(x\u00b2 + 3x - 10)/(x\u00b2 - 4) = 0", "x + 5 = 0: x = -5",
      "x - 2 = 0: x = 2 non accettabile", "S = {-5}"],
     ["C.E.: x != +-2", "(x^2 + 3x - 10)/(x^2 - 4) = 0", "x + 5 = 0: x = -5", "x - 2 = 0: x = 2 non accettabile",
      "S = {-5}"]),
    ("x^3 - 4x > 0",
     ["x + 2 > 0 per x > -2", "Soluzione: -2 < x < 0 \u2228 x > 2", "S = ]-2; 0[ \u222a ]2; +\u221e["],
     ["x + 2 > 0 per x > -2", "Soluzione: -2 < x < 0 oppure x > 2", "S = ]-2; 0[ U ]2; +inf["]),
    ("(x - 1)^2 > 0",
     ["(x - 1)\u00b2 > 0 per x \u2260 1", "Soluzione: x \u2260 1", "S = \u211d - {1}"],
     ["(x - 1)^2 > 0 per x != 1", "Soluzione: x != 1", "S = R - {1}"]),
    ("(x^2 - 4)/(x^2 - 1) <= 0",
     ["C.E.: x \u2260 \u00b11", "Soluzione: -2 \u2264 x < -1 \u2228 1 < x \u2264 2",
      "S = [-2; -1[ \u222a ]1; 2]"],
     ["C.E.: x != +-1", "Soluzione: -2 <= x < -1 oppure 1 < x <= 2", "S = [-2; -1[ U ]1; 2]"]),
    ("(x + 2)/(x - 1) > 2", ["C.E.: x \u2260 1", "Soluzione: 1 < x < 4", "S = ]1; 4["],
     ["C.E.: x != 1", "Soluzione: 1 < x < 4", "S = ]1; 4["]),
    ("1/(x - 2)^2 > 0", ["C.E.: x \u2260 2", "Soluzione: x \u2260 2", "S = \u211d - {2}"],
     ["C.E.: x != 2", "Soluzione: x != 2", "S = R - {2}"]),
    ("x^2 - 2 < 0", ["x\u00b2 - 2 > 0 per x < -\u221a2 \u2228 x > \u221a2", "S = ]-\u221a2; \u221a2["],
     ["x^2 - 2 > 0 per x < -sqrt(2) oppure x > sqrt(2)", "S = ]-sqrt(2); sqrt(2)["]),
    ("x^2 + 1 >= 0", ["Soluzione: \u2200x \u2208 \u211d", "S = \u211d"], ["Soluzione: per ogni x", "S = R"]),
    ("x^2 - 6x + 9 <= 0", ["Soluzione: x = 3", "S = {3}"], ["Soluzione: x = 3", "S = {3}"]),
    ("(x^2 - 3x + 2)/(x^2 + 1) \u2265 0", ["C.E.: \u2200x \u2208 \u211d", "S = ]-\u221e; 1] \u222a [2; +\u221e["],
     ["C.E.: per ogni x", "S = ]-inf; 1] U [2; +inf["]),
    ("x/(x - 1) = 1/(x - 1) + 1", ["C.E.: x \u2260 1", "L'equazione \u00e8 un'identit\u00e0.", "S = \u211d - {1}"],
     ["C.E.: x != 1", "L'equazione \u00e8 un'identit\u00e0.", "S = R - {1}"]),
    ("x^2 = x^2 + 1", ["L'equazione \u00e8 impossibile.", "S = \u2205"], ["L'equazione \u00e8 impossibile.", "S = {}"]),
    ("x^3 - 2 => 0", ["Soluzione: x \u2265 \u221b2", "S = [\u221b2; +\u221e["],
     ["Soluzione: x >= 2^(1/3)", "S = [2^(1/3); +inf["]),
    ("x^3 - 3x + 1 < 0", ["S = ]-\u221e; -1,87939[ \u222a ]0,347296; 1,53209["],
     ["S = ]-inf; -1,87939[ U ]0,347296; 1,53209["]),
]


def lines_in_order(test, text, wanted, label):
    lines = text.splitlines()
    at = 0
    for line in wanted:
        while at < len(lines) and lines[at] != line:
            at += 1
        test.assertLess(at, len(lines), (label, line, text))


class Textbook(unittest.TestCase):
    def test_each_exercise_with_its_solution_lines(self):
        for operand, utf8, ascii_lines in TEXTBOOK:
            for locale, wanted, encoding in (("C.UTF-8", utf8, "utf-8"), ("C", ascii_lines, "latin-1")):
                if WINDOWS and locale != "C":
                    continue
                done = run("--explain", "--no-wait", operand, locale=locale)
                self.assertEqual((done.returncode, done.stderr), (0, b""), operand)
                lines_in_order(self, done.stdout.decode(encoding).replace("\r\n", "\n"), wanted, (operand, locale))

    def test_the_dialogue_answers_an_inequality_as_the_explanation(self):
        explained = run("--explain", "--no-wait", "x^2 > 1")
        plain = run("--no-wait", "x^2 > 1")
        self.assertEqual((plain.returncode, plain.stdout), (0, explained.stdout))
        # An equation that reduces to a constant keeps its refusal without --explain.
        refused = run("--no-wait", "x^2 = x^2 + 1")
        self.assertEqual((refused.returncode, refused.stdout), (2, b""))

    def test_the_sign_table_is_a_grid_of_columns(self):
        done = run("--explain", "--no-wait", "(x - 3)/(x + 1) >= 0")
        text = done.stdout.decode()
        grid = text.split("Tabella dei segni:\n")[1].split("\n\n")[0].splitlines()
        self.assertEqual(grid, ["          -1     3",
                                "x - 3  -      -  0  +",
                                "x + 1  -  0   +     +",
                                "N/D    +  \u2204   -  0  +"])

    def test_a_bad_operand_is_refused_with_its_position(self):
        for operand, message in (
                ("x > 0 > 1", "un secondo segno di relazione alla posizione 7"),
                ("x < = 1", "un secondo segno di relazione alla posizione 5"),
                ("> x", "manca il primo membro prima del segno di relazione alla posizione 1"),
                ("x^2 >=", "manca il secondo membro dopo il segno di relazione alla posizione 5"),
                ("1/(x - x) > 0", "un denominatore \u00e8 identicamente nullo alla posizione 3"),
                ("(x + 1)/(x - 1 > 0", "alla posizione")):
            done = run("--explain", "--no-wait", operand)
            self.assertEqual((done.returncode, done.stdout), (2, b""), operand)
            self.assertIn(message, done.stderr.decode("utf-8", "replace"), operand)
            refusal = json.loads(run("--json", operand).stdout)
            self.assertEqual(set(refusal), {"errore", "posizione"})
        done = run("--json", "x^20/(x + 1) > 0")
        self.assertEqual(done.returncode, 2)
        self.assertIn("grado 20", json.loads(done.stdout)["errore"])


# ---- Against SymPy.

def exact_value(v):
    """A value object as a SymPy number: exact when the program says so."""
    parts = v["parti"]
    if parts["forma"] == "razionale":
        return sympy.Rational(int(parts["numeratore"]), int(parts["denominatore"]))
    if parts["forma"] == "radicale":
        return (int(parts["meno_b"]) + parts["segno"] * int(parts["fuori"]) * sympy.sqrt(int(parts["radicando"]))) \
            / int(parts["denominatore"])
    if parts["forma"] == "radice":
        return None
    return None


def pieces_of(sympy_set):
    """(start, end, start_open, end_open) in increasing order, isolated points as closed
    intervals of one point."""
    if sympy_set is None:
        raise AssertionError("no set")
    if sympy_set is sympy.S.EmptySet:
        return []
    parts = sympy_set.args if isinstance(sympy_set, sympy.Union) else (sympy_set,)
    out = []
    for part in parts:
        if isinstance(part, sympy.FiniteSet):
            out.extend((p, p, False, False) for p in part.args)
        elif isinstance(part, sympy.Interval):
            out.append((part.start, part.end, bool(part.left_open), bool(part.right_open)))
        else:
            raise AssertionError(part)
    return sorted(out, key=lambda p: float(p[0]) if p[0] != -sympy.oo else -1e300)


def ours(insieme):
    out = []
    for i in insieme["intervalli"]:
        start = -sympy.oo if i["da"] is None else i["da"]
        end = sympy.oo if i["a"] is None else i["a"]
        out.append((start, end, not i["da_compreso"] if i["da"] is not None else True,
                    not i["a_compreso"] if i["a"] is not None else True))
    return out


def same_end(test, mine, theirs, label):
    if mine in (sympy.oo, -sympy.oo) or theirs in (sympy.oo, -sympy.oo):
        test.assertEqual(mine, theirs, label)
        return
    exact = exact_value(mine)
    if exact is not None:
        test.assertLess(abs(sympy.N(exact - theirs, 60)), sympy.Float("1e-50"), label)
    else:
        test.assertAlmostEqual(mine["valore"], float(theirs), delta=1e-5 * max(1.0, abs(float(theirs))), msg=label)


FACTORS = ["x - {a}", "{b}x - {a}", "x + {a}", "x^2 + {c}", "(x - {a})^2", "x^2 - {p}", "x^3 - 2", "x^3 - 3x + 1",
           "x^2 - {a}x - 1"]


def random_factor(rng):
    shape = rng.choice(FACTORS)
    return "(" + shape.format(a=rng.randint(-4, 4), b=rng.choice([2, 3]), c=rng.randint(1, 5),
                              p=rng.choice([2, 3, 5])) + ")"


def parse_side(text):
    from sympy.parsing.sympy_parser import (convert_xor, implicit_multiplication, parse_expr,
                                            standard_transformations)
    return parse_expr(text, local_dict={"x": X},
                      transformations=standard_transformations + (implicit_multiplication, convert_xor))


def pieces_by_signs(expression, written, relation):
    """The solution set from SymPy's exact real roots of the numerator and of the
    denominators, and the exact sign of the expression at a rational point of each interval."""
    together = sympy.together(expression)
    top = sympy.Poly(sympy.numer(together), X)
    below = sympy.Poly(sympy.denom(together), X) * sympy.Poly(written, X)
    zeros = set(sympy.real_roots(top)) if not top.is_zero else set()
    poles = set(sympy.real_roots(below))
    points = sorted(zeros | poles, key=lambda p: sympy.N(p, 60))
    values = [sympy.N(p, 60) for p in points]
    inside = []
    for j in range(len(points) + 1):
        if not points:
            inside.append(sympy.Integer(0))
        elif j == 0:
            inside.append(sympy.floor(values[0]) - 1)
        elif j == len(points):
            inside.append(sympy.ceiling(values[-1]) + 1)
        else:
            inside.append(sympy.nsimplify((values[j - 1] + values[j]) / 2, rational=True))
    wanted = {"<": lambda v: v < 0, ">": lambda v: v > 0, "<=": lambda v: v < 0, ">=": lambda v: v > 0,
              "=": lambda v: False}[relation]
    with_zeros = relation in ("<=", ">=", "=")
    included = []
    for j in range(2 * len(points) + 1):
        if j % 2 == 0:
            included.append(wanted(together.subs(X, inside[j // 2])))
        else:
            p = points[j // 2]
            included.append(with_zeros and p in zeros and p not in poles)
    out = []
    j = 0
    while j < len(included):
        if not included[j]:
            j += 1
            continue
        last = j
        while last + 1 < len(included) and included[last + 1]:
            last += 1
        start = -sympy.oo if j == 0 else points[(j - 1) // 2] if j % 2 == 0 else points[j // 2]
        end = sympy.oo if last == len(included) - 1 else points[last // 2]
        out.append((start, end, j % 2 == 0, last % 2 == 0))
        j = last + 1
    return out


RELATIONS = {"=": sympy.Eq, "<": sympy.Lt, ">": sympy.Gt, "<=": sympy.Le, ">=": sympy.Ge}


class AgainstSympy(unittest.TestCase):
    def test_random_fractions_with_every_relation(self):
        rng = random.Random(34)
        cases = 0
        while cases < 60:
            numerator = "".join(random_factor(rng) for _ in range(rng.randint(1, 3)))
            denominator = "".join(random_factor(rng) for _ in range(rng.randint(0, 2)))
            if rng.random() < 0.3 and denominator:  # a tie between a zero of N and one of D
                shared = random_factor(rng)
                numerator += shared
                denominator += shared
            relation = rng.choice(list(RELATIONS))
            second = rng.choice(["0", "0", "1", "-2", "x"])
            left = numerator if not denominator else "(" + numerator + ")/(" + denominator + ")"
            operand = left + " " + relation + " " + second
            expression = parse_side(left) - parse_side(second)
            total = sympy.Poly(sympy.numer(sympy.together(expression)), X).degree()
            if total > 12:
                continue
            done = run("--json", operand)
            solution = json.loads(done.stdout)
            if "errore" in solution:
                self.assertIn("grado", solution["errore"], operand)
                continue
            cases += 1
            self.assertEqual(done.returncode, 0, operand)
            self.assertEqual(solution["relazione"], relation if denominator or relation != "=" else "=", operand)
            if denominator:
                # The C.E.: every zero of every denominator as written.
                excluded = sympy.real_roots(sympy.Poly(parse_side(denominator), X))
                excluded = sorted(set(excluded), key=float)
                self.assertEqual(len(solution["esclusi"]), len(excluded), operand)
                for mine, theirs in zip(solution["esclusi"], excluded):
                    same_end(self, mine, theirs, operand)
            # N/D is the expression.
            n = sympy.Poly([int(c) for c in solution["polinomio"]], X).as_expr()
            d = sympy.Poly([int(c) for c in solution.get("denominatore", ["1"])], X).as_expr()
            # N/D is the expression times a positive number.
            ratio = sympy.cancel(n / d / expression) if expression != 0 else sympy.Integer(1)
            self.assertTrue(ratio.is_Rational and ratio > 0, (operand, ratio))
            # SymPy keeps a zero of the denominator that cancels with one of the numerator: the
            # C.E. take it out.
            written = parse_side(denominator) if denominator else sympy.Integer(1)
            if relation == "=":
                top = sympy.Poly(sympy.numer(sympy.together(expression * written)), X)
                below = sympy.Poly(written, X)
                if top.is_zero:
                    expected = sympy.S.Reals
                else:
                    expected = sympy.FiniteSet(*sympy.real_roots(top))
                expected = expected - sympy.FiniteSet(*sympy.real_roots(below))
            else:
                try:
                    expected = sympy.solveset(RELATIONS[relation](expression, 0), X, sympy.S.Reals)
                    expected = expected - sympy.FiniteSet(*sympy.real_roots(sympy.Poly(written, X)))
                except TypeError:  # solveset gives up on some cubic denominators
                    expected = None
            try:
                theirs = pieces_of(expected)
            except AssertionError:  # a set that solveset leaves as a condition
                theirs = pieces_by_signs(expression, written, relation)
            # Both routes agree where solveset has an answer.
            self.assertEqual([(float(a[0]), float(a[1]), a[2], a[3]) for a in theirs],
                             [(float(a[0]), float(a[1]), a[2], a[3])
                              for a in pieces_by_signs(expression, written, relation)], operand)
            mine = ours(solution["insieme"])
            self.assertEqual(len(mine), len(theirs), (operand, solution["insieme"]["intervalli_testo"], expected))
            for a, b in zip(mine, theirs):
                same_end(self, a[0], b[0], operand)
                same_end(self, a[1], b[1], operand)
                self.assertEqual((a[2], a[3]), (b[2], b[3]), (operand, expected))
            if relation != "=":
                self.check_signs(solution["segni"], n / d, operand)

    def test_numerator_and_denominator_of_degree_19(self):
        # Their distinct factors together past degree 19: zeros merged from two tables.
        for left, denominator, relation in (("(x^19 - 2)/(x^19 - 2x + 1)", "(x^19 - 2x + 1)", "<"),
                                            ("(x^10 - 3)(x^9 + 2)/((x^10 - 2)(x^9 - 5x + 1))",
                                             "((x^10 - 2)(x^9 - 5x + 1))", ">="),
                                            ("(x^19 - 2)/(x^19 - 3)", "(x^19 - 3)", "=")):
            operand = left + " " + relation + " 0"
            done = run("--json", operand)
            self.assertEqual(done.returncode, 0, operand)
            solution = json.loads(done.stdout)
            theirs = pieces_by_signs(parse_side(left), parse_side(denominator), relation)
            mine = ours(solution["insieme"])
            self.assertEqual(len(mine), len(theirs), operand)
            for a, b in zip(mine, theirs):
                same_end(self, a[0], b[0], operand)
                same_end(self, a[1], b[1], operand)
                self.assertEqual((a[2], a[3]), (b[2], b[3]), operand)
            if relation != "=":
                self.check_signs(solution["segni"], parse_side(left), operand)

    def check_signs(self, signs, fraction, operand):
        """Each row's sign on each interval is the sign of its factor at a rational point inside."""
        points = [p["valore"] for p in signs["punti"]]
        inside = []
        for j in range(len(points) + 1):
            if not points:
                inside.append(Fraction(0))
            elif j == 0:
                inside.append(Fraction(points[0]) - 1)
            elif j == len(points):
                inside.append(Fraction(points[-1]) + 1)
            else:
                inside.append((Fraction(points[j - 1]) + Fraction(points[j])) / 2)
        for row in signs["righe"]:
            f = sympy.Poly([int(c) for c in row["fattore"]["polinomio"]], X).as_expr() ** row["fattore"]["esponente"]
            for j, point in enumerate(inside):
                value = f.subs(X, sympy.Rational(point.numerator, point.denominator))
                self.assertEqual(row["segni"][2 * j], "+" if value > 0 else "-", (operand, row, j))
        for j, point in enumerate(inside):
            value = fraction.subs(X, sympy.Rational(point.numerator, point.denominator))
            self.assertEqual(signs["prodotto"][2 * j], "+" if value > 0 else "-", (operand, j))


if __name__ == "__main__":
    unittest.main()
