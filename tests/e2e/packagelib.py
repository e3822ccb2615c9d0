"""Where the package tests keep the built .deb and the root it is installed into, and how they
start the installed launcher."""
import glob
import os
import shlex
import subprocess
import tempfile

import tmuxlib

WORK = os.environ.get("TAV_PACKAGE_WORK", "")
if not WORK:
    raise SystemExit("TAV_PACKAGE_WORK is not set")
ROOT = os.path.join(WORK, "root")
OUT = os.path.join(WORK, "out")
LAUNCHER = os.path.join(ROOT, "usr/bin/tav")
PROGRAMS = os.path.join(ROOT, "usr/lib/tav")
SHIPPED = os.path.join(ROOT, "usr/share/tav")
MANUALS = os.path.join(ROOT, "usr/share/man")


def deb_path():
    debs = glob.glob(os.path.join(OUT, "tav_*.deb"))
    assert len(debs) == 1, "expected one package in %s, found %r" % (OUT, debs)
    return debs[0]


def scratch(prefix):
    """A fresh directory for one case, inside the package work area."""
    return tempfile.mkdtemp(prefix=prefix, dir=WORK)


def run(args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, **kwargs)


class Launch:
    """The installed tav run in tmux. The pane stays open after tav ends, so its last words
    can be read; its exit status lands in a file."""

    def __init__(self, args, env=None, width=80, height=25, logs=None):
        self.dir = scratch("launch-")
        self.logs = logs or self.dir
        self.status_file = os.path.join(self.dir, "exit-status")
        command = " ".join(shlex.quote(a) for a in [LAUNCHER] + list(args))
        # No desktop for these runs: a display would make tav open a window of its own.
        script = "env -u DISPLAY -u WAYLAND_DISPLAY %s; echo $? > %s; read _" % (
            command, shlex.quote(self.status_file))
        full_env = tmuxlib.sanitizer_env(self.logs)
        full_env.update(env or {})
        self.tmux = tmuxlib.Tmux(script, self.dir, env=full_env, width=width, height=height)

    def exit_status(self):
        return tmuxlib.exit_status(self.dir)

    def expect_clean_exit(self):
        status = self.exit_status()
        assert status == 0, "exit status %r; screen:\n%s" % (status, self.tmux.text())
        reports = tmuxlib.sanitizer_reports(self.logs)
        assert not reports, "sanitizer reports:\n" + "\n".join(reports)

    def close(self):
        self.tmux.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
