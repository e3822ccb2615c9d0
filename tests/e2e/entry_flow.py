"""The real tavmain in tmux: a subject typed in Cyrillic, counts typed into the grid, tav.dat."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmuxlib  # noqa: E402

# Screen rows (0-based) of menu items 1, 5 and 6: the menu's top frame is on row 9 (1-based).
ITEM_1, ITEM_5, ITEM_6 = 10, 14, 15
HIGHLIGHT = 0x0D  # light magenta on black


def item_highlighted(tmux, row):
    return all(cell.attr == HIGHLIGHT for cell in tmux.cells()[row][35:59])


def enter_subject(tmux):
    tmux.keys("Enter")
    tmux.wait_for("ФАМИЛИЯ  <ИВАНОВ А Н>:")
    # A lower-case surname is refused; the prompt comes back on a clean row.
    tmux.literal("иванов а н")
    tmux.wait_for("иванов а н")
    tmux.keys("Enter")
    tmux.wait_until(lambda: "иванов" not in tmux.text(), "the refused surname cleared")
    tmux.literal("ИВАНОВ А Н")
    tmux.keys("Enter")
    tmux.wait_for("ВОЗРАСТ:")
    tmux.literal("35")
    tmux.wait_for("ПОЛ (М/Ж)")
    tmux.literal("М")
    tmux.wait_for("ДОПОЛНИТЕЛЬНАЯ ИНФОРМАЦИЯ (1 СТРОКА)")
    tmux.literal("первое обследование")
    tmux.keys("Enter")
    tmux.wait_for("ДАННЫE ОБСЛЕДУЕМОГО  +")


def enter_repeat_subject(tmux):
    """The subject of the runs with mab: ПЕТРОВ П П, 41, Ж, "повторное"."""
    tmux.keys("Enter")
    tmux.wait_for("ФАМИЛИЯ  <ИВАНОВ А Н>:")
    tmux.literal("ПЕТРОВ П П")
    tmux.keys("Enter")
    tmux.wait_for("ВОЗРАСТ:")
    tmux.literal("41")
    tmux.wait_for("ПОЛ (М/Ж)")
    tmux.literal("Ж")
    tmux.wait_for("ДОПОЛНИТЕЛЬНАЯ ИНФОРМАЦИЯ (1 СТРОКА)")
    tmux.literal("повторное")
    tmux.keys("Enter")
    tmux.wait_for("ДАННЫE ОБСЛЕДУЕМОГО  +")


def enter_counts(tmux):
    tmux.keys("Down", "Down", "Enter")
    tmux.wait_for("Факторы. Bвод стрелками и цифрами, выход -END")
    # h liked 4, h disliked 2, s disliked 3.
    tmux.literal("4")
    tmux.wait_for("+!")
    tmux.keys("Down")
    tmux.literal("2")
    tmux.wait_for("+-!")
    cells = tmux.cells()
    assert "".join(c.ch for c in cells[16][9:13]) == "+-! ", "sign under column 1"
    assert all(c.attr == 0x30 for c in cells[16][9:13]), "sign colours"
    assert cells[14][9].ch == "2" and cells[14][9].attr == 0x40, "selected count"
    tmux.keys("Right")
    tmux.literal("3")
    tmux.wait_until(lambda: tmux.cells()[14][13].ch == "3", "s disliked 3")
    tmux.keys("End")


def open_results(tmux):
    """A subject and typed counts (h 4/2, s 0/3), then item 6: the report in the viewer."""
    enter_subject(tmux)
    enter_counts(tmux)
    tmux.wait_until(lambda: item_highlighted(tmux, ITEM_5), "menu back on item 5")
    tmux.keys("Down")
    tmux.wait_until(lambda: item_highlighted(tmux, ITEM_6), "highlight on item 6")
    tmux.keys("Enter")
    tmux.wait_for("Возpаст 35")


def main():
    cwd = tmuxlib.work_dir("tavmain")
    tmux = tmuxlib.Tmux("./tavmain", cwd, env=tmuxlib.sanitizer_env(cwd))
    try:
        tmux.wait_for("ВЫХОД")
        enter_subject(tmux)
        enter_counts(tmux)

        tmux.wait_until(lambda: item_highlighted(tmux, ITEM_5), "menu back on item 5")
        rows = tmux.rows()
        assert "ДАННЫE ОБСЛЕДУЕМОГО  +" in rows[ITEM_1], rows[ITEM_1]
        assert "РЕЗУЛЬТАТЫ  +" in rows[ITEM_6], rows[ITEM_6]
        with open(os.path.join(cwd, "tav.dat"), "rb") as f:
            data = f.read()
        expected = bytes([4, 0, 2, 0, 0, 0, 3, 0]) + bytes(56)
        assert data == expected, "tav.dat holds %s" % data.hex()

        # Item 9 ends the shell once the question about the unstored results is answered.
        tmux.keys("Down", "Down", "Down", "Down")
        tmux.wait_until(lambda: item_highlighted(tmux, 18), "highlight on item 9")
        tmux.keys("Enter")
        tmux.wait_for("ОТМЕНА ВЫХОДА")
        tmux.keys("Enter")
        tmux.expect_clean_exit(cwd)
    finally:
        tmux.close()
    print("entry_flow: ok")


if __name__ == "__main__":
    main()
