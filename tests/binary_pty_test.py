"""The real scomponi binary on a pseudo-terminal: prompts shown before each read, the key
wait in raw mode on the terminal, the codes it returns, and the terminal mode restored."""

import os
import pty
import select
import signal
import sys
import termios
import time
import unittest

BINARY = sys.argv.pop(1) if len(sys.argv) > 1 else "build/scomponi"
TIMEOUT = 20.0


class Terminal:
    """scomponi running on a pseudo-terminal, read and typed at from the master side."""

    def __init__(self, locale="C"):
        env = {k: v for k, v in os.environ.items() if not k.startswith("LC_") and k != "LANG"}
        env["LC_ALL"] = locale
        self.pid, self.master = pty.fork()
        if self.pid == 0:
            os.execve(BINARY, [BINARY], env)
        self.seen = b""
        self.status = None

    def wait_for(self, text):
        """Reads until `text` has appeared; returns everything seen so far."""
        deadline = time.monotonic() + TIMEOUT
        while text not in self.seen:
            left = deadline - time.monotonic()
            if left <= 0:
                raise AssertionError("never saw %r; saw %r" % (text, self.seen))
            ready, _, _ = select.select([self.master], [], [], left)
            if ready:
                try:
                    chunk = os.read(self.master, 4096)
                except OSError:
                    chunk = b""
                if not chunk:
                    raise AssertionError("terminal closed before %r; saw %r" % (text, self.seen))
                self.seen += chunk
        return self.seen

    def type(self, data):
        os.write(self.master, data)

    def mode(self):
        return termios.tcgetattr(self.master)

    def wait_for_raw_mode(self):
        deadline = time.monotonic() + TIMEOUT
        while self.mode()[3] & termios.ICANON:
            if time.monotonic() > deadline:
                raise AssertionError("the key wait never switched the terminal to raw mode")
            time.sleep(0.005)

    def finish(self):
        """Waits for the process to end; returns its wait status."""
        deadline = time.monotonic() + TIMEOUT
        while True:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid == self.pid:
                self.status = status
                return status
            if time.monotonic() > deadline:
                os.kill(self.pid, signal.SIGKILL)
                raise AssertionError("scomponi did not end")
            try:
                if select.select([self.master], [], [], 0.05)[0]:
                    self.seen += os.read(self.master, 4096)
            except OSError:
                pass

    def close(self):
        if self.status is None:
            try:
                os.kill(self.pid, signal.SIGKILL)
                os.waitpid(self.pid, 0)
            except OSError:
                pass
        os.close(self.master)


class KeyWait(unittest.TestCase):
    def dialogue(self, terminal):
        """Answers every prompt only once it is on the screen; returns the mode of the dialogue."""
        terminal.wait_for(b"scomporre: ")
        canonical = terminal.mode()
        terminal.type(b"2\r")
        for exponent, answer in ((2, b"1"), (1, b"-3"), (0, b"2")):
            terminal.wait_for(b"x^%d: " % exponent)
            terminal.type(answer + b"\r")
        terminal.wait_for(b"(x-2)(x-1) = 0")
        return canonical

    def test_key_codes_and_the_mode_restored(self):
        for key, code in ((b"\r", 13), (b"a", 97), (b"Z", 90), (b"7", 55), (b"\x1bOP", 0), (b"\x1b[A", 0),
                          (b"\x1b", 27), (b"\x03", 3), (b"\x7f", 8), (b"\t", 9), (b" ", 32)):
            with self.subTest(key=key):
                terminal = Terminal()
                try:
                    canonical = self.dialogue(terminal)
                    terminal.wait_for_raw_mode()
                    raw = terminal.mode()
                    self.assertEqual(raw[3] & (termios.ECHO | termios.ISIG), 0)
                    terminal.type(key)
                    status = terminal.finish()
                    self.assertTrue(os.WIFEXITED(status), "ended by a signal: %r" % status)
                    self.assertEqual(os.WEXITSTATUS(status), code)
                    self.assertEqual(terminal.mode(), canonical)
                finally:
                    terminal.close()

    def test_prompts_and_transcript_on_the_terminal(self):
        terminal = Terminal()
        try:
            self.dialogue(terminal)
            terminal.wait_for_raw_mode()
            terminal.type(b"\r")
            self.assertEqual(os.WEXITSTATUS(terminal.finish()), 13)
            # The terminal turns each LF into CR LF and echoes what was typed.
            self.assertIn(b"\r\n\r\n1x^2+-3x^1+2 = 0\r\n\r\n\r\n\r\nLa scomposizione finale e':\r\n(x-2)(x-1) = 0", terminal.seen)
        finally:
            terminal.close()

    def test_text_left_on_the_last_line_does_not_end_the_wait(self):
        terminal = Terminal()
        try:
            terminal.wait_for(b"scomporre: ")
            terminal.type(b"2 1 -3 2 4 5 6 q\r")
            terminal.wait_for(b"(x-2)(x-1) = 0")
            terminal.wait_for_raw_mode()
            time.sleep(0.3)
            self.assertEqual(os.waitpid(terminal.pid, os.WNOHANG), (0, 0), "the wait ended by itself")
            terminal.type(b"b")
            self.assertEqual(os.WEXITSTATUS(terminal.finish()), 98)
        finally:
            terminal.close()

    def test_a_signal_during_the_wait_restores_the_mode(self):
        for sig in (signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=sig):
                terminal = Terminal()
                try:
                    canonical = self.dialogue(terminal)
                    terminal.wait_for_raw_mode()
                    os.kill(terminal.pid, sig)
                    status = terminal.finish()
                    self.assertTrue(os.WIFSIGNALED(status))
                    self.assertEqual(os.WTERMSIG(status), sig)
                    self.assertEqual(terminal.mode(), canonical)
                finally:
                    terminal.close()

    def test_texts_and_keys_in_the_terminal_character_set(self):
        # A UTF-8 terminal reads "è" as UTF-8 and types it as UTF-8; any other gets Latin-1.
        for locale, e_grave in (("C.UTF-8", "è".encode("utf-8")), ("C", b"\xe8")):
            with self.subTest(locale=locale):
                terminal = Terminal(locale)
                try:
                    terminal.wait_for(b"scomporre: ")
                    terminal.type(b"0\r")
                    terminal.wait_for(b"Il grado inserito non " + e_grave + b" valido. Reinserire il grado!\r\n"
                                      b"(0 < grado < 20): ")
                    terminal.type(b"1 1 1\r")
                    terminal.wait_for(b"(x--1) = 0")
                    terminal.wait_for_raw_mode()
                    terminal.type(e_grave)
                    self.assertEqual(os.WEXITSTATUS(terminal.finish()), 0xE8)
                finally:
                    terminal.close()

if __name__ == "__main__":
    unittest.main()
