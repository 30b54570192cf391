"""scomponi --json and --explain under the limits a user may set: a small stack (ulimit -s)
and a limit on memory (ulimit -v). The solution's state is allocated, every frame is small, so
a run either writes what it writes without limits or ends with "memoria esaurita" and status 2,
as --complete does; never with a signal.

    binary_limits_test.py BINARY"""

import os
import resource
import subprocess
import sys
import unittest

BINARY = sys.argv.pop(1) if len(sys.argv) > 1 else "build/scomponi"
SANITIZED = os.environ.get("SCOMPONI_SANITIZED", "OFF") == "ON"
OUT_OF_MEMORY = b"scomponi: memoria esaurita\n"
MODULE_UNUSABLE = b"scomponi: fattorizzazione completa non disponibile: il modulo "

# The worst cases of the solution: the longest search of --rational, the slowest scan of degree
# 19, Swinnerton-Dyer's polynomial of degree 16 (the fattorizzazione completa and 16 real
# zeros), two zeros 2^-157 apart (the real solutions past the small capacity), 17 Ruffini
# steps, and the smallest of all.
CASES = ["2100384000x^3 + x^2 + x + 2136781857", "2095133040x^19 + x + 2113511400",
         "x^16 - 136x^14 + 6476x^12 - 141912x^10 + 1513334x^8 - 7453176x^6 + 13950764x^4 - 5596840x^2 + 46225",
         "x^19 - 2(32767x - 1)^2", " + ".join("%dx^%d" % (c, 19 - i) for i, c in enumerate(
             [1, -2, -139, 278, 7320, -14640, -183878, 367756, 2268929, -4537858, -12432927, 24865854, 18159478,
              -36318956, 43583744, -87167488, -102205728, 204411456, 50803200, -101606400])), "x - 1"]
MODES = (["--json"], ["--explain", "--no-wait"])
# Polynomials in several letters: the two benchmark rows in six letters (126 terms that only the
# factoriser splits; six factors, from the school methods and the factoriser), the raccoglimento
# parziale, Ruffini's rule in one letter, two squares of binomials apart, the completamento del
# quadrato, and 64 parentheses deep. The operand alone writes the solution, as --explain does.
LETTER_CASES = ["(a + b + c + d + e + f)^4",
                "(a^2 + b^2 + c^2 + d^2 + e^2 + f^2)(a - b)(c - d)(e - f)(ab + cd + ef + 1)",
                "ax + ay + bx + by", "a^3 - 3a^2b + 4b^3", "a^2 - 2ab + b^2 - c^2 + 2c - 1", "x^4 + 4y^4",
                "(" * 64 + "a + b" + ")" * 64, "a^2 + b^2 + c^2 + d^2 + e^2 + f^2"]
# Under a limit on memory each ends whole or with "memoria esaurita", the factoriser's own
# memory included: a factor is never left whole for the want of it.
LETTER_CASES_UNDER_A_MEMORY_LIMIT = LETTER_CASES[:6] + LETTER_CASES[7:]
LETTER_MODES = ([], ["--json"])


def run(arguments, stack=None, memory=None):
    def limit():
        if stack is not None:
            resource.setrlimit(resource.RLIMIT_STACK, (stack * 1024, stack * 1024))
        if memory is not None:
            resource.setrlimit(resource.RLIMIT_AS, (memory * 1024, memory * 1024))

    return subprocess.run([BINARY] + arguments, capture_output=True, timeout=60, preexec_fn=limit,
                          env={**os.environ, "LC_ALL": "C"})


@unittest.skipIf(SANITIZED, "the sanitizers' frames and shadow memory are not the program's")
class Limits(unittest.TestCase):
    def test_a_small_stack(self):
        for mode in MODES + (["--rational", "--ruffini", "--no-wait"], ["--complete", "--no-wait"]):
            for case in CASES:
                with self.subTest(mode=mode, case=case):
                    free = run(mode + [case])
                    limited = run(mode + [case], stack=256)
                    self.assertEqual((limited.returncode, limited.stdout, limited.stderr),
                                     (free.returncode, free.stdout, free.stderr))

    def test_a_small_stack_in_letters(self):
        for mode in LETTER_MODES:
            for case in LETTER_CASES:
                with self.subTest(mode=mode, case=case):
                    free = run(mode + [case])
                    self.assertIn(free.returncode, (0, 1), free.stderr)
                    limited = run(mode + [case], stack=256)
                    self.assertEqual((limited.returncode, limited.stdout, limited.stderr),
                                     (free.returncode, free.stdout, free.stderr))

    def test_a_limit_on_memory_in_letters(self):
        # From the least limit under which the program runs at all to one under which every case
        # runs whole: the solution whole, or "memoria esaurita" and status 2 before any of it.
        floor = next((kb for kb in range(1024, 65536, 64) if run(["--version"], memory=kb).returncode == 0), None)
        self.assertIsNotNone(floor)
        for case in LETTER_CASES_UNDER_A_MEMORY_LIMIT:
            for mode in LETTER_MODES:
                free = run(mode + [case])
                outcomes = set()
                for kb in range(floor, floor + 2048, 64):
                    with self.subTest(case=case, mode=mode, limit=kb):
                        done = run(mode + [case], memory=kb)
                        self.assertGreaterEqual(done.returncode, 0, done.stderr)  # no signal
                        if done.returncode == 2:
                            self.assertEqual((done.stdout, done.stderr), (b"", OUT_OF_MEMORY))
                            outcomes.add("memoria esaurita")
                        else:
                            self.assertEqual((done.returncode, done.stdout, done.stderr),
                                             (free.returncode, free.stdout, free.stderr))
                            outcomes.add("whole")
                self.assertEqual(outcomes, {"memoria esaurita", "whole"}, (case, mode))

    def test_a_limit_on_memory(self):
        # From the least limit under which the program runs at all, in steps of 64 KB, to one
        # under which every case runs whole: wherever --complete on the same polynomial ends
        # without a signal, the solution does too, whole or with "memoria esaurita".
        floor = next((kb for kb in range(1024, 65536, 64) if run(["--version"], memory=kb).returncode == 0), None)
        self.assertIsNotNone(floor)
        said = 0
        for case in CASES:
            expected = {tuple(mode): run(mode + [case]) for mode in MODES}
            for kb in range(floor, floor + 2048, 64):
                if run(["--complete", "--no-wait", case], memory=kb).returncode < 0:
                    continue
                for mode in MODES:
                    with self.subTest(case=case, mode=mode, limit=kb):
                        done = run(mode + [case], memory=kb)
                        free = expected[tuple(mode)]
                        self.assertGreaterEqual(done.returncode, 0, done.stderr)  # no signal
                        if done.returncode == 2:
                            # "memoria esaurita" last; before it, in the shared build, the module
                            # that the loader could not map in the memory left, said as such.
                            lines = done.stderr.splitlines(keepends=True)
                            self.assertEqual(lines[-1:], [OUT_OF_MEMORY], done.stderr)
                            for line in lines[:-1]:
                                self.assertTrue(line.startswith(MODULE_UNUSABLE), done.stderr)
                            self.assertTrue(free.stdout.startswith(done.stdout))
                            said += 1
                        elif done.stdout != free.stdout:
                            # The factoriser ran out of memory, or its module could not be
                            # loaded: the factor left whole, as the solution says.
                            self.assertEqual(done.returncode, 1)
                            self.assertTrue(any(reason in done.stdout for reason in (
                                b"memoria esaurita", b"non disponibile", b"non si pu\xf2 usare")), done.stdout[-300:])
                        else:
                            self.assertEqual((done.returncode, done.stderr), (free.returncode, free.stderr))
        self.assertGreater(said, 0)


if __name__ == "__main__":
    unittest.main()
