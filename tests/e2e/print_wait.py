"""The real tavmain in tmux printing through a slow and a hanging stand-in lp: "ПЕЧАТЬ..." while
lp works, Enter pressed meanwhile prints nothing more, the job lp names is confirmed, and an lp
that never ends is stopped at the limit with "ПРИНТЕР НЕ ОТВЕЧАЕТ"."""
import os
import stat
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmuxlib  # noqa: E402
from shell_steps import (back_to_menu, leave_shell, open_results, results_item_highlighted,  # noqa: E402
                         results_menu, results_move)

# Each call is counted; lp then waits for lp-go (slow) or for ever (hanging).
LP = """#!/bin/sh
echo $$ >> lp-calls
cat > lp-received
if [ -e lp-hangs ]; then exec sleep 1000; fi
while [ ! -e lp-go ]; do sleep 0.05; done
echo 'request id is audit-3 (1 file(s))'
"""

# The shell's limit is 30 seconds; the test waits well beyond it.
LIMIT_WAIT = 60.0


def calls(cwd):
    path = os.path.join(cwd, "lp-calls")
    if not os.path.exists(path):
        return []
    with open(path) as f:
        return [int(line) for line in f.read().split()]


def alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    return True


def print_while_typing(tmux, cwd, count):
    """ПЕЧАТЬ, the notice, and two more Enters typed while lp works."""
    tmux.keys("Enter")
    tmux.wait_until(lambda: "ПЕЧАТЬ..." in tmux.text() and len(calls(cwd)) == count,
                    "the notice while lp works")
    tmux.keys("Enter")
    tmux.keys("Enter")


def main():
    cwd = tmuxlib.work_dir("tavmain", "tav1.txt", "tav.txt")
    bin_dir = os.path.join(cwd, "bin")
    os.mkdir(bin_dir)
    with open(os.path.join(bin_dir, "lp"), "w") as f:
        f.write(LP)
    os.chmod(os.path.join(bin_dir, "lp"), stat.S_IRWXU)
    env = tmuxlib.sanitizer_env(cwd)
    env["PATH"] = bin_dir + os.pathsep + os.environ.get("PATH", "")
    tmux = tmuxlib.Tmux("./tavmain", cwd, env=env)
    try:
        tmux.wait_for("ОСНОВНОЕ МЕНЮ", 60)
        open_results(tmux)
        results_menu(tmux)
        results_move(tmux, 1, 3)

        # A slow lp: one job, confirmed with the name lp gives it.
        print_while_typing(tmux, cwd, 1)
        open(os.path.join(cwd, "lp-go"), "w").close()
        tmux.wait_for("ОТПРАВЛЕНО: audit-3")
        tmux.wait_until(lambda: "ОТПРАВЛЕНО" not in tmux.text() and "ПЕЧАТЬ..." not in tmux.text()
                        and results_item_highlighted(tmux, 3), "the results menu after the print")

        # A hanging lp: stopped at the limit with everything it started.
        os.remove(os.path.join(cwd, "lp-go"))
        open(os.path.join(cwd, "lp-hangs"), "w").close()
        print_while_typing(tmux, cwd, 2)
        tmux.wait_for("ПРИНТЕР НЕ ОТВЕЧАЕТ", LIMIT_WAIT)
        assert not alive(calls(cwd)[1]), "the hanging lp still runs"
        tmux.keys("Space")
        tmux.wait_until(lambda: "ПРИНТЕР НЕ ОТВЕЧАЕТ" not in tmux.text()
                        and results_item_highlighted(tmux, 3), "the results menu after the limit")

        # Back to the menu: the Enters typed during both waits printed nothing.
        back_to_menu(tmux, 3)
        assert len(calls(cwd)) == 2, calls(cwd)
        leave_shell(tmux, cwd, 6, unsaved=True)
    finally:
        tmux.close()
    print("print_wait: ok")


if __name__ == "__main__":
    main()
