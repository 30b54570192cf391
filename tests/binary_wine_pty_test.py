"""scomponi.exe under Wine on a pseudo-terminal, where Wine gives it a real console: the
prompts written with WriteConsoleW before each read, a typed dialogue, "è" arriving as
UTF-8 on a UTF-8 terminal, the key wait on the console's own key events, and the
terminal's settings as they were; --json's UTF-8 and --explain in the notation of a UTF-8
locale shown as their characters, where a pipe has the bytes as ever.

    binary_wine_pty_test.py WINE scomponi.exe

Wine takes the terminal over (raw mode) at the program's first console read, so each
answer is typed only once that has happened and its prompt is on the screen."""

import json
import os
import subprocess
import sys
import time
import unittest

from pty_terminal import Terminal, console_screen
from texts import HEADING, RETRY, in_utf8

WINE, EXE = sys.argv[1], sys.argv[2]
del sys.argv[1:3]
TIMEOUT = 60.0


class WindowsConsole(unittest.TestCase):
    def start(self):
        # setarch -R: without address randomisation Wine never fails to map its shared data.
        return Terminal(["setarch", "-R", WINE, EXE], "C.UTF-8", TIMEOUT, console_screen)

    def dialogue(self, terminal):
        terminal.wait_for(b"scomporre: ")
        terminal.wait_for_raw_mode()
        terminal.type(b"0\r")
        terminal.wait_for(RETRY.replace(b"\xe8", "è".encode("utf-8")))
        terminal.type(b"2\r")
        for exponent, answer in ((2, b"1"), (1, b"-3"), (0, b"2")):
            terminal.wait_for(b"x^%d: " % exponent)
            terminal.type(answer + b"\r")
        terminal.wait_for(b"\n\n1x^2+-3x^1+2 = 0\n" + HEADING + b"(x-2)(x-1) = 0")

    def press_until_the_end(self, terminal, key):
        """Presses the key until the program ends: a press that comes before the wait has
        begun is dropped by it."""
        deadline = time.monotonic() + TIMEOUT
        while terminal.running() and time.monotonic() < deadline:
            terminal.type(key)
            terminal.read_some(0.5)
        return terminal.finish()

    def test_a_typed_dialogue_and_its_key_codes(self):
        # Esc arrives from Wine's console with no character: 27 all the same. (Ctrl+C it turns
        # into a console control event, not a key, even with processed input off: Wine's own.)
        for key, code in ((b"a", 97), (b"\r", 13), (b"\x1b", 27)):
            with self.subTest(key=key):
                terminal = self.start()
                try:
                    self.dialogue(terminal)
                    self.assertEqual(self.press_until_the_end(terminal, key), code)
                    self.assertEqual(terminal.mode(), terminal.initial_mode)
                finally:
                    terminal.close()


class ConsoleCharacters(unittest.TestCase):
    """On the console each text shows as the characters it is, whatever the code page: the
    JSON's UTF-8 decoded, --explain with the superscripts, "√" and "≈" of a UTF-8 locale;
    through a pipe the JSON's UTF-8 bytes and the Latin-1 texts (ASCII notation) as ever."""

    # Wide enough that Wine's console wraps no line (the longest, the JSON, has 23 KB; a
    # Windows console is at most 32,766 columns wide).
    COLUMNS = 32000
    # (x - 1)(x - 2)...(x - 9)(x + 1)...(x + 5)(2x + 1)(3x + 1)(x^2 + 3) developed, which Ruffini's
    # rule factors step by step.
    LONG = ("6x^18-175x^17+1549x^16+845x^15-81395x^14+292580x^13+1040398x^12-6982430x^11+92144x^10+49657465x^9-47379"
            "943x^8-54837575x^7+57756173x^6-420555870x^5+413444796x^4+1014329160x^3-294236928x^2-581904000x-130636800")

    def on_console(self, *arguments):
        terminal = Terminal(["setarch", "-R", WINE, EXE, *arguments], "C.UTF-8", TIMEOUT, console_screen,
                            columns=self.COLUMNS)
        try:
            return terminal.finish(), console_screen(terminal.seen)
        finally:
            terminal.close()

    def piped(self, *arguments):
        done = subprocess.run(["setarch", "-R", WINE, EXE, *arguments], capture_output=True, timeout=TIMEOUT,
                              start_new_session=True, env={**os.environ, "LC_ALL": "C.UTF-8"})
        self.assertTrue(done.stdout.endswith(b"\r\n"), done.stdout[-100:])
        return done.returncode, done.stdout.replace(b"\r\n", b"\n")

    def test_json_as_its_characters(self):
        # A refusal with its "è", then an object longer than a console write.
        for operand, status, part in (("a^20b", 2, "il grado \u00e8 al massimo".encode()),
                                      (self.LONG, 0, b'"metodo":"regola di Ruffini"')):
            with self.subTest(operand=operand):
                piped_status, piped = self.piped("--json", operand)
                self.assertEqual(piped_status, status)
                self.assertIn(part, piped)
                json.loads(piped)
                console_status, screen = self.on_console("--json", operand)
                self.assertEqual(console_status, status)
                # Standard error follows on the screen (the refusal's message).
                self.assertEqual(screen[:len(piped)], piped)

    def test_explain_in_the_notation_of_a_utf8_locale(self):
        # Superscripts, "è", "√", "≈" (or the factor left whole without a factoriser), and 67 KB
        # of superscripts across every console write and every full buffer.
        for operand in ("x^2 - 2x - 1", "x^3 - 2", "3x^5", self.LONG):
            with self.subTest(operand=operand):
                piped_status, piped = self.piped("--explain", "--no-wait", operand)
                self.assertNotIn(b"\xe2", piped)  # Latin-1 through a pipe: the ASCII notation
                console_status, screen = self.on_console("--explain", "--no-wait", operand)
                self.assertEqual(console_status, piped_status)
                self.assertEqual(screen, in_utf8(piped))


if __name__ == "__main__":
    unittest.main()
