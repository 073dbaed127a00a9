#!/usr/bin/env python3
"""Real-terminal tests: the built programs run inside tmux at 80 x 25, driven with send-keys
and read with capture-pane, or on a pseudo-terminal of their own whose bytes a terminal
emulator (pyte, python3-pyte) turns into the screen a user sees. Every check reads the
screen, never the byte stream, and waits for a condition, never for a time.
Usage: test_terminal.py LUNAPLAN LUNAPLAN87"""

import fcntl
import os
import re
import select
import shutil
import signal
import struct
import subprocess
import termios
import sys
import tempfile
import time
import traceback

import pyte

HEADER = "Stat A      Stat B      Mo  Day  Time  Freq  Pa Pb  Notes:"
FAREWELL = "THANK YOU FOR USING LUNAPLAN...de KESTREL & MARLOW"


class Pane:
    """One tmux server of its own, with one 80 x 25 window running a program."""

    def __init__(self, program, cwd, after="", env="LANG=C.UTF-8 TERM=xterm-256color", tag=""):
        self.socket = "lunaplan-test-%d-%d%s" % (os.getpid(), int(time.time() * 1000) % 100000, tag)
        self.exit_file = os.path.join(cwd, ".exit-code" + tag)
        command = "cd %s && %s %s 2>.stderr%s; echo $? > .exit-tmp%s; %s mv .exit-tmp%s %s; sleep 600" % (
            cwd, env, program, tag, tag, after, tag, self.exit_file)
        self.tmux("new-session", "-d", "-x", "80", "-y", "25", "sh", "-c", command)
        self.tmux("set-option", "-g", "status", "off")

    def tmux(self, *args):
        return subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null"] + list(args),
                              check=True, capture_output=True, text=True).stdout

    def send(self, *keys):
        for key in keys:
            self.tmux("send-keys", "-t", "0", key)
            time.sleep(0.15)

    def type(self, text):
        self.tmux("send-keys", "-t", "0", "-l", text)
        time.sleep(0.15)

    def fields(self, *texts):
        """Types texts into consecutive fields of the entry line, Tab between them."""
        for i, text in enumerate(texts):
            if i:
                self.send("Tab")
            if text:
                self.type(text)

    def lines(self, escapes=False):
        flags = ["-e"] if escapes else []
        return self.tmux("capture-pane", "-p", *flags, "-t", "0").split("\n")

    def screen(self):
        return "\n".join(self.lines())

    def wait_for(self, text, timeout=10.0):
        end = time.time() + timeout
        while time.time() < end:
            if text in self.screen():
                return
            time.sleep(0.1)
        raise AssertionError("%r not on the screen:\n%s" % (text, self.screen()))

    def exit_code(self, timeout=10.0):
        end = time.time() + timeout
        while time.time() < end:
            if os.path.exists(self.exit_file):
                with open(self.exit_file) as f:
                    text = f.read().strip()
                if text:
                    return int(text)
            time.sleep(0.1)
        raise AssertionError("the program did not end:\n" + self.screen())

    def program_pid(self, program):
        """The process id of the program the pane runs (started by the pane's shell, or by a
        shell that one started)."""
        pending = [self.tmux("display-message", "-p", "-t", "0", "#{pane_pid}").strip()]
        while pending:
            parent = pending.pop()
            found = subprocess.run(["pgrep", "-P", parent], capture_output=True,
                                   text=True).stdout.split()
            for pid in found:
                try:
                    if os.path.realpath("/proc/%s/exe" % pid) == os.path.realpath(program):
                        return int(pid)
                except OSError:
                    continue
            pending += found
        raise AssertionError("%s is not running in the pane:\n%s" % (program, self.screen()))

    def signal(self, program, sig):
        os.kill(self.program_pid(program), sig)

    def close(self):
        subprocess.run(["tmux", "-L", self.socket, "kill-server"], capture_output=True)
        # tmux leaves its socket file behind; a test run should leave nothing in /tmp.
        base = os.environ.get("TMUX_TMPDIR") or "/tmp"
        path = os.path.join(base, "tmux-%d" % os.getuid(), self.socket)
        if os.path.exists(path):
            os.remove(path)


def expect(condition, message, pane=None):
    if not condition:
        raise AssertionError(message + ("\n" + pane.screen() if pane else ""))


def wait_until(condition, message, pane=None, timeout=10.0):
    end = time.time() + timeout
    while time.time() < end:
        if condition():
            return
        time.sleep(0.1)
    raise AssertionError(message + ("\n" + pane.screen() if pane else ""))


def book_lines(path):
    with open(path, "rb") as f:
        return [line for line in f.read().decode("latin-1").split("\r\n") if line]


def start_type_and_leave(program):
    """Start-up screen, a typed call, Alt-X and Y, the farewell left behind and exit code 0."""
    with tempfile.TemporaryDirectory() as d:
        with open(os.path.join(d, "INDEX.LPD"), "wb") as f:
            f.write(b"W1AW\r\n")
        pane = Pane(program, d)
        try:
            pane.wait_for("[0/630]")
            lines = pane.lines()
            expect(lines[0].startswith(HEADER), "row 1 is the header", pane)
            expect(lines[0].rstrip().endswith("[0/630]"), "the record counter", pane)
            expect(lines[24].startswith("F1=HLP F2=EL F3=Pers  F5/6"), "row 25 legend", pane)
            expect(lines[24].endswith("PgUp/Dn=Srch Nxt"), "the legend fills row 25", pane)
            expect(lines[11].startswith("   Roll Call:"), "row 12 call line", pane)
            pane.type("w1abc")
            pane.wait_for("Roll Call: W1ABC")
            pane.send("M-x")
            pane.wait_for("EXIT ? [Y/N]")
            pane.send("y")
            expect(pane.exit_code() == 0, "exit code 0", pane)
            pane.wait_for(FAREWELL)
            expect(os.path.exists(os.path.join(d, "SCHED.LPD")), "SCHED.LPD created")
        finally:
            pane.close()


def test_lunaplan_start_and_exit(lunaplan, _):
    start_type_and_leave(lunaplan)


def test_lunaplan87_start_and_exit(_, lunaplan87):
    start_type_and_leave(lunaplan87)


def test_browsing_keys(lunaplan, _):
    """Up/Down in ROLL mode, F9 to SORT mode, a "*" search, PgDn, F1 and Esc."""
    with tempfile.TemporaryDirectory() as d:
        with open(os.path.join(d, "INDEX.LPD"), "wb") as f:
            f.write(b"W1AW\r\nK2UYH\r\n")
        with open(os.path.join(d, "SCHED.LPD"), "wb") as f:
            f.write(b"W1AW,K2UYH,12,27,2130,144,,,first,\r\n"
                    b"DL7ABC,W1AW,12,28,0400,1296,P,,second,\r\n"
                    b"K2UYH,DL7ABC,1,10,1800,432,,,third,\r\n")
        pane = Pane(lunaplan, d)
        try:
            pane.wait_for("[3/630]")
            pane.send("Up")
            pane.wait_for("  [2]")
            lines = pane.lines()
            expect(lines[7].startswith("W1AW        K2UYH       12   27  2130  144"), "row 8", pane)
            expect(lines[8].startswith("W1AW        DL7ABC      12   28  0400  1296      P  second"),
                   "row 9: the turned schedule, pass marks exchanged", pane)
            pane.send("Up")
            pane.wait_for("Roll Call: K2UYH")
            pane.send("Down")
            pane.wait_for("Roll Call: W1AW ")
            pane.send("F9")
            pane.wait_for("Sort Call:")
            pane.type("*UY")
            pane.send("Enter")
            pane.wait_for("Sort Call: K2UYH")
            pane.send("PgDn")
            pane.wait_for("--none--")
            listed = pane.screen()
            pane.send("F1")
            pane.wait_for(" HELP MODE ")
            pane.send("PgDn")
            pane.wait_for("Things to keep in mind")
            pane.send("Escape")
            wait_until(lambda: pane.screen() == listed,
                       "screen restored: the screen before F1 again", pane)
            pane.send("M-x", "y")
            expect(pane.exit_code() == 0, "exit code 0", pane)
        finally:
            pane.close()


def test_keeping_the_book(lunaplan, _):
    """Enter two lines, edit one, tag passes, delete one, leave, start again: same book."""
    with tempfile.TemporaryDirectory() as d:
        with open(os.path.join(d, "INDEX.LPD"), "wb") as f:
            f.write(b"W1AW\r\n")
        pane = Pane(lunaplan, d)
        try:
            pane.wait_for("[0/630]")
            pane.type("w1aw")
            pane.send("Enter")
            pane.wait_for("<ESC> to exit")
            pane.fields("k2uyh", "12", "27", "2130", "144")
            pane.send("Enter")
            pane.wait_for("[1/630]")
            pane.fields("dl7abc", "12", "28", "0400", "1296", "", "", "jt65, 2 min")
            pane.send("Enter")
            pane.wait_for("[2/630]")
            expect(book_lines(os.path.join(d, "SCHED.LPD")) == [
                "W1AW,K2UYH,12,27,2130,144,,,,",
                "W1AW,DL7ABC,12,28,0400,1296,,,JT65; 2 MIN,"], "two lines appended", pane)
            # EDIT mode: the last line is highlighted; go up and change the time.
            pane.send("Up")
            pane.wait_for("<ENTER> to exit Edit Mode")
            pane.send("Up", "Tab", "Tab", "Tab")
            pane.send("BSpace", "BSpace", "BSpace", "BSpace")
            pane.type("2145")
            pane.send("Enter")
            pane.wait_for("<ESC> to exit")
            expect(book_lines(os.path.join(d, "SCHED.LPD"))[0] == "W1AW,K2UYH,12,27,2145,144,,,,",
                   "the edit is saved", pane)
            # Pass All from ENTRY mode.
            pane.send("M-p")
            pane.wait_for("Tagging P for W1AW ? [Y/N]")
            pane.send("y")
            wait_until(lambda: all(line.split(",")[6] == "P"
                                   for line in book_lines(os.path.join(d, "SCHED.LPD"))),
                       "both tagged")
            # Delete the latest line.
            pane.send("Up")
            pane.wait_for("<ENTER> to exit Edit Mode")
            pane.send("DC")
            pane.wait_for("Deleting a line! Are you sure ? [Y/N]")
            pane.send("y")
            pane.wait_for("[1/630]")
            pane.send("Escape")
            pane.send("M-x", "y")
            expect(pane.exit_code() == 0, "exit code 0", pane)
        finally:
            pane.close()
        kept = book_lines(os.path.join(d, "SCHED.LPD"))
        expect(kept == ["W1AW,K2UYH,12,27,2145,144,P,,,"], "the book on disk: %r" % kept)
        os.remove(os.path.join(d, ".exit-code"))
        pane = Pane(lunaplan, d)
        try:
            pane.wait_for("[1/630]")
            pane.send("Up")
            pane.wait_for("  [1]")
            expect(pane.lines()[8].startswith("W1AW        K2UYH       12   27  2145  144    P"),
                   "the same book after a new start", pane)
            pane.send("M-x", "y")
            expect(pane.exit_code() == 0, "exit code 0", pane)
        finally:
            pane.close()


def test_moon_elevation_and_personals_on_the_demo_book(lunaplan, lunaplan87):
    """F2 on a line of two stored stations writes both elevations into row 1; F3 shows the
    personals box; both programs alike."""
    demo = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "demo")
    for program in (lunaplan, lunaplan87):
        with tempfile.TemporaryDirectory() as d:
            for name in os.listdir(demo):
                shutil.copy(os.path.join(demo, name), d)
            pane = Pane(program, d)
            try:
                pane.wait_for("/630]")
                pane.type("qx1aaa")
                pane.send("Enter")
                pane.wait_for("<ESC> to exit")
                pane.fields("qx2bbb", "12", "27", "2130")
                pane.send("F2")
                wait_until(lambda: pane.lines()[0][7:11].strip() != "", "F2 shows Stat A")
                row = pane.lines()[0]
                for col in (7, 19):
                    text = row[col:col + 4].strip()
                    expect(text.lstrip("-").isdigit() and -90 <= int(text) <= 90,
                           "an elevation at column %d: %r" % (col + 1, row), pane)
                expect(row[:7] == "Stat A " and row[11:19] == " Stat B " and
                       row[23:].startswith(" Mo  Day  Time"), "the header around them", pane)
                pane.send("F3")
                pane.wait_for("═══ QX1AAA ═══")
                expect(pane.lines()[2][64:80] == "║ ANNA         ║", "the name", pane)
                pane.send("Escape")
                wait_until(lambda: "QX1AAA ═══" not in pane.screen(),
                           "any key takes the box away", pane)
                pane.send("Escape", "M-x", "y")
                expect(pane.exit_code() == 0, "exit code 0", pane)
            finally:
                pane.close()


def test_a_decimal_comma_locale_keeps_the_point(lunaplan, _):
    """Under a locale that writes numbers with a decimal comma the frames still follow its
    character set, but numbers read as in EME.PCH and in the subcommands: 41.71 N, never
    41,71 N."""
    with tempfile.TemporaryDirectory() as locales:
        made = subprocess.run(["localedef", "-i", "de_DE", "-f", "UTF-8",
                               os.path.join(locales, "de_DE.UTF-8")], capture_output=True)
        expect(made.returncode in (0, 1) and
               os.path.isdir(os.path.join(locales, "de_DE.UTF-8")),
               "localedef makes de_DE.UTF-8 (package locales): %r" % made.stderr)
        demo = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "demo")
        with tempfile.TemporaryDirectory() as d:
            for name in os.listdir(demo):
                shutil.copy(os.path.join(demo, name), d)
            env = "LOCPATH=%s LANG=de_DE.UTF-8 LC_ALL= TERM=xterm-256color" % locales
            pane = Pane(lunaplan, d, env=env)
            try:
                pane.wait_for("/630]")
                pane.type("qx1aaa")
                pane.send("Enter")
                pane.wait_for("<ESC> to exit")
                pane.fields("qx2bbb", "12", "27", "2130")
                pane.send("F4")
                pane.wait_for("Moon data")
                screen = pane.screen()
                expect("41.71 N" in screen and "41,71" not in screen,
                       "the location as EME.PCH writes it", pane)
                expect("\u2554" in screen, "the box in the locale's UTF-8 frames", pane)
                pane.send("Escape", "Escape", "M-x", "y")
                expect(pane.exit_code() == 0, "exit code 0", pane)
            finally:
                pane.close()


def test_exchanging_schedules_on_the_demo_book(lunaplan, _):
    """F10 3 saves QX1AAA's schedules to QX1AAA.LPD; F10 4 lists the .LPD files and merges a
    received one into the book, showing the new lines marked X and D."""
    demo = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "demo")
    with tempfile.TemporaryDirectory() as d:
        for name in os.listdir(demo):
            shutil.copy(os.path.join(demo, name), d)
        book = book_lines(os.path.join(d, "SCHED.LPD"))
        with open(os.path.join(d, "QX7GGG.LPD"), "wb") as f:
            f.write(b"QX7GGG,QX1AAA,12,27,2130,50,,,,\r\n"
                    b"QX2BBB,QX1AAA,12,27,2130,144,,,CW 2.5 min A first,\r\n"
                    b"QX7GGG,QX6FFF,2,1,0100,,,,,\r\n")
        pane = Pane(lunaplan, d)
        try:
            pane.wait_for("/630]")
            pane.type("qx1aaa")
            pane.send("Enter")
            pane.wait_for("<ESC> to exit")
            before = pane.screen()
            pane.send("F10")
            pane.wait_for("UTILITIES")
            pane.send("3")
            pane.wait_for("upper window data to a file ?")
            pane.send("y")
            pane.wait_for("Writing file QX1AAA.LPD")
            wait_until(lambda: pane.screen() == before, "the screen comes back after 3 s")
            with open(os.path.join(d, "QX1AAA.LPD"), "rb") as f:
                saved = f.read()
            expect(saved == b"QX1AAA,QX4DDD,1,3,0615,144,,,,\r\n"
                            b"QX1AAA,QX5EEE,1,4,1030,1296,,P,SSB if signals ok,\r\n"
                            b"QX1AAA,QX2BBB,12,27,2130,144,,,CW 2.5 min A first,\r\n"
                            b"QX1AAA,QX3CCC,12,27,2200,432,P,P,,\r\n",
                   "the upper window in the file: %r" % saved)

            pane.send("F10")
            pane.wait_for("UTILITIES")
            pane.send("4")
            pane.wait_for("New Sched Files ? [Y/N]")
            pane.send("y")
            pane.wait_for("MERGE FILES")
            row = pane.lines()[2]
            expect(row[3:12] == "1) QX1AAA" and row[16:25] == "2) QX7GGG", "the list", pane)
            pane.type("2")
            pane.send("Enter")
            pane.wait_for("QX7GGG QX1AAA 12 27 2130 50 D")
            pane.wait_for("QX7GGG QX6FFF 2 1 0100  X")
            expect(pane.lines()[2][16:25].strip() == "", "the merged file's place is blank", pane)
            pane.send("Escape")
            # As it was, but for the record counter, which counts the two merged schedules.
            counted = before.replace("[6/630]", "[8/630]", 1)
            expect(counted != before, "the counter before the merge", pane)
            wait_until(lambda: pane.screen() == counted, "the screen comes back after Esc")
            expect(book_lines(os.path.join(d, "SCHED.LPD")) ==
                   book + ["QX7GGG,QX1AAA,12,27,2130,50,D,,,", "QX7GGG,QX6FFF,2,1,0100,,X,,,"],
                   "the new lines appended, the duplicate not")
            pane.send("Escape", "M-x", "y")
            expect(pane.exit_code() == 0, "exit code 0", pane)
        finally:
            pane.close()


def test_propose_add_waits_for_the_book_to_be_closed(lunaplan, _):
    """propose --add is refused while the full-screen book is open in the directory; once it
    is closed the proposal is added, and the book's next start lists it with the others."""
    demo = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "demo")
    with tempfile.TemporaryDirectory() as d:
        for name in os.listdir(demo):
            shutil.copy(os.path.join(demo, name), d)
        sched = os.path.join(d, "SCHED.LPD")
        book = book_lines(sched)
        env = dict(os.environ, LUNAPLAN_NOW="2026-12-20T03:00")

        def add():
            return subprocess.run([lunaplan, "propose", "QX1AAA", "QX2BBB", "--add", "1",
                                   "--freq", "144"], cwd=d, env=env, capture_output=True,
                                  text=True, stdin=subprocess.DEVNULL)

        pane = Pane(lunaplan, d)
        try:
            pane.wait_for("/630]")
            refused = add()
            expect(refused.returncode == 1, "refused with exit 1: %r" % (refused,))
            expect(refused.stdout == "", "nothing printed on standard output")
            expect(refused.stderr.startswith("lunaplan: the book in this directory is open in "
                                             "another LUNAPLAN (process ") and
                   refused.stderr.endswith("); nothing added\n") and
                   refused.stderr.count("\n") == 1, "one line: %r" % refused.stderr)
            expect(book_lines(sched) == book, "nothing written")
            pane.send("M-x", "y")
            expect(pane.exit_code() == 0, "exit code 0", pane)
        finally:
            pane.close()
        added = add()
        line = "QX1AAA,QX2BBB,12,20,1830,144,,,proposed,"
        expect(added.returncode == 0 and added.stdout == line + "\n", "added: %r" % (added,))
        expect(book_lines(sched) == book + [line], "one line appended")
        pane = Pane(lunaplan, d)
        try:
            pane.wait_for("/630]")
            pane.type("qx1aaa")
            pane.send("Enter")
            pane.wait_for("<ESC> to exit")
            pane.wait_for("QX1AAA      QX2BBB      12   20  1830  144          proposed")
            pane.send("Escape", "M-x", "y")
            expect(pane.exit_code() == 0, "exit code 0", pane)
        finally:
            pane.close()


def test_resize_and_too_small(lunaplan, _):
    """A terminal below 80 x 25 shows a notice; made large enough again, the screen returns."""
    with tempfile.TemporaryDirectory() as d:
        with open(os.path.join(d, "INDEX.LPD"), "wb") as f:
            f.write(b"W1AW\r\n")
        pane = Pane(lunaplan, d)
        try:
            pane.wait_for("[0/630]")
            pane.type("g4abc")
            pane.tmux("resize-window", "-t", "0", "-x", "70", "-y", "20")
            pane.wait_for("needs a terminal of 80 x 25")
            pane.tmux("resize-window", "-t", "0", "-x", "80", "-y", "25")
            pane.wait_for("Roll Call: G4ABC")
            expect(pane.lines()[24].startswith("F1=HLP"), "the legend is back", pane)
            pane.send("M-x", "y")
            expect(pane.exit_code() == 0, "exit code 0", pane)
        finally:
            pane.close()


def test_signals_restore_the_terminal(lunaplan, _):
    """Ended by any terminating signal, the program gives back the modes and the normal screen."""
    for sig in ("TERM", "USR1", "ALRM"):
        with tempfile.TemporaryDirectory() as d:
            modes = os.path.join(d, ".modes")
            screen = os.path.join(d, ".alternate")
            pane = Pane(lunaplan, d, after="stty -a > %s;" % modes)
            try:
                pane.wait_for("Any key to continue")
                expect(pane.tmux("display-message", "-p", "-t", "0", "#{alternate_on}").strip()
                       == "1", "the program runs on the alternate screen", pane)
                pane.signal(lunaplan, getattr(signal, "SIG" + sig))
                pane.exit_code()
                with open(modes) as f:
                    settings = f.read().split()
                expect("echo" in settings and "icanon" in settings and "icrnl" in settings,
                       "SIG%s: echo, icanon and icrnl are back: %s" % (sig, " ".join(settings)))
                alternate = pane.tmux("display-message", "-p", "-t", "0", "#{alternate_on}")
                expect(alternate.strip() == "0", "SIG%s: the normal screen is back" % sig, pane)
            finally:
                pane.close()


def test_a_signal_ignored_at_start_stays_ignored(lunaplan, _):
    """Started with SIGHUP and SIGUSR1 ignored (nohup, a shell's trap), the program lives on
    when they come, and SIGTERM still ends it with the terminal given back."""
    with tempfile.TemporaryDirectory() as d:
        with open(os.path.join(d, "INDEX.LPD"), "wb") as f:
            f.write(b"W1AW\r\n")
        modes = os.path.join(d, ".modes")
        pane = Pane(lunaplan, d, after="stty -a > %s;" % modes,
                    env="trap '' HUP USR1; LANG=C.UTF-8 TERM=xterm-256color")
        try:
            pane.wait_for("[0/630]")
            for sig in (signal.SIGHUP, signal.SIGUSR1):
                pane.signal(lunaplan, sig)
            pane.type("w1abc")
            pane.wait_for("Roll Call: W1ABC")
            expect(not os.path.exists(pane.exit_file), "still running", pane)
            pane.signal(lunaplan, signal.SIGTERM)
            pane.exit_code()
            with open(modes) as f:
                settings = f.read().split()
            expect("echo" in settings and "icanon" in settings, "the modes are back", pane)
        finally:
            pane.close()


def test_stopped_and_continued_the_screen_comes_back(lunaplan, _):
    """After SIGTSTP and SIGCONT the whole screen is drawn again."""
    with tempfile.TemporaryDirectory() as d:
        with open(os.path.join(d, "INDEX.LPD"), "wb") as f:
            f.write(b"W1AW\r\n")
        pane = Pane(lunaplan, d)
        try:
            pane.wait_for("[0/630]")
            before = pane.screen()
            pane.signal(lunaplan, signal.SIGTSTP)
            wait_until(lambda: "[0/630]" not in pane.screen(), "stopped, the screen is left")
            pane.signal(lunaplan, signal.SIGCONT)
            wait_until(lambda: pane.screen() == before, "the screen again:\n" + pane.screen())
            pane.send("M-x", "y")
            expect(pane.exit_code() == 0, "exit code 0", pane)
        finally:
            pane.close()


def test_brought_back_by_the_shell_the_screen_comes_back(lunaplan, _):
    """Stopped, then brought back with fg in an interactive shell: the screen is drawn again
    at once, with no key pressed."""
    with tempfile.TemporaryDirectory() as d:
        with open(os.path.join(d, "INDEX.LPD"), "wb") as f:
            f.write(b"W1AW\r\n")
        pane = Pane("bash --norc --noprofile -i", d, env="")
        try:
            pane.type("LANG=C.UTF-8 TERM=xterm-256color %s" % lunaplan)
            pane.send("Enter")
            pane.wait_for("[0/630]")
            before = pane.screen()
            pane.signal(lunaplan, signal.SIGTSTP)
            wait_until(lambda: "[0/630]" not in pane.screen(), "stopped, the screen is left")
            pane.type("fg")
            pane.send("Enter")
            wait_until(lambda: pane.screen() == before, "the screen again:\n" + pane.screen())
            pane.send("M-x", "y")
            pane.wait_for(FAREWELL)
        finally:
            pane.close()


def test_keys_do_not_act_behind_the_too_small_notice(lunaplan, _):
    """A schedule line typed blind at 79 x 24 is thrown away, and the screen comes back whole."""
    with tempfile.TemporaryDirectory() as d:
        with open(os.path.join(d, "INDEX.LPD"), "wb") as f:
            f.write(b"W1AW\r\n")
        pane = Pane(lunaplan, d)
        try:
            pane.wait_for("[0/630]")
            pane.type("w1aw")
            pane.send("Enter")
            pane.wait_for("<ESC> to exit")
            before = pane.screen()
            pane.tmux("resize-window", "-t", "0", "-x", "79", "-y", "24")
            pane.wait_for("needs a terminal of 80 x 25; this one is 79 x 24")
            pane.fields("k2uyh", "12", "27", "2130")
            pane.send("Enter")
            pane.tmux("resize-window", "-t", "0", "-x", "80", "-y", "25")
            pane.wait_for("<ESC> to exit")
            wait_until(lambda: pane.screen() == before, "the same screen as before:\n%s\n%s"
                       % (before, pane.screen()))
            expect(book_lines(os.path.join(d, "SCHED.LPD")) == [], "nothing stored", pane)
            pane.send("Escape")
            pane.send("M-x", "y")
            expect(pane.exit_code() == 0, "exit code 0", pane)
            expect(book_lines(os.path.join(d, "SCHED.LPD")) == [], "nothing stored at the end")
        finally:
            pane.close()


def test_farewell_keeps_its_frame(lunaplan, _):
    """At exactly 80 x 25 the farewell stays whole: frame on rows 1 and 25, text on row 13."""
    with tempfile.TemporaryDirectory() as d:
        pane = Pane(lunaplan, d)
        try:
            pane.wait_for("Any key to continue")
            pane.send("Escape")
            pane.wait_for("Sort Call:")
            pane.send("M-x", "y")
            expect(pane.exit_code() == 0, "exit code 0", pane)
            lines = pane.lines()
            expect(lines[0] == "\u2554" + "\u2550" * 78 + "\u2557", "top border on row 1", pane)
            expect(lines[24] == "\u255a" + "\u2550" * 78 + "\u255d", "bottom border on row 25",
                   pane)
            expect(FAREWELL in lines[12], "the farewell on row 13", pane)
            cursor = pane.tmux("display-message", "-p", "-t", "0", "#{cursor_x},#{cursor_y}")
            expect(cursor.strip() == "65,12", "the cursor after the farewell: %s" % cursor)
        finally:
            pane.close()


def test_vt100_shows_the_edit_highlight(lunaplan, _):
    """Without colours the highlighted line of EDIT mode stands out in reverse or bold."""
    with tempfile.TemporaryDirectory() as d:
        with open(os.path.join(d, "INDEX.LPD"), "wb") as f:
            f.write(b"W1AW\r\n")
        with open(os.path.join(d, "SCHED.LPD"), "wb") as f:
            f.write(b"W1AW,K2UYH,12,27,2130,144,,,first,\r\n"
                    b"W1AW,DL7ABC,12,28,0400,1296,,,second,\r\n")
        pane = Pane(lunaplan, d, env="LANG=C TERM=vt100")
        try:
            pane.wait_for("[2/630]")
            pane.type("w1aw")
            pane.send("Enter")
            pane.wait_for("<ESC> to exit")
            plain = pane.lines(escapes=True)[8]
            pane.send("Up")
            pane.wait_for("<ENTER> to exit Edit Mode")
            rows = pane.lines(escapes=True)
            expect("second" in rows[8] and "first" in rows[7], "the two lines on rows 8, 9", pane)

            def stands_out(row):
                return any(code in row for code in ("\x1b[1m", "\x1b[7m", ";1m", ";7m", "[1;",
                                                    "[7;"))
            expect(not stands_out(plain), "the line is plain before EDIT mode: %r" % plain)
            expect(stands_out(rows[8]), "the highlighted line: %r" % rows[8])
            expect(not stands_out(rows[7]), "the other line is plain: %r" % rows[7])
            pane.send("Enter")
            pane.send("Escape")
            pane.send("M-x", "y")
            expect(pane.exit_code() == 0, "exit code 0", pane)
        finally:
            pane.close()


def underlined_blanks(row):
    """The columns of a captured row (tmux capture-pane -e) whose blank is underlined."""
    columns, col, underline, i = [], 0, False, 0
    while i < len(row):
        if row[i] == "\x1b" and i + 1 < len(row) and row[i + 1] == "[":
            end = i + 2
            while end < len(row) and not row[end].isalpha():
                end += 1
            if end < len(row) and row[end] == "m":
                codes = [int(c) if c.isdigit() else 0 for c in row[i + 2:end].split(";")]
                for code in codes:
                    if code in (0, 24):
                        underline = False
                    elif code == 4:
                        underline = True
            i = end + 1
            continue
        if row[i] == " " and underline:
            columns.append(col)
        col += 1
        i += 1
    return columns


def test_monochrome_terminals_underline_no_blank(lunaplan, _):
    """On vt100 and vt220 the colour screen's blue blanks (rows 1, 12, 13, 14, 25) show as
    plain blanks, while blue text stays underlined."""
    for term in ("vt100", "vt220"):
        with tempfile.TemporaryDirectory() as d:
            with open(os.path.join(d, "INDEX.LPD"), "wb") as f:
                f.write(b"W1AW\r\n")
            pane = Pane(lunaplan, d, env="LANG=C TERM=%s" % term)
            try:
                pane.wait_for("[0/630]")
                rows = pane.lines(escapes=True)
                for number, row in enumerate(rows[:25], 1):
                    expect(not underlined_blanks(row),
                           "%s: underlined blanks on row %d: %r" % (term, number, row))
                expect(any("\x1b[4m" in row or ";4m" in row or "[4;" in row for row in rows),
                       "%s: blue text is underlined" % term)
                pane.send("M-x", "y")
                expect(pane.exit_code() == 0, "exit code 0", pane)
            finally:
                pane.close()


class ReadScreen(pyte.Screen):
    """pyte's screen, with the repeat of the last character (REP, ESC [ n b) that
    xterm-256color's description offers and pyte lacks."""

    last = ""

    def draw(self, data):
        super().draw(data)
        if data:
            self.last = data[-1]

    def set_margins(self, *args, **kwargs):
        # xterm's save and restore of modes (CSI ? ... r) are no margins.
        if not kwargs.get("private"):
            super().set_margins(*args)

    def repeat_last(self, count=0, *args, **kwargs):
        if self.last:
            super().draw(self.last * max(count, 1))


class ReadStream(pyte.ByteStream):
    csi = dict(pyte.ByteStream.csi, b="repeat_last")


class PtyRun:
    """The program on a pseudo-terminal of its own: every byte it writes is kept, and shown
    on an emulated terminal of 80 x 25."""

    def __init__(self, program, cwd, term, lang):
        master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": cwd, "TERM": term,
               "LANG": lang, "LC_ALL": lang}
        self.proc = subprocess.Popen([program], cwd=cwd, env=env, stdin=slave, stdout=slave,
                                     stderr=subprocess.PIPE, start_new_session=True)
        os.close(slave)
        self.master = master
        self.output = b""
        self.closed = False
        self.shown = ReadScreen(80, 25)
        self.stream = ReadStream(self.shown)
        # Outside UTF-8 the line-drawing set is designated (pyte follows designations only
        # then, as the Linux console does).
        self.stream.use_utf8 = "UTF-8" in lang

    def read_until(self, condition, message, timeout=10.0):
        end = time.time() + timeout
        while not condition():
            if time.time() > end:
                raise AssertionError("%s; the screen:\n%s" % (message, self.screen()))
            ready, _, _ = select.select([self.master], [], [], 0.1)
            if ready and not self.closed:
                try:
                    data = os.read(self.master, 65536)
                except OSError:  # every writer has closed the terminal
                    data = b""
                self.output += data
                self.stream.feed(data)
                self.closed = not data

    def screen(self):
        return "\n".join(self.shown.display)

    def wait_for(self, text):
        self.read_until(lambda: text in self.screen(), "%r never came on the screen" % text)

    def wait_gone(self, text):
        self.read_until(lambda: text not in self.screen(), "%r stays on the screen" % text)

    def send(self, data):
        os.write(self.master, data)

    def finish(self):
        self.read_until(lambda: self.closed, "the program did not end")
        self.proc.wait(timeout=10)
        err = self.proc.stderr.read().decode()
        self.modes_left = termios.tcgetattr(self.master)
        os.close(self.master)
        return self.proc.returncode, err


def test_lang_c_writes_only_ascii(lunaplan, _):
    """Under LANG=C the frames use the terminal's line-drawing set and no byte is above 127."""
    with tempfile.TemporaryDirectory() as d:
        with open(os.path.join(d, "INDEX.LPD"), "wb") as f:
            f.write(b"W1AW\r\n")
        with open(os.path.join(d, "SCHED.LPD"), "wb") as f:
            f.write(b"W1AW,K2UYH,12,27,2130,144,,,first,\r\n")
        run = PtyRun(lunaplan, d, "xterm-256color", "C")
        run.wait_for("630]")
        run.send(b"\x1b[A")
        run.wait_for("W1AW        K2UYH")
        run.send(b"\x1bOP")
        run.wait_for("Cursor up")
        frames = run.screen()
        run.send(b"\x1b")
        run.wait_gone("Cursor up")
        run.wait_for("Roll Call: W1AW")
        run.send(b"\x1bx")
        run.wait_for("EXIT ?")
        run.send(b"y")
        code, err = run.finish()
        expect(code == 0, "exit code 0, got %d: %s" % (code, err))
        high = sorted(set(b for b in run.output if b > 127))
        expect(not high, "bytes above 127: %r" % high)
        expect(b"\x1b(0" in run.output and "\u2554" not in frames and
               re.search("[\u250c\u2510\u2514\u2518]\u2500\u2500\u2500", frames),
               "the help page's frames in the line-drawing set:\n" + frames)
        # xterm sends Alt-X as ESC x while the program runs, and gets its meta modes back.
        start, end = run.output.find(b"\x1b[?1036h"), run.output.rfind(b"\x1b[?1034;1036r")
        expect(0 <= run.output.find(b"\x1b[?1034;1036s") < start < end,
               "xterm's meta modes saved, meta sends escape, modes restored")


def test_vt100_keypad_function_keys(lunaplan, _):
    """vt100's F9 and F10 (ESC O w, ESC O x, as its terminfo names them) reach the program."""
    with tempfile.TemporaryDirectory() as d:
        with open(os.path.join(d, "INDEX.LPD"), "wb") as f:
            f.write(b"W1AW\r\n")
        run = PtyRun(lunaplan, d, "vt100", "C")
        run.wait_for("630]")
        run.send(b"\x1bOx")
        run.wait_for("UTILITIES")
        run.send(b"\x1b")
        run.wait_gone("UTILITIES")
        run.send(b"\x1bOw")
        run.wait_for("Sort Call:")
        run.send(b"\x1bx")
        run.wait_for("EXIT ?")
        run.send(b"y")
        code, err = run.finish()
        expect(code == 0, "exit code 0, got %d: %s" % (code, err))


def test_terminals_that_cannot_be_used_are_refused(lunaplan, _):
    """TERM=dumb and an unknown TERM: one line on standard error, exit 1, nothing written,
    and the terminal's modes as they were."""
    cases = [("dumb", 'lunaplan: the terminal "dumb" has no cursor addressing (terminfo cup)\n'),
             ("no-such-terminal",
              'lunaplan: the terminal type "no-such-terminal" is not known (TERM)\n')]
    for term, message in cases:
        with tempfile.TemporaryDirectory() as d:
            run = PtyRun(lunaplan, d, term, "C.UTF-8")
            modes = termios.tcgetattr(run.master)
            code, err = run.finish()
            expect(run.modes_left == modes, "TERM=%s: the modes as they were" % term)
            expect(code == 1, "TERM=%s: exit code 1, got %d" % (term, code))
            expect(err == message, "TERM=%s: standard error %r" % (term, err))
            expect(run.output == b"", "TERM=%s: nothing on the terminal: %r" % (term, run.output))
            expect(os.listdir(d) == [], "TERM=%s: no file written: %r" % (term, os.listdir(d)))


def test_a_fatal_io_error_is_reported(lunaplan, _):
    """An unreadable book (a directory, or a FIFO that would block the open): the error
    screen, then one line on standard error and its code."""
    for make, text in ((os.mkdir, "Is a directory"), (os.mkfifo, "Not a regular file")):
        with tempfile.TemporaryDirectory() as d:
            make(os.path.join(d, "SCHED.LPD"))
            pane = Pane(lunaplan, d)
            try:
                code = pane.exit_code()
                expect(code == 5, "%s: exit code 5 (access denied), got %d" % (text, code), pane)
                with open(os.path.join(d, ".stderr")) as f:
                    err = f.read()
                expect(err == "lunaplan: I/O error 5 opening SCHED.LPD: %s\n" % text,
                       "one line on standard error: %r" % err)
            finally:
                pane.close()

def test_a_second_program_in_the_same_directory_is_refused(lunaplan, _):
    """Two terminals on one book: the second program says on one line that the book is open
    in another one, with its process id, and ends with exit code 1; the first runs on. The
    first one's start removed the temporary file a killed run had left, and nothing else: the
    user's own hidden copies stay, whatever they look like."""
    with tempfile.TemporaryDirectory() as d:
        with open(os.path.join(d, "INDEX.LPD"), "wb") as f:
            f.write(b"W1AW\r\n")
        stale = os.path.join(d, ".SCHED.LPD.lunaplan-tmp-k3x9q2")
        with open(stale, "wb") as f:
            f.write(b"half a book")
        own = [os.path.join(d, name) for name in (".SCHED.LPD.backup", ".EME.PCH.keep01",
                                                  ".eme.pch.mycopy", ".SCHED.LPD.k3x9q2")]
        for name in own:
            with open(name, "wb") as f:
                f.write(b"the user's copy")
        first = Pane(lunaplan, d)
        second = None
        try:
            first.wait_for("[0/630]")
            expect(not os.path.exists(stale), "the stale temporary file is removed", first)
            for name in own:
                expect(os.path.exists(name), "the user's %s stays" % name, first)
            second = Pane(lunaplan, d, tag="-second")
            code = second.exit_code()
            expect(code == 1, "the second one ends with exit code 1, got %d" % code, second)
            with open(os.path.join(d, ".stderr-second")) as f:
                err = f.read()
            expect(re.fullmatch(r"lunaplan: the book in this directory is open in another "
                                r"LUNAPLAN \(process \d+\)\n", err) is not None,
                   "one line on standard error: %r" % err)
            expect("[0/630]" not in second.screen(), "no screen set up", second)
            first.type("w1aw")
            first.wait_for("Roll Call: W1AW")
            first.send("M-x")
            first.wait_for("EXIT ? [Y/N]")
            first.send("y")
            expect(first.exit_code() == 0, "the first one runs on and ends with 0", first)
        finally:
            first.close()
            if second:
                second.close()


def test_utilities_menu(lunaplan, _):
    """F10 over the main screen; Esc and the CHRON sort give the screen back as it was; a call
    added to the index, a station stored by grid square, personals for it, and a purge."""
    with tempfile.TemporaryDirectory() as d:
        with open(os.path.join(d, "INDEX.LPD"), "wb") as f:
            f.write(b"W1AW\r\nK2UYH\r\n")
        with open(os.path.join(d, "SCHED.LPD"), "wb") as f:
            f.write(b"W1AW,K2UYH,12,27,2130,144,,,first,\r\n"
                    b"K2UYH,DL7ABC,1,28,0400,1296,P,,second,\r\n")
        with open(os.path.join(d, "EME.PCH"), "wb") as f:
            f.write(b"stations\r\nof this test\r\nheading\r\n\x1a")
        pane = Pane(lunaplan, d)
        try:
            pane.wait_for("[2/630]")
            pane.send("Up")
            pane.wait_for("  [1]")
            before = pane.screen()
            pane.send("F10")
            pane.wait_for(" UTILITIES ")
            lines = pane.lines()
            expect(lines[11].startswith("   Roll Call: W1AW"), "the menu stands over the screen",
                   pane)
            expect(lines[11][45:].startswith("\u2551            UTILITIES"), "row 12", pane)
            expect("<ESC> Ret to main - no action." in lines[23], "row 24", pane)
            pane.send("Escape")
            wait_until(lambda: pane.screen() == before, "Esc gives the screen back")

            pane.send("F10", "1")
            pane.wait_for(" CHRON MODE ")
            pane.send("y", "y")
            wait_until(lambda: os.path.exists(os.path.join(d, "CHRON.LPD")), "CHRON.LPD")
            wait_until(lambda: pane.screen() == before, "the screen after the sort")
            with open(os.path.join(d, "CHRON.LPD"), "rb") as f:
                expect(f.read() == b"K2UYH       DL7ABC      1   28  0400  1296 P     second\r\n"
                       b"W1AW        K2UYH       12  27  2130  144        first\r\n",
                       "CHRON.LPD in date order")

            pane.send("F10", "5")
            pane.wait_for("Add Call")
            pane.type("g4abc")
            pane.send("Enter")
            wait_until(lambda: book_lines(os.path.join(d, "INDEX.LPD")) ==
                       ["W1AW", "G4ABC", "K2UYH"], "the call added after W1AW")
            pane.send("Up")
            pane.wait_for("Roll Call: G4ABC")

            pane.send("F10", "6")
            pane.wait_for("Use F9 for personals.")
            pane.type("g4abc")
            pane.send("Enter")
            pane.type("io91wm")
            pane.send("Enter")
            station = os.path.join(d, "EME.PCH")
            wait_until(lambda: b"G4ABC" in open(station, "rb").read(), "the station stored")
            with open(station, "rb") as f:
                expect(f.read() == b"stations\r\nof this test\r\nheading\r\n"
                       b"G4ABC\r\n51.50 N\r\n0.17 W\r\n\x1a", "EME.PCH")
            pane.wait_for("Roll Call: G4ABC")

            pane.send("F10", "7")
            pane.wait_for("  Call: G4ABC")
            pane.type("tom")
            pane.send("Enter")
            pane.type("rig")
            pane.send("Enter")
            wait_until(lambda: b"G4ABC TOM RIG" in open(station, "rb").read(), "personals")

            pane.send("F10", "2")
            pane.wait_for(" PURGE MODE ")
            pane.send("y")
            pane.wait_for("Month:")
            pane.type("6")
            pane.send("Enter")
            pane.type("30")
            pane.send("Enter")
            wait_until(lambda: book_lines(os.path.join(d, "SCHED.LPD")) ==
                       ["W1AW,K2UYH,12,27,2130,144,,,first,"], "the purge kept December")
            pane.send("M-x", "y")
            expect(pane.exit_code() == 0, "exit code 0", pane)
        finally:
            pane.close()


def main():
    if len(sys.argv) != 3:
        print("usage: test_terminal.py LUNAPLAN LUNAPLAN87", file=sys.stderr)
        return 2
    if not shutil.which("tmux"):
        print("tmux is needed", file=sys.stderr)
        return 2
    programs = [os.path.abspath(p) for p in sys.argv[1:]]
    tests = [(name, fn) for name, fn in globals().items() if name.startswith("test_")]
    passed = failed = 0
    for name, fn in tests:
        try:
            fn(*programs)
            passed += 1
            print("PASS", name)
        except Exception:  # one failing test must not stop the others
            failed += 1
            print("FAIL", name)
            traceback.print_exc()
    print("%d passed, %d failed" % (passed, failed))
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
