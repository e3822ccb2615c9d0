"""Two programs storing and deleting and tavtool importing on one tav.BAZ at once, every file
operation slowed at random so that they meet in every order: at the end every record any of
them was told stored or imported is in the file exactly once, every one told deleted is gone,
and nothing else is there."""
import collections
import os
import shutil
import subprocess
import sys
import tempfile

RECORD = 177
FREE_DATE = b"\x08" + b"99999999"
STORES = 40
IMPORTS = 25
ROWS = 4
COUNTS = ",".join(["3,0"] * 8 + ["0,3"] * 8)
HEADER = ("date,surname,sex,age,info,"
          + ",".join("%s_%s_%s" % (round_, factor, side)
                     for round_ in ("main", "comparative")
                     for factor in ("h", "s", "e", "hy", "k", "p", "d", "m")
                     for side in ("liked", "disliked")) + "\r\n")


def infos_in(path):
    """The information line of every live record, in order."""
    with open(path, "rb") as f:
        image = f.read()
    assert len(image) % RECORD == 0, "a torn file: %d bytes" % len(image)
    found = []
    for at in range(0, len(image), RECORD):
        record = image[at:at + RECORD]
        if record[:9] == FREE_DATE:
            continue
        info = record[32:32 + 1 + 80]
        found.append(info[1:1 + info[0]].decode("cp866"))
    return found


def main():
    helper = os.environ["TAV_RACE_HELPER"]
    tavtool = os.path.join(os.environ["TAV_STAGE_DIR"], "tavtool")
    cwd = tempfile.mkdtemp(prefix="tav-race-")
    env = dict(os.environ, TAV_FILE_SLOW_MS="3",
               ASAN_OPTIONS="detect_leaks=0")
    open(os.path.join(cwd, "tav.BAZ"), "wb").close()
    shells = []
    try:
        shells = [subprocess.Popen([helper, cwd, name, str(STORES)], env=env, cwd=cwd,
                                   stdout=subprocess.PIPE, text=True)
                  for name in ("A", "B")]
        imported = []
        for k in range(IMPORTS):
            table = os.path.join(cwd, "table.csv")
            rows = ["94/03/11,ИВАНОВ А Н,М,40,T %d %d,%s\r\n" % (k, r, COUNTS) for r in range(ROWS)]
            with open(table, "w", encoding="utf-8") as f:
                f.write(HEADER + "".join(rows))
            done = subprocess.run([tavtool, "import", table, os.path.join(cwd, "tav.BAZ")],
                                  env=env, cwd=cwd, capture_output=True, text=True)
            if done.returncode == 0 and "%d records imported" % ROWS in done.stdout:
                imported += ["T %d %d" % (k, r) for r in range(ROWS)]
            else:
                assert "in use by another program" in done.stderr, done.stderr
        said = []
        for shell in shells:
            out, _ = shell.communicate(timeout=240)
            assert shell.returncode == 0, shell.returncode
            said += out.splitlines()
        stored = [line[len("stored "):] for line in said if line.startswith("stored ")]
        deleted = {line[len("deleted "):] for line in said if line.startswith("deleted ")}
        assert len(set(stored)) == len(stored), "a record told stored twice"
        expected = collections.Counter(imported + [s for s in stored if s not in deleted])
        found = collections.Counter(infos_in(os.path.join(cwd, "tav.BAZ")))
        lost = expected - found
        extra = found - expected
        assert not lost and not extra, "lost %s, extra or doubled %s" % (dict(lost), dict(extra))
        assert len(stored) == 2 * STORES and len(deleted) > 0 and imported, (len(stored), deleted)
        left = [name for name in os.listdir(cwd) if name.endswith(".new")]
        assert not left, left
        print("shared_base_race: %d stored, %d deleted, %d imported, all accounted for"
              % (len(stored), len(deleted), len(imported)))
    finally:
        for shell in shells:
            if shell.poll() is None:
                shell.kill()
                shell.wait()
        shutil.rmtree(cwd, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
