"""The difficulty curve: how many of the bot's games each level should be won in.

The first 20 levels are won in every game. After them each page of 25 levels is a saw-tooth,
easy at its start and harder toward its end, with two hard levels on it (its 18th and its last);
the pages of a world get harder one after another, and each world starts easier than the one
before ended, a little harder than that one started."""

LEVELS_PER_WORLD = 300
LEVELS_PER_PAGE = 25
EASY_START = 20


def place(n):
    w = (n - 1) // LEVELS_PER_WORLD
    g = ((n - 1) % LEVELS_PER_WORLD) // LEVELS_PER_PAGE
    p = (n - 1) % LEVELS_PER_PAGE
    return w, g, p


def is_hard(n):
    """A level the curve makes hard: it goes into the difficulty table."""
    if n <= EASY_START:
        return False
    _, _, p = place(n)
    return p in (17, 24)


def rate(n):
    """The share of games the level should be won in."""
    if n <= EASY_START:
        return 1.0
    w, g, p = place(n)
    r = 0.97 - 0.025 * w - 0.01 * g - 0.25 * (p / 24)
    if is_hard(n):
        return min(0.5, max(0.25, r - 0.25))
    return min(1.0, max(0.35, r))


def wins_wanted(n, seeds):
    return max(1, min(seeds, round(rate(n) * seeds)))


def fewest_moves(n):
    """The fewest moves the bot's median win may take: below that a level is too quick."""
    if n <= 10:
        return 6
    if n <= 40:
        return 8
    if n <= 600:
        return 10
    return 12
