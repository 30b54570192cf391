"""The real scomponi binary on a pseudo-terminal: prompts shown before each read, the key
wait in raw mode on the terminal, the codes it returns, and the terminal mode restored."""

import os
import signal
import sys
import termios
import time
import unittest

from pty_terminal import Terminal
from texts import RETRY

BINARY = sys.argv.pop(1) if len(sys.argv) > 1 else "build/scomponi"


class KeyWait(unittest.TestCase):
    def dialogue(self, terminal):
        """Answers every prompt only once it is on the screen."""
        terminal.wait_for(b"scomporre: ")
        terminal.type(b"2\r")
        for exponent, answer in ((2, b"1"), (1, b"-3"), (0, b"2")):
            terminal.wait_for(b"x^%d: " % exponent)
            terminal.type(answer + b"\r")
        terminal.wait_for(b"(x-2)(x-1) = 0")

    def test_key_codes_and_the_mode_restored(self):
        # The terminal starts with BRKINT set, as after "stty sane", and IGNBRK: during the
        # wait a break is a key, neither SIGINT nor dropped. Ctrl+\ is a key, not SIGQUIT;
        # Ctrl+@ (NUL) is the key 0, not the 255 of "no terminal".
        for key, code in ((b"\r", 13), (b"a", 97), (b"Z", 90), (b"7", 55), (b"\x1bOP", 0), (b"\x1b[A", 0),
                          (b"\x1b", 27), (b"\x03", 3), (b"\x1c", 28), (b"\x00", 0), (b"\x04", 4), (b"\x7f", 8),
                          (b"\t", 9), (b" ", 32)):
            with self.subTest(key=key):
                terminal = Terminal([BINARY], input_flags=termios.BRKINT | termios.IGNBRK)
                try:
                    self.dialogue(terminal)
                    terminal.wait_for_raw_mode()
                    self.assertEqual(terminal.mode()[3] & (termios.ECHO | termios.ISIG), 0)
                    self.assertEqual(terminal.mode()[0] & (termios.BRKINT | termios.IGNBRK), 0)
                    terminal.type(key)
                    self.assertEqual(terminal.finish(), code)
                    self.assertEqual(terminal.mode(), terminal.initial_mode)
                    self.assertEqual(terminal.left_in_queue(), b"")
                finally:
                    terminal.close()

    def test_prompts_and_transcript_on_the_terminal(self):
        terminal = Terminal([BINARY])
        try:
            self.dialogue(terminal)
            terminal.wait_for_raw_mode()
            terminal.type(b"\r")
            self.assertEqual(terminal.finish(), 13)
            # The terminal turns each LF into CR LF and echoes what was typed; after the key, a
            # line feed, so that the shell's prompt starts on a line of its own.
            self.assertIn(b"\r\n\r\n1x^2+-3x^1+2 = 0\r\n\r\n\r\n\r\nLa scomposizione finale e':\r\n(x-2)(x-1) = 0",
                          terminal.seen)
            self.assertTrue(terminal.seen.endswith(b"(x-2)(x-1) = 0\r\n"), terminal.seen[-40:])
        finally:
            terminal.close()

    def test_the_operand_shows_what_typing_the_answers_shows(self):
        # The same screen as a person who types the answers, then the same key wait; with
        # --no-wait, no wait and the line feed.
        for operand, answers, status in (("x^2 - 3x + 2", b"2\r1\r-3\r2\r", 0),
                                         ("2x^3-x^2+2x-1", b"3\r2\r-1\r2\r-1\r", 1), ("-x", b"1\r-1\r0\r", 0)):
            with self.subTest(operand=operand):
                screens = []
                for command, typed in (([BINARY], answers), ([BINARY, operand], b"")):
                    terminal = Terminal(command)
                    try:
                        for prompts, line in enumerate(typed.split(b"\r")[:-1], 1):
                            while terminal.seen.count(b": ") < prompts:  # each answer after its prompt
                                terminal.wait_for(b": ")
                                terminal.read_some(0.05)
                            terminal.type(line + b"\r")
                        terminal.wait_for(b" = 0")
                        terminal.wait_for_raw_mode()
                        terminal.type(b"q")
                        self.assertEqual(terminal.finish(), 113)
                        screens.append(terminal.seen)
                    finally:
                        terminal.close()
                self.assertEqual(screens[1], screens[0])
                terminal = Terminal([BINARY, "--no-wait", operand])
                try:
                    self.assertEqual(terminal.finish(), status)
                    self.assertEqual(terminal.seen, screens[0])
                finally:
                    terminal.close()

    def test_typed_ahead_text_does_not_end_the_wait(self):
        # The rest of the last line, read by the program but never used; and a whole line
        # still in the terminal's queue when the wait begins, which the wait drops. Only a
        # key pressed during the wait ends it.
        for typed_ahead in (b"2 1 -3 2 4 5 6 q\r", b"2 1 -3 2\rq\r"):
            with self.subTest(typed=typed_ahead):
                terminal = Terminal([BINARY])
                try:
                    terminal.wait_for(b"scomporre: ")
                    terminal.type(typed_ahead)
                    terminal.wait_for(b"(x-2)(x-1) = 0")
                    terminal.wait_for_raw_mode()
                    time.sleep(0.3)
                    self.assertTrue(terminal.running(), "text typed before the wait ended it")
                    terminal.type(b"b")
                    self.assertEqual(terminal.finish(), 98)
                finally:
                    terminal.close()

    def test_a_signal_during_the_wait_restores_the_mode(self):
        for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT, signal.SIGQUIT):
            with self.subTest(signal=sig):
                terminal = Terminal([BINARY])
                try:
                    self.dialogue(terminal)
                    terminal.wait_for_raw_mode()
                    os.kill(terminal.process.pid, sig)
                    self.assertEqual(terminal.finish(), -sig)
                    self.assertEqual(terminal.mode(), terminal.initial_mode)
                finally:
                    terminal.close()

    def test_texts_and_keys_in_the_terminal_character_set(self):
        # A UTF-8 terminal reads "è" as UTF-8 and types it as UTF-8; any other gets Latin-1.
        # A key is read whole, however many bytes it sends: nothing of it stays behind.
        cases = (("C.UTF-8", "è".encode("utf-8"), 0xE8), ("C", b"\xe8", 0xE8), ("it_IT.ISO-8859-1", b"\xe8", 0xE8),
                 ("C.UTF-8", "\u0915".encode("utf-8"), 0), ("C.UTF-8", b"\xe2\x00\x41", 0),
                 ("C.UTF-8", "\U0001F600".encode("utf-8"), 0))
        for locale, key, code in cases:
            with self.subTest(locale=locale, key=key):
                terminal = Terminal([BINARY], locale)
                try:
                    e_grave = "è".encode("utf-8") if locale.endswith("UTF-8") else b"\xe8"
                    terminal.wait_for(b"scomporre: ")
                    terminal.type(b"0\r")
                    terminal.wait_for(RETRY.replace(b"\xe8", e_grave).replace(b"\n", b"\r\n"))
                    terminal.type(b"1 1 1\r")
                    terminal.wait_for(b"(x--1) = 0")
                    terminal.wait_for_raw_mode()
                    terminal.type(key)
                    self.assertEqual(terminal.finish(), code)
                    self.assertEqual(terminal.left_in_queue(), b"")
                finally:
                    terminal.close()

    def test_help_and_errors_in_the_locale_character_set(self):
        # --help has "ù", and so has the error of a second operand, the operand's "è"; an ASCII
        # error is the same in every locale.
        for locale, u_grave, e_grave in (("C.UTF-8", "ù".encode("utf-8"), "è".encode("utf-8")), ("C", b"\xf9", b"\xe8"),
                                         ("it_IT.ISO-8859-1", b"\xf9", b"\xe8")):
            with self.subTest(locale=locale):
                for arguments, expected, status in ((["--help"], b"pi" + u_grave + b"\r\n", 0),
                                                    (["--bogus"], b"scomponi: opzione non riconosciuta: '--bogus'\r\n", 2),
                                                    (["x", "x"], b"scomponi: operando in pi" + u_grave + b": 'x'", 2),
                                                    (["a^20b"], b"il grado " + e_grave + b" al massimo 19", 2)):
                    terminal = Terminal([BINARY] + arguments, locale)
                    try:
                        self.assertEqual(terminal.finish(), status)
                        self.assertIn(expected, terminal.seen)
                    finally:
                        terminal.close()

    def test_an_escape_sequence_in_an_argument_reaches_the_terminal_escaped(self):
        terminal = Terminal([BINARY, "--\x1b[31m"], "C.UTF-8")
        try:
            self.assertEqual(terminal.finish(), 2)
            self.assertIn(b"scomponi: opzione non riconosciuta: '--\\x1b[31m'\r\n", terminal.seen)
            self.assertNotIn(b"\x1b", terminal.seen)
        finally:
            terminal.close()


if __name__ == "__main__":
    unittest.main()
