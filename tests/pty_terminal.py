"""A program running on a pseudo-terminal, read and typed at from the master side. The test
keeps the slave side open too, so that what the program left unread in the terminal's input
queue can be looked at after it ends."""

import fcntl
import os
import pty
import re
import select
import signal
import struct
import subprocess
import termios
import time

TIMEOUT = 30.0


def plain(seen):
    """The bytes as they arrived."""
    return seen


def console_screen(seen):
    """The text that Wine's console draws on a terminal, without its cursor sequences: it
    hides and shows the cursor around each write, erases to the end of the line and moves
    the cursor forward over trailing spaces, and ends lines with CR CR LF."""
    text = re.sub(rb"\x1b\[\?25[lh]|\x1b\[K", b"", seen)
    text = re.sub(rb"\x1b\[(\d*)C", lambda m: b" " * int(m.group(1) or b"1"), text)
    return text.replace(b"\r\r\n", b"\n").replace(b"\r\n", b"\n")


class Terminal:
    def __init__(self, command, locale="C", timeout=TIMEOUT, screen=plain, input_flags=0, columns=None):
        """`input_flags`: c_iflag bits set on the terminal before the program starts;
        `columns`: the terminal's width, when it matters (Wine's console wraps its lines)."""
        env = {k: v for k, v in os.environ.items() if not k.startswith("LC_") and k != "LANG"}
        env["LC_ALL"] = locale
        env["LANG"] = locale
        self.timeout = timeout
        self.screen = screen
        self.master, self.slave = pty.openpty()
        if input_flags:
            mode = termios.tcgetattr(self.slave)
            mode[0] |= input_flags
            termios.tcsetattr(self.slave, termios.TCSANOW, mode)
        if columns:
            fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", 50, columns, 0, 0))
        self.initial_mode = termios.tcgetattr(self.slave)

        def controlling_terminal():
            os.setsid()
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)

        self.process = subprocess.Popen(command, stdin=self.slave, stdout=self.slave, stderr=self.slave, env=env,
                                        preexec_fn=controlling_terminal)
        self.seen = b""

    def read_some(self, wait):
        if select.select([self.master], [], [], wait)[0]:
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                chunk = b""
            self.seen += chunk
            return chunk
        return None

    def wait_for(self, text):
        """Reads until `text` has appeared; returns everything seen so far."""
        deadline = time.monotonic() + self.timeout
        while text not in self.screen(self.seen):
            left = deadline - time.monotonic()
            if left <= 0:
                raise AssertionError("never saw %r; saw %r" % (text, self.seen))
            self.read_some(left)
        return self.screen(self.seen)

    def type(self, data):
        os.write(self.master, data)

    def mode(self):
        return termios.tcgetattr(self.slave)

    def wait_for_raw_mode(self):
        deadline = time.monotonic() + self.timeout
        while self.mode()[3] & termios.ICANON:
            if time.monotonic() > deadline:
                raise AssertionError("the key wait never switched the terminal to raw mode; saw %r" % self.seen)
            self.read_some(0.005)

    def running(self):
        return self.process.poll() is None

    def finish(self):
        """Waits for the program to end, reading what it writes; returns its return code
        (negative: the signal that ended it)."""
        deadline = time.monotonic() + self.timeout
        while self.process.poll() is None:
            if time.monotonic() > deadline:
                self.process.kill()
                raise AssertionError("the program did not end; saw %r" % self.seen)
            self.read_some(0.02)
        while self.read_some(0.05):  # what it wrote last
            pass
        return self.process.returncode

    def left_in_queue(self):
        """What the terminal still holds for reading, after the program ended."""
        mode = termios.tcgetattr(self.slave)
        raw = list(mode)
        raw[3] &= ~termios.ICANON
        raw[6] = list(raw[6])
        raw[6][termios.VMIN] = 0
        raw[6][termios.VTIME] = 0
        termios.tcsetattr(self.slave, termios.TCSANOW, raw)
        try:
            return os.read(self.slave, 4096)
        finally:
            termios.tcsetattr(self.slave, termios.TCSANOW, mode)

    def close(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGKILL)
            self.process.wait()
        os.close(self.master)
        os.close(self.slave)
