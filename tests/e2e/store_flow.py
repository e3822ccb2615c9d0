"""The real tavmain in tmux: results printed through a stand-in lp, stored into a new tav.BAZ
once, and refused the second time."""
import os
import stat
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmuxlib  # noqa: E402
from entry_flow import ITEM_5, item_highlighted, open_results  # noqa: E402

ITEM_6 = ITEM_5 + 1
ITEM_9 = ITEM_5 + 4
# Rows (0-based) of the results menu's items 1 to 3; its frame's top is on row 12 (1-based).
RESULTS_ITEM = {1: 13, 2: 14, 3: 15}
RESULTS_HIGHLIGHT = 0x0E  # yellow on black


def results_item_highlighted(tmux, item):
    return tmux.cells()[RESULTS_ITEM[item]][41].attr == RESULTS_HIGHLIGHT


def narrow_item_highlighted(tmux, row):
    """The main menu without its marks is 23 columns wide: its inside ends at column 56."""
    return all(cell.attr == 0x0D for cell in tmux.cells()[row][35:56])


def wait_file_size(path, size, timeout=20.0):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if os.path.exists(path) and os.path.getsize(path) == size:
            return
        time.sleep(0.05)
    raise AssertionError("%s never held %d bytes" % (path, size))


def install_lp(cwd):
    """An lp that keeps what it is given, and talks on stdout as the real one does."""
    bin_dir = os.path.join(cwd, "bin")
    os.mkdir(bin_dir)
    lp = os.path.join(bin_dir, "lp")
    with open(lp, "w") as f:
        f.write("#!/bin/sh\ncat > lp-received.tmp\nmv lp-received.tmp lp-received\n"
                "echo 'request id is PRN-1 (1 file(s))'\n")
    os.chmod(lp, stat.S_IRWXU)
    return bin_dir


def start_shell_with_lp():
    """tavmain in a fresh directory with the text bases and the stand-in lp first on PATH."""
    cwd = tmuxlib.work_dir("tavmain", "tav1.txt", "tav.txt")
    bin_dir = install_lp(cwd)
    env = tmuxlib.sanitizer_env(cwd)
    env["PATH"] = bin_dir + os.pathsep + os.environ.get("PATH", "")
    return cwd, tmuxlib.Tmux("./tavmain", cwd, env=env)


def print_report(tmux, cwd):
    """ПЕЧАТЬ from the results menu's item 1: the rule of underscores and tav.RAB, as UTF-8,
    to the stand-in spooler."""
    tmux.keys("Up")
    tmux.wait_until(lambda: results_item_highlighted(tmux, 3), "highlight on ПЕЧАТЬ")
    tmux.keys("Enter")
    received = os.path.join(cwd, "lp-received")
    tmux.wait_until(lambda: os.path.exists(received), "the print job")
    with open(os.path.join(cwd, "tav.RAB"), "rb") as f:
        report = f.read().decode("cp866")
    with open(received, "rb") as f:
        assert f.read().decode("utf-8") == "_" * 60 + "\r\n" + report


def check_record(record, counts):
    assert len(record) == 177, len(record)
    assert record[0] == 8 and record[3] == ord("/") and record[6] == ord("/"), record[:9]
    surname = "ИВАНОВ А Н".encode("cp866")
    assert record[9] == len(surname) and record[10:10 + len(surname)] == surname, record[9:30]
    assert record[30] == 0x8C and record[31] == 35, record[30:32]
    info = "первое обследование".encode("cp866")
    assert record[32] == len(info) and record[33:33 + len(info)] == info, record[32:113]
    assert record[113:177] == counts, record[113:177].hex()


def main():
    cwd, tmux = start_shell_with_lp()
    try:
        tmux.wait_for("ВЫХОД")
        open_results(tmux)
        tmux.wait_for("↑↓-пpосмотp текста   ESC -конец")
        tmux.keys("Escape")
        tmux.wait_for("КУДА?")
        assert "ЗАПИСЬ В БАЗУ +" in tmux.rows()[RESULTS_ITEM[2]]

        # ПЕЧАТЬ: the spooler gets the rule and the report as UTF-8; its chatter stays off
        # the screen.
        print_report(tmux, cwd)
        time.sleep(0.3)
        assert "request id" not in tmux.text(), tmux.text()

        # ЗАПИСЬ В БАЗУ: the base is missing, so the shell asks; "ДА" creates it.
        tmux.keys("Up")
        tmux.wait_until(lambda: results_item_highlighted(tmux, 2), "highlight on the store")
        tmux.keys("Enter")
        tmux.wait_for("БАЗА НЕ НАЙДЕНА, СОЗДАТЬ НОВУЮ?")
        tmux.keys("Down", "Enter")
        base = os.path.join(cwd, "tav.BAZ")
        wait_file_size(base, 177)
        with open(base, "rb") as f:
            check_record(f.read(), bytes([4, 0, 2, 0, 0, 0, 3, 0]) + bytes(56))
        tmux.wait_until(lambda: "ЗАПИСЬ В БАЗУ +" not in tmux.text()
                        and "ЗАПИСЬ В БАЗУ" in tmux.rows()[RESULTS_ITEM[2]], "the mark gone")

        # A second store is refused and writes nothing.
        tmux.keys("Enter")
        tmux.wait_for("УЖЕ ЗАПИСАНО")
        tmux.wait_until(lambda: "УЖЕ ЗАПИСАНО" not in tmux.text(), "the message gone")
        assert os.path.getsize(base) == 177

        # Back in the main menu there are no results; the exit asks nothing.
        tmux.keys("Up")
        tmux.wait_until(lambda: results_item_highlighted(tmux, 1), "highlight on ВОЗВРАТ")
        tmux.keys("Enter")
        tmux.wait_until(lambda: narrow_item_highlighted(tmux, ITEM_6), "main menu on item 6")
        assert "РЕЗУЛЬТАТЫ  +" not in tmux.text()
        assert "ДАННЫE ОБСЛЕДУЕМОГО  +" not in tmux.text()
        tmux.keys("Down", "Down", "Down")
        tmux.wait_until(lambda: narrow_item_highlighted(tmux, ITEM_9), "highlight on item 9")
        tmux.keys("Enter")
        tmux.expect_clean_exit(cwd)
    finally:
        tmux.close()
    print("store_flow: ok")


if __name__ == "__main__":
    main()
