"""Shared use through the real programs: two tavmain in tmux on one folder (the second
refused) and on one database from two folders (--base and tav.cfg), stores and deletions
interleaved, each record's counts its own subject's; a tav.dat changed behind the shell's
back; links of another user at the system's names; a read-only base for tavtool import; a
store into a base whose folder is read-only."""
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmuxlib  # noqa: E402
from shell_steps import (FIRST, RECORD, REPEAT, TYPED_COUNTS, back_to_menu,  # noqa: E402
                         check_record, choose, delete_record, enter_subject, item_highlighted,
                         item_text, leave_browser, leave_shell, move_to, open_browser, results_menu,
                         start_shell, store_results, view_results, wait_item, wait_main_menu)

REFUSED = "В ЭТОЙ ПАПКЕ УЖЕ РАБОТАЕТ tavmain: ЗАПУСТИТЕ ЕГО В СВОЕЙ ПАПКЕ"
FOREIGN = " - ССЫЛКА ЧУЖОГО ПОЛЬЗОВАТЕЛЯ, НЕ ОТКРЫТА"
FREE_DATE = b"\x08" + b"99999999"
# An ordinary user for the cases whose rule is about who runs the program, and the owner of
# the links that are not the runner's own.
RUNNER = 4271
STRANGER = 4272


def counts_of(digit):
    """What enter_counts_of types: digit liked of h, the rest 0."""
    return bytes([digit]) + bytes(63)


def enter_counts_of(tmux, digit):
    """Item 3 from item 1: digit in the grid's first cell, End, the menu back on item 5."""
    choose(tmux, 1, 3)
    tmux.wait_for("Факторы. Bвод стрелками и цифрами, выход -END")
    tmux.literal(str(digit))
    tmux.wait_until(lambda: "║ +%d  +0  +0" % digit in tmux.text(), "the count typed")
    tmux.keys("End")
    tmux.wait_until(lambda: item_highlighted(tmux, 5)
                    and item_text(tmux.rows(), 6) == "РЕЗУЛЬТАТЫ  +", "the menu on item 5")


def live_records(path):
    with open(path, "rb") as f:
        data = f.read()
    assert len(data) % RECORD == 0, len(data)
    records = [data[i:i + RECORD] for i in range(0, len(data), RECORD)]
    return [r for r in records if r[:9] != FREE_DATE]


def short_string(text, width):
    data = text.encode("cp866")
    return bytes([len(data)]) + data + bytes(width - len(data))


def stored_record():
    return (short_string("94/03/11", 8) + short_string("ПЕТРОВ П П", 20) + "М".encode("cp866")
            + bytes([40]) + short_string("запись", 80) + counts_of(1))


def shell_dir():
    return tmuxlib.work_dir("tavmain", "tav1.txt", "tav.txt")


def as_runner(command):
    """The command as the ordinary user RUNNER, whatever runs the test (root in CI)."""
    if os.getuid() != 0:
        return command
    return "setpriv --reuid=%d --regid=%d --clear-groups %s" % (RUNNER, RUNNER, command)


def give_to_runner(*paths):
    if os.getuid() == 0:
        for path in paths:
            os.chown(path, RUNNER, RUNNER)


def second_shell_refused():
    cwd = shell_dir()
    first = start_shell(cwd)
    try:
        second = tmuxlib.run_program(cwd, "tavmain")
        try:
            second.wait_for(REFUSED)
            second.keys("Enter")
            assert tmuxlib.exit_status(cwd) == 1
            assert not second.alternate_on(), "the terminal left clean"
        finally:
            second.close()
        # The first shell works on undisturbed, and its lock goes with it.
        enter_subject(first)
        leave_shell(first, cwd, 1)
        third = start_shell(cwd)
        leave_shell(third, cwd, 1)
    finally:
        first.close()


def one_base_from_two_folders():
    shared = tmuxlib.work_dir()
    base = os.path.join(shared, "tav.BAZ")
    a_dir, b_dir = shell_dir(), shell_dir()
    with open(os.path.join(b_dir, "tav.cfg"), "w") as f:
        f.write("# the practice's database\nbase=%s\n" % base)
    a = start_shell(a_dir, command="./tavmain --base %s" % base)
    b = start_shell(b_dir)
    try:
        enter_subject(a, FIRST)
        enter_counts_of(a, 4)
        enter_subject(b, REPEAT)
        enter_counts_of(b, 6)
        # Another program changes A's tav.dat: said so, and A's own counts are reported.
        with open(os.path.join(a_dir, "tav.dat"), "wb") as f:
            f.write(counts_of(9))
        choose(a, 5, 6)
        a.wait_for("tav.dat ИЗМЕНЕН ДРУГОЙ ПРОГРАММОЙ")
        a.keys("Enter")
        view_results_shown(a, FIRST.age)
        results_menu(a)
        store_results(a, base, 1, create=True)
        back_to_menu(a, 2)
        view_results(b, 5, REPEAT.age)
        results_menu(b)
        store_results(b, base, 2)
        back_to_menu(b, 2)
        # A deletes its own record; then B stores a third examination in the freed slot.
        open_browser(a, 6, 2)
        delete_record(a)
        a.wait_for("записей:1")
        leave_browser(a)
        move_to(b, 6, 1)
        enter_subject(b, FIRST)
        enter_counts_of(b, 3)
        view_results(b, 5, FIRST.age)
        results_menu(b)
        store_results(b, base, 2)
        back_to_menu(b, 2)
        records = live_records(base)
        assert len(records) == 2, records
        check_record(records[0], REPEAT, counts_of(6))
        check_record(records[1], FIRST, counts_of(3))
        for folder in (a_dir, b_dir):
            assert not os.path.exists(os.path.join(folder, "tav.BAZ")), folder
        # tavtool in B's folder works on the database B's tav.cfg names.
        exported = subprocess.run([tmuxlib.binary("tavtool"), "export"], cwd=b_dir,
                                  capture_output=True, text=True)
        assert exported.returncode == 0, exported
        assert exported.stdout.count("\n") == 3 and REPEAT.surname in exported.stdout, exported
        with open(os.path.join(b_dir, "tav.dat"), "rb") as f:
            assert f.read() == counts_of(3)
        with open(os.path.join(a_dir, "tav.dat"), "rb") as f:
            assert f.read() == counts_of(4), "A's own counts written back"
        leave_shell(a, a_dir, 7)
        leave_shell(b, b_dir, 6)
    finally:
        a.close()
        b.close()


def view_results_shown(tmux, age):
    tmux.wait_until(lambda: "Возpаст %d" % age in tmux.text()
                    and "ESC -конец" in tmux.rows()[23], "the report in the viewer")


def foreign_link_cases():
    """A link owned by STRANGER at each of the system's names, aimed at a file outside: the
    shell refuses it by name and writes nothing there."""
    if os.getuid() != 0:
        print("skip foreign links: only root can give a link to another user")
        return
    for name in ("tav.dat", "tav.RAB", "tav.BAZ", "tav.cfg"):
        cwd = shell_dir()
        outside = tmuxlib.work_dir()
        victim = os.path.join(outside, "victim")
        with open(victim, "wb") as f:
            f.write(b"another examiner's file")
        link = os.path.join(cwd, name)
        os.symlink(victim, link)
        os.lchown(link, STRANGER, STRANGER)
        if name == "tav.cfg":
            tmux = tmuxlib.run_program(cwd, "tavmain")
            try:
                tmux.wait_for(name + FOREIGN)
                tmux.keys("Enter")
                assert tmuxlib.exit_status(cwd) == 1
            finally:
                tmux.close()
        else:
            tmux = start_shell(cwd)
            try:
                enter_subject(tmux)
                choose(tmux, 1, 3)
                tmux.wait_for("Факторы. Bвод стрелками и цифрами, выход -END")
                tmux.literal("4")
                tmux.keys("End")
                if name == "tav.dat":
                    tmux.wait_for(name + FOREIGN)
                else:
                    wait_item(tmux, 5)
                    choose(tmux, 5, 6)
                    if name == "tav.RAB":
                        tmux.wait_for(name + FOREIGN)
                    else:
                        view_results_shown(tmux, FIRST.age)
                        results_menu(tmux)
                        tmux.keys("Down", "Enter")
                        tmux.wait_for(name + FOREIGN)
            finally:
                tmux.close()
        with open(victim, "rb") as f:
            assert f.read() == b"another examiner's file", name
        assert os.listdir(outside) == ["victim"], (name, os.listdir(outside))
        assert os.path.islink(link), name
        print("ok   foreign link at %s" % name)


def read_only_base_import():
    """tavtool import into a base of mode 0400 in a folder the user may write: refused."""
    cwd = tmuxlib.work_dir("tavtool")
    base = os.path.join(cwd, "tav.BAZ")
    with open(base, "wb") as f:
        f.write(bytes(RECORD))
    # The table: one examination, as export gives it from a base of its own.
    source = os.path.join(cwd, "source.BAZ")
    with open(source, "wb") as f:
        f.write(stored_record())
    table = os.path.join(cwd, "t.csv")
    with open(table, "w") as f:
        subprocess.run([os.path.join(cwd, "tavtool"), "export", source], stdout=f, check=True)
    os.chmod(base, 0o400)
    give_to_runner(cwd, base, table)
    command = as_runner("%s/tavtool import %s %s" % (cwd, table, base)).split()
    result = subprocess.run(command, cwd=cwd, capture_output=True, text=True)
    assert result.returncode != 0, result
    assert "may not be written" in result.stderr or "для записи" in result.stderr, result.stderr
    with open(base, "rb") as f:
        assert f.read() == bytes(RECORD)
    assert oct(os.stat(base).st_mode & 0o777) == oct(0o400)


def new_file_open(pid, folder):
    """Whether the program has a replacement's new file in folder open."""
    fds = "/proc/%d/fd" % pid
    try:
        names = os.listdir(fds)
    except OSError:
        return False
    for fd in names:
        try:
            target = os.readlink(os.path.join(fds, fd))
        except OSError:
            continue
        if target.startswith(folder) and (target.endswith(".new") or "(deleted)" in target):
            return True
    return False


def killed_import():
    """tavtool import killed while it writes the new base: nothing is left beside it, and
    the base is as it was."""
    cwd = tmuxlib.work_dir("tavtool")
    base = os.path.join(cwd, "tav.BAZ")
    before = stored_record() * 3
    with open(base, "wb") as f:
        f.write(before)
    source = os.path.join(cwd, "source.BAZ")
    with open(source, "wb") as f:
        f.write(stored_record() * 2000)
    table = os.path.join(cwd, "t.csv")
    with open(table, "w") as f:
        subprocess.run([os.path.join(cwd, "tavtool"), "export", source], stdout=f, check=True)
    env = dict(os.environ, TAV_FILE_SLOW_MS="200")
    # The table's records equal the base's: kept, so that the import has a file to write.
    tool = subprocess.Popen([os.path.join(cwd, "tavtool"), "import", "--allow-duplicates",
                             table, base], cwd=cwd,
                            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        while not new_file_open(tool.pid, cwd):
            assert tool.poll() is None, "the import ended before it was seen writing"
        tool.kill()
    finally:
        tool.wait()
    assert tool.returncode == -9, tool.returncode
    assert sorted(os.listdir(cwd)) == ["source.BAZ", "t.csv", "tav.BAZ", "tav.BAZ.lock",
                                       "tavtool"], os.listdir(cwd)
    with open(base, "rb") as f:
        assert f.read() == before


def read_only_folder_store():
    """A writable base in a folder the user may only read: a store appends; a deletion says
    the folder is read-only and changes nothing."""
    cwd = shell_dir()
    folder = tmuxlib.work_dir()
    base = os.path.join(folder, "tav.BAZ")
    with open(base, "wb") as f:
        f.write(b"")
    give_to_runner(cwd, folder, base, *[os.path.join(cwd, n) for n in os.listdir(cwd)])
    os.chmod(folder, 0o555)
    try:
        tmux = start_shell(cwd, command=as_runner("./tavmain --base %s" % base))
        try:
            enter_subject(tmux)
            enter_counts_of(tmux, 4)
            view_results(tmux, 5)
            results_menu(tmux)
            store_results(tmux, base, 1)
            back_to_menu(tmux, 2)
            check_record(live_records(base)[0], FIRST, counts_of(4))
            assert not os.path.exists(base + ".lock")
            open_browser(tmux, 6, 1)
            delete_record(tmux)
            tmux.wait_for("ПАПКА БАЗЫ ТОЛЬКО ДЛЯ ЧТЕНИЯ")
            assert len(live_records(base)) == 1
        finally:
            tmux.close()
    finally:
        os.chmod(folder, 0o755)


def main():
    tmuxlib.run_cases([
        ("a second shell in one folder is refused", second_shell_refused),
        ("one database from two folders", one_base_from_two_folders),
        ("links of another user", foreign_link_cases),
        ("tavtool import on a read-only base", read_only_base_import),
        ("a store into a base in a read-only folder", read_only_folder_store),
        ("a killed import leaves nothing behind", killed_import),
    ])


if __name__ == "__main__":
    main()
