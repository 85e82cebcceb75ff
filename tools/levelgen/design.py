"""The designs of levels 34 and up: which mechanic each level is about, introduced alone and easy
first and mixed later, its board's shape and size, its colours, and the layers and targets of its
mechanics. Everything is drawn from a random generator seeded by the map's seed, the level number
and a variant number, so the same settings write the same level; `load` scales how much there is to
do (target amounts, obstacle counts), which the tuner raises or lowers."""
import random

from board import HiddenLayers, Level

# The mechanics a level can be about. The first 33 levels (made by hand) introduce most of them;
# those they do not get a level of their own here, in this order, before the mixing starts.
INTRODUCED_BY_HAND = [
    "colours", "jelly", "carpet", "bears", "stones", "hardstones", "staticstones", "coconuts", "chocolate",
    "locks", "oil", "movingoil", "roads", "portals", "walls", "cats", "timebombs", "factories", "fireflies",
    "cakes", "monsters", "butterflies", "eggs", "tools", "stonerain", "timed", "preboosters", "hidden",
]
# (Their places keep clear of the hard levels of a page, its 18th and its 25th.)
INTRODUCED_HERE = [
    (34, "shapes"), (37, "lines"), (40, "bombs"), (44, "rainbows"), (47, "locks2"), (52, "stones2"),
    (55, "oil2"), (58, "coconuts2"), (61, "holes"), (64, "stoneoil"), (67, "hiddenlocks"), (70, "timedjelly"),
    (73, "jelly2"), (77, "hardstones2"),
]
FIRST_MIXED = 78
# The variant from which a level that keeps going wrong becomes a plain one about colours.
FALLBACK = 3

# Mechanics a level of its own is about (after the introductions), with how often each comes up.
THEMES = {
    "colours": 6, "jelly": 7, "jelly2": 4, "carpet": 4, "bears": 4, "stones": 5, "stones2": 3, "hardstones": 4,
    "staticstones": 3, "coconuts": 3, "chocolate": 4, "locks": 4, "oil": 4, "movingoil": 2, "roads": 3,
    "portals": 3, "walls": 3, "cats": 3, "timebombs": 3, "factories": 3, "fireflies": 3, "cakes": 3,
    "monsters": 2, "butterflies": 3, "eggs": 3, "tools": 2, "stonerain": 2, "lines": 3, "bombs": 3,
    "rainbows": 2, "hidden": 3, "hiddenlocks": 2, "stoneoil": 2, "shapes": 3,
}
# Obstacles mixed into a level about something else.
SECONDARY = ["locks", "stones", "chocolate", "oil", "jelly", "walls", "hardstones", "holes", "shapes", "hidden",
             "timebombs", "tools", "preboosters", "carpet", "stoneoil", "movingoil"]
# Mechanics that stand on their own: nothing is mixed into them.
ALONE = {"monsters", "cats", "portals", "roads", "bears", "carpet", "cakes"}
# Timed levels are about reaching plain targets in time.
TIMED_THEMES = ["colours", "jelly", "stones", "lines", "locks", "chocolate"]


class Ctx:
    def __init__(self, rng, load, stage):
        self.rng = rng
        self.load = load
        self.stage = stage  # 0 at level 34, 1 at level 3000

    def amount(self, lo, hi):
        """A whole amount between lo and hi (at load 1), scaled by the load, at least 1."""
        return max(1, round(self.rng.uniform(lo, hi) * self.load))

    def count(self, lo, hi, cap):
        return max(1, min(cap, round(self.rng.uniform(lo, hi) * self.load)))


def mirror(lv, r, c):
    return r, lv.cols - 1 - c


def pick_cells(lv, ctx, n, cells, symmetric=True):
    """n cells out of `cells`, mirrored left to right where asked (so boards look made)."""
    pool = sorted(set(cells))
    ctx.rng.shuffle(pool)
    chosen = []
    taken = set()
    for cell in pool:
        if len(chosen) >= n:
            break
        if cell in taken:
            continue
        pair = [cell]
        if symmetric:
            m = mirror(lv, *cell)
            if m != cell:
                if m not in pool or m in taken:
                    continue
                pair.append(m)
        for p in pair:
            taken.add(p)
            chosen.append(p)
    return chosen[:max(n, 0)] if not symmetric else chosen


def rows_between(lv, cells, top, bottom):
    return [(r, c) for r, c in cells if top <= r <= bottom]


# --- board shapes ---

def shape(lv, ctx, kind):
    R, C = lv.rows, lv.cols
    m = lv.map
    if kind == "corners":
        k = ctx.rng.choice([1, 2])
        for d in range(k):
            for i in range(k - d):
                for rr, cc in ((d, i), (d, C - 1 - i), (R - 1 - d, i), (R - 1 - d, C - 1 - i)):
                    m[rr][cc] = 0
    elif kind == "notches":
        mid = R // 2
        for rr in (mid - 1, mid, mid + 1) if R >= 9 else (mid,):
            m[rr][0] = 0
            m[rr][C - 1] = 0
    elif kind == "diamond":
        k = 2 if min(R, C) >= 8 else 1
        for d in range(k + 1):
            for i in range(k + 1 - d):
                if d + i > k:
                    continue
                for rr, cc in ((d, i), (d, C - 1 - i), (R - 1 - d, i), (R - 1 - d, C - 1 - i)):
                    m[rr][cc] = 0
    elif kind == "centre":
        r0, c0 = R // 2, C // 2
        cells = [(r0, c0)] if C % 2 else [(r0, c0 - 1), (r0, c0)]
        if ctx.rng.random() < 0.5 and R >= 8:
            cells += [(r0 - 1, c) for _, c in cells]
        for rr, cc in cells:
            m[rr][cc] = 0
    elif kind == "pillars":
        for rr in range(2, R - 2):
            if rr % 3 == 2:
                m[rr][1] = 0
                m[rr][C - 2] = 0
    elif kind == "bottomcut":
        w = 1 if C < 9 else 2
        c0 = (C - w * 2 - (C % 2 == 1)) // 2
        for cc in range(c0, C - c0):
            m[R - 1][cc] = 0
    # Columns whose top cell is below the top row get a spawner there; a column with a cell of its
    # own in the top row keeps the reader's default.
    set_spawners(lv)


def set_spawners(lv):
    tops = []
    needs = False
    for c in range(lv.cols):
        for r in range(lv.rows):
            if lv.map[r][c] == 1:
                tops.append((r, c))
                if r > 0:
                    needs = True
                break
    lv.spawners = tops if needs else None
    for r in range(lv.rows):
        for c in range(lv.cols):
            if lv.map[r][c] == 0:
                lv.symbol[r][c] = "Z"


# --- layers a theme lays down ---

def jelly_region(lv, ctx, frac):
    """Cells for jelly: a pattern picked from rings, blocks, stripes and the whole board, cut
    down to about `frac` of the board."""
    cells = lv.free_cells()
    R, C = lv.rows, lv.cols
    kind = ctx.rng.choice(["block", "ring", "stripes", "cross", "bottom", "checker"])
    sel = []
    for r, c in cells:
        if kind == "block":
            ok = abs(r - (R - 1) / 2) <= R * frac / 2 + 0.01 and abs(c - (C - 1) / 2) <= C * frac / 2 + 0.01
        elif kind == "ring":
            d = max(abs(r - (R - 1) / 2), abs(c - (C - 1) / 2))
            ok = d >= (1 - frac) * min(R, C) / 2 - 0.5
        elif kind == "stripes":
            ok = (c % 2 == 0) if frac < 0.7 else (c % 3 != 1)
        elif kind == "cross":
            ok = abs(r - (R - 1) / 2) <= R * frac / 3 or abs(c - (C - 1) / 2) <= C * frac / 3
        elif kind == "bottom":
            ok = r >= R * (1 - frac)
        else:
            ok = (r + c) % 2 == 0 or frac > 0.8
        if ok:
            sel.append((r, c))
    if len(sel) < 4:
        sel = cells[: max(4, len(cells) // 3)]
    # No more than the share asked for: the cells nearest the middle stay (a ring keeps its
    # outer ones, a bottom band its lowest).
    want = max(4, round(frac * len(cells)))
    if len(sel) > want:
        def centre(p):
            return abs(p[0] - (R - 1) / 2) + abs(p[1] - (C - 1) / 2)
        order = {"ring": lambda p: -centre(p), "bottom": lambda p: (-p[0], centre(p))}.get(kind, centre)
        sel = sorted(sel, key=order)[:want]
    return sel


def lay_jelly(lv, ctx, frac, depth2=0.0):
    g = lv.layer("jelly")
    cells = jelly_region(lv, ctx, frac)
    for r, c in cells:
        g[r][c] = 2 if ctx.rng.random() < depth2 else 1
    lv.clean_jelly = True
    return cells


def lay_symbol(lv, ctx, codes, n, top=None, bottom=None, symmetric=True):
    cells = lv.free_cells()
    if top is not None:
        cells = rows_between(lv, cells, top, bottom)
    chosen = pick_cells(lv, ctx, n, cells, symmetric)
    for r, c in chosen:
        lv.symbol[r][c] = ctx.rng.choice(codes) if isinstance(codes, list) else codes
    return chosen


def lay_digits(lv, ctx, name, n, digits, top=None, bottom=None, symmetric=True):
    cells = lv.free_cells()
    if top is not None:
        cells = rows_between(lv, cells, top, bottom)
    chosen = pick_cells(lv, ctx, n, cells, symmetric)
    g = lv.layer(name)
    for r, c in chosen:
        g[r][c] = ctx.rng.choice(digits)
    # mirrored cells take their partner's digit
    for r, c in chosen:
        mr, mc = mirror(lv, r, c)
        if (mr, mc) in chosen:
            g[mr][mc] = g[r][c]
    return chosen


def colour_targets(lv, ctx, kinds, lo, hi):
    picks = ctx.rng.sample(range(lv.colours), kinds)
    for colour in sorted(picks):
        lv.target(f"target_s{colour}", ctx.amount(lo, hi))


def obstacle_layers(ctx):
    return 1 + min(2, int(ctx.stage * 3 + ctx.rng.random()))


# --- the themes: each lays down its mechanic; `main` asks it for its target as well ---

def t_colours(lv, ctx, main=True):
    kinds = ctx.rng.choice([1, 2, 2, 3]) if lv.colours >= 5 else ctx.rng.choice([1, 2])
    per = {1: (22, 36), 2: (14, 24), 3: (10, 18)}[kinds]
    colour_targets(lv, ctx, kinds, *per)
    lv.mechanics.append("colours")


def t_jelly(lv, ctx, main=True, depth2=None):
    if depth2 is None:
        depth2 = 0.15 + 0.3 * ctx.stage if ctx.stage > 0.05 else 0.0
    lay_jelly(lv, ctx, min(1.0, 0.45 * ctx.load + 0.15), depth2)
    lv.mechanics.append("jelly")


def t_jelly2(lv, ctx, main=True):
    t_jelly(lv, ctx, main, depth2=0.7)


def t_carpet(lv, ctx, main=True):
    cells = lv.free_cells()
    start = max(1, round((3 - ctx.load) * 1.5))
    chosen = pick_cells(lv, ctx, start, rows_between(lv, cells, lv.rows // 3, lv.rows - 1))
    g = lv.layer("footcloth")
    for r, c in chosen or cells[:1]:
        g[r][c] = 1
    lv.mechanics.append("carpet")


def t_bears(lv, ctx, main=True):
    R, C = lv.rows, lv.cols
    g = lv.layer("jelly")
    b = lv.layer("bear")
    bears = max(1, min(4, round(ctx.rng.uniform(1.5, 3.5) * ctx.load)))
    placed = 0
    occupied = set()
    for _ in range(60):
        if placed >= bears:
            break
        code, h, w = ctx.rng.choice([("a", 1, 2), ("h", 2, 1), ("a", 1, 2), ("b", 2, 4)] if C >= 8 else [("a", 1, 2), ("h", 2, 1)])
        r = ctx.rng.randrange(R // 2, R)
        c = ctx.rng.randrange(0, C - w + 1)
        block = [(r - i, c + j) for i in range(h) for j in range(w)]
        if any(not lv.playable(*p) or p in occupied or lv.symbol[p[0]][p[1]] != "*" for p in block):
            continue
        occupied.update(block)
        b[r][c] = code
        placed += 1
    for (r, c) in occupied:
        g[r][c] = 1
    # a little more jelly around the bears
    for r, c in list(occupied):
        for dr, dc in ((0, 1), (0, -1), (1, 0), (-1, 0)):
            if lv.playable(r + dr, c + dc) and ctx.rng.random() < 0.4:
                g[r + dr][c + dc] = 1
    lv.clean_jelly = True
    lv.mechanics.append("bears")


def t_stones(lv, ctx, main=True, layers=None):
    n = ctx.count(8, 18, len(lv.free_cells()) // 3) if main else ctx.count(4, 8, 10)
    top = 2 if lv.rows >= 8 else 1
    deepest = layers or (1 if ctx.stage < 0.02 else obstacle_layers(ctx))
    codes = ["A", "B", "C"][:deepest]
    lay_symbol(lv, ctx, codes, n, top, lv.rows - 1)
    if main or ctx.rng.random() < 0.5:
        if not lv.has_target("target_stone_0_auto"):
            lv.target("target_stone_0_auto")
    lv.mechanics.append("stones")


def t_stones2(lv, ctx, main=True):
    t_stones(lv, ctx, main, layers=2)


def t_stonerain(lv, ctx, main=True):
    lay_symbol(lv, ctx, "A", ctx.count(2, 6, 8), 2, lv.rows - 1)
    lv.radio = [("radio_stone_1", 20 + ctx.rng.randrange(0, 15))] + [(f"radio_color_{i}", 30) for i in range(lv.colours)]
    lv.target("target_stone_0", ctx.amount(10, 18))
    lv.mechanics.append("stonerain")


def t_hardstones(lv, ctx, main=True, deep=None):
    if deep is None:
        deep = ctx.stage > 0.3 and ctx.rng.random() < 0.4
    n = ctx.count(4, 10, 14) if main else ctx.count(2, 5, 6)
    digits = [1, 2] if not deep else [2, 3]
    lay_digits(lv, ctx, "hardstone", n, digits, 2, lv.rows - 2)
    if main or ctx.rng.random() < 0.5:
        lv.target("target_hardstone1_auto")
    lv.mechanics.append("hardstones")


def t_hardstones2(lv, ctx, main=True):
    t_hardstones(lv, ctx, main, deep=True)


def t_staticstones(lv, ctx, main=True):
    n = ctx.count(4, 9, 12)
    # the reader's hidden copy of this grid is 9 x 9; the level's own is the board's size
    lay_digits(lv, ctx, "move_static_stone", n, [1, 1, 2], 1, lv.rows - 2)
    lv.target("target_move_static_stone_auto")
    lv.mechanics.append("staticstones")


def t_coconuts(lv, ctx, main=True, layered=None):
    if layered is None:
        layered = ctx.stage > 0.1 and ctx.rng.random() < 0.6
    n = ctx.count(3, 6, 8)
    codes = ["J"] if not layered else ["J", "K", "K"]
    lay_symbol(lv, ctx, codes, n, 0, 2)
    lv.target("target_movestone_auto")
    lv.mechanics.append("coconuts")


def t_coconuts2(lv, ctx, main=True):
    t_coconuts(lv, ctx, main, layered=True)


def t_chocolate(lv, ctx, main=True):
    n = ctx.count(4, 10, 14) if main else ctx.count(2, 4, 4)
    code = ["H"] if ctx.stage < 0.1 else ["H", "H", "I"]
    chosen = lay_symbol(lv, ctx, code, n, lv.rows // 2, lv.rows - 1)
    if main or ctx.rng.random() < 0.5:
        lv.target("target_chocolate", max(1, len(chosen)))
    lv.mechanics.append("chocolate")


def overlay(lv, ctx, main, name, target, most, top, deep):
    """An overlay on plain pieces, one or two deep, counted by its automatic target."""
    n = ctx.count(8, 16, most) if main else ctx.count(3, 6, 8)
    if deep is None:
        deep = ctx.stage > 0.1
    lay_digits(lv, ctx, name, n, [1, 2] if deep else [1], top, lv.rows - 1)
    if main or ctx.rng.random() < 0.5:
        lv.target(target)


def t_locks(lv, ctx, main=True, deep=None):
    overlay(lv, ctx, main, "lock", "target_lock_auto", 20, 1, deep)
    lv.mechanics.append("locks")


def t_locks2(lv, ctx, main=True):
    t_locks(lv, ctx, main, deep=True)


def t_oil(lv, ctx, main=True, deep=None):
    overlay(lv, ctx, main, "oil", "target_oil_auto", 22, lv.rows // 3, deep)
    lv.mechanics.append("oil")


def t_oil2(lv, ctx, main=True):
    t_oil(lv, ctx, main, deep=True)


def t_stoneoil(lv, ctx, main=True):
    lay_symbol(lv, ctx, "F", ctx.count(2, 6, 8), 2, lv.rows - 2)
    if main:
        t_colours(lv, ctx)
    lv.mechanics.append("stoneoil")


def t_movingoil(lv, ctx, main=True):
    lay_digits(lv, ctx, "moveoil", ctx.count(3, 7, 9), [1], 2, lv.rows - 2)
    if main:
        colour_targets(lv, ctx, 1, 16, 26)
    lv.mechanics.append("movingoil")


def t_roads(lv, ctx, main=True):
    R, C = lv.rows, lv.cols
    r = ctx.rng.randrange(R // 3, R - 2)
    road = [(r, c) for c in range(C) if lv.playable(r, c)]
    if ctx.rng.random() < 0.5:
        road.reverse()
    lv.roads.append(road)
    if ctx.stage > 0.3 and ctx.rng.random() < 0.4:
        r2 = r + 2
        road2 = [(r2, c) for c in range(C) if lv.playable(r2, c)]
        if len(road2) == len(road):
            lv.roads.append(road2[::-1])
    colour_targets(lv, ctx, ctx.rng.choice([1, 2]), 14, 24)
    lv.mechanics.append("roads")


def t_portals(lv, ctx, main=True):
    R, C = lv.rows, lv.cols
    gap = ctx.rng.randrange(3, R - 3)
    for c in range(C):
        lv.map[gap][c] = 0
        lv.symbol[gap][c] = "Z"
        lv.portals.append(((gap + 1, c), (gap - 1, c)))
    if ctx.rng.random() < 0.5:
        t_jelly(lv, ctx)
    else:
        t_colours(lv, ctx)
    lv.mechanics.append("portals")


def t_walls(lv, ctx, main=True):
    R, C = lv.rows, lv.cols
    c = C // 2 - 1 if C % 2 == 0 else ctx.rng.choice([C // 2 - 1, C // 2])
    top = ctx.rng.randrange(1, 3)
    bottom = R - 1 - ctx.rng.randrange(1, 3)
    for r in range(top, bottom + 1):
        if lv.playable(r, c) and lv.playable(r, c + 1):
            lv.walls.append(((r, c), (r, c + 1)))
    if ctx.rng.random() < 0.4:
        r = R // 2
        for cc in range(1, C - 1):
            if lv.playable(r, cc) and lv.playable(r + 1, cc) and cc not in (c, c + 1):
                lv.walls.append(((r, cc), (r + 1, cc)))
    if main:
        t_jelly(lv, ctx)
    lv.mechanics.append("walls")


def t_cats(lv, ctx, main=True):
    R, C = lv.rows, lv.cols
    n1 = max(1, min(3, round(ctx.rng.uniform(1.5, 2.5) * ctx.load)))
    n2 = max(0, min(2, round(ctx.rng.uniform(0, 1.5) * ctx.load)))
    cols = list(range(1, C - 1))
    ctx.rng.shuffle(cols)
    for i in range(n1 + n2):
        lv.symbol[0][cols[i]] = "X" if i < n1 else "Y"
    for c in range(C):
        if lv.playable(R - 1, c):
            lv.exits.append((R - 1, c))
    lv.target("target_s12", n1)
    if n2:
        lv.target("target_s13", n2)
    lv.mechanics.append("cats")


def t_timebombs(lv, ctx, main=True):
    n = ctx.count(2, 4, 5) if main else ctx.rng.choice([1, 2])
    cells = pick_cells(lv, ctx, n, rows_between(lv, lv.free_cells(), 1, lv.rows - 2))
    g = lv.layer("timer")
    count = max(12, round(ctx.rng.uniform(16, 24) / max(ctx.load, 0.6)))
    for r, c in cells:
        lv.symbol[r][c] = str(ctx.rng.randrange(lv.colours))
        g[r][c] = count
    if main:
        colour_targets(lv, ctx, 1, 16, 26)
    lv.mechanics.append("timebombs")


def t_factories(lv, ctx, main=True):
    R, C = lv.rows, lv.cols
    colour = ctx.rng.randrange(1, lv.colours + 1)
    g = lv.layer("factory")
    places = [(R // 2, C // 2)] if C % 2 else [(R // 2, C // 2 - 1), (R // 2, C // 2)]
    if ctx.rng.random() < 0.4:
        places = [(R // 2, 1), (R // 2, C - 2)]
    for r, c in places:
        g[r][c] = str(colour)
        lv.symbol[r][c] = "*"
    lv.target(f"target_s{colour - 1}", ctx.amount(22, 34))
    lv.mechanics.append("factories")


def t_fireflies(lv, ctx, main=True):
    lay_digits(lv, ctx, "firefly", ctx.count(3, 6, 8), [1, 1, 2], 2, lv.rows - 3)
    lv.target("target_firefly_auto")
    lv.mechanics.append("fireflies")


def t_cakes(lv, ctx, main=True):
    R, C = lv.rows, lv.cols
    n = 1 if ctx.load < 1.0 or C < 8 else ctx.rng.choice([1, 2])
    anchors = [(R - 2, C // 2 - 1)] if n == 1 else [(R - 2, 1), (R - 2, C - 3)]
    if ctx.rng.random() < 0.5:
        anchors = [(R // 2, C // 2 - 1)] if n == 1 else [(R // 2, 1), (R // 2, C - 3)]
    for r, c in anchors:
        for rr, cc in ((r, c), (r, c + 1), (r - 1, c), (r - 1, c + 1)):
            lv.symbol[rr][cc] = "G"
    lv.target("target_stone_10_auto")
    lv.mechanics.append("cakes")


def t_monsters(lv, ctx, main=True):
    R, C = lv.rows, lv.cols
    c = C // 2
    lv.symbol[R - 1][c] = "N"
    lv.symbol[R // 2 - 1][c] = ctx.rng.choice(["C", "D"])
    if ctx.load > 1.1 and C >= 8:
        c2 = 1
        lv.symbol[R - 1][c2] = "N"
        lv.symbol[R // 2 - 1][c2] = "C"
    colour_targets(lv, ctx, 1, 8, 14)
    lv.mechanics.append("monsters")


def t_butterflies(lv, ctx, main=True):
    cells = pick_cells(lv, ctx, ctx.rng.choice([2, 4]), rows_between(lv, lv.free_cells(), 0, 2))
    g = lv.layer("tool")
    for r, c in cells:
        g[r][c] = 6
    colour_targets(lv, ctx, 1, 18, 28)
    lv.mechanics.append("butterflies")


def t_eggs(lv, ctx, main=True):
    cells = pick_cells(lv, ctx, ctx.rng.choice([3, 4, 5]), rows_between(lv, lv.free_cells(), 1, lv.rows - 2))
    g = lv.layer("tool")
    for r, c in cells:
        g[r][c] = 11
    lv.radio_egg = [(f"radio_color_{i}", 20) for i in range(lv.colours)] + [("radio_tool_1", 40)]
    colour_targets(lv, ctx, 1, 16, 24)
    lv.mechanics.append("eggs")


def t_tools(lv, ctx, main=True):
    cells = pick_cells(lv, ctx, ctx.rng.choice([2, 4]), lv.free_cells())
    g = lv.layer("tool")
    for r, c in cells:
        g[r][c] = ctx.rng.choice([1, 2, 4, 5, 12])
    mr = {}
    for r, c in cells:
        m = mirror(lv, r, c)
        if m in cells and m not in mr:
            g[m[0]][m[1]] = g[r][c]
            mr[(r, c)] = m
    if main:
        t_colours(lv, ctx)
    lv.mechanics.append("tools")


def t_lines(lv, ctx, main=True):
    lv.target("target_line", ctx.amount(4, 8))
    lv.mechanics.append("lines")


def t_bombs(lv, ctx, main=True):
    lv.target("target_bomb", ctx.amount(3, 6))
    lv.mechanics.append("bombs")


def t_rainbows(lv, ctx, main=True):
    lv.target("target_same", max(1, min(4, round(ctx.rng.uniform(1.5, 3) * ctx.load))))
    lv.mechanics.append("rainbows")


def t_hidden(lv, ctx, main=True, locks=False):
    """Stones over hidden pieces: breakers, a rainbow, and (for `locks`) locks that come up with
    them."""
    R, C = lv.rows, lv.cols
    h = lv.hidden = HiddenLayers(R, C)
    r = ctx.rng.randrange(R // 2, R - 1)
    row = [(r, c) for c in range(C) if lv.playable(r, c) and lv.symbol[r][c] == "*"]
    for _, c in row:
        lv.symbol[r][c] = "A"
        h.symbol[r][c] = "*" if ctx.rng.random() < 0.5 else str(ctx.rng.randrange(lv.colours))
    h.tool = [[0] * C for _ in range(R)]
    for _, c in pick_cells(lv, ctx, 2, row):
        h.tool[r][c] = ctx.rng.choice([1, 2, 5])
    if locks:
        h.lock = [[0] * C for _ in range(R)]
        for _, c in row:
            if h.tool[r][c] == 0 and ctx.rng.random() < 0.6:
                h.lock[r][c] = 1
    if main:
        lv.target("target_stone_0_auto")
        if locks:
            colour_targets(lv, ctx, 1, 12, 20)
    lv.mechanics.append("hidden")


def t_hiddenlocks(lv, ctx, main=True):
    t_hidden(lv, ctx, main, locks=True)


def t_shapes(lv, ctx, main=True):
    shape(lv, ctx, ctx.rng.choice(["corners", "diamond", "notches", "bottomcut"]))
    if main:
        t_colours(lv, ctx)
    lv.mechanics.append("shape")


def t_holes(lv, ctx, main=True):
    shape(lv, ctx, ctx.rng.choice(["centre", "pillars", "centre"]))
    if main:
        t_jelly(lv, ctx) if ctx.rng.random() < 0.5 else t_colours(lv, ctx)
    lv.mechanics.append("holes")


def t_preboosters(lv, ctx, main=True):
    lv.magic_select = ctx.rng.sample(["beforelineline", "beforebombbomb", "beforesame"], ctx.rng.choice([1, 2, 3]))
    lv.mechanics.append("preboosters")


def t_timedjelly(lv, ctx, main=True):
    t_jelly(lv, ctx)


BUILD = {name[2:]: fn for name, fn in globals().items() if name.startswith("t_")}


def size_for(ctx, theme):
    if theme in ("cats", "monsters", "cakes", "portals", "roads", "walls", "factories"):
        return ctx.rng.choice([(9, 9), (9, 9), (8, 8), (9, 8)])
    return ctx.rng.choice([(7, 7), (8, 8), (8, 8), (9, 9), (9, 9), (9, 9), (8, 9), (9, 8), (9, 7)])


def colours_for(ctx, n):
    r = ctx.rng.random()
    if n < 300:
        return 4 if r < 0.3 else 5
    if n < 900:
        return 4 if r < 0.2 else 5
    return 4 if r < 0.15 else (6 if r > 0.9 else 5)


class Plan:
    """Which theme and mixing each generated level gets: drawn in level order, each level's draw
    from its own generator, with the themes used least recently preferred."""

    def __init__(self, seed, last=3000):
        self.seed = seed
        self.entries = {}
        intro = dict(INTRODUCED_HERE)
        unlocked = [t for t in THEMES if t in INTRODUCED_BY_HAND]
        last_used = {t: 0 for t in THEMES}
        for n in range(34, last + 1):
            rng = random.Random(f"plan:{seed}:{n}")
            if n in intro:
                theme = intro[n]
                if theme in THEMES and theme not in unlocked:
                    unlocked.append(theme)
                self.entries[n] = (theme, [], theme == "timedjelly")
                continue
            if n < FIRST_MIXED:
                theme = rng.choice(["colours", "jelly", "stones", "locks", "chocolate"])
                self.entries[n] = (theme, [], False)
                continue
            timed = rng.random() < 0.08
            if timed:
                theme = rng.choice(TIMED_THEMES)
            else:
                # least recently used first, weighted by frequency
                pool = sorted(unlocked, key=lambda t: (last_used[t] - THEMES[t] * 4, t))[:8]
                weights = [THEMES[t] for t in pool]
                theme = rng.choices(pool, weights)[0]
            last_used[theme] = n
            # Over the whole map whatever `last` is, so a shorter run designs the same first levels.
            stage = (n - 34) / (3000 - 34)
            extra = []
            if theme not in ALONE and not timed:
                p1 = 0.3 + 0.5 * stage
                k = 1 if rng.random() < p1 else 0
                if n >= 600 and rng.random() < 0.4 * stage:
                    k += 1
                if n >= 1500 and rng.random() < 0.2:
                    k += 1
                options = [s for s in SECONDARY if s != theme and s not in theme and not (s == "jelly" and "jelly" in theme)]
                extra = rng.sample(options, min(k, len(options)))
            self.entries[n] = (theme, extra, timed)

    def entry(self, n):
        return self.entries[n]


def build(n, plan, seed, variant, load):
    """Level n of the map as designed (variant 0, or later ones when a design was refused or
    played badly), at the given load."""
    theme, extra, timed = plan.entry(n)
    if variant >= FALLBACK:
        # After repeated trouble a level falls back to a plain one about colours.
        theme, extra, timed = "colours", [], timed
    rng = random.Random(f"level:{seed}:{n}:{variant}")
    stage = (n - 34) / (3000 - 34)
    ctx = Ctx(rng, load, stage)
    rows, cols = size_for(ctx, theme)
    lv = Level(rows, cols, colours_for(ctx, n))
    lv.theme = theme
    # Secondaries that shape the board go first, the rest after the main mechanic.
    for s in extra:
        if s in ("holes", "shapes"):
            BUILD[s](lv, ctx, main=False)
    BUILD[theme](lv, ctx, main=True)
    for s in extra:
        if s not in ("holes", "shapes"):
            BUILD[s](lv, ctx, main=False)
    if timed:
        lv.seconds = 60
        lv.mechanics.append("timed")
    if not lv.targets and not lv.clean_jelly and lv.footcloth is None:
        t_colours(lv, ctx)
    return lv
