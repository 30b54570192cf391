"""Worst-case whole runs of the real binary, each checked byte for byte. The extraction
passes are predicted by a small model of its own in Python's exact integers; the final
factorisations are worked out by hand."""

import os
import subprocess
import sys
import unittest

from texts import DEGREE, ENDED, HEADING, INVALID, NO_ZERO, RETRY, RUNNING, coefficient_prompt, echo, prompts, typed

BINARY = sys.argv.pop(1) if len(sys.argv) > 1 else "build/scomponi"


def divisors(constant):
    m = abs(constant)
    small = [d for d in range(1, int(m ** 0.5) + 2) if d * d <= m and m % d == 0]
    return sorted(set(small + [m // d for d in small]))


def value(poly, x):
    return sum(c * x ** (len(poly) - 1 - i) for i, c in enumerate(poly))


def extraction(poly):
    """The passes' text and what is left: the remaining polynomial (None after a search
    without a zero) and the zeros found."""
    text, roots = b"", []
    while len(poly) > 3:
        candidates = [s * d for d in divisors(poly[-1]) for s in (1, -1)]
        text += b"\n\nDIV(%d) = {" % poly[-1] + b"".join(b" %d" % d for d in candidates) + b" }"
        zero = next((x for x in candidates if value(poly, x) == 0), None)
        if zero is None:
            return text + NO_ZERO, None, roots
        text += b"\nIl risultato finale e': 0\nLo zero della funzione e': %d\n" % zero
        quotient = [poly[0]]
        for c in poly[1:-1]:
            quotient.append(quotient[-1] * zero + c)
        roots.append(zero)
        text += RUNNING + b"".join(b"(x-%d)" % r for r in roots)
        text += b"(" + b"+".join(b"%dx^%d" % (c, len(quotient) - 1 - i) for i, c in enumerate(quotient)) + b") = 0"
        poly = quotient
    return text, poly, roots


def run(data):
    return subprocess.run([BINARY], input=data, capture_output=True, timeout=60, start_new_session=True,
                          env=dict(os.environ, LC_ALL="C"))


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
            report = HEADING + b"".join(b"(x-%d)" % r for r in roots) + expected_report
        self.check(typed(poly), prompts(len(poly) - 1) + echo(poly) + text + report)

    def test_degree_19_with_a_prime_constant(self):
        # (2^31 - 1)(x^19 + ... + 1): the zero -1, then (2^31 - 1)(x^18 + x^16 + ... + 1), no zero.
        self.check_polynomial([2147483647] * 20, None, b"")

    def test_degree_19_with_the_constant_of_most_divisors(self):
        # The same with 2095133040: 3200 candidates, none of them a zero of the quotient.
        self.check_polynomial([2095133040] * 20, None, b"")

    def test_every_coefficient_the_lowest_integer(self):
        self.check_polynomial([-2147483648] * 20, None, b"")

    def test_zeros_late_in_long_lists(self):
        # (x - 2095133040)(x^2 + 1): the zero is the last positive candidate.
        self.check_polynomial([1, -2095133040, 1, -2095133040], [1, 0, 1], b"(x-(0 + 2i*1)/2)(x-(0 - 2i*1)/2) = 0")
        # (x + 1)(x - 2)(x + 3)(x - 5)(x + 7)(x - 11)(x + 13)(x - 17)(x^2 + 1): eight passes.
        poly = [1, 0, 1]
        for zero in (-1, 2, -3, 5, -7, 11, -13, 17):
            poly = [a - zero * b for a, b in zip(poly + [0], [0] + poly)]
        self.check_polynomial(poly, [1, 0, 1], b"(x-(0 + 2i*1)/2)(x-(0 - 2i*1)/2) = 0")

    def test_discriminants_near_2_to_63(self):
        self.check(typed([-536870912, 2147483647, 2147483636]), prompts(2) + echo([-536870912, 2147483647, 2147483636])
                   + HEADING + b"-536870912(x-(-2147483647 + sqrt9223372006790004737)/-1073741824)"
                   b"(x-(-2147483647 - sqrt9223372006790004737)/-1073741824) = 0")
        self.check(typed([-536870912, 2147483647, 2147483520]), prompts(2) + echo([-536870912, 2147483647, 2147483520])
                   + HEADING + b"-536870912(x-(-2147483647 + sqrt9223371757681901569)/-1073741824)"
                   b"(x-(-2147483647 - sqrt9223371757681901569)/-1073741824) = 0")

    def test_thousands_of_degree_retries(self):
        self.check(b"0\n" * 5000 + b"-7 25 2\n1\n-3\n2\n",
                   DEGREE + RETRY * 5002 + prompts(2)[len(DEGREE):] + echo([1, -3, 2]) + HEADING + b"(x-2)(x-1) = 0")

    def test_a_million_numbers_after_a_whole_dialogue(self):
        self.check(b"2 1 -3 2" + b" 123456789" * 1000000 + b"\n",
                   prompts(2) + echo([1, -3, 2]) + HEADING + b"(x-2)(x-1) = 0")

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
                end = INVALID if words and words[-1] == b"-" else ENDED
                if not numbers:
                    shown = DEGREE
                else:
                    shown = prompts(3)[:len(DEGREE) + len(numbers) * len(coefficient_prompt(3))]
                self.check(dialogue[:cut], shown + end)


if __name__ == "__main__":
    unittest.main()
