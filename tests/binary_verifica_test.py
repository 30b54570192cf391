"""scomponi --verifica through pipes: the JSON sheet against the program's own --json of each
exercise's "testo", byte for byte, and against SymPy (the real solutions of each equation);
the same seed giving the same bytes in every format; the text in both character sets; the
LaTeX document compiled by pdflatex where it is installed (always in CI); the refusals. The
Windows build under Wine, with SCOMPONI_LINUX naming the Linux program, writes the Linux
program's sheets, its lines ended by "\r\n".

    binary_verifica_test.py BINARY   (run by a Python that has SymPy)
    SCOMPONI_LINUX=build/scomponi binary_verifica_test.py --windows WINE scomponi.exe"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

import sympy
from sympy.parsing.sympy_parser import implicit_multiplication, parse_expr, standard_transformations

from texts import command_from_arguments

COMMAND, WINDOWS = command_from_arguments(sys.argv)
LINUX = os.environ.get("SCOMPONI_LINUX")
X = sympy.Symbol("x")


def run(*arguments, locale="C", command=None):
    done = subprocess.run((command or COMMAND) + list(arguments), capture_output=True, timeout=120,
                          start_new_session=True, env={**os.environ, "LC_ALL": locale})
    if WINDOWS and command is None:  # the console's text mode: "\r\n" for each line feed
        done.stdout = done.stdout.replace(b"\r\n", b"\n")
        done.stderr = done.stderr.replace(b"\r\n", b"\n")
    return done


def sheet(*arguments):
    result = run("--verifica", "--json", *arguments)
    assert result.returncode == 0, result.stderr
    return json.loads(result.stdout), result.stdout


# The exercise book's own ways, asked for together.
NEW_METHODS = ("somma di quadrati,quadrato di trinomio,equazione pura,completamento del quadrato,"
               "equazione binomia,equazione biquadratica,equazione trinomia")


def exact_value(parti):
    """The solution's exact value from its JSON parts: a fraction, a surd
    (meno_b + segno fuori sqrt(radicando)) / denominatore, an n-th root
    segno fuori radicando^(1/n) / denominatore, or the real n-th root of a surd."""
    form = parti["forma"]
    if form == "razionale":
        return sympy.Rational(int(parti["numeratore"]), int(parti["denominatore"]))
    if form == "radicale":
        return (int(parti["meno_b"]) + parti["segno"] * int(parti["fuori"]) * sympy.sqrt(int(parti["radicando"]))) \
            / int(parti["denominatore"])
    if form == "radice":
        return parti["segno"] * int(parti["fuori"]) * sympy.real_root(int(parti["radicando"]), parti["indice"]) \
            / int(parti["denominatore"])
    assert form == "radice_annidata", parti
    return parti["segno"] * sympy.real_root(exact_value(parti["radicando"]), parti["indice"])


def is_zero_of(value, polynomial):
    """Whether the exact value is a zero of the polynomial: its minimal polynomial divides it."""
    minimal = sympy.Poly(sympy.minimal_polynomial(value, X), X)
    return sympy.rem(polynomial, minimal).is_zero


def equation_of(testo):
    left = testo.removesuffix(" = 0")
    return parse_expr(left.replace("^", "**"), local_dict={"x": X},
                      transformations=standard_transformations + (implicit_multiplication,))


class Sheet(unittest.TestCase):
    def test_each_solution_is_the_programs_own_and_sympys(self):
        # Under Wine, where each run starts the program anew in seconds, one seed: the
        # mathematics is the Linux program's, and the bytes are compared whole below.
        for seed in ("77",) if WINDOWS else ("1", "2", "77", "123456"):
            for extra in ([], ["--esercizi", "12", "--versioni", "3"],
                          ["--metodi", "regola di Ruffini,raccoglimento parziale", "--esercizi", "5"],
                          ["--metodi", NEW_METHODS, "--esercizi", "14"]):
                data, _ = sheet("--seme", seed, *extra)
                self.assertEqual(data["seme"], seed)
                for version in data["versioni"]:
                    for exercise in version["esercizi"]:
                        testo = exercise["testo"]
                        own = run("--json", "--", testo)
                        self.assertEqual(own.returncode, 0, testo)
                        self.assertEqual(json.loads(own.stdout), exercise["soluzione"], testo)
                        line = json.dumps(exercise["soluzione"], ensure_ascii=False, separators=(",", ":"))
                        self.assertEqual(line.encode() + b"\n", own.stdout, testo)
                        steps = [step["metodo"] for step in exercise["soluzione"]["passi"]]
                        self.assertEqual(exercise["metodi"], list(dict.fromkeys(steps)), testo)
                        # The real solutions, exact, against SymPy's.
                        roots = sorted(set(sympy.real_roots(sympy.Poly(equation_of(testo), X))))
                        values = [s["valore"] for s in exercise["soluzione"]["soluzioni"]]
                        self.assertTrue(all(s["esatta"] for s in exercise["soluzione"]["soluzioni"]), testo)
                        self.assertEqual(len(values), len(roots), testo)
                        for value, root in zip(values, roots):
                            self.assertAlmostEqual(value, float(root), places=9, msg=testo)
                        # Each exact form (a fraction, a surd, an n-th root, a nested root) is a
                        # zero of the equation, the one its value names.
                        polynomial = sympy.Poly(equation_of(testo), X)
                        for solution in exercise["soluzione"]["soluzioni"]:
                            exact = exact_value(solution["parti"])
                            self.assertTrue(is_zero_of(exact, polynomial), (testo, solution["testo"]))
                            self.assertAlmostEqual(float(exact), solution["valore"], places=9, msg=testo)

    def test_the_versions_share_the_shape_with_other_numbers(self):
        data, _ = sheet("--seme", "5", "--esercizi", "40", "--versioni", "3")
        versions = data["versioni"]
        self.assertEqual([v["nome"] for v in versions], ["A", "B", "C"])
        texts = [e["testo"] for v in versions for e in v["esercizi"]]
        self.assertEqual(len(texts), len(set(texts)), "no exercise repeats")
        for i in range(40):
            exercises = [v["esercizi"][i] for v in versions]
            steps = {tuple(s["metodo"] for s in e["soluzione"]["passi"]) for e in exercises}
            degrees = {len(e["soluzione"]["polinomio"]) for e in exercises}
            terms = {sum(c != "0" for c in e["soluzione"]["polinomio"]) for e in exercises}
            self.assertEqual(len(steps), 1, exercises)
            self.assertEqual(len(degrees), 1, exercises)
            self.assertEqual(len(terms), 1, exercises)

    def test_the_same_seed_gives_the_same_bytes(self):
        for arguments in (["--json"], ["--latex"], [], ["--explain"]):
            first = run("--verifica", "--seme", "31", "--esercizi", "10", *arguments)
            second = run("--verifica", "--seme", "31", "--esercizi", "10", *arguments)
            self.assertEqual(first.returncode, 0)
            self.assertEqual(first.stdout, second.stdout)
            other = run("--verifica", "--seme", "32", "--esercizi", "10", *arguments)
            self.assertNotEqual(first.stdout, other.stdout)

    def test_a_drawn_seed_is_written_and_makes_the_sheet_again(self):
        data, stdout = sheet()
        seed = data["seme"]
        self.assertTrue(1 <= int(seed) <= 999999)
        self.assertEqual(sheet("--seme", seed)[1], stdout)

    @unittest.skipUnless(WINDOWS and LINUX, "the Windows build against the Linux program")
    def test_the_same_bytes_as_the_linux_program(self):
        for arguments in (["--seme", "1"], ["--seme", "42", "--esercizi", "40", "--versioni", "3", "--json"],
                          ["--seme", "7", "--latex"], ["--seme", "18446744073709551615", "--explain"],
                          ["--seme", "5", "--metodi", "regola di Ruffini,cubo di binomio", "--versioni", "6"]):
            windows = run("--verifica", *arguments)
            linux = run("--verifica", *arguments, command=[LINUX])
            self.assertEqual((windows.returncode, windows.stdout), (linux.returncode, linux.stdout), arguments)

    @unittest.skipIf(WINDOWS, "the locale's character set is POSIX's")
    def test_the_text_in_both_character_sets(self):
        latin1 = run("--verifica", "--seme", "4", "--esercizi", "3", "--versioni", "2", locale="C").stdout
        utf8 = run("--verifica", "--seme", "4", "--esercizi", "3", "--versioni", "2", locale="C.UTF-8").stdout
        self.assertIn(b"Fila A\n\nNome ", latin1)
        self.assertIn(b"Soluzioni - Fila B\n", latin1)
        self.assertIn("Soluzioni \u2014 Fila B\n".encode(), utf8)
        self.assertIn("d\xe0 la stessa verifica".encode("latin-1"), latin1)
        self.assertIn(" 3. ".encode(), latin1)
        data, _ = sheet("--seme", "4", "--esercizi", "3", "--versioni", "2")
        for version in data["versioni"]:
            for i, exercise in enumerate(version["esercizi"]):
                self.assertIn(f"\n {i + 1}. {exercise['testo']}\n".encode(), latin1)

    @unittest.skipUnless(shutil.which("pdflatex") or os.environ.get("CI"), "pdflatex is not installed")
    def test_the_latex_document_compiles(self):
        for arguments in (["--seme", "9", "--esercizi", "40", "--versioni", "3"],
                          ["--seme", "10", "--metodi", "trinomio di secondo grado", "--versioni", "1"],
                          ["--seme", "11", "--metodi", NEW_METHODS, "--esercizi", "21", "--versioni", "2"]):
            document = run("--verifica", "--latex", *arguments)
            self.assertEqual(document.returncode, 0)
            document.stdout.decode("ascii")  # the document is ASCII in every locale
            self.assertIn(b"\\documentclass", document.stdout)
            with tempfile.TemporaryDirectory() as folder:
                with open(os.path.join(folder, "verifica.tex"), "wb") as f:
                    f.write(document.stdout)
                compiled = subprocess.run(["pdflatex", "-interaction=nonstopmode", "-halt-on-error",
                                           "verifica.tex"], cwd=folder, capture_output=True, timeout=120)
                self.assertEqual(compiled.returncode, 0, compiled.stdout[-2000:])
                self.assertTrue(os.path.getsize(os.path.join(folder, "verifica.pdf")) > 0)

    def test_the_latex_mathematics_is_the_solution(self):
        # Each solution of the correttore read back from its LaTeX: the factorisation expands to
        # the equation, and S is the set of SymPy's real roots, exactly.
        def expression(latex):
            text = latex.replace("\\left\\{", "").replace("\\right\\}", "").replace("\\ ", " ")
            # \sqrt{a}, \sqrt[n]{a} and \dfrac{a}{b}, nested, by their braces.
            out, closing, k = [], [], 0
            while k < len(text):
                root = re.match(r"\\sqrt(?:\[([0-9]+)\])?\{", text[k:])
                if root:
                    out.append("root((")
                    closing.append(")," + (root.group(1) or "2") + ")")
                    k += root.end()
                elif text.startswith("\\dfrac{", k):
                    out.append("((")
                    closing.append("FRAC")
                    k += len("\\dfrac{")
                elif text[k] == "}" and closing[-1] == "FRAC":
                    self.assertEqual(text[k + 1], "{", latex)
                    out.append(")/(")
                    closing[-1] = "))"
                    k += 2
                elif text[k] == "}":
                    out.append(closing.pop())
                    k += 1
                else:
                    out.append(text[k])
                    k += 1
            text = "".join(out)
            self.assertNotIn("\\", text, latex)
            return parse_expr(text.replace("^", "**"), local_dict={"x": X, "root": sympy.real_root},
                              transformations=standard_transformations + (implicit_multiplication,))

        lists = ("trinomio di secondo grado,raccoglimento parziale,raccoglimento totale,regola di Ruffini,"
                 "differenza di quadrati", NEW_METHODS)
        for seed, methods in (("10", lists[0]), ("11", lists[0]), ("12", lists[0]), ("13", lists[1]), ("14", lists[1])):
            document = run("--verifica", "--latex", "--seme", seed, "--versioni", "2", "--esercizi", "12",
                           "--metodi", methods).stdout.decode("ascii")
            corrections = document.split("\\section*{Soluzioni")[1:]
            self.assertEqual(len(corrections), 2)
            items = [item for part in corrections for item in part.split("\\item ")[1:]]
            self.assertEqual(len(items), 24)
            for item in items:
                maths = re.findall(r"\$([^$]*)\$", item)
                self.assertEqual(len(maths), 3, item)
                equation = expression(maths[0].removesuffix(" = 0"))
                self.assertEqual(sympy.expand(expression(maths[1].removesuffix(" = 0")) - equation), 0, item)
                wanted = sorted(set(sympy.real_roots(sympy.Poly(equation, X))), key=float)
                given = maths[2].removeprefix("S = ")
                values = [] if given == "\\emptyset" else [expression(v) for v in given.split(";")]
                self.assertEqual(len(values), len(wanted), item)
                for value, root, text in zip(values, wanted, given.split(";")):
                    if "\\sqrt" in text:
                        # A root (of any index, nested or not): a zero of the equation, and the one
                        # in its place (simplify alone may fail to see that a nested radical is).
                        self.assertTrue(is_zero_of(value, sympy.Poly(equation, X)), item)
                        self.assertAlmostEqual(float(value), float(root), places=12, msg=item)
                    else:
                        self.assertEqual(sympy.simplify(value - root), 0, item)

    def test_wrong_values_are_refused(self):
        for arguments, message in (
                (["--verifica", "--esercizi", "0"], "numero di esercizi non valido: '0'"),
                (["--verifica", "--metodi", "bogus"], "metodo sconosciuto: 'bogus'"),
                (["--verifica", "--seme", "tre"], "seme non valido: 'tre'"),
                (["--seme", "3"], "vale solo con --verifica"),
                (["--verifica", "--esercizi", "40", "--versioni", "6", "--metodi", "cubo di binomio"],
                 "non si trovano abbastanza esercizi")):
            result = run(*arguments)
            self.assertEqual(result.returncode, 2, arguments)
            self.assertEqual(result.stdout, b"", arguments)
            self.assertIn(message, result.stderr.decode("latin-1"), arguments)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
