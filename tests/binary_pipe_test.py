"""The real scomponi binary through pipes: exact stdout bytes, no stderr, and the exit status
of a key wait that has no terminal to read (-1, so 255).

    binary_pipe_test.py BINARY
    binary_pipe_test.py --windows WINE scomponi.exe   (the Windows build, under Wine)

Under Wine the same transcripts are expected in Windows text mode (CR LF line ends), and
standard error, where Wine writes its own messages, is not compared."""

import os
import subprocess
import sys
import unittest

from texts import BEYOND_64_BITS, DEGREE, ENDED, HEADING, INVALID, RETRY, WARNING, echo, not_of_degree, prompts, typed

WINDOWS = len(sys.argv) > 2 and sys.argv[1] == "--windows"
if WINDOWS:
    COMMAND = [sys.argv[2], sys.argv[3]]
    del sys.argv[1:4]
else:
    COMMAND = [sys.argv.pop(1) if len(sys.argv) > 1 else "build/scomponi"]
TIMEOUT = 120 if WINDOWS else 20

def run(data, **kwargs):
    # A new session has no controlling terminal, as in CI: the key wait cannot open one.
    return subprocess.run(COMMAND, input=data, capture_output=True, timeout=TIMEOUT, start_new_session=True, **kwargs)


def text_mode(expected):
    return expected.replace(b"\n", b"\r\n") if WINDOWS else expected


class PipedRuns(unittest.TestCase):
    def check(self, data, expected):
        done = run(data)
        self.assertEqual(done.stdout, text_mode(expected))
        if not WINDOWS:
            self.assertEqual(done.stderr, b"")
        self.assertEqual(done.returncode, 255)

    def test_whole_runs_byte_for_byte(self):
        cubic = (b"\n\nDIV(-6) = { 1 -1 2 -2 3 -3 6 -6 }\nIl risultato finale e': 0\nLo zero della funzione e': 1\n"
                 b"La scomposizione allo stato corrente e':\n(x-1)(1x^2+-5x^1+6x^0) = 0")
        cases = [
            (b"3\n1\n-6\n11\n-6\n", prompts(3) + b"\n\n1x^3+-6x^2+11x^1+-6 = 0\n" + cubic + HEADING + b"(x-1)(x-3)(x-2) = 0"),
            (b"2\n2\n-6\n4\n", prompts(2) + b"\n\n2x^2+-6x^1+4 = 0\n" + HEADING + b"2(x-2)(x-1) = 0"),
            (b"2\n1\n0\n1\n", prompts(2) + b"\n\n1x^2+0x^1+1 = 0\n" + HEADING + b"(x-(0 + 2i*1)/2)(x-(0 - 2i*1)/2) = 0"),
            (b"1\n3\n1\n", prompts(1) + b"\n\n3x^1+1 = 0\n" + HEADING + b"3(x--1/3) = 0"),
            (b"2\n1\n-3\n0\n", prompts(2) + b"\n\n" + WARNING + b"1x^2+-3x^1+0 = 0\n" + HEADING + b"(x-3)(x-0/2) = 0"),
            (typed([0, 1, -3, 2]), prompts(3) + echo([0, 1, -3, 2]) + not_of_degree(3)),
            (typed([-2147483648, 0, -2147483648]), prompts(2) + echo([-2147483648, 0, -2147483648]) + BEYOND_64_BITS),
            (b"3 1 -1000000 1 -1000000", prompts(3) + b"\n\n1x^3+-1000000x^2+1x^1+-1000000 = 0\n\n\nDIV(-1000000) = {"
             + b"".join(b" %d %d" % (d, -d) for d in range(1, 1000001) if 1000000 % d == 0)
             + b" }\nIl risultato finale e': 0\nLo zero della funzione e': 1000000\nLa scomposizione allo stato corrente "
             b"e':\n(x-1000000)(1x^2+0x^1+1x^0) = 0" + HEADING + b"(x-1000000)(x-(0 + 2i*1)/2)(x-(0 - 2i*1)/2) = 0"),
            (b"3\n1\n0\n1\n1\n", prompts(3) + b"\n\n1x^3+0x^2+1x^1+1 = 0\n\n\nDIV(1) = { 1 -1 }\nNessuno zero trovato."),
        ]
        for data, expected in cases:
            with self.subTest(data=data):
                self.check(data, expected)

    def test_refused_degrees_and_bad_input(self):
        self.check(b"0\n-5\n20\n", DEGREE + RETRY * 3 + ENDED)
        self.check(b"2\n1\nabc\n4\n", prompts(2)[:-len(b"Inserire il coefficente della x^0: ")] + INVALID)

    def test_output_is_delivered_before_each_read(self):
        # With the answers held back, the first prompt must already have arrived.
        process = subprocess.Popen(COMMAND, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                   start_new_session=True)
        try:
            self.assertEqual(os.read(process.stdout.fileno(), len(DEGREE)), DEGREE)
            process.stdin.write(b"1\n")
            process.stdin.flush()
            prompt = b"Inserire il coefficente della x^1: "
            self.assertEqual(os.read(process.stdout.fileno(), len(prompt)), prompt)
            out, err = process.communicate(b"1\n1\n", timeout=TIMEOUT)
        finally:
            process.kill()
        self.assertTrue(out.endswith(text_mode(HEADING + b"(x--1) = 0")))
        if not WINDOWS:
            self.assertEqual(err, b"")

    @unittest.skipUnless(WINDOWS, "Windows text mode")
    def test_windows_text_mode_input(self):
        cubic_lf = run(b"3\n1\n-6\n11\n-6\n").stdout
        self.assertEqual(run(b"3\r\n1\r\n-6\r\n11\r\n-6\r\n").stdout, cubic_lf)
        # Ctrl+Z ends the input for good: what follows it is never read.
        self.check(b"2\r\n1\r\n\x1a\r\n-3\r\n2\r\n", prompts(2)[:-len(b"Inserire il coefficente della x^0: ")]
                   + ENDED)
        self.check(b"1 3 1\x1a 7\r\n", prompts(1) + b"\n\n3x^1+1 = 0\n" + HEADING + b"3(x--1/3) = 0")


if __name__ == "__main__":
    unittest.main()
