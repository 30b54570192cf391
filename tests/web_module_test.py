"""The web build's module under Node, against the Linux program: for the examples of every
ending and a few hundred generated polynomials, given as the operand with each combination of
the options that shape the text, the module writes what `scomponi --no-wait` writes on Linux
in a UTF-8 locale, byte for byte, with the same status, --complete included when the web
build has FLINT (and refused as a build without it refuses it otherwise); and one instance,
as the page keeps it, run tens of thousands of times writes each time what it wrote first; the
teacher's sheet of a seed is the Linux program's, byte for byte.

    python3 -B tests/web_module_test.py node build-web/scomponi.js build/scomponi"""

import base64
import json
import os
import random
import subprocess
import sys
import unittest

NODE, MODULE, LINUX = sys.argv[1], sys.argv[2], sys.argv[3]
del sys.argv[1:4]
RUNNER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web", "run_module.js")


def in_the_module(argument_lists):
    """Every run in one instance of the module: its status and what it wrote, in order."""
    done = subprocess.run([NODE, RUNNER, os.path.abspath(MODULE)], input=json.dumps(argument_lists).encode(),
                          capture_output=True, timeout=300)
    if done.returncode != 0:
        raise AssertionError("web/run_module.js ended with status %d: %s" % (done.returncode, done.stderr.decode()))
    results = [(r["status"], base64.b64decode(r["stdout"]), base64.b64decode(r["stderr"]))
               for r in json.loads(done.stdout)]
    if len(results) != len(argument_lists):
        raise AssertionError("%d results for %d runs" % (len(results), len(argument_lists)))
    return results


def on_linux(arguments):
    done = subprocess.run([LINUX] + arguments, capture_output=True, timeout=60, stdin=subprocess.DEVNULL,
                          start_new_session=True, env=dict(os.environ, LC_ALL="C.UTF-8"))
    return done.returncode, done.stdout, done.stderr


def polynomial_text(coefficients):
    terms = []
    degree = len(coefficients) - 1
    for i, c in enumerate(coefficients):
        if c != 0:
            terms.append("%+d*x^%d" % (c, degree - i) if degree - i > 0 else "%+d" % c)
    return " ".join(terms)


class WebModule(unittest.TestCase):
    def test_the_same_bytes_as_the_linux_program(self):
        rng = random.Random(23)
        operands = ["x^3 - 6x^2 + 11x - 6", "x^4+4", "2x^3 - x^2 + 2x - 1", "x^3 + x + 1", "0x^3 + x^2 - 3x + 2",
                    "2147483647x^2 + x + 2147483647", "x^3 - 4x", "-x", "x^19 - 1", "x^2 +", "x^20", "7"]
        for _ in range(250):
            roots = [rng.randint(-6, 6) for _ in range(rng.randint(0, 4))]
            poly = [rng.choice([-3, -2, -1, 1, 2, 3, 6])]
            for k in range(rng.randint(1, 3)):
                poly.append(rng.randint(-9, 9))
            for r in roots:  # times (q x - r)
                q = rng.choice([1, 1, 2, 3])
                product = [0] * (len(poly) + 1)
                for i, a in enumerate(poly):
                    product[i] += q * a
                    product[i + 1] -= r * a
                poly = product
            if len(poly) <= 20 and all(-2 ** 31 <= c < 2 ** 31 for c in poly) and poly[0] != 0:
                operands.append(polynomial_text(poly))
        cases = []
        for index, operand in enumerate(operands):
            options = [["--no-wait"], ["--no-wait", "--rational"], ["--no-wait", "--ruffini", "--rational"],
                       ["--no-wait", "--ruffini"], ["--no-wait", "--complete"],
                       ["--no-wait", "--complete", "--rational"], ["--no-wait", "--explain"], ["--json"]][index % 8]
            cases.append(options + ["--", operand])
        cases.append(["--no-wait", "--complete", "x^4+4"])
        cases.append(["--no-wait", "--explain", "x^4+4"])
        cases.append(["--json", "x^3 - 2"])
        cases.append(["--json", "x^2 + y"])
        cases.append(["--help"])
        cases.append(["--version"])
        self.assertGreater(len(cases), 250)
        results = in_the_module(cases)
        with_flint = b"FLINT" in results[-1][1]
        for arguments, got in zip(cases, results):
            with self.subTest(arguments=arguments):
                expected = on_linux(arguments)
                if ("--explain" in arguments or "--json" in arguments) and not with_flint and expected[0] != got[0]:
                    self.assertEqual(got[0], 1)  # a factor left unsplit, which the Linux program splits
                    continue
                if "--complete" in arguments and not with_flint:
                    self.assertEqual(got, (2, b"", b"scomponi: --complete non disponibile: questa versione e' "
                                                   b"stata compilata senza la libreria FLINT\n"))
                    continue
                if "--help" in arguments or "--version" in arguments:  # but for the lines on FLINT
                    self.assertEqual(got[0], expected[0])
                    self.assertEqual(got[1].split(b"Questa versione")[0].split(b"Con --complete")[0],
                                     expected[1].split(b"Questa versione")[0].split(b"Con --complete")[0])
                    continue
                self.assertEqual(got, expected)

    def test_the_sheet_is_the_linux_programs(self):
        # The same seed gives the same sheet in the page as on Linux, in every format, and a
        # wrong value the same refusal.
        cases = []
        for seed in ("1", "3", "42", "999999", "18446744073709551615"):
            for extra in ([], ["--json"], ["--latex"], ["--explain"],
                          ["--esercizi", "40", "--versioni", "3", "--json"],
                          ["--metodi", "regola di Ruffini,trinomio di secondo grado", "--versioni", "4"]):
                cases.append(["--verifica", "--seme", seed] + extra)
        cases.append(["--verifica", "--esercizi", "0"])
        cases.append(["--verifica", "--metodi", "bogus"])
        results = in_the_module(cases)
        for arguments, got in zip(cases, results):
            with self.subTest(arguments=arguments):
                self.assertEqual(got, on_linux(arguments))

    def test_every_run_in_one_instance_starts_from_the_same_state(self):
        # As the page keeps one instance open through a lesson: tens of thousands of runs in
        # turn, long operands (100 KB, which each used to take their own bytes of the stack for
        # good) and short ones, valid and not, --complete, the options; each run writes what
        # its first one wrote, and that is what the Linux program writes.
        swinnerton_dyer = ("x^16 - 136x^14 + 6476x^12 - 141912x^10 + 1513334x^8 - 7453176x^6 + 13950764x^4 - "
                           "5596840x^2 + 46225")
        long_operand = "x^3 - 6x^2 + 11x" + " " * 100000 + "- 6"
        short = [["--no-wait", "x^3 - 6x^2 + 11x - 6"], ["--no-wait", "x^2 +"],
                 ["--no-wait", "--rational", "--ruffini", "--", "6x^3 - 11x^2 + 6x - 1"], ["--no-wait", "-x"],
                 ["--no-wait", "--complete", "x^4+4"], ["--no-wait", "--complete", "--rational", "x^19 - 1"]]
        rare = [["--no-wait", "--", long_operand], ["--no-wait", "--complete", "--", long_operand + " + 7x^4"],
                ["--no-wait", "--complete", "--", swinnerton_dyer], ["--no-wait", "--", long_operand + "x^2 +"]]
        cases = []
        for turn in range(6000):
            cases.extend(short)
            if turn % 20 == 0:
                cases.append(rare[turn // 20 % len(rare)])
        self.assertGreater(len(cases), 30000)
        results = in_the_module(cases + [["--version"]])
        with_flint = b"FLINT" in results.pop()[1]
        first = {}
        for index, (arguments, got) in enumerate(zip(cases, results)):
            key = json.dumps(arguments)
            if key not in first:
                first[key] = got
                if "--complete" not in arguments or with_flint:
                    self.assertEqual(got, on_linux(arguments), arguments[-1][:40])
            elif got != first[key]:
                self.fail("run %d of %d (%s) differs from its first: %r" % (index + 1, len(cases), arguments[-1][:40],
                                                                          got[:2]))
        self.assertEqual(len(first), len(short) + len(rare))


if __name__ == "__main__":
    unittest.main()
