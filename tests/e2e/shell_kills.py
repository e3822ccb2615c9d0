"""The real tavmain in tmux killed with SIGKILL in the middle of a deletion and of a store at
32 767 records: after every kill tav.BAZ has 177 x n bytes and holds exactly the live records
of before or of after; at most the operation is not done."""
import os
import random
import shutil
import signal
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmuxlib  # noqa: E402
from shell_steps import (FIRST, RECORD, TYPED_COUNTS, open_browser, open_results,  # noqa: E402
                         results_menu, results_move, start_shell)

RECORDS = 32767
FREE_DATE = b"\x08" + b"99999999"
SURNAME = FIRST.surname.encode("cp866")
KILLS = 8


def short_string(text, width):
    data = text.encode("cp866")
    return bytes([len(data)]) + data + bytes(width - len(data))


def stored_record(n):
    """A live record that names its own index, so a lost or doubled one shows."""
    counts = bytes([1, 0, 0, 1]) + bytes(60)
    return (short_string("94/03/11", 8) + short_string("ПЕТРОВ П П", 20) + "М".encode("cp866")
            + bytes([40]) + short_string("запись %d" % n, 80) + counts)


def base_image(live):
    """live records, then free slots up to 32 767."""
    image = bytearray()
    for n in range(RECORDS):
        record = stored_record(n)
        if n >= live:
            record = FREE_DATE + record[9:]
        image += record
    return bytes(image)


def start_with_base(image):
    cwd = tmuxlib.work_dir("tavmain", "tav1.txt", "tav.txt")
    with open(os.path.join(cwd, "tav.BAZ"), "wb") as f:
        f.write(image)
    # exec: the pane's process is the shell itself, the one to kill.
    tmux = start_shell(cwd, command="exec ./tavmain")
    return cwd, tmux, tmux.program_pid()


def press_and_kill(tmux, key, pid, delay_ms):
    """Sends the key and kills the shell delay_ms after the key was sent off, wherever the
    shell stands by then."""
    def kill():
        time.sleep(delay_ms / 1000.0)
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass

    killer = threading.Thread(target=kill)
    killer.start()
    tmux.keys(key)
    killer.join()


def read_base(cwd):
    """The file the kill left, and the working directory cleared away."""
    with open(os.path.join(cwd, "tav.BAZ"), "rb") as f:
        image = f.read()
    shutil.rmtree(cwd, ignore_errors=True)
    return image


def deleted_first(image):
    """Record 0 deleted: the others move down, the former last record's slot is free."""
    last = image[-RECORD:]
    return image[RECORD:] + FREE_DATE + last[9:]


def kill_during_delete(delay_ms):
    before = base_image(RECORDS)
    cwd, tmux, pid = start_with_base(before)
    try:
        open_browser(tmux, 1, RECORDS)
        tmux.keys("DC")
        tmux.wait_for("НАЖМИТЕ  ENTER  ДЛЯ ПОДТВЕРЖДЕНИЯ УДАЛЕНИЯ")
        press_and_kill(tmux, "Enter", pid, delay_ms)
        tmux.wait_exit()
    finally:
        tmux.close()
    image = read_base(cwd)
    assert len(image) == RECORD * RECORDS, len(image)
    if image == before:
        return "before"
    assert image == deleted_first(before), "tav.BAZ is neither as before nor as after"
    return "after"


def kill_during_store(delay_ms):
    # 32 766 live records and one free slot: the store fills the last slot of the file.
    before = base_image(RECORDS - 1)
    cwd, tmux, pid = start_with_base(before)
    try:
        open_results(tmux)
        results_menu(tmux)
        results_move(tmux, 1, 2)
        press_and_kill(tmux, "Enter", pid, delay_ms)
        tmux.wait_exit()
    finally:
        tmux.close()
    image = read_base(cwd)
    assert len(image) == RECORD * RECORDS, len(image)
    head = RECORD * (RECORDS - 1)
    assert image[:head] == before[:head], "a stored record changed"
    slot = image[head:]
    if slot[:9] == FREE_DATE:
        return "before"
    assert slot[0] == 8 and slot[3] == ord("/") and slot[6] == ord("/"), slot[:9]
    assert slot[9] == len(SURNAME) and slot[10:10 + len(SURNAME)] == SURNAME, slot[9:30]
    assert slot[113:] == TYPED_COUNTS, slot[113:].hex()
    return "after"


def main():
    rng = random.Random(7)
    cases = []
    # A store is over a few milliseconds after its key; a deletion rewrites 5.8 MB.
    for kind, run, longest in (("delete", kill_during_delete, 60.0),
                               ("store", kill_during_store, 8.0)):
        for _ in range(KILLS):
            delay = round(rng.uniform(0, longest), 1)

            def case(kind=kind, run=run, delay=delay):
                print("     tav.BAZ as %s the %s" % (run(delay), kind))

            cases.append(("killed %.1f ms into a %s" % (delay, kind), case))
    tmuxlib.run_cases(cases)


if __name__ == "__main__":
    main()
