"""The report on the map's pacing: a text table (docs/levels.md), one row per level, and a picture
of the curve (docs/level-curve.svg). The verification script reads the table back and compares it
with what the levels do when played again."""
import re
import statistics

import curve

TABLE_HEAD = ("| level | kind | size | colours | limit | targets | mechanics | bot wins | games | "
              "median moves left | stars | hard |")
TABLE_RULE = "|---|---|---|---|---|---|---|---|---|---|---|---|"


def reader_fields(line):
    """What levelcheck says of a level: size, limit, colours, targets, stars, layers."""
    m = re.match(r"level \d+: (\d+x\d+), (moves \d+|time \d+s), colours (\d+), targets ?(.*?), stars (\d+)/(\d+)/(\d+), layers (.*)", line)
    if not m:
        raise ValueError("levelcheck line not understood: " + line)
    size, limit, colours, targets, s1, s2, s3, layers = m.groups()
    limit = limit.replace("moves ", "") + (" moves" if limit.startswith("moves") else "")
    limit = limit.replace("time ", "")
    return {"size": size, "limit": limit, "colours": int(colours), "targets": targets.strip() or "-",
            "stars": f"{s1}/{s2}/{s3}", "layers": layers}


def board_and_targets(text, hide):
    """A level's board and targets without its limits and star scores."""
    screen = text.split("[config]")[0]
    target = text.split("[target]")[1] if "[target]" in text else ""
    target = "\n".join(ln for ln in target.splitlines() if "target_score_star" not in ln)
    return screen + target + (hide or "")


def variety(fields, timed):
    """Lines of the summary: each target kind and each layer with its count and first level."""
    kinds, layers = {}, {}
    for n in sorted(fields):
        f = fields[n]
        for t in f["targets"].split():
            kind = re.sub(r"\d*x\d+$", "", t)
            kinds.setdefault(kind, []).append(n)
        for layer in f["layers"].split(","):
            layers.setdefault(layer, []).append(n)
        if timed.get(n):
            layers.setdefault("timed", []).append(n)
    out = ["| target | levels | first |", "|---|---|---|"]
    out += [f"| {k} | {len(v)} | {v[0]} |" for k, v in sorted(kinds.items())]
    out += ["", "| layer or setting | levels | first |", "|---|---|---|"]
    out += [f"| {k} | {len(v)} | {v[0]} |" for k, v in sorted(layers.items())]
    return out


def games_string(final, seeds):
    return "".join("W" if final[s]["end"] == "win" else ("x" if final[s]["end"] == "broken" else "L") for s in seeds)


def row(n, kind, fields, final, seeds, moves_limit, hard):
    wins = [final[s] for s in seeds if final[s]["end"] == "win"]
    left = "-"
    if moves_limit is not None and wins:
        left = str(statistics.median(moves_limit - r["moves"] for r in wins))
        left = left[:-2] if left.endswith(".0") else left
    return (f"| {n} | {kind} | {fields['size']} | {fields['colours']} | {fields['limit']} | {fields['targets']} | "
            f"{fields['layers']} | {len(wins)}/{len(seeds)} | {games_string(final, seeds)} | {left} | {fields['stars']} | "
            f"{'hard' if hard else ''} |")


def parse_table(text):
    """{level: {"wins": k, "games": "WWL..", "stars": "a/b/c", "hard": bool}} from a written table."""
    out = {}
    for line in text.splitlines():
        if not line.startswith("| ") or line.startswith("| level"):
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) != 12 or not cells[0].isdigit():
            continue
        k, seeds = cells[7].split("/")
        out[int(cells[0])] = {"wins": int(k), "seeds": int(seeds), "games": cells[8], "limit": cells[4],
                              "stars": cells[10], "hard": cells[11] == "hard"}
    return out


def write_table(path, rows, summary):
    with open(path, "w", newline="\n") as f:
        f.write("# The levels\n\n")
        f.write("Written by `tools/levelgen` (see the README); do not edit by hand. Each level was played by\n"
                "the bot (`botplay`) under the seeds 1 to 8: \"bot wins\" counts its wins, \"games\" lists them\n"
                "seed by seed (W won, L lost), \"median moves left\" is taken over the wins of a move level,\n"
                "\"stars\" are the level's three star scores and \"hard\" marks the levels of the difficulty\n"
                "table (\"Config/stages_001\"). `scripts/verify-levels` plays every level again and compares.\n\n")
        for line in summary:
            f.write(line + "\n")
        f.write("\n" + TABLE_HEAD + "\n" + TABLE_RULE + "\n")
        for r in rows:
            f.write(r + "\n")


def write_svg(path, rates, hard, last):
    """Win rate by level: a dot per level, the mean of each page as a line, the levels of the
    difficulty table in red, the worlds' borders as grey lines."""
    W, H, left, top, bottom = 1500, 420, 50, 20, 40
    pw, ph = W - left - 20, H - top - bottom

    def x(n):
        return left + (n - 1) / max(1, last - 1) * pw

    def y(r):
        return top + (1 - r) * ph

    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}" '
           'font-family="sans-serif" font-size="11">',
           f'<rect x="0" y="0" width="{W}" height="{H}" fill="white"/>']
    for r in (0, 0.25, 0.5, 0.75, 1):
        out.append(f'<line x1="{left}" y1="{y(r):.1f}" x2="{left + pw}" y2="{y(r):.1f}" stroke="#ddd"/>')
        out.append(f'<text x="{left - 6}" y="{y(r) + 4:.1f}" text-anchor="end">{int(r * 100)}%</text>')
    for w in range(0, (last - 1) // curve.LEVELS_PER_WORLD + 1):
        n = w * curve.LEVELS_PER_WORLD + 1
        out.append(f'<line x1="{x(n):.1f}" y1="{top}" x2="{x(n):.1f}" y2="{top + ph}" stroke="#999"/>')
        out.append(f'<text x="{x(n) + 3:.1f}" y="{H - 22}">world {w + 1}</text>')
    for n in sorted(rates):
        colour = "#d62728" if n in hard else "#1f77b4"
        rad = 1.8 if n in hard else 1.1
        out.append(f'<circle cx="{x(n):.1f}" cy="{y(rates[n]):.1f}" r="{rad}" fill="{colour}"/>')
    pts = []
    for p in range(0, (last - 1) // curve.LEVELS_PER_PAGE + 1):
        ns = [n for n in range(p * 25 + 1, p * 25 + 26) if n in rates]
        if ns:
            pts.append(f"{x(statistics.mean(ns)):.1f},{y(statistics.mean(rates[n] for n in ns)):.1f}")
    out.append(f'<polyline points="{" ".join(pts)}" fill="none" stroke="#2ca02c" stroke-width="1.5"/>')
    out.append(f'<text x="{left}" y="{H - 6}">Bot win rate by level (8 seeds). Blue: a level; red: a level of the '
               f'difficulty table; green: the mean of each page of 25.</text>')
    out.append("</svg>")
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(out) + "\n")


def write_stages(path, hard):
    nums = sorted(hard)
    lines = [",".join(str(n) for n in nums[i:i + 20]) for i in range(0, len(nums), 20)]
    with open(path, "w", newline="\n") as f:
        # No comma at a line's end: the reader turns line ends into commas.
        f.write("[difficult_level]\n" + "\n".join(lines) + "\n[difficult_level]\n")
