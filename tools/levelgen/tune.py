"""Places every level on the curve: designs it, has the reader check it, lets the bot play it under
every seed and adjusts it until it is won in as many games as the curve asks.

Move levels: the bot's play does not depend on the move limit until the level ends, so one probe
with moves to spare tells how many moves each seed's win takes; the limit is then set between the
k-th and the (k+1)-th of those, and a last run at that limit gives the real outcomes and scores.
A level too hard even with moves to spare gets less to do (its load goes down), one won in very
few moves gets more; a level the reader refuses, that freezes the board or that nobody wins is
designed anew. Timed levels have their seconds found by bisection, every round at all seeds."""
import statistics

import curve
import design
import handmade
from measure import text_key

CAP = 45  # the most moves a level may get; the first probe plays with this many (the bot's play
# does not depend on the limit, so a shorter probe would only play its lost games again)
HAND_CAP = 90  # the first hand-made levels keep their boards: they may need more to be won nearly always
PLACEHOLDER_STARS = (30000, 60000, 90000)  # star scores do not change the play; these stand in while measuring
MAX_DESIGNS = 8
MAX_FINALS = 3
MAX_TIME_ROUNDS = 7
MIN_LOAD, MAX_LOAD = 0.3, 3.0
MAX_HARDER = 1.9  # a quick level gets at most about twice as much to do


class Slot:
    def __init__(self, n, seeds, plan, seed, hand_text=None, hand_hide=None):
        self.n = n
        self.seeds = seeds
        self.plan = plan
        self.seed = seed
        self.hand_text = hand_text
        self.hand_hide = hand_hide
        self.hand = hand_text is not None
        self.cap = HAND_CAP if self.hand and n <= curve.EASY_START else CAP
        self.variant = 0
        self.load = 1.0
        self.designs = 1
        self.finals = 0
        self.time_rounds = 0
        self.notes = []
        self.done = False
        self.level = None  # the generated design
        self.rebuild()
        self.timed = handmade.is_timed(hand_text) if self.hand else self.level.seconds > 0
        self.k = curve.wins_wanted(n, len(seeds))
        if n in dict(design.INTRODUCED_HERE):
            self.k = max(self.k, len(seeds) - 1)
        self.phase = "time" if self.timed else "probe"
        self.limit = self.initial_seconds() if self.timed else self.cap
        self.lo = self.hi = None
        self.runs = {}  # seed -> result at the limit of the current phase
        self.won_in = {}  # seed -> moves the win took (from any probe of the current design)
        self.out = set()  # seeds that lost with moves to spare or ran out at the cap
        self.final = None  # {seed: result} at the chosen limit
        self.need = list(seeds)
        self.placed = False

    # --- the level's text ---

    def rebuild(self):
        if not self.hand:
            self.level = design.build(self.n, self.plan, self.seed, self.variant, self.load)

    def initial_seconds(self):
        if self.hand:
            return handmade.ORIGINAL_SECONDS.get(self.n, 60)
        return self.level.seconds

    def texts(self, limit=None, stars=PLACEHOLDER_STARS):
        limit = self.limit if limit is None else limit
        if self.hand:
            kw = {"seconds": limit} if self.timed else {"moves": limit}
            return handmade.retune(self.hand_text, self.n, load=self.load, stars=stars, **kw), self.hand_hide
        lv = self.level
        if self.timed:
            lv.seconds = limit
        else:
            lv.moves = limit
        lv.stars = stars
        return lv.text(), lv.hide_text()

    def key(self):
        t, h = self.texts()
        return text_key(t, h)

    def board_key(self):
        if self.hand:
            t = self.hand_text
            return t.split("[config]")[0] + "\n".join(ln for ln in t.split("[target]")[1].splitlines() if "score" not in ln)
        return self.level.board_key()

    # --- what to play next ---

    def wanted(self):
        if self.done:
            return []
        t, h = self.texts()
        return [(self.n, t, h, s) for s in self.need]

    def note(self, what):
        self.notes.append(what)

    def redesign(self, why):
        self.note(why)
        if self.hand:
            # A hand-made board stays; it is measured as it is.
            return False
        self.variant += 1
        self.load = 1.0
        self.designs += 1
        self.rebuild()
        self.restart()
        return True

    def reload(self, factor, why):
        new = min(MAX_LOAD, max(MIN_LOAD, self.load * factor))
        if abs(new - self.load) < 1e-9 or self.designs >= MAX_DESIGNS or (self.hand and not handmade.scalable(self.n)):
            return False
        self.note(f"{why}: load {self.load:.2f} -> {new:.2f}")
        self.load = new
        self.designs += 1
        self.rebuild()
        self.restart()
        return True

    def restart(self):
        self.done = False
        self.placed = False
        self.phase = "time" if self.timed else "probe"
        self.limit = self.initial_seconds() if self.timed else self.cap
        self.lo = self.hi = None
        self.time_rounds = 0
        self.finals = 0
        self.runs = {}
        self.won_in = {}
        self.out = set()
        self.final = None
        self.need = list(self.seeds)

    # --- what the games said ---

    def take(self, runner):
        t, h = self.texts()
        got = {s: runner.known(t, h, s) for s in self.need}
        if any(r is None for r in got.values()):
            raise RuntimeError(f"level {self.n}: results missing")
        self.runs.update(got)
        broken = [r["why"] for r in got.values() if r["end"] == "broken"]
        if broken:
            if self.hand:
                self.note("the bot's game broke: " + broken[0])
            elif self.designs < MAX_DESIGNS + 2:
                self.redesign("the bot's game broke: " + broken[0])
                return
        getattr(self, "after_" + self.phase)()

    def after_probe(self):
        spare = []
        for s in self.need:
            r = self.runs[s]
            if r["end"] == "win":
                self.won_in[s] = r["moves"]
            elif r["end"] == "loss" and r["moves"] >= self.limit and self.limit < self.cap:
                spare.append(s)
            else:
                self.out.add(s)
        if spare:
            self.phase = "probe"
            self.limit = self.cap
            self.need = spare
            return
        self.decide()

    def decide(self):
        wins = sorted(self.won_in.values())
        if len(wins) < self.k:
            # Less to do, down to the least load; then a design of another kind.
            if self.load > MIN_LOAD and self.reload(0.6, f"won {len(wins)} of {len(self.seeds)} with {self.cap} moves"):
                return
            if not self.hand and self.variant < design.FALLBACK and self.designs < MAX_DESIGNS + 2:
                self.redesign(f"won {len(wins)} of {len(self.seeds)} with {self.cap} moves at the least load")
                return
        elif statistics.median(wins) < curve.fewest_moves(self.n) and self.load < MAX_HARDER:
            if self.reload(1.4, f"median win in {statistics.median(wins)} moves"):
                return
        self.set_final(choose_moves(wins, self.k, self.cap))

    def set_final(self, moves):
        self.phase = "final"
        self.limit = moves
        self.runs = {}
        # A seed the probe played to its end and that did not win within `moves` loses at that
        # limit too (the same game, cut short): only the others are played again, the wins for
        # their scores.
        probed = set(self.won_in) | self.out
        self.need = [s for s in self.seeds if s not in probed or self.won_in.get(s, moves + 1) <= moves]
        for s in self.seeds:
            if s not in self.need:
                self.runs[s] = {"end": "loss", "moves": moves, "boosters": 0, "score": 0, "game": 0.0, "foretold": True}

    def place(self, entry):
        """Starts from where an earlier run left the level (tools/levelgen/placed.json): its
        design and limit are played first, and only a level that is off the curve now is tuned
        again."""
        self.variant, self.load = entry["variant"], entry["load"]
        self.rebuild()
        self.restart()
        self.placed = True
        if self.timed:
            self.limit = entry["limit"]
        else:
            self.set_final(entry["limit"])

    def after_final(self):
        self.final = dict(self.runs)
        wins = [s for s, r in self.final.items() if r["end"] == "win"]
        predicted = sum(1 for m in self.won_in.values() if m <= self.limit)
        self.finals += 1
        off = len(wins) - self.k
        if (abs(off) <= 1 and wins) or self.finals >= MAX_FINALS:
            if len(wins) != predicted and not self.placed:
                self.note(f"{len(wins)} wins where the probe foretold {predicted}")
            self.done = True
            return
        if self.placed:
            # Off the curve now (the board changed since): tuned again from its design.
            self.note(f"placed at {self.limit} moves it won {len(wins)}: tuned again")
            self.restart()
            return
        # What this run showed replaces the probe's word for its seeds.
        for s, r in self.final.items():
            if r["end"] == "win":
                self.won_in[s] = r["moves"]
            elif self.won_in.get(s, self.cap + 1) <= self.limit:
                self.won_in[s] = self.limit + 1
        moves = choose_moves(sorted(self.won_in.values()), self.k, self.cap)
        if moves == self.limit:
            self.done = True
            return
        self.note(f"final run won {len(wins)}: moves {self.limit} -> {moves}")
        self.set_final(moves)

    def after_time(self):
        wins = sum(1 for r in self.runs.values() if r["end"] == "win")
        self.time_rounds += 1
        self.final = dict(self.runs)
        T = self.limit
        if wins == self.k or (abs(wins - self.k) <= 1 and wins and self.time_rounds >= 3) or self.time_rounds >= MAX_TIME_ROUNDS:
            if wins == 0 and not self.hand and self.designs < MAX_DESIGNS + 2:
                self.redesign("no seed won it in time")
                return
            self.done = True
            return
        if wins < self.k:
            self.lo = T
            nxt = (self.lo + self.hi) // 2 if self.hi else round(T * 1.4)
        else:
            self.hi = T
            nxt = (self.lo + self.hi) // 2 if self.lo else round(T * 0.7)
        nxt = 5 * round(nxt / 5)
        if nxt > 150 and wins < self.k:
            if self.reload(0.7, f"won {wins} in {T} s"):
                return
            nxt = 150
        if nxt < 25 and wins > self.k:
            if self.reload(1.4, f"won {wins} in {T} s"):
                return
            nxt = 25
        if nxt == T or (self.lo and self.hi and self.hi - self.lo <= 5):
            if wins == 0 and not self.hand and self.designs < MAX_DESIGNS + 2:
                # Not won even with the most time and the least to do: another design.
                self.redesign(f"no seed won it in {T} s")
                return
            self.done = True
            return
        self.limit = nxt
        self.need = list(self.seeds)
        self.runs = {}


def choose_moves(wins, k, cap):
    """A move limit that k of the wins fit in and the (k+1)-th does not: the middle of the gap,
    or a little over the k-th when no win follows it."""
    wins = [w for w in wins if w <= cap]
    if not wins:
        return cap
    k = min(k, len(wins))
    lo = wins[k - 1]
    if k < len(wins):
        hi = wins[k] - 1
        moves = lo + (hi - lo) // 2
    else:
        moves = lo + max(1, round(0.12 * lo))
    return max(5, min(cap, moves))


def stars_for(scores, n):
    """Star scores from the bot's winning scores: one star on every win, two from about the
    median, three only on the best third of the wins."""
    s = sorted(scores)
    if not s:
        return 1000, 2000, 3000
    m = len(s)

    def down(v):
        return max(50, v // 50 * 50)

    one = down(int(s[0] * 0.9))
    if m >= 3:
        three = s[m - max(1, m // 3)]
    elif m == 2 and s[1] > s[0]:
        three = s[1]
    else:
        three = down(int(s[-1] * 1.15)) + 50
    two = down(s[(m - 1) // 2]) if m >= 2 else down(s[0])
    three = max(three, one + 100)
    two = min(max(two, one + 50), three - 50)
    return one, two, three
