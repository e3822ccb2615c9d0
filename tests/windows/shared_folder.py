"""Two shells under wine, each in a working folder of its own, on one database in a shared
folder (named by each folder's tav.cfg), as a practice shares one on a file server: while one
browses the database, the other deletes a record. Where the system can replace a
file that is open elsewhere (Windows 10 on NTFS), the deletion is done and the file holds one
record less; where it cannot (wine, some file servers), the shell says so in words and the
file is as it was. Either way the browsing shell then reads the file as it stands."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
sys.path.insert(0, os.path.join(HERE, "..", "tavtool"))
import tmuxlib  # noqa: E402
from shell_steps import delete_record, leave_browser, open_browser, wait_list  # noqa: E402
from shell_steps import start_shell  # noqa: E402
from tavtool_program import RECORDS, record  # noqa: E402

IN_USE = "ОТКРЫТ ДРУГОЙ ПРОГРАММОЙ, ЗАМЕНИТЬ НЕЛЬЗЯ: НИЧЕГО НЕ ИЗМЕНЕНО"


def main():
    shared = tmuxlib.work_dir()
    base = os.path.join(shared, "tav.BAZ")
    two = record(*RECORDS[0]) + record(*RECORDS[2])
    one = record(*RECORDS[2])
    with open(base, "wb") as f:
        f.write(two)
    folders = [tmuxlib.work_dir("tavmain") for _ in range(2)]
    for folder in folders:
        with open(os.path.join(folder, "tav.cfg"), "w") as f:
            f.write("base=Z:%s\n" % base.replace("/", "\\"))
    browsing = start_shell(folders[0])
    deleting = None
    try:
        open_browser(browsing, 1, 2)
        deleting = start_shell(folders[1])
        open_browser(deleting, 1, 2)
        delete_record(deleting)
        deleting.wait_until(lambda: IN_USE in deleting.text() or "записей:1" in deleting.text(),
                            "the deletion done or refused in words", 60)
        with open(base, "rb") as f:
            held = f.read()
        if IN_USE in deleting.text():
            assert held == two, "a refused deletion changed the file"
            deleting.keys("Enter")
            wait_list(deleting, 2)
            left = 2
            print("refused in words, the file unchanged")
        else:
            assert held[:len(one)] == one and len(held) == len(two), \
                "the deletion left %d bytes" % len(held)
            left = 1
            print("done while the other browsed")
        # The browsing shell, opening its list again, shows the file as it stands.
        leave_browser(browsing)
        open_browser(browsing, 7, left)
    finally:
        browsing.close()
        if deleting is not None:
            deleting.close()
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
