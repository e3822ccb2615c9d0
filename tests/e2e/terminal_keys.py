"""The terminal backend in a real tmux, under TERM=xterm-256color and screen-256color: Home,
End, Ins, Del, PgUp, PgDn and F1 to F10 arrive as the PC's keys in every usual form
(xterm, rxvt, the Linux console, tmux and screen, SS3 and CSI, with modifiers), whatever the
terminfo entry says, and a sequence that stands for no key is dropped whole: neither Esc
nor typed characters. Each case is its bytes and Enter; its line must read exactly the
codes expected and then 13."""
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmuxlib  # noqa: E402

ESC = "1b"

# Raw bytes after Esc, and the codes shown for them ("0:79" is End's scan code).
RAW = [
    ("[1~", "0:71"), ("[4~", "0:79"), ("[7~", "0:71"), ("[8~", "0:79"), ("OH", "0:71"),
    ("OF", "0:79"), ("[H", "0:71"), ("[F", "0:79"), ("[2~", "0:82"), ("[3~", "0:83"),
    ("[5~", "0:73"), ("[6~", "0:81"), ("OP", "0:59"), ("OS", "0:62"), ("[11~", "0:59"),
    ("[[A", "0:59"), ("[15~", "0:63"), ("[21~", "0:68"), ("[1;5C", "0:77"), ("[1;2P", "0:84"),
    ("[21;3~", "0:113"), ("[13$", "0:86"), ("[11^", "0:94"),
    # No key: dropped whole, then the probe z (122) alone.
    ("[Z", ""), ("[200~", ""), ("[?1;2c", ""), ("[99~", ""),
]
# Keys by tmux's own names: what tmux itself sends for them.
NAMED = [("Home", "0:71"), ("End", "0:79"), ("IC", "0:82"), ("DC", "0:83"), ("PPage", "0:73"),
         ("NPage", "0:81"), ("F1", "0:59"), ("F10", "0:68"), ("Up", "0:72"), ("Left", "0:75")]


def hex_of(text):
    return [ESC] + ["%02x" % ord(c) for c in text]


def expect_line(tmux, line, codes):
    row = 1 + line % 20  # the program's rows 2 to 21
    want = (codes + " " if codes else "") + "122 13"
    tmux.wait_until(lambda: tmux.rows()[row].rstrip() == want,
                    "line %d to read %r" % (line, want))


def run_under(term, echo):
    cwd = tmuxlib.work_dir()
    shutil.copy2(echo, cwd)
    tmux = tmuxlib.Tmux("env TERM=%s ./key_echo; echo $? > exit-status" % term, cwd,
                        env=tmuxlib.sanitizer_env(cwd))
    try:
        tmux.wait_for("READY")
        line = 0
        for raw, codes in RAW:
            tmux.run("send-keys", "-t", "t", "-H", *hex_of(raw))
            tmux.run("send-keys", "-t", "t", "-l", "z")
            tmux.run("send-keys", "-t", "t", "Enter")
            expect_line(tmux, line, codes)
            line += 1
        for name, codes in NAMED:
            tmux.run("send-keys", "-t", "t", name)
            tmux.run("send-keys", "-t", "t", "-l", "z")
            tmux.run("send-keys", "-t", "t", "Enter")
            expect_line(tmux, line, codes)
            line += 1
        # A lone Esc is still Esc.
        tmux.run("send-keys", "-t", "t", "Escape")
        tmux.wait_until(lambda: tmux.rows()[1 + line % 20].startswith("27 "), "a lone Esc")
        tmux.literal("q")
        tmux.expect_clean_status(cwd)
    finally:
        tmux.close()


def main():
    echo = os.environ["TAV_KEY_ECHO"]
    for term in ("xterm-256color", "screen-256color"):
        run_under(term, echo)
    print("terminal_keys: ok")


if __name__ == "__main__":
    main()
