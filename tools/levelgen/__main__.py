"""The map's level generator.

    python3 tools/levelgen make [--jobs 6] [--seeds 8] [--last 3000] [--seed 1]
        designs levels 34 to --last, has the reader check each one, measures every level with the
        bot under --seeds seeds and tunes it onto the difficulty curve (levels 1 to 33 keep their
        boards and get their limits, counted targets and star scores tuned), then writes the level
        files into resources/Levels/Screens, the difficulty table resources/Config/stages_001.txt,
        and the report docs/levels.md with its picture docs/level-curve.svg.
    python3 tools/levelgen verify [--exact] [--tolerance 2] [--every 1] [--seeds 8]
        plays the shipped levels again (scripts/verify-levels) and compares them with the report.

The same settings and seed design the same levels; the tuning follows what the bot does, so the
same build writes the same files. Games already played are kept in build/levelgen, keyed by the
level text, the seed and the botplay program, so a stopped run goes on where it stood.
Needs the release build (cmake --build --preset release) and Python 3's standard library only."""
import argparse
import json
import os
import re
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import curve  # noqa: E402
import design  # noqa: E402
import handmade  # noqa: E402
import report  # noqa: E402
import tune  # noqa: E402
from measure import Runner  # noqa: E402

ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
SCREENS = os.path.join(ROOT, "resources", "Levels", "Screens")
STAGES = os.path.join(ROOT, "resources", "Config", "stages_001.txt")
DOCS = os.path.join(ROOT, "docs")
# Where each level was placed: its design (variant, load) and limit; a later run starts there.
PLACED = os.path.join(HERE, "placed.json")


def log(*a):
    print(*a, flush=True)


def level_path(n, hide=False):
    return os.path.join(SCREENS, "level_001_%03d%s.txt" % (n, ".hide" if hide else ""))


def read(path):
    if not os.path.exists(path):
        return None
    with open(path, newline="") as f:
        return f.read()


def make(args):
    started = time.time()
    seeds = list(range(1, args.seeds + 1))
    runner = Runner(args.build, args.work, args.jobs, log, args.tools)
    plan = design.Plan(args.seed, args.last)
    slots = []
    for n in range(1, args.last + 1):
        if n <= handmade.HAND_MADE:
            text = read(level_path(n))
            if text is None:
                sys.exit(f"levelgen: the hand-made level {n} is missing ({level_path(n)})")
            slots.append(tune.Slot(n, seeds, plan, args.seed, text, read(level_path(n, hide=True))))
        else:
            slots.append(tune.Slot(n, seeds, plan, args.seed))
    placed = {}
    if os.path.exists(PLACED) and not args.fresh:
        with open(PLACED) as f:
            placed = {int(n): e for n, e in json.load(f).items()}
    for s in slots:
        if s.n in placed and placed[s.n].get("timed") == s.timed:
            s.place(placed[s.n])
    unique(slots)
    checked = set()
    for rnd in range(1, 40):
        open_slots = [s for s in slots if not s.done]
        if not open_slots:
            break
        log(f"round {rnd}: {len(open_slots)} levels to measure")
        reader_check(open_slots, runner, checked, slots)
        wanted = [w for s in open_slots for w in s.wanted()]
        runner.play(wanted)
        for s in open_slots:
            s.take(runner)
        unique(slots)
    for s in slots:
        if not s.done:
            s.note("left unsettled after the last round")
    write_all(slots, seeds, runner, args)
    log(f"made {len(slots)} levels in {(time.time() - started) / 60:.1f} minutes; {runner.games} games played "
        f"({runner.game_seconds / 3600:.1f} hours of game time)")


def unique(slots):
    """No two levels share a board and targets: a later copy is designed anew."""
    for _ in range(10):
        seen = {}
        again = False
        for s in slots:
            k = s.board_key()
            if k in seen and not s.hand:
                s.redesign(f"same board and targets as level {seen[k]}")
                again = True
            else:
                seen.setdefault(k, s.n)
        if not again:
            return


def reader_check(open_slots, runner, checked, slots):
    for _ in range(8):
        fresh = {}
        for s in open_slots:
            t, h = s.texts()
            if s.key() not in checked:
                fresh[s.n] = (t, h)
        if not fresh:
            return
        ok, refused = runner.check(fresh)
        for s in open_slots:
            if s.n in ok:
                checked.add(s.key())
        for n, why in sorted(refused.items()):
            s = next(x for x in open_slots if x.n == n)
            if s.hand:
                sys.exit(f"levelgen: the reader refuses the hand-made level {n}: {why}")
            s.redesign("the reader refused it: " + why)
        unique(slots)


def write_all(slots, seeds, runner, args):
    finals = {}
    texts = {}
    for s in slots:
        final = s.final
        if final is None or any(final.get(x) is None for x in seeds):
            # a level left part-way is measured at its present limit
            runner.play(s.wanted() if s.need == seeds else [(s.n, *s.texts(), x) for x in seeds])
            t, h = s.texts()
            final = {x: runner.known(t, h, x) for x in seeds}
        finals[s.n] = final
        scores = [final[x]["score"] for x in seeds if final[x]["end"] == "win"]
        texts[s.n] = s.texts(stars=tune.stars_for(scores, s.n))
    ok, refused = runner.check(texts)
    if refused:
        sys.exit(f"levelgen: the reader refuses the final levels {sorted(refused)}")
    # The level files: exactly the levels made, with a hidden-layer file where a level has one.
    for name in os.listdir(SCREENS):
        m = re.match(r"level_001_(\d+)(\.hide)?\.txt$", name)
        if m and (int(m.group(1)) > args.last or (m.group(2) and not texts.get(int(m.group(1)), (0, None))[1])):
            os.remove(os.path.join(SCREENS, name))
    for n, (t, h) in texts.items():
        with open(level_path(n), "w", newline="\n") as f:
            f.write(t)
        if h:
            with open(level_path(n, hide=True), "w", newline="\n") as f:
                f.write(h)
    hard = set()
    rates = {}
    rows = []
    for s in slots:
        final = finals[s.n]
        wins = sum(1 for x in seeds if final[x]["end"] == "win")
        rates[s.n] = wins / len(seeds)
        if curve.is_hard(s.n) and rates[s.n] <= 0.5 and wins >= 1:
            hard.add(s.n)
    for s in slots:
        fields = report.reader_fields(ok[s.n])
        kind = ("hand-made" if s.hand else s.level.theme) + (", timed" if s.timed else "")
        rows.append(report.row(s.n, kind, fields, finals[s.n], seeds, None if s.timed else s.limit, s.n in hard))
    report.write_stages(STAGES, hard)
    with open(PLACED, "w", newline="\n") as f:
        entries = [f'"{s.n}": ' + json.dumps({"variant": s.variant, "load": s.load, "limit": s.limit, "timed": s.timed})
                   for s in slots]
        f.write("{\n" + ",\n".join(entries) + "\n}\n")
    os.makedirs(DOCS, exist_ok=True)
    unwon = [n for n, r in rates.items() if r == 0]
    first = [rates[n] for n in range(1, min(20, args.last) + 1)]
    summary = [
        f"Levels: {len(slots)}; seeds per level: {len(seeds)}; games won: "
        f"{sum(rates.values()) / len(rates):.0%} of all; levels that no seed won: {len(unwon)}.",
        "",
        f"The first 20 levels are won in {statistics.mean(first):.0%} of their games; the difficulty table holds "
        f"{len(hard)} levels, won in {statistics.mean(rates[n] for n in hard) if hard else 0:.0%} of theirs.",
        "",
        "Win rate by world: " + ", ".join(
            f"{w + 1}: {statistics.mean(rates[n] for n in rates if (n - 1) // 300 == w):.0%}"
            for w in range((args.last - 1) // 300 + 1)) + ".",
    ]
    notes = [(s.n, note) for s in slots for note in s.notes]
    summary += ["", "What the levels hold, as the reader sees it (how many levels, the first of them):", ""]
    summary += report.variety({n: report.reader_fields(ok[n]) for n in ok}, {s.n: s.timed for s in slots})
    report.write_table(os.path.join(DOCS, "levels.md"), rows, summary)
    report.write_svg(os.path.join(DOCS, "level-curve.svg"), rates, hard, args.last)
    with open(os.path.join(args.work, "tuning-notes.txt"), "w") as f:
        for n, note in notes:
            f.write(f"level {n}: {note}\n")
    log(f"wrote {len(texts)} levels, {len(hard)} in the difficulty table; unwon: {unwon or 'none'}")


def verify(args):
    """Plays the shipped levels again (every one, or every --every-th) under the report's seeds and
    compares the games with the report."""
    started = time.time()
    with open(os.path.join(DOCS, "levels.md")) as f:
        table = report.parse_table(f.read())
    runner = Runner(args.build, args.work, args.jobs, log)
    ok, refused = runner.check({n: (read(level_path(n)), read(level_path(n, hide=True)))
                                for n in range(1, len(table) + 1) if os.path.exists(level_path(n))})
    levels = [n for n in sorted(table) if (n - 1) % args.every == 0]
    seeds = list(range(1, args.seeds + 1))
    problems = [f"level {n}: the reader refuses it: {why}" for n, why in sorted(refused.items())]
    boards = {}
    for n in sorted(ok):
        key = report.board_and_targets(read(level_path(n)), read(level_path(n, hide=True)))
        if key in boards:
            problems.append(f"level {n}: the same board and targets as level {boards[key]}")
        boards.setdefault(key, n)
    problems += [f"level {n}: in the report, not shipped" for n in table if n not in ok and n not in refused]
    if args.every == 1 and len(ok) != args.map_size:
        problems.append(f"{len(ok)} levels ship, the map holds {args.map_size}")
    files = {n: (read(level_path(n)), read(level_path(n, hide=True))) for n in levels if n in ok}
    games = runner.replay(files, seeds)
    exact_off = 0
    won = report_won = 0
    for n in levels:
        if n not in files:
            continue
        row = table[n]
        got = "".join("W" if games[(n, s)]["end"] == "win" else ("x" if games[(n, s)]["end"] == "broken" else "L")
                      for s in seeds)
        want = row["games"][:len(seeds)]
        won += got.count("W")
        report_won += want.count("W")
        if "x" in got:
            problems.append(f"level {n}: the bot's game broke: " +
                            next(games[(n, s)]["why"] for s in seeds if games[(n, s)]["end"] == "broken"))
        if got != want:
            exact_off += 1
        if args.exact and got != want:
            problems.append(f"level {n}: games {got}, the report says {want}")
        elif len(seeds) == row["seeds"] and abs(got.count("W") - want.count("W")) > args.tolerance:
            problems.append(f"level {n}: won {got.count('W')} of {len(seeds)}, the report says {want.count('W')}")
        if len(seeds) == row["seeds"] and "W" not in got:
            problems.append(f"level {n}: won in no seed")
    played = sum(1 for n in levels if n in files) * len(seeds)
    rate, report_rate = won / max(1, played), report_won / max(1, played)
    if abs(rate - report_rate) > args.rate_tolerance:
        problems.append(f"the games are won {rate:.0%} of the time, the report says {report_rate:.0%}")
    if args.every == 1 and len(seeds) == 8:
        first = [games[(n, s)]["end"] == "win" for n in range(1, 21) if n in files for s in seeds]
        if first and sum(first) / len(first) < 0.9:
            problems.append(f"the first 20 levels are won in {sum(first) / len(first):.0%} of their games (90% wanted)")
    log(f"{len(ok)} levels read; {len(files)} played under {len(seeds)} seeds in {(time.time() - started) / 60:.1f} "
        f"minutes: won {rate:.1%} (the report: {report_rate:.1%}); {exact_off} levels differ seed by seed from the report")
    for p in problems[:60]:
        log("  " + p)
    if problems:
        log(f"{len(problems)} problems")
        return 1
    log("the levels do what the report says" + (" exactly" if args.exact else f" (within {args.tolerance} wins a level)"))
    return 0


def main():
    ap = argparse.ArgumentParser(prog="levelgen", description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = ap.add_subparsers(dest="cmd", required=True)

    def common(p, work):
        p.add_argument("--build", default=os.path.join(ROOT, "build", "release"))
        p.add_argument("--work", default=os.path.join(ROOT, "build", work))
        p.add_argument("--jobs", type=int, default=6)
        p.add_argument("--seeds", type=int, default=8)

    m = sub.add_parser("make")
    common(m, "levelgen")
    m.add_argument("--last", type=int, default=3000)
    m.add_argument("--seed", type=int, default=1)
    m.add_argument("--fresh", action="store_true", help="design and tune every level anew, not from placed.json")
    m.add_argument("--tools", help="botplay and levelcheck from this folder (an earlier run's build/levelgen/bin-*)")
    v = sub.add_parser("verify")
    common(v, "levelgen-verify")
    v.add_argument("--every", type=int, default=1)
    v.add_argument("--exact", action="store_true")
    v.add_argument("--tolerance", type=int, default=2)
    v.add_argument("--rate-tolerance", type=float, default=0.05)
    v.add_argument("--map-size", type=int, default=3000, help="the levels a full verification wants shipped")
    args = ap.parse_args()
    if args.cmd == "make":
        make(args)
        return 0
    return verify(args)


if __name__ == "__main__":
    sys.exit(main())
