"""scomponi --complete checked against an independent factoriser: SymPy's factor_list over
the integers, on a few hundred generated polynomials (random ones, products of random
factors, repeated factors, powers of x, contents near 2^31). The expected text is written
from SymPy's factors by the rules of the program's output, here written again in Python.

    binary_complete_test.py BINARY   (run by a Python that has SymPy)
    binary_complete_test.py --windows WINE scomponi.exe   (the Windows build, under Wine: the same
                                                         bytes in Windows text mode)"""

import ctypes
import os
import random
import resource
import subprocess
import sys
import unittest

import sympy

from texts import COMPLETE_HEADING, command_from_arguments, typed

COMMAND, WINDOWS = command_from_arguments(sys.argv)
X = sympy.Symbol("x")
INT32 = range(-2 ** 31, 2 ** 31)


def written_polynomial(coefficients):
    """Highest power first, zero terms left out, 1 and -1 only as their sign."""
    text = b""
    degree = len(coefficients) - 1
    for i, c in enumerate(coefficients):
        power = degree - i
        if c == 0:
            continue
        text += b"-" if c < 0 else (b"+" if text else b"")
        if abs(c) != 1 or power == 0:
            text += b"%d" % abs(c)
        text += b"x^%d" % power if power >= 2 else (b"x" if power == 1 else b"")
    return text


def expected_factors(coefficients):
    content, factors = sympy.factor_list(sympy.Poly(coefficients, X))
    entries = []
    for factor, multiplicity in factors:
        c = [int(v) for v in factor.all_coeffs()]
        if c[0] < 0:
            c = [-v for v in c]
            content = -content if multiplicity % 2 else content
        entries.append((len(c), c, multiplicity))
    entries.sort()
    head = b"" if content == 1 else b"-" if content == -1 else b"%d" % content
    return head + b"".join(b"(" + written_polynomial(c) + b")" + (b"^%d" % m if m > 1 else b"")
                           for _, c, m in entries)


def product(factors, content=1):
    p = sympy.Poly(content, X)
    for f in factors:
        p *= sympy.Poly(f, X)
    return [int(v) for v in p.all_coeffs()]


def generated(rng):
    """Polynomials of degree 1 to 19 with 32-bit coefficients, of every kind."""
    cases = []
    while len(cases) < 320:
        kind = len(cases) % 4
        if kind == 0:  # dense random, small or large coefficients
            bound = rng.choice((9, 1000, 2 ** 31 - 1))
            c = [rng.randint(-bound, bound) for _ in range(rng.randint(2, 20))]
        elif kind == 1:  # products of random factors of degree 1 to 5
            c = product([[rng.choice((1, 1, 2, 3))] + [rng.randint(-7, 7) for _ in range(rng.randint(1, 5))]
                         for _ in range(rng.randint(2, 6))], rng.choice((1, -1, 2, -6)))
        elif kind == 2:  # repeated factors and powers of x
            base = [[1, rng.randint(-3, 3)], [1, 0, rng.randint(1, 5)], [2, rng.randint(-3, 3)], [1, 0]]
            c = product([f for f in base for _ in range(rng.randint(0, 4))] or [[1, 1]])
        else:  # a content near 2^31 times a small primitive polynomial
            c = product([[1] + [rng.randint(-2, 2) for _ in range(rng.randint(1, 8))]],
                        rng.choice((2 ** 31 - 1, -2 ** 31, 2 ** 30 + 1, -65536)))
        if c[0] != 0 and 2 <= len(c) <= 20 and all(v in INT32 for v in c):
            cases.append(c)
    return cases


class AgainstSympy(unittest.TestCase):
    def test_known_factorisations(self):
        # Worked out by hand: what only the factoriser splits, contents, repeats, powers of x.
        swinnerton_dyer = [1, 0, -136, 0, 6476, 0, -141912, 0, 1513334, 0, -7453176, 0, 13950764, 0, -5596840, 0,
                           46225]
        for coefficients, factors in (
                ([1, 0, 0, 0, 4], b"(x^2-2x+2)(x^2+2x+2)"), ([2, -1, 2, -1], b"(2x-1)(x^2+1)"),
                ([1, 0, 0, -2], b"(x^3-2)"), ([3, 0, 0, 0, 0], b"3(x)^4"),
                ([1] + [0] * 11 + [-1], b"(x-1)(x+1)(x^2-x+1)(x^2+1)(x^2+x+1)(x^4-x^2+1)"),
                (swinnerton_dyer, b"(x^16-136x^14+6476x^12-141912x^10+1513334x^8-7453176x^6+13950764x^4-5596840x^2"
                                  b"+46225)"),
                ([-5, 15, 0, -5, -5, 15, 0, -15, -15], b"-5(x^4-3x^3+3)(x^4+x+1)"),
                ([1, 1, -5, -1, 8, -4], b"(x-1)^3(x+2)^2"), ([-2147483648, 0, -2147483648], b"-2147483648(x^2+1)")):
            with self.subTest(coefficients=coefficients):
                done = subprocess.run(COMMAND + ["--complete", "--no-wait"], input=typed(coefficients),
                                      capture_output=True, timeout=60, env=dict(os.environ, LC_ALL="C"))
                stdout = done.stdout.replace(b"\r\n", b"\n") if WINDOWS else done.stdout
                self.assertEqual(done.returncode, 0)
                self.assertTrue(stdout.endswith(COMPLETE_HEADING + factors + b" = 0\n"), stdout[-200:])

    def test_every_generated_polynomial(self):
        rng = random.Random(20261222)
        for coefficients in generated(rng):
            with self.subTest(coefficients=coefficients):
                done = subprocess.run(COMMAND + ["--complete", "--no-wait"], input=typed(coefficients),
                                      capture_output=True, timeout=60, env=dict(os.environ, LC_ALL="C"))
                self.assertEqual(done.returncode, 0, (done.stdout[-300:], done.stderr[-300:]))
                stdout = done.stdout.replace(b"\r\n", b"\n") if WINDOWS else done.stdout
                self.assertNotIn(b"\r", stdout)
                self.assertIn(COMPLETE_HEADING, stdout)
                written = stdout.split(COMPLETE_HEADING)[1]
                self.assertEqual(written, expected_factors(coefficients) + b" = 0\n")


ADDR_NO_RANDOMIZE = 0x0040000  # <sys/personality.h>


class OutOfMemory(unittest.TestCase):
    # The module's libraries are mapped after the stack: under a low limit the stack then finds
    # no room to grow, which no program survives, before the factoriser's allocations fail.
    # A sanitizer's shadow memory takes terabytes of address space: no low limit lets it start.
    @unittest.skipIf(os.environ.get("SCOMPONI_FACTORISER") == "module", "the factoriser as a module")
    @unittest.skipIf(os.environ.get("SCOMPONI_SANITIZED") == "ON", "a build with the sanitizers")
    @unittest.skipIf(WINDOWS, "the Windows build")
    def test_memory_exhausted_in_the_factoriser_is_said_and_the_dialogue_kept(self):
        # Under every limit of the address space, from the first at which the plain run
        # works up to one at which --complete does: either the whole run, or the dialogue's
        # text as it was written, then one line on standard error and status 2.
        # The limit is that of the address space, as "ulimit -v" sets it.
        data = typed([1, 0, -136, 0, 6476, 0, -141912, 0, 1513334, 0, -7453176, 0, 13950764, 0, -5596840, 0, 46225])

        # The address space's layout is fixed (as "setarch -R" fixes it), so that a limit
        # means the same room on every run: randomised, a run near the first limit that
        # works may fail where the one before did not. The C library's heap grows by what is
        # asked of it, not by 128 KiB more (its top pad), so that the factoriser's own
        # allocations, a few tens of KiB, meet the limit rather than the room left by the pad.
        libc = ctypes.CDLL(None, use_errno=True)

        def run(limit, *options):
            def limited():
                libc.personality(ADDR_NO_RANDOMIZE)
                resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
            return subprocess.run(COMMAND + ["--no-wait", *options], input=data, capture_output=True, timeout=20,
                                  env=dict(os.environ, LC_ALL="C", GLIBC_TUNABLES="glibc.malloc.top_pad=0"),
                                  preexec_fn=limited)

        # The first limit at which the plain run works, to a page: doubled until it works, then
        # halved back.
        high = 1 << 20
        while run(high).returncode != 1:
            high *= 2
            self.assertLess(high, 1 << 34, "the plain run never started")
        low, step = high // 2, 1 << 12
        while high - low > step:
            middle = (low + high) // 2
            low, high = (low, middle) if run(middle).returncode == 1 else (middle, high)
        limit = high
        plain = run(limit).stdout
        said = 0
        while True:
            done = run(limit, "--complete")
            if done.returncode == 0:
                self.assertTrue(done.stdout.startswith(plain[:-1] + COMPLETE_HEADING), done.stdout[-200:])
                break
            with self.subTest(limit=limit):
                self.assertEqual(done.returncode, 2)
                self.assertEqual((done.stdout, done.stderr), (plain[:-1], b"scomponi: memoria esaurita\n"))
            said += 1
            limit += step // 4
            self.assertLess(limit, 1 << 30, "--complete never ran")
        self.assertGreater(said, 0, "no limit made the factoriser run out of memory")


if __name__ == "__main__":
    unittest.main()
