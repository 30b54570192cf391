"""The real scomponi binary through pipes: exact stdout bytes, no stderr, and the exit status
of a key wait that has no terminal to read (-1, so 255).

    binary_pipe_test.py BINARY
    binary_pipe_test.py --windows WINE scomponi.exe   (the Windows build, under Wine)

Under Wine the same transcripts are expected in Windows text mode (CR LF line ends), and
standard error, where Wine writes its own messages, is not compared."""

import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import unittest

from texts import (BEYOND_64_BITS, COMPLETE_HEADING, DEGREE, ENDED, HEADING, INVALID, NO_ZERO, RETRY, WARNING,
                   command_from_arguments, echo, not_of_degree, prompts, typed)

COMMAND, WINDOWS = command_from_arguments(sys.argv)
TIMEOUT = 120 if WINDOWS else 20

def again_if_wine_lost_it(start):
    # Under Wine on a loaded machine a run now and then delivers nothing at all on its standard
    # output, not even its first prompt, which the program writes before it reads anything: a
    # fault of Wine's start, not of the program, whose output does not depend on the moment.
    # Such a run is made once more; a program that writes nothing fails both times.
    done = start()
    if WINDOWS and done.stdout == b"":
        done = start()
    return done


def run(data, *options, extra_env=None, **kwargs):
    # A new session has no controlling terminal, as in CI: the key wait cannot open one.
    if "stdout" not in kwargs:
        kwargs["capture_output"] = True
    return again_if_wine_lost_it(
        lambda: subprocess.run(COMMAND + list(options), input=data, timeout=TIMEOUT, start_new_session=True,
                               env={**os.environ, "LC_ALL": "C", **(extra_env or {})}, **kwargs))


def text_mode(expected):
    return expected.replace(b"\n", b"\r\n") if WINDOWS else expected


class PipedRuns(unittest.TestCase):
    def check(self, data, expected):
        done = run(data)
        self.assertEqual(done.stdout, text_mode(expected), (done.returncode, done.stderr))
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
                                   start_new_session=True, env=dict(os.environ, LC_ALL="C"))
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

    def test_a_read_of_one_byte_is_not_the_end_of_the_input(self):
        # The degree arrives alone; the rest after a pause, in a read of its own.
        process = subprocess.Popen(COMMAND + ["--no-wait"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, start_new_session=True, env=dict(os.environ, LC_ALL="C"))
        try:
            os.write(process.stdin.fileno(), b"1")
            time.sleep(0.3)
            out, _ = process.communicate(b" 1 1\n", timeout=TIMEOUT)
        finally:
            process.kill()
        self.assertEqual(out, text_mode(prompts(1) + b"\n\n1x^1+1 = 0\n" + HEADING + b"(x--1) = 0\n"))
        self.assertEqual(process.returncode, 0)

    @unittest.skipUnless(WINDOWS, "Windows text mode")
    def test_windows_text_mode_input(self):
        cubic_lf = run(b"3\n1\n-6\n11\n-6\n").stdout
        self.assertEqual(run(b"3\r\n1\r\n-6\r\n11\r\n-6\r\n").stdout, cubic_lf)
        # Ctrl+Z ends the input for good: what follows it is never read.
        self.check(b"2\r\n1\r\n\x1a\r\n-3\r\n2\r\n", prompts(2)[:-len(b"Inserire il coefficente della x^0: ")]
                   + ENDED)
        self.check(b"1 3 1\x1a 7\r\n", prompts(1) + b"\n\n3x^1+1 = 0\n" + HEADING + b"3(x--1/3) = 0")


USAGE_START = b"Uso: scomponi [OPZIONE]... [POLINOMIO]\n"
# A build with the factoriser names it in its version text (not the Windows build). The build
# says which it was configured with: none, built-in, or a module (scomponi-flint.so) beside it.
HAS_FACTORISER = b"FLINT" in run(b"", "--version").stdout
FACTORISER = os.environ.get("SCOMPONI_FACTORISER", "none" if WINDOWS else "")


class Options(unittest.TestCase):
    def test_help_and_version_on_standard_output(self):
        for option, start in (("--help", USAGE_START), ("--version", b"scomponi 1.")):
            with self.subTest(option=option):
                done = run(b"3\n1\n-6\n11\n-6\n", option, "--bogus")
                self.assertTrue(done.stdout.startswith(text_mode(start)), done.stdout)
                self.assertNotIn(DEGREE, done.stdout)
                if not WINDOWS:
                    self.assertEqual(done.stderr, b"")
                self.assertEqual(done.returncode, 0)
        usage = run(b"", "--help").stdout
        for option in (b"--rational", b"--ruffini", b"--complete", b"--explain", b"--json", b"--no-wait", b"--help",
                       b"--version", b"man scomponi"):
            self.assertIn(option, usage)

    def test_an_unrecognised_argument_is_refused_before_the_dialogue(self):
        for argument in ("--bogus", "--compl3te", "--x"):
            with self.subTest(argument=argument):
                done = run(b"3\n1\n-6\n11\n-6\n", "--no-wait", argument, "--help")
                self.assertEqual(done.stdout, b"")
                self.assertIn(text_mode(b"scomponi: opzione non riconosciuta: '%s'\nPer maggiori informazioni usare "
                                        b"'scomponi --help'.\n" % argument.encode()), done.stderr)
                self.assertEqual(done.returncode, 2)

    def test_the_users_bytes_are_written_escaped(self):
        # An escape sequence, control characters and bytes past ASCII in a refused argument
        # reach no terminal raw.
        cases = [(["--\x1b[31m"], b"opzione non riconosciuta: '--\\x1b[31m'"),
                 (["--a\tb\x7f"], b"opzione non riconosciuta: '--a\\x09b\\x7f'"),
                 (["x", "x\r\x1b]0;title\x07"], b"operando in pi\xf9: 'x\\x0d\\x1b]0;title\\x07'")]
        if not WINDOWS:
            cases.append((["--\u00e8"], b"opzione non riconosciuta: '--\\xc3\\xa8'"))
        for arguments, message in cases:
            with self.subTest(arguments=arguments):
                done = run(b"", *arguments)
                self.assertEqual((done.stdout, done.returncode), (b"", 2))
                self.assertIn(b"scomponi: " + message, done.stderr)
                if not WINDOWS:  # the program's own texts in Latin-1 (LC_ALL=C), no control character
                    self.assertTrue(all(b == 10 or 32 <= b < 127 or b >= 160 for b in done.stderr), done.stderr)

    def test_no_wait_ends_with_the_outcome(self):
        for data, status in ((b"3\n1\n-6\n11\n-6\n", 0), (b"3\n1\n0\n1\n1\n", 1), (typed([0, 1, -3, 2]), 1),
                             (typed([-2147483648, 0, -2147483648]), 1), (b"2\n1\nabc\n", 2), (b"", 2)):
            with self.subTest(data=data):
                waited = run(data)
                done = run(data, "--no-wait")
                self.assertEqual(done.stdout, waited.stdout + text_mode(b"\n"))
                self.assertEqual(done.returncode, status)

    def test_rational_zeros_and_ruffini_tables_in_any_order_of_the_options(self):
        # 2x^3 - x^2 + 2x - 1: no integer zero, then 1/2 among the fractions, and its table.
        school = (prompts(3) + echo([2, -1, 2, -1]) + b"\n\nDIV(-1) = { 1 -1 }\n\nDIV(-1)/DIV(2) = { 1/2 -1/2 }\n"
                  b"Il risultato finale e': 0\nLo zero della funzione e': 1/2\n"
                  b"    | 2 -1 2 | -1\n1/2 |    1 0 |  1\n----+--------+---\n    | 2  0 2 |  0\n"
                  b"La scomposizione allo stato corrente e':\n(x-1/2)(2x^2+0x^1+2x^0) = 0"
                  + HEADING + b"2(x-1/2)(x-(0 + 4i*1)/4)(x-(0 - 4i*1)/4) = 0")
        runs = [(("--rational", "--ruffini"), school, 255), (("--ruffini", "--no-wait", "--rational"), school, 0)]
        if HAS_FACTORISER:
            runs.append((("--no-wait", "--ruffini", "--complete", "--rational"),
                         school + COMPLETE_HEADING + b"(2x-1)(x^2+1) = 0", 0))
        # Without --rational no fraction is tried; x^3 - 4x with it: 0 is the zero, and no warning.
        runs.append((("--ruffini",), prompts(3) + echo([2, -1, 2, -1]) + b"\n\nDIV(-1) = { 1 -1 }" + NO_ZERO, 255))
        for options, expected, status in runs:
            with self.subTest(options=options):
                done = run(typed([2, -1, 2, -1]), *options)
                self.assertEqual(done.stdout, text_mode(expected + (b"\n" if "--no-wait" in options else b"")))
                self.assertEqual(done.returncode, status)
        done = run(typed([1, 0, -4, 0]), "--rational", "--no-wait")
        self.assertEqual(done.stdout, text_mode(
            prompts(3) + echo([1, 0, -4, 0]) + b"\n\nDIV(0): il termine noto e' nullo, quindi x = 0 e' uno zero.\n"
            b"Il risultato finale e': 0\nLo zero della funzione e': 0\nLa scomposizione allo stato corrente e':\n"
            b"(x-0)(1x^2+0x^1+-4x^0) = 0" + HEADING + b"(x-0)(x-2)(x--2) = 0\n"))

    @unittest.skipUnless(HAS_FACTORISER, "a build without the factoriser")
    def test_complete_adds_to_the_dialogue_byte_for_byte(self):
        for data, factors in ((b"4 1 0 0 0 4", b"(x^2-2x+2)(x^2+2x+2)"), (b"3 1 -6 11 -6", b"(x-3)(x-2)(x-1)"),
                              (typed([2147483647, 1, 2147483647]), b"(2147483647x^2+x+2147483647)")):
            with self.subTest(data=data):
                plain = run(data)
                done = run(data, "--complete")
                self.assertEqual(done.stdout, plain.stdout + text_mode(COMPLETE_HEADING + factors + b" = 0"))
                if not WINDOWS:
                    self.assertEqual(done.stderr, b"")
                self.assertEqual(done.returncode, 255)
                self.assertEqual(run(data, "--no-wait", "--complete").returncode, 0)

    @unittest.skipUnless(FACTORISER, "run without the build's configuration")
    def test_the_factoriser_is_the_one_the_build_was_configured_with(self):
        self.assertEqual(HAS_FACTORISER, FACTORISER != "none")

    @unittest.skipUnless(FACTORISER == "module", "a build with the factoriser built in, or none")
    def test_the_module_is_opened_only_when_it_may_be_needed(self):
        # glibc's loader names every object it opens on standard error: the module is loaded
        # from its private copy, and FLINT with it. x^4 + 4 has no integer zero: only --complete
        # factors it (status 0 rather than 1), and in --explain x^4 + 4x^2 + x + 6 only the
        # fattorizzazione completa, which x^2 - 1 does not need (nor x^4 + 4, a completamento
        # del quadrato). Typed answers are waited for: the module is
        # opened before the first prompt; an operand waits for nothing: only if a factor needs it.
        for data, options, opened, status in ((b"4 1 0 0 0 4", (), False, 1), (b"4 1 0 0 0 4", ("--complete",), True, 0),
                                              (b"4 1 0 0 0 4", ("--explain",), True, 0),
                                              (b"2 1 0 -1", ("--explain",), True, 0),
                                              (b"", ("--explain", "x^4 + 4x^2 + x + 6"), True, 0),
                                              (b"", ("--json", "x^4 + 4x^2 + x + 6"), True, 0),
                                              (b"", ("--explain", "x^4 + 4"), False, 0),
                                              (b"", ("--explain", "x^2 - 1"), False, 0),
                                              (b"", ("--json", "x^2 - 1"), False, 0)):
            with self.subTest(data=data, options=options):
                done = run(data, "--no-wait", *options, extra_env={"LD_DEBUG": "files"})
                self.assertEqual(b"libflint.so" in done.stderr, opened)
                self.assertEqual(done.returncode, status)

    @unittest.skipUnless(FACTORISER == "module", "a build with the factoriser built in, or none")
    def test_the_module_opened_before_the_first_prompt_is_the_one_used_at_the_end(self):
        # Whatever happens to its file while the dialogue waits for the answers (removed,
        # replaced, written over or cut short in place, as a copy over it or a rebuild does), the
        # run ends with the complete factorisation, as it would have without.
        data = b"4\n1\n0\n0\n0\n4\n"
        expected = run(data, "--no-wait", "--complete").stdout
        self.assertTrue(expected.endswith(COMPLETE_HEADING + b"(x^2-2x+2)(x^2+2x+2) = 0\n"), expected)
        with open(os.path.join(os.path.dirname(os.path.abspath(COMMAND[0])), "scomponi-flint.so"), "rb") as f:
            real = f.read()
        with tempfile.TemporaryDirectory() as folder:
            alone = os.path.join(folder, "scomponi")
            module = os.path.join(folder, "scomponi-flint.so")
            shutil.copy(COMMAND[0], alone)

            def written_over(content):
                with open(module, "r+b") as f:
                    f.write(content)

            def cut_short():
                os.truncate(module, 0)

            def replaced():
                with open(module + ".new", "wb") as f:
                    f.write(b"not a shared object")
                os.replace(module + ".new", module)

            for name, change in (("removed", lambda: os.remove(module)), ("replaced", replaced),
                                 ("written over", lambda: written_over(bytes(len(real)))),
                                 ("cut short", cut_short)):
                with open(module, "wb") as f:
                    f.write(real)
                with self.subTest(change=name):
                    process = subprocess.Popen([alone, "--no-wait", "--complete"], stdin=subprocess.PIPE,
                                               stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                               start_new_session=True, env=dict(os.environ, LC_ALL="C"))
                    try:
                        self.assertEqual(os.read(process.stdout.fileno(), len(DEGREE)), DEGREE)
                        change()
                        out, err = process.communicate(data, timeout=TIMEOUT)
                    finally:
                        process.kill()
                    self.assertEqual((DEGREE + out, err, process.returncode), (expected, b"", 0))

    @unittest.skipUnless(FACTORISER == "module", "a build with the factoriser built in, or none")
    def test_the_module_opened_as_descriptor_0(self):
        # With standard input closed, the module's file is opened as descriptor 0: a file like
        # any other.
        done = subprocess.run(["sh", "-c", 'exec "$0" --no-wait --complete "x^4+4" <&-', COMMAND[0]],
                              capture_output=True, timeout=TIMEOUT, env=dict(os.environ, LC_ALL="C"))
        self.assertEqual((done.stderr, done.returncode), (b"", 0))
        self.assertTrue(done.stdout.endswith(COMPLETE_HEADING + b"(x^2-2x+2)(x^2+2x+2) = 0\n"), done.stdout)

    @unittest.skipUnless(FACTORISER == "module", "a build with the factoriser built in, or none")
    def test_a_missing_or_broken_module_refuses_complete_and_nothing_else(self):
        # Each with the reason on one line, before the dialogue; --version, which looks at the
        # file without opening it, leaves FLINT out; every other run is unchanged, and nothing
        # blocks or dies inside the loader.
        plain = run(b"4 1 0 0 0 4")
        module = os.path.join(os.path.dirname(os.path.abspath(COMMAND[0])), "scomponi-flint.so")
        with open(module, "rb") as f:
            real = f.read()
        # Where its last load segment ends: the program headers, 56 bytes each, at e_phoff.
        table, count = struct.unpack_from("<Q", real, 32)[0], struct.unpack_from("<H", real, 56)[0]
        segments = [struct.unpack_from("<IIQQQQQQ", real, table + 56 * k) for k in range(count)]
        loaded = max(offset + size for kind, _, offset, _, _, size, _, _ in segments if kind == 1)
        with tempfile.TemporaryDirectory() as folder:
            alone = os.path.join(folder, "scomponi")
            copy = os.path.join(folder, "scomponi-flint.so")
            shutil.copy(COMMAND[0], alone)
            prefix = b"scomponi: --complete non disponibile: il modulo "

            def write(content):
                with open(copy, "wb") as f:
                    f.write(content)

            def fifo():
                os.mkfifo(copy)

            cases = [
                ("missing", None, b"scomponi-flint.so non si trova (cercato in %s/scomponi-flint.so e in " % folder.encode()),
                ("not elf", lambda: write(b"not a shared object"), copy.encode() + b" non e' una libreria ELF a 64 bit\n"),
                ("fifo", fifo, copy.encode() + b" non e' un file regolare\n"),
                # A copy cut short: its load segments pass the end of the file.
                ("truncated 832", lambda: write(real[:832]), copy.encode() + b" e' troncato\n"),
                ("truncated halfway", lambda: write(real[:loaded // 2]), copy.encode() + b" e' troncato\n"),
                ("truncated by a byte", lambda: write(real[:loaded - 1]), copy.encode() + b" e' troncato\n"),
                # The library it needs is missing: the loader's own words.
                ("library missing", lambda: write(real.replace(b"libflint.so", b"libflinx.so")),
                 copy.encode() + b" non si apre: libflinx.so"),
                # ... named with an escape and a bell: written escaped, as every message does.
                ("library named with control bytes", lambda: write(real.replace(b"libflint.so", b"lib\x1b\x07int.so")),
                 copy.encode() + b" non si apre: lib\\x1b\\x07int.so"),
            ]
            for name, make, message in cases:
                if os.path.lexists(copy):
                    os.remove(copy)
                if make:
                    make()
                with self.subTest(case=name):
                    done = subprocess.run([alone, "--no-wait", "--complete"], input=b"4 1 0 0 0 4",
                                          capture_output=True, timeout=TIMEOUT, env=dict(os.environ, LC_ALL="C"))
                    self.assertEqual((done.stdout, done.returncode), (b"", 2))
                    self.assertTrue(done.stderr.startswith(prefix + message), done.stderr)
                    self.assertEqual(done.stderr.count(b"\n"), 1, done.stderr)
                    self.assertIsNone(re.search(rb"[^\n -~]", done.stderr), done.stderr)
                    version = subprocess.run([alone, "--version"], capture_output=True, timeout=TIMEOUT).stdout
                    self.assertEqual(b"FLINT" in version, name.startswith("library"))
                    # --help, which looks at the file the same way, says that the module is
                    # what is missing, not the build.
                    usage = subprocess.run([alone, "--help"], capture_output=True, timeout=TIMEOUT,
                                           env=dict(os.environ, LC_ALL="C")).stdout
                    self.assertEqual(b"Questa versione comprende --complete." in usage, name.startswith("library"))
                    self.assertEqual(b"il suo modulo non si trova o non si pu\xf2\nusare" in usage,
                                     not name.startswith("library"))
                    self.assertNotIn(b"compilata senza", usage)
                    self.assertEqual(subprocess.run([alone], input=b"4 1 0 0 0 4", capture_output=True, timeout=TIMEOUT,
                                                    start_new_session=True, env=dict(os.environ, LC_ALL="C")).stdout,
                                     plain.stdout)
                    # --explain (which includes --complete) leaves the factor whole, says why in
                    # the solution and the module's reason on standard error, whether the
                    # polynomial is the operand or typed.
                    for arguments, typed_input in ((["x^4+4x^2+x+6"], None), ([], b"4 1 0 4 1 6"),
                                                   (["--complete", "x^4+4x^2+x+6"], None)):
                        done = subprocess.run([alone, "--no-wait", "--explain", *arguments], input=typed_input,
                                              capture_output=True, timeout=TIMEOUT, env=dict(os.environ, LC_ALL="C"))
                        self.assertEqual(done.returncode, 1)
                        self.assertIn(b"il modulo che la fa (scomponi-flint.so) non si pu\xf2 usare: x^4 + 4x^2 + x + 6 "
                                      b"resta non scomposto.\n", done.stdout)
                        self.assertTrue(done.stderr.startswith(b"scomponi: fattorizzazione completa non disponibile: "
                                                               b"il modulo " + message), done.stderr)
                        self.assertEqual(done.stderr.count(b"\n"), 1, done.stderr)

    @unittest.skipIf(HAS_FACTORISER, "a build with the factoriser")
    def test_complete_is_refused_by_a_build_without_the_factoriser(self):
        done = run(b"4 1 0 0 0 4", "--no-wait", "--complete")
        self.assertEqual(done.stdout, b"")
        self.assertIn(text_mode(b"scomponi: --complete non disponibile: questa versione e' stata compilata senza la "
                                b"libreria FLINT\n"), done.stderr)
        self.assertEqual(done.returncode, 2)


class UnwritableOutputAndUnreadableInput(unittest.TestCase):
    CUBIC = b"3\n1\n-6\n11\n-6\n"

    def check_failure(self, done, message):
        """Status 2 and one line on standard error; under Wine the reason is Windows' own,
        and Wine may add lines of its own."""
        if WINDOWS:
            self.assertIn(message.split(b": ")[0] + b": " + message.split(b": ")[1] + b": ", done.stderr)
        else:
            self.assertEqual(done.stderr, message + b"\n")
        self.assertEqual(done.returncode, 2)

    def test_a_write_error_ends_the_run_with_the_reason(self):
        # Many refused degrees: the run stops at the first failed write, not after them all.
        many = b"0\n" * 100000 + self.CUBIC
        with open("/dev/full", "wb") as full:
            done = run(many, stdout=full, stderr=subprocess.PIPE)
        self.check_failure(done, b"scomponi: errore di scrittura: No space left on device")

    @unittest.skipIf(WINDOWS, "POSIX descriptors and signals")
    def test_a_closed_output(self):
        for options in ((), ("--help",)):
            with self.subTest(closed=options):
                done = run(self.CUBIC, *options, stdout=None, stderr=subprocess.PIPE, preexec_fn=lambda: os.close(1))
                self.assertEqual(done.stderr, b"scomponi: errore di scrittura: Bad file descriptor\n")
                self.assertEqual(done.returncode, 2)

    @unittest.skipIf(WINDOWS, "POSIX descriptors and signals")
    def test_a_broken_pipe(self):
        for ignored in (False, True):
            with self.subTest(sigpipe_ignored=ignored):
                read_end, write_end = os.pipe()
                os.close(read_end)
                try:
                    # Python ignores SIGPIPE itself: without restoring, the child inherits that.
                    done = run(b"0\n" * 100000 + self.CUBIC, stdout=write_end, stderr=subprocess.PIPE,
                               restore_signals=not ignored)
                finally:
                    os.close(write_end)
                if ignored:
                    self.assertEqual(done.stderr, b"scomponi: errore di scrittura: Broken pipe\n")
                    self.assertEqual(done.returncode, 2)
                else:
                    self.assertEqual(done.stderr, b"")
                    self.assertEqual(done.returncode, -signal.SIGPIPE)

    def test_a_read_error_is_not_the_end_of_the_input(self):
        with tempfile.TemporaryDirectory() as folder:
            descriptor = os.open(folder, os.O_RDONLY)
            try:
                done = again_if_wine_lost_it(
                    lambda: subprocess.run(COMMAND + ["--no-wait"], stdin=descriptor, capture_output=True,
                                           timeout=TIMEOUT, start_new_session=True, env=dict(os.environ, LC_ALL="C")))
            finally:
                os.close(descriptor)
        self.assertEqual(done.stdout, text_mode(DEGREE), (done.returncode, done.stderr))
        self.check_failure(done, b"scomponi: errore di lettura: Is a directory")


class Operand(unittest.TestCase):
    def test_the_polynomial_on_the_command_line(self):
        # The prompts with their answers, as if typed; standard input is not read.
        answered = (DEGREE + b"2\n" + b"".join(b"Inserire il coefficente della x^%d: %d\n" % (e, c)
                                               for e, c in ((2, 1), (1, -3), (0, 2))))
        expected = answered + echo([1, -3, 2]) + HEADING + b"(x-2)(x-1) = 0\n"
        for arguments in (("x^2 - 3x + 2",), ("--no-wait", "2 - 3*x + x^2 = 0", "--no-w"), ("--", "1x^2+-3x^1+2 = 0"),
                          ("0x^300 + x^2 - 3x + 1099511627778 - 1099511627776",), ("(x - 1)(x \u2212 2)",),
                          ("x\u00b2 + 2 = 3x",), ("x^2/2 - 1,5x + 1",)):
            with self.subTest(arguments=arguments):
                # A UTF-8 locale, so that Wine passes "²" and "−" on as the characters they are;
                # the transcript is ASCII.
                done = run(b"this is not read", "--no-wait", *arguments, extra_env={"LC_ALL": "C.UTF-8"})
                self.assertEqual((done.stdout, done.returncode), (text_mode(expected), 0))
                if not WINDOWS:
                    self.assertEqual(done.stderr, b"")
        # A negative leading term is an operand, not an option; without --no-wait, the wait.
        done = run(b"", "-x^2+1")
        self.assertTrue(done.stdout.startswith(text_mode(DEGREE + b"2\n")), done.stdout)
        self.assertTrue(done.stdout.endswith(text_mode(echo([-1, 0, 1]) + HEADING + b"-1(x-1/-1)(x--1/-1) = 0")),
                        done.stdout)
        self.assertEqual(done.returncode, 255)

    def test_a_bad_polynomial_is_refused_before_the_dialogue(self):
        hint = b"Per maggiori informazioni usare 'scomponi --help'.\n"
        for operand, message in (
                ("x^2 + ", b"scomponi: polinomio non valido: manca un termine dopo '+' alla posizione 7\n"),
                ("x^2 # 1", b"scomponi: polinomio non valido: carattere inatteso alla posizione 5\n"),
                ("x2 - 1", b"scomponi: polinomio non valido: manca '^' fra 'x' e '2' alla posizione 2: forse x^2?\n"),
                ("(x + 1)^20", b"scomponi: un termine ha grado 20 alla posizione 1: il grado deve essere da 1 a 19\n"),
                ("x^20", b"scomponi: il polinomio ha grado 20: il grado deve essere da 1 a 19\n"),
                ("x^300 + 0x^400", b"scomponi: il polinomio ha grado 300: il grado deve essere da 1 a 19\n"),
                ("5", b"scomponi: il polinomio ha grado 0: il grado deve essere da 1 a 19\n"),
                ("3000000000x", b"scomponi: il coefficiente della x^1 supera l'intervallo degli interi a 32 bit con "
                                b"segno\n")):
            with self.subTest(operand=operand):
                done = run(b"3 1 -6 11 -6\n", operand)
                self.assertEqual((done.stdout, done.returncode), (b"", 2))
                self.assertIn(text_mode(message + hint), done.stderr)
        done = run(b"", "x", "x+1")
        self.assertIn(text_mode(b"scomponi: operando in pi\xf9: 'x+1'"), done.stderr)
        self.assertEqual(done.returncode, 2)


@unittest.skipIf(WINDOWS, "the Windows program keeps its own rule: wide characters on a console, Latin-1 elsewhere")
class CharacterSet(unittest.TestCase):
    def test_utf8_on_every_output_where_the_locale_is_utf8(self):
        # The retried degree and --help have "è" and "ù", and so have the errors on standard
        # error ("è" for a letter's degree, "ù" for a second operand); an ASCII error is the same
        # in every locale.
        runs = ((b"0\n1\n1\n1\n", ("--no-wait",)), (b"", ("--help",)))
        latin = [run(data, *options).stdout for data, options in runs]
        self.assertIn(b"\xe8", latin[0])
        self.assertIn(b"\xf9", latin[1])
        refused = run(b"", "--bogus").stderr
        errors = (("a^20b",), ("x", "x"))
        latin_errors = [run(b"", *arguments).stderr for arguments in errors]
        self.assertIn(b"grado \xe8 al massimo 19", latin_errors[0])
        self.assertIn(b"in pi\xf9: 'x'", latin_errors[1])
        for variables, utf8 in (({"LC_ALL": "C.UTF-8"}, True), ({"LC_ALL": "en_US.utf8"}, True),
                                ({"LC_ALL": "C"}, False), ({"LC_ALL": "POSIX"}, False),
                                ({"LC_ALL": "it_IT.ISO-8859-1"}, False), ({"LC_ALL": "it_IT"}, False),
                                ({"LC_ALL": "", "LC_CTYPE": "", "LANG": "it_IT.UTF-8"}, True),
                                ({"LC_ALL": "", "LC_CTYPE": "C", "LANG": "C.UTF-8"}, False),
                                ({"LC_ALL": "C.UTF-8", "LC_CTYPE": "C", "LANG": "C"}, True)):
            with self.subTest(variables=variables):
                for (data, options), expected in zip(runs, latin):
                    done = run(data, *options, extra_env=variables)
                    self.assertEqual(done.stdout, expected.decode("latin-1").encode("utf-8") if utf8 else expected)
                self.assertEqual(run(b"", "--bogus", extra_env=variables).stderr, refused)
                for arguments, expected in zip(errors, latin_errors):
                    done = run(b"", *arguments, extra_env=variables)
                    self.assertEqual(done.stderr, expected.decode("latin-1").encode("utf-8") if utf8 else expected)
        # A file gets the same bytes as a pipe.
        with tempfile.TemporaryFile() as output:
            run(b"0\n1\n1\n1\n", "--no-wait", extra_env={"LC_ALL": "C.UTF-8"}, stdout=output)
            output.seek(0)
            self.assertEqual(output.read(), latin[0].decode("latin-1").encode("utf-8"))


@unittest.skipIf(WINDOWS or not shutil.which("bash"), "bash completion")
class Completion(unittest.TestCase):
    def test_bash_completes_the_options_and_nothing_after_double_dash(self):
        script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "packaging", "scomponi.bash-completion")
        for words, expected in ((["--ra"], "--rational"), (["--r"], "--rational --ruffini"), (["--no"], "--no-wait"),
                                (["--e"], "--explain"), (["--j"], "--json"),
                                (["--", "--c"], ""), (["x^2", "--comp"], "--complete"), (["x"], ""),
                                (["--veri"], "--verifica"), (["--verifica", "--e"], "--esercizi --explain"),
                                (["--verifica", "--s"], "--seme"), (["--verifica", "--metodi", "regola"],
                                                                     "regola\\ di\\ Ruffini"),
                                (["--verifica", "--metodi", "equazione\\ b"],
                                 "equazione\\ binomia equazione\\ biquadratica")):
            with self.subTest(words=words):
                line = ("source %s; COMP_WORDS=(scomponi %s); COMP_CWORD=%d; _scomponi; echo \"${COMPREPLY[*]}\""
                        % (script, " ".join("'%s'" % w for w in words), len(words)))
                done = subprocess.run(["bash", "-c", line], capture_output=True, timeout=TIMEOUT)
                self.assertEqual(done.stdout.decode().strip(), expected)


    def test_bash_completes_every_method_the_program_takes(self):
        # The program's own list, in its message for an unknown method.
        refused = run(b"", "--verifica", "--metodi", "?").stderr.decode("latin-1")
        names = re.findall(r"'([^']*)'", refused.splitlines()[0].split("i metodi sono:", 1)[1])
        script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "packaging", "scomponi.bash-completion")
        line = ("source %s; COMP_WORDS=(scomponi --verifica --metodi ''); COMP_CWORD=3; _scomponi; "
                "printf '%%s\\n' \"${COMPREPLY[@]}\"" % script)
        done = subprocess.run(["bash", "-c", line], capture_output=True, timeout=TIMEOUT)
        self.assertEqual(done.stdout.decode().replace("\\ ", " ").split("\n")[:-1], names)
        self.assertIn("equazione trinomia", names)

if __name__ == "__main__":
    unittest.main()
