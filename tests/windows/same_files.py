"""The same examination through the Linux and the Windows build, with the same keys: a
subject, counts typed in, the report, the record stored into a new database. "tav.dat",
"tav.RAB" and "tav.BAZ" come out the same, byte for byte."""
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
import tmuxlib  # noqa: E402
from shell_steps import open_results, results_menu, start_shell, store_results, unstored  # noqa: E402

FILES = ("tav.dat", "tav.RAB", "tav.BAZ")


def examine(stage, texts, xterm_home_end):
    """Runs the examination with the tavmain of stage and the text bases in texts; the
    files it wrote, by name."""
    os.environ["TAV_STAGE_DIR"] = stage
    os.environ.pop("TAV_E2E_XTERM_HOME_END", None)
    if xterm_home_end:
        os.environ["TAV_E2E_XTERM_HOME_END"] = "1"
    cwd = tmuxlib.work_dir("tavmain")
    for name in ("tav1.txt", "tav.txt"):
        shutil.copy(os.path.join(texts, name), cwd)
    tmux = start_shell(cwd)
    try:
        open_results(tmux)
        results_menu(tmux)
        assert unstored(tmux), tmux.text()
        store_results(tmux, os.path.join(cwd, "tav.BAZ"), 1, create=True)
    finally:
        tmux.close()
    files = {}
    for name in FILES:
        with open(os.path.join(cwd, name), "rb") as f:
            files[name] = f.read()
    return files


def main():
    linux_stage = os.environ["TAV_LINUX_STAGE_DIR"]
    if not os.path.exists(os.path.join(linux_stage, "tavmain")):
        print("SKIP: no Linux build in %s" % linux_stage)
        sys.exit(77)
    windows_stage = os.environ["TAV_STAGE_DIR"]
    # Both read the same text bases, whichever build converted them last.
    linux = examine(linux_stage, windows_stage, False)
    windows = examine(windows_stage, windows_stage, True)
    for name in FILES:
        assert linux[name] == windows[name], "%s differs:\n linux   %s\n windows %s" % (
            name, linux[name].hex(), windows[name].hex())
    assert linux["tav.RAB"].count(b"\r\n") > 10 and b"\r\r" not in linux["tav.RAB"]
    print("same_files: ok (%s)" % ", ".join("%s %d bytes" % (n, len(linux[n])) for n in FILES))


if __name__ == "__main__":
    main()
