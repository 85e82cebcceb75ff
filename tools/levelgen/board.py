"""A level as the generator builds it: the board's cells with every layer the level text can
hold, and its writer in the level text syntax the game's reader takes (the same layout as the
hand-made levels: [screen] grids, [config], [target], then the optional sections)."""

# Rows count from the top here, as in the reader's cell order; the level text writes points with
# the row counted from the bottom, which the writer converts.


class Level:
    def __init__(self, rows, cols, colours):
        self.rows = rows
        self.cols = cols
        # Fewer than four colours refill a board that may never come to rest (two new pieces of
        # one colour too often); the reader refuses such a level.
        if colours < 4:
            raise ValueError(f"a level needs at least 4 colours, not {colours}")
        self.colours = colours
        self.moves = 25
        self.seconds = 0  # timed when above 0
        self.map = [[1] * cols for _ in range(rows)]
        self.symbol = [["*"] * cols for _ in range(rows)]
        # Per-cell layers; None (or 0) where a cell has none.
        self.jelly = None
        self.lock = None
        self.oil = None
        self.footcloth = None
        self.hardstone = None
        self.move_static_stone = None
        self.firefly = None
        self.moveoil = None
        self.timer = None
        self.factory = None
        self.tool = None
        self.bear = None
        self.spawners = None  # list of (row, col) or None for the reader's default
        self.portals = []  # (exit (r, c), entrance (r, c))
        self.exits = []  # (r, c)
        self.walls = []  # ((r, c), (r, c))
        self.roads = []  # lists of (r, c)
        # Targets: ordered (code, amount) pairs; an amount of None writes the key alone (the
        # automatic targets).
        self.targets = []
        self.clean_jelly = False
        self.stars = (1000, 2000, 3000)
        self.radio = []  # (key, weight)
        self.radio_egg = []
        self.magic_select = []
        self.hidden = None  # HiddenLayers
        # What the generator meant, for the report (the reader's view is taken by levelcheck).
        self.theme = ""
        self.mechanics = []

    # --- cells ---

    def playable(self, r, c):
        return 0 <= r < self.rows and 0 <= c < self.cols and self.map[r][c] == 1

    def cells(self):
        return [(r, c) for r in range(self.rows) for c in range(self.cols) if self.map[r][c] == 1]

    def free_cells(self):
        """Playable cells still holding a random plain piece and no piece-changing layer."""
        out = []
        for r, c in self.cells():
            if self.symbol[r][c] != "*":
                continue
            if any(layer is not None and layer[r][c] for layer in
                   (self.hardstone, self.move_static_stone, self.firefly, self.timer, self.factory, self.tool)):
                continue
            out.append((r, c))
        return out

    def layer(self, name, fill=0):
        grid = getattr(self, name)
        if grid is None:
            grid = [[fill] * self.cols for _ in range(self.rows)]
            setattr(self, name, grid)
        return grid

    def target(self, code, amount=None):
        self.targets.append((code, amount))

    def has_target(self, code):
        return any(c == code for c, _ in self.targets)

    # --- text ---

    def point(self, r, c):
        return f"{self.rows - 1 - r},{c}"

    def text(self):
        out = ["[screen]"]

        def grid(key, rows):
            out.append(f"[{key}]")
            out.extend(rows)
            out.append(f"[{key}]")

        def chars(key, g, zero="0"):
            if g is None:
                return
            grid(key, ["".join(str(v) if v else zero for v in row) for row in g])

        def tokens(key, g):
            if g is None:
                return
            grid(key, [",".join(str(v) if v else "0" for v in row) for row in g])

        grid("map", [",".join(str(v) for v in row) for row in self.map])
        if self.spawners:
            grid("new", [" ".join(self.point(r, c) for r, c in self.spawners)])
        grid("symbol", [",".join(row) for row in self.symbol])
        chars("jelly", self.jelly)
        chars("jelly_bear", self.bear)
        chars("footcloth", self.footcloth)
        chars("move_static_stone", self.move_static_stone)
        chars("lock", self.lock)
        chars("oil", self.oil)
        chars("moveoil", self.moveoil)
        chars("hardstone", self.hardstone)
        chars("firefly", self.firefly)
        chars("factory_symbol", self.factory, zero="z")
        tokens("tool", self.tool)
        tokens("timer", self.timer)
        if self.portals:
            grid("from", [f"{self.point(*e)} {self.point(*s)}" for e, s in self.portals])
        if self.exits:
            grid("exit", [self.point(r, c) for r, c in self.exits])
        if self.walls:
            grid("bar", [f"{self.point(*a)} {self.point(*b)}" for a, b in self.walls])
        if self.roads:
            grid("road", [",".join(self.point(r, c) for r, c in road) for road in self.roads])
        out.append("")
        out.append("[screen]")
        out.append("[config]")
        out.append(f"[row_count]{self.rows}[row_count]")
        out.append(f"[column_count]{self.cols}[column_count]")
        out.append(f"[color_count]{self.colours}[color_count]")
        if self.seconds > 0:
            out.append("[moves_total]99[moves_total]")
            out.append(f"[time_total]{self.seconds}[time_total]")
        else:
            out.append(f"[moves_total]{self.moves}[moves_total]")
        out.append("")
        out.append("[config]")
        out.append("[target]")
        for code, amount in self.targets:
            out.append(code if amount is None else f"[{code}]{amount}[{code}]")
        if self.clean_jelly:
            out.append("[clean_jelly]true[clean_jelly]")
        for k, v in zip(("star1", "star2", "star3"), self.stars):
            out.append(f"[target_score_{k}]{v}[target_score_{k}]")
        out.append("")
        out.append("[target]")
        if self.radio:
            out.append("[radio]")
            out.append("".join(f"[{k}]{v}[{k}]" for k, v in self.radio))
            out.append("[radio]")
        if self.radio_egg:
            out.append("[radio_egg]")
            out.append("".join(f"[{k}]{v}[{k}]" for k, v in self.radio_egg))
            out.append("[radio_egg]")
        if self.magic_select:
            out.append("[magic_select]" + ",".join(self.magic_select) + "[magic_select]")
        return "\n".join(out) + "\n"

    def hide_text(self):
        return self.hidden.text(self) if self.hidden else None

    def board_key(self):
        """The board and its targets, without limits and star scores: no two levels share one."""
        t = self.text()
        body = t.split("[config]")[0] + t.split("[target]")[1]
        lines = [ln for ln in body.splitlines() if "target_score_star" not in ln]
        return "\n".join(lines) + (self.hide_text() or "")


class HiddenLayers:
    """What comes up on a cell once its piece is destroyed: a piece (with a tool code making it a
    special one) and a lock or a factory with it."""

    def __init__(self, rows, cols):
        self.symbol = [["Z"] * cols for _ in range(rows)]
        self.tool = None
        self.lock = None
        self.factory = None

    def text(self, level):
        out = ["[screen]", "[symbol]"]
        out.extend(",".join(row) for row in self.symbol)
        out.append("[symbol]")
        if self.tool:
            out.append("[tool]")
            out.extend(",".join(str(v) for v in row) for row in self.tool)
            out.append("[tool]")
        if self.lock:
            out.append("[lock]")
            out.extend("".join(str(v) for v in row) for row in self.lock)
            out.append("[lock]")
        if self.factory:
            out.append("[factory_symbol]")
            out.extend("".join(v or "z" for v in row) for row in self.factory)
            out.append("[factory_symbol]")
        out.append("")
        out.append("[screen]")
        return "\n".join(out) + "\n"
