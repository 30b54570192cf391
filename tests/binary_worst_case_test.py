"""Worst-case whole runs of the real binary, each checked byte for byte. The extraction
passes are predicted by a small independent model of the program's 32-bit arithmetic; the
final factorisations are worked out by hand."""

import subprocess
import sys
import unittest

BINARY = sys.argv.pop(1) if len(sys.argv) > 1 else "build/scomponi"

DEGREE = b"Inserire il grado dell'equazione che si desidera scomporre: "
RETRY = b"\nIl grado inserito non \xe8 valido. Reinserire il grado!\n(0 < grado < 20): "
HEADING = b"\n\n\nLa scomposizione finale e':\n"


def wrap(value):
    value %= 1 << 32
    return value - (1 << 32) if value >= 1 << 31 else value


def multiply(zeros, quadratic):
    poly = list(quadratic)
    for z in zeros:
        poly = [wrap(a - z * b) for a, b in zip(poly + [0], [0] + poly)]
    return poly


def divisors(constant):
    m = abs(constant)
    small = [d for d in range(1, int(m ** 0.5) + 2) if d * d <= m and m % d == 0]
    every = sorted(set(small + [m // d for d in small]))
    listed = []
    for d in every:
        listed += [d, -d] if d < 1 << 31 else [-d]
    return listed


def prompts(degree):
    return DEGREE + b"".join(b"Inserire il coefficente della x^%d: " % e for e in range(degree, -1, -1))


def echo(poly):
    n = len(poly) - 1
    return b"\n\n" + b"".join(b"%dx^%d+" % (c, n - i) for i, c in enumerate(poly[:-1])) + b"%d = 0\n" % poly[-1]


def extraction(poly):
    """The passes' text and what is left: the remaining quadratic and the zeros, or None."""
    text, roots = b"", []
    while len(poly) > 3:
        constant = poly[-1]
        candidates = divisors(constant)
        text += b"\n\nDIV(%d) = {" % constant + b"".join(b" %d" % d for d in candidates) + b" }"
        zero = next((x for x in candidates if wrap(sum(c * x ** (len(poly) - 1 - i) for i, c in enumerate(poly))) == 0),
                    None)
        if zero is None:
            return text + b"\nNessuno zero trovato.", None, roots
        text += b"\nIl risultato finale e': 0\nLo zero della funzione e': %d\n" % zero
        quotient = [poly[0]]
        for c in poly[1:-1]:
            quotient.append(wrap(quotient[-1] * zero + c))
        text += b"La scomposizione allo stato corrente e':\n" + b"".join(b"(x-%s)" % real(r) for r in roots)
        text += b"(x-%d)(" % zero
        text += b"+".join(b"%dx^%d" % (c, len(quotient) - 1 - i) for i, c in enumerate(quotient)) + b") = 0"
        roots.append(zero)
        poly = quotient
    return text, poly, roots


def real(value):
    return (b"%g" % value) if value else b"0"


def typed(poly):
    return (b"%d\n" % (len(poly) - 1)) + b"".join(b"%d\n" % c for c in poly)


def run(data):
    return subprocess.run([BINARY], input=data, capture_output=True, timeout=60, start_new_session=True)


class WorstCases(unittest.TestCase):
    def check(self, data, expected):
        done = run(data)
        self.assertEqual(done.stderr, b"")
        self.assertEqual(done.returncode, 255)
        self.assertEqual(done.stdout, expected)

    def check_polynomial(self, poly, expected_remaining, expected_report):
        text, remaining, roots = extraction(poly)
        self.assertEqual(remaining, expected_remaining)
        report = b""
        if remaining is not None:
            report = HEADING + b"".join(b"(x-%s)" % real(r) for r in roots) + expected_report
        self.check(typed(poly), prompts(len(poly) - 1) + echo(poly) + text + report)

    def test_prime_constant_kept_through_seventeen_passes(self):
        # (x-1)^9 (x+1)^8 (x^2 + x + 2^31 - 1): b*b - 4ac wraps to 5.
        poly = multiply([1] * 9 + [-1] * 8, [1, 1, 2147483647])
        self.assertEqual(len(poly), 20)
        self.check_polynomial(poly, [1, 1, 2147483647], b"(x-(-1 + sqrt5)/2)(x-(-1 - sqrt5)/2) = 0")

    def test_constant_with_the_most_divisors(self):
        # (x - 2095133040)(x^2 + 1): 3200 candidates, the zero the last positive one but one.
        poly = multiply([2095133040], [1, 0, 1])
        self.check_polynomial(poly, [1, 0, 1], b"(x-(0 + 2i*1)/2)(x-(0 - 2i*1)/2) = 0")
        self.assertIn(b"(x-2.09513e+09)", run(typed(poly)).stdout)

    def test_every_coefficient_the_lowest_integer(self):
        # -2^31 times a sum of powers is 0 modulo 2^32 when that sum is even: three passes
        # take the zero 1, leaving -2^31 (x^16 + x^12 + x^8 + x^4 + 1), odd at every candidate.
        poly = [-2147483648] * 20
        self.assertEqual(extraction(poly)[2], [1, 1, 1])
        self.check_polynomial(poly, None, b"")

    def test_prime_and_lowest_discriminants(self):
        self.check(b"2\n1\n1\n-536870907\n", prompts(2) + b"\n\n1x^2+1x^1+-536870907 = 0\n" + HEADING
                   + b"(x-(-1 + sqrt2147483629)/2)(x-(-1 - sqrt2147483629)/2) = 0")
        self.check(b"2\n1\n0\n536870912\n", prompts(2) + b"\n\n1x^2+0x^1+536870912 = 0\n" + HEADING
                   + b"(x-(2(0 + 16384i*sqrt2))/2)(x-(2(0 - 16384i*sqrt2))/2) = 0")

    def test_thousands_of_degree_retries(self):
        self.check(b"0\n" * 5000 + b"-7 25 2\n1\n-3\n2\n",
                   DEGREE + RETRY * 5002 + prompts(2)[len(DEGREE):] + b"\n\n1x^2+-3x^1+2 = 0\n" + HEADING
                   + b"(x-2)(x-1) = 0")

    def test_a_million_numbers_after_a_whole_dialogue(self):
        self.check(b"2 1 -3 2" + b" 123456789" * 1000000 + b"\n",
                   prompts(2) + b"\n\n1x^2+-3x^1+2 = 0\n" + HEADING + b"(x-2)(x-1) = 0")

    def test_input_ending_at_every_position(self):
        dialogue = b"3\n1\n-6\n11\n-6\n"
        whole = run(dialogue).stdout
        answers = dialogue.split()
        for cut in range(len(dialogue)):
            with self.subTest(cut=cut):
                words = dialogue[:cut].split()
                numbers = [w for w in words if w != b"-"]
                # A number cut short is still a number; a lone sign is none.
                if len(numbers) == len(answers):
                    self.check(dialogue[:cut], whole)
                    continue
                end = (b"\nValore non valido: era atteso un numero intero." if words and words[-1] == b"-"
                       else b"\nInput terminato: l'equazione \xe8 incompleta.")
                if not numbers:
                    shown = DEGREE
                else:
                    shown = prompts(3)[:len(DEGREE) + len(numbers) * len(b"Inserire il coefficente della x^3: ")]
                self.check(dialogue[:cut], shown + end)


if __name__ == "__main__":
    unittest.main()
