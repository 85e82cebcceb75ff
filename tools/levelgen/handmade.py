"""Levels 1 to 33 are made by hand: their boards, layers and tutorials stay as they are; only the
limits (moves or seconds), the amounts of their counted targets and their star scores are tuned.
The amounts are scaled from the ones the levels were made with (kept here), so tuning them again
starts from the same place whatever the shipped file holds now."""
import re

HAND_MADE = 33

ORIGINAL_AMOUNTS = {
    1: {"target_s0": 10}, 2: {"target_s1": 12, "target_s2": 12}, 3: {"target_s0": 15, "target_s3": 15},
    12: {"target_chocolate": 8}, 15: {"target_s0": 20}, 16: {"target_s1": 18, "target_s2": 18},
    17: {"target_s0": 20}, 20: {"target_s3": 20}, 21: {"target_s1": 30}, 24: {"target_s0": 10},
    25: {"target_s2": 20}, 26: {"target_s4": 18}, 27: {"target_s0": 25, "target_s3": 25},
    28: {"target_s1": 25}, 29: {"target_s0": 25, "target_s3": 25}, 33: {"target_chocolate": 4},
}

ORIGINAL_SECONDS = {29: 90}


def scalable(n):
    return bool(ORIGINAL_AMOUNTS.get(n))


def is_timed(text):
    m = re.search(r"\[time_total\](\d+)\[time_total\]", text)
    return bool(m and int(m.group(1)) > 0)


def retune(text, n, moves=None, seconds=None, load=1.0, stars=None):
    if seconds is not None:
        text = re.sub(r"\[time_total\]\d+\[time_total\]", f"[time_total]{seconds}[time_total]", text)
    elif moves is not None:
        text = re.sub(r"\[moves_total\]\d+\[moves_total\]", f"[moves_total]{moves}[moves_total]", text)
    for code, amount in ORIGINAL_AMOUNTS.get(n, {}).items():
        text = re.sub(rf"\[{code}\]\d+\[{code}\]", f"[{code}]{max(1, round(amount * load))}[{code}]", text)
    if stars:
        for k, v in zip((1, 2, 3), stars):
            text = re.sub(rf"\[target_score_star{k}\]\d+\[target_score_star{k}\]", f"[target_score_star{k}]{v}[target_score_star{k}]", text)
    return text
