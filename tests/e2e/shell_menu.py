"""The real tavmain in tmux: title screen and main menu cell by cell, arrows, exit."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmuxlib  # noqa: E402

GOLDEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "golden")


def attr_lines(cells):
    return ["".join("%02X" % c.attr for c in row) for row in cells]


def compare_golden(name, lines):
    path = os.path.join(GOLDEN, name)
    text = "\n".join(line.rstrip() if name.endswith(".txt") else line for line in lines) + "\n"
    if not os.path.exists(path):
        with open(path + ".candidate", "w") as f:
            f.write(text)
        raise AssertionError("no golden %s; candidate written beside it" % name)
    with open(path) as f:
        expected = f.read()
    if expected != text:
        with open(path + ".ACTUAL", "w") as f:
            f.write(text)
        exp, act = expected.split("\n"), text.split("\n")
        for i, (e, a) in enumerate(zip(exp, act)):
            if e != a:
                raise AssertionError("%s differs at row %d:\n expected %r\n actual   %r" % (name, i + 1, e, a))
        raise AssertionError("%s differs in length" % name)


def main():
    cwd = tmuxlib.work_dir("tavmain")
    tmux = tmuxlib.run_program(cwd, "tavmain")
    try:
        tmux.wait_for("ВЫХОД")
        assert tmux.rows()[8][34:57] == "╔══  ОСНОВНОЕ МЕНЮ  ══╗", tmux.rows()[8]
        compare_golden("start_screen.txt", tmux.rows())
        cells = tmux.cells()
        compare_golden("start_screen.attr", attr_lines(cells))

        # Down moves the highlight from item 1 to item 2.
        tmux.keys("Down")
        tmux.wait_until(lambda: tmux.cells()[11][36].attr == 0x0D, "highlight on item 2")
        cells = tmux.cells()
        assert all(cells[10][x].attr == 0x2F for x in range(35, 56)), "item 1 back to plain"
        assert all(cells[11][x].attr == 0x0D for x in range(35, 56)), "item 2 highlighted"

        # Up twice wraps to item 9, and Enter there ends the program cleanly.
        tmux.keys("Up", "Up")
        tmux.wait_until(lambda: tmux.cells()[18][36].attr == 0x0D, "highlight on item 9")
        tmux.keys("Enter")
        status = tmuxlib.exit_status(cwd)
        assert status == 0, "exit status %r" % status
        alternate = tmux.run("display-message", "-p", "-t", "t", "#{alternate_on}").stdout.strip()
        assert alternate == "0", "terminal left in the program's screen"
        reports = tmuxlib.sanitizer_reports(cwd)
        assert not reports, "sanitizer reports:\n" + "\n".join(reports)
    finally:
        tmux.close()
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
