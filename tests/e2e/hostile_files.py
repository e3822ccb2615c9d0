"""The real tavmain in tmux against hostile files: escape sequences in a text base, in the
description and in a stored record never reach the terminal as such (the bytes the program writes are checked), a
description that is a FIFO, an endless device or a directory gives a message and the menu, a
file-size limit during a store gives the code and keeps the examination unstored, and a
termination signal in the middle of reading an enormous file ends the shell at once."""
import os
import resource
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmuxlib  # noqa: E402
from shell_steps import (RECORD, back_to_menu, choose, open_browser, open_results,  # noqa: E402
                         results_menu, results_move, unstored, wait_item, wait_main_menu)

# What a text could carry to take over a terminal: a window title (OSC), a status report
# request and a leave of the alternate screen (CSI), a terminal query (DCS), the 8-bit CSI.
HOSTILE = [b"\x1b]0;PWNED\x07", b"\x1b[6n", b"\x1b[?1049l", b"\x1bP+q544e\x1b\\", b"\x9b2J"]
HOSTILE_LINE = b"&" + b" ".join(HOSTILE) + b" end"


def start(cwd):
    tmux = tmuxlib.run_program(cwd, "tavmain")
    # Everything the program writes to its terminal, byte for byte.
    tmux.run("pipe-pane", "-o", "-t", "t", "cat >> %s" % os.path.join(cwd, "pty-bytes"))
    wait_main_menu(tmux)
    return tmux


def no_sanitizer_errors(cwd):
    reports = [r for r in tmuxlib.sanitizer_reports(cwd) if "ERROR:" in r or "runtime error" in r]
    assert not reports, "sanitizer reports:\n" + "\n".join(reports)


def written(cwd):
    with open(os.path.join(cwd, "pty-bytes"), "rb") as f:
        return f.read()


def expect_nothing_raw(cwd, where):
    out = written(cwd)
    for sequence in HOSTILE:
        assert sequence not in out, "%r reached the terminal from %s" % (sequence, where)


def to_description(tmux):
    choose(tmux, 1, 8)


def escape_sequences_are_shown_as_glyphs():
    cwd = tmuxlib.work_dir("tavmain", "tav.txt")
    base = b"*h+. s-. 00.\r\n" + HOSTILE_LINE + b"\r\n&"
    with open(os.path.join(cwd, "tav1.txt"), "wb") as f:
        f.write(base + "текст".encode("cp866") + b"\r\n")
    with open(os.path.join(cwd, "tav.doc"), "wb") as f:
        f.write(HOSTILE_LINE[1:] + b"\r\n")
    tmux = start(cwd)
    try:
        open_results(tmux)
        # ESC shows as the PC's arrow glyph; the rest of each sequence as plain text.
        tmux.wait_for("←]0;PWNED")
        expect_nothing_raw(cwd, "the report")
        results_menu(tmux)
        back_to_menu(tmux, 1)
        choose(tmux, 6, 8)
        tmux.wait_for("←[6n")
        expect_nothing_raw(cwd, "the description")
    finally:
        tmux.close()
    no_sanitizer_errors(cwd)


def escape_sequences_in_a_record_are_shown_as_glyphs():
    cwd = tmuxlib.work_dir("tavmain")
    surname = b"A\x1b]0;PWNED\x07"
    info = b" ".join(HOSTILE[1:])
    record = (b"\x0894/03/11" + bytes([len(surname)]) + surname.ljust(20, b"\0") + b"\x8c\x21" +
              bytes([len(info)]) + info.ljust(80, b"\0") + bytes(64))
    assert len(record) == 177
    with open(os.path.join(cwd, "tav.BAZ"), "wb") as f:
        f.write(record)
    tmux = start(cwd)
    try:
        open_browser(tmux, 1, 1)
        tmux.wait_for("←]0;PWNED")
        tmux.wait_for("←[6n")
        expect_nothing_raw(cwd, "the record")
    finally:
        tmux.close()
    no_sanitizer_errors(cwd)


def description_that_is_no_regular_file():
    for kind in ("fifo", "endless device", "directory"):
        cwd = tmuxlib.work_dir("tavmain")
        path = os.path.join(cwd, "tav.doc")
        if kind == "fifo":
            os.mkfifo(path)
        elif kind == "endless device":
            os.symlink("/dev/zero", path)
        else:
            os.mkdir(path)
        tmux = start(cwd)
        try:
            to_description(tmux)
            tmux.wait_for("ОШИБКА ЧТЕНИЯ tav.doc, КОД 21", timeout=10)
            tmux.keys("Space")
            tmux.wait_until(lambda: "КОД 21" not in tmux.text(), "%s: the message gone" % kind)
            wait_item(tmux, 8)
        finally:
            tmux.close()
        no_sanitizer_errors(cwd)


def base_that_is_no_regular_file():
    for kind in ("fifo", "endless device"):
        cwd = tmuxlib.work_dir("tavmain")
        path = os.path.join(cwd, "tav.BAZ")
        if kind == "fifo":
            os.mkfifo(path)
        else:
            os.symlink("/dev/zero", path)
        tmux = start(cwd)
        try:
            choose(tmux, 1, 7)
            tmux.wait_for("ОШИБКА ФАЙЛА tav.BAZ, КОД 21", timeout=10)
            tmux.keys("Space")
            tmux.wait_until(lambda: "КОД 21" not in tmux.text(), "%s: the message gone" % kind)
            wait_item(tmux, 7)
        finally:
            tmux.close()
        no_sanitizer_errors(cwd)


def file_size_limit_during_a_store():
    cwd = tmuxlib.work_dir("tavmain", "tav1.txt", "tav.txt")
    base = os.path.join(cwd, "tav.BAZ")
    # Five records, 885 bytes: the sixth crosses a limit of 1024 bytes.
    with open(base, "wb") as f:
        f.write((b"\x0894/03/11" + bytes(168)) * 5)
    tmux = start(cwd)
    try:
        open_results(tmux)
        results_menu(tmux)
        resource.prlimit(tmux.program_pid(), resource.RLIMIT_FSIZE, (1024, resource.RLIM_INFINITY))
        results_move(tmux, 1, 2)
        tmux.keys("Enter")
        tmux.wait_for("НЕ ЗАПИСАНО! ОШИБКА ФАЙЛА tav.BAZ, КОД 27")
        with open(base, "rb") as f:
            assert f.read() == (b"\x0894/03/11" + bytes(168)) * 5, "the base changed"
        tmux.keys("Space")
        tmux.wait_until(lambda: "КОД 27" not in tmux.text() and unstored(tmux),
                        "the examination still unstored")
        # Without the limit the same examination is stored.
        resource.prlimit(tmux.program_pid(), resource.RLIMIT_FSIZE,
                         (resource.RLIM_INFINITY, resource.RLIM_INFINITY))
        tmux.keys("Enter")
        tmuxlib.wait_file_size(base, 6 * RECORD)
    finally:
        tmux.close()
    no_sanitizer_errors(cwd)


def termination_in_the_middle_of_long_work():
    cwd = tmuxlib.work_dir("tavmain")
    # Twenty gigabytes of nothing, without a line end: the viewer counts its lines for long.
    with open(os.path.join(cwd, "tav.doc"), "wb") as f:
        f.truncate(20 << 30)
    tmux = start(cwd)
    try:
        to_description(tmux)
        pid = tmux.program_pid()
        # At work on the file: running, or waiting for the disk, never asleep for a key.
        deadline = time.time() + 20
        while tmuxlib.process_state(pid) not in ("R", "D") and time.time() < deadline:
            time.sleep(0.05)
        assert tmuxlib.process_state(pid) in ("R", "D"), "not at work (state %s)" % (
            tmuxlib.process_state(pid))
        sent = time.time()
        os.kill(pid, signal.SIGTERM)
        status = tmuxlib.exit_status(cwd, timeout=10)
        assert status == 128 + signal.SIGTERM, "status %r" % status
        assert time.time() - sent < 3, "took %.1f s to end" % (time.time() - sent)
        assert not tmux.alternate_on(), "terminal not restored"
    finally:
        tmux.close()


if __name__ == "__main__":
    tmuxlib.run_cases([
        ("escape sequences shown as glyphs", escape_sequences_are_shown_as_glyphs),
        ("escape sequences in a record shown as glyphs",
         escape_sequences_in_a_record_are_shown_as_glyphs),
        ("description that is no regular file", description_that_is_no_regular_file),
        ("database that is no regular file", base_that_is_no_regular_file),
        ("file-size limit during a store", file_size_limit_during_a_store),
        ("SIGTERM in the middle of long work", termination_in_the_middle_of_long_work),
    ])
