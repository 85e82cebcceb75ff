"""Runs the game's own tools on candidate levels: levelcheck (the real reader) and botplay (the
bot, one process per level, one run per seed). Candidates are written into a scratch copy of the
build's resources (every folder linked, the levels folder real), which GAME_RESOURCES points the
tools at, so the shipped levels never mix in. Results are kept in a cache keyed by the level's
text, the seed and the botplay program itself, so a run that stops part-way goes on where it stood
and a changed board (a new botplay) measures everything afresh."""
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

# The bot plays without boosters: the hint search alone, as a player who keeps them.
BOOSTERS = 0
LINE = re.compile(r"level (\d+): (win|loss), moves (\d+), boosters (\d+), score (\d+), stars (\d+), game ([\d.]+) s, wall (\d+) ms")


def text_key(text, hide):
    h = hashlib.sha1(text.encode())
    h.update(b"\0")
    h.update((hide or "").encode())
    return h.hexdigest()


def file_hash(path):
    h = hashlib.sha1()
    with open(path, "rb") as f:
        for chunk in iter(lambda: f.read(1 << 20), b""):
            h.update(chunk)
    return h.hexdigest()[:16]


class Runner:
    def __init__(self, build, work, jobs, log=print, tools=None):
        self.build = os.path.abspath(build)
        self.work = os.path.abspath(work)
        self.jobs = jobs
        self.log = log
        # The tools of the build, or those of an earlier run (its bin folder) to go on with it.
        self.botplay = os.path.join(tools or self.build, "botplay")
        self.levelcheck = os.path.join(tools or self.build, "levelcheck")
        self.resources = os.path.join(self.build, "resources")
        for p in (self.botplay, self.levelcheck, self.resources):
            if not os.path.exists(p):
                sys.exit(f"levelgen: {p} is missing; build the release preset first (cmake --build --preset release)")
        os.makedirs(self.work, exist_ok=True)
        self.ident = file_hash(self.botplay) + f"-b{BOOSTERS}"
        # The run keeps its own copy of the tools: a build made meanwhile does not change them.
        bin_dir = os.path.join(self.work, "bin-" + self.ident)
        os.makedirs(bin_dir, exist_ok=True)
        for name in ("botplay", "levelcheck"):
            src, dst = getattr(self, name), os.path.join(bin_dir, name)
            if os.path.abspath(src) != os.path.abspath(dst) and (not os.path.exists(dst) or name == "levelcheck"):
                shutil.copy2(src, dst)
            setattr(self, name, dst)
        # A copy of the build's resources (all but the levels) that a build made meanwhile does not
        # touch: a resource being staged again would fail the games that read it.
        self.resources_copy = os.path.join(self.work, "resources")
        shutil.rmtree(self.resources_copy, ignore_errors=True)
        shutil.copytree(self.resources, self.resources_copy, ignore=lambda d, names: ["Levels"] if d == self.resources else [])
        self.broken_dir = os.path.join(self.work, "broken")
        self.cache_path = os.path.join(self.work, f"results-{self.ident}.jsonl")
        self.cache = {}
        if os.path.exists(self.cache_path):
            with open(self.cache_path, "rb+") as f:
                # A run stopped part-way may have left half a line: the next one starts afresh.
                f.seek(0, os.SEEK_END)
                if f.tell():
                    f.seek(-1, os.SEEK_END)
                    if f.read(1) != b"\n":
                        f.write(b"\n")
            with open(self.cache_path) as f:
                for line in f:
                    try:
                        r = json.loads(line)
                    except ValueError:
                        continue  # a line cut short by a stopped run
                    self.cache[(r["key"], r["seed"])] = r
        self.games = 0
        self.game_seconds = 0.0

    def scratch(self, files):
        """A resource folder holding `files` ({level: (text, hide)}) as its only levels."""
        root = tempfile.mkdtemp(prefix="scratch-", dir=self.work)
        for name in sorted(os.listdir(self.resources_copy)):
            os.symlink(os.path.join(self.resources_copy, name), os.path.join(root, name))
        screens = os.path.join(root, "Levels", "Screens")
        os.makedirs(screens)
        for n, (text, hide) in files.items():
            base = os.path.join(screens, "level_001_%03d" % n)
            with open(base + ".txt", "w", newline="\n") as f:
                f.write(text)
            if hide:
                with open(base + ".hide.txt", "w", newline="\n") as f:
                    f.write(hide)
        return root

    def env(self, root):
        e = dict(os.environ)
        e["GAME_RESOURCES"] = root
        return e

    def check(self, files):
        """The reader's view of each level: {level: line} for the ones it reads, and the refused
        ones with the reader's error."""
        if not files:
            return {}, {}
        root = self.scratch(files)
        try:
            out = subprocess.run([self.levelcheck, "--all"], env=self.env(root), capture_output=True, text=True).stdout
        finally:
            shutil.rmtree(root, ignore_errors=True)
        ok, refused = {}, {}
        for line in out.splitlines():
            m = re.match(r"level (\d+): (.*)", line)
            if not m:
                continue
            n = int(m.group(1))
            if m.group(2).startswith("FAILED"):
                refused[n] = m.group(2)
            else:
                ok[n] = line
        for n in files:
            if n not in ok and n not in refused:
                refused[n] = "not listed by levelcheck"
        return ok, refused

    def known(self, text, hide, seed):
        return self.cache.get((text_key(text, hide), seed))

    def play(self, wanted):
        """Plays every (level, text, hide, seed) of `wanted` that the cache does not hold; returns
        nothing (read the results with `known`)."""
        todo = {}
        for n, text, hide, seed in wanted:
            if self.known(text, hide, seed) is None:
                todo.setdefault(seed, {})[n] = (text, hide)
        total = sum(len(v) for v in todo.values())
        if not total:
            return
        self.log(f"  playing {total} games ({len(todo)} seeds, {self.jobs} at a time)")
        done = 0
        started = time.time()
        with open(self.cache_path, "a") as cache:
            for seed in sorted(todo):
                files = todo[seed]
                root = self.scratch(files)
                keys = {n: text_key(t, h) for n, (t, h) in files.items()}
                args = [self.botplay, "--seed", str(seed), "--jobs", str(self.jobs), "--boosters", str(BOOSTERS)]
                for n in sorted(files):
                    args += ["--level", str(n)]
                proc = subprocess.Popen(args, env=self.env(root), stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
                seen = set()
                for line in proc.stdout:
                    m = re.match(r"level (\d+): (.*)", line.strip())
                    if not m:
                        continue
                    n = int(m.group(1))
                    r = parse(line.strip())
                    if r["end"] == "unopened":
                        # The reader took this text (levelcheck), so the play scene itself did not
                        # open: a fault of the run, not of the level. Nothing is kept of it.
                        proc.kill()
                        raise RuntimeError(f"level {n} (seed {seed}) did not open: {r['why']}")
                    if r["end"] == "broken":
                        self.keep_broken(n, seed, *files[n])
                    r["key"] = keys[n]
                    r["seed"] = seed
                    self.cache[(r["key"], seed)] = r
                    cache.write(json.dumps(r) + "\n")
                    cache.flush()
                    seen.add(n)
                    done += 1
                    self.games += 1
                    self.game_seconds += r.get("game", 0.0)
                    if done % 200 == 0:
                        rate = done / max(1e-6, time.time() - started)
                        self.log(f"    {done}/{total} games, {rate:.1f} a second")
                proc.wait()
                shutil.rmtree(root, ignore_errors=True)
                for n in files:
                    if n not in seen:
                        raise RuntimeError(f"botplay gave no line for level {n} (seed {seed}); exit {proc.returncode}")


    def keep_broken(self, n, seed, text, hide):
        """A level whose game froze or crashed, kept to be played again (botplay --resources)."""
        base = os.path.join(self.broken_dir, f"seed-{seed}", "Levels", "Screens", "level_001_%03d" % n)
        os.makedirs(os.path.dirname(base), exist_ok=True)
        with open(base + ".txt", "w", newline="\n") as f:
            f.write(text)
        if hide:
            with open(base + ".hide.txt", "w", newline="\n") as f:
                f.write(hide)

    def replay(self, files, seeds):
        """Plays `files` ({level: (text, hide)}) under every seed afresh, whatever the cache
        holds: {(level, seed): result}."""
        saved = self.cache
        self.cache = {}
        self.cache_path, kept = os.devnull, self.cache_path
        try:
            self.play([(n, t, h, s) for n, (t, h) in files.items() for s in seeds])
            return {(n, s): self.known(t, h, s) for n, (t, h) in files.items() for s in seeds}
        finally:
            self.cache = saved
            self.cache_path = kept


def parse(line):
    m = LINE.match(line)
    if m and "the win panel opened" not in line:
        return {"end": m.group(2), "moves": int(m.group(3)), "boosters": int(m.group(4)), "score": int(m.group(5)),
                "game": float(m.group(7))}
    why = line.split(": ", 1)[-1][:300]
    if why.startswith("not loaded"):
        return {"end": "unopened", "why": why}
    # A watchdog, a crash or a hang: the level is broken.
    return {"end": "broken", "why": why}
