"""scomponi.exe under Wine on a pseudo-terminal, where Wine gives it a real console: the
prompts written with WriteConsoleW before each read, a typed dialogue, "è" arriving as
UTF-8 on a UTF-8 terminal, the key wait on the console's own key events, and the
terminal's settings as they were.

    binary_wine_pty_test.py WINE scomponi.exe

Wine takes the terminal over (raw mode) at the program's first console read, so each
answer is typed only once that has happened and its prompt is on the screen."""

import sys
import time
import unittest

from pty_terminal import Terminal, console_screen
from texts import HEADING, RETRY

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


if __name__ == "__main__":
    unittest.main()
