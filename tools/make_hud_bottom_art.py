#!/usr/bin/env python3
"""Writes the bar under the board and the words over it: the charge meter (plate, radial fill, its
turning glow and lock), the gift box spot and the gift box itself (a skeletal stand-in that idles
and opens), the coin tip, the big word pictures and the praise pictures with their skeletal
stand-in, and the templates that place them (resources/Prefabs/PlayScene/UIBottom, UITipWord,
UICombo). Letters are drawn as strokes: the SVG rasteriser draws no text. Run it again after
changing the art; the output is checked in."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_board_art as board  # noqa: E402
import make_effects as effects  # noqa: E402
import make_level_panels as panels  # noqa: E402
from make_level_panels import IMG, N, TXT, write_json  # noqa: E402
from make_menu_art import GOLD, INK, NAVY, ORANGE, RED, SKY_BLUE, YELLOW, circle, path, shade, write  # noqa: E402
import make_menu_art as menu  # noqa: E402

ART = "Textures/HudBottom"
WORD = "Textures/word"
PURPLE, PINK, GREEN = "#9b5de5", "#f15bb5", "#5cd65c"

# --- letters ------------------------------------------------------------------------------------

# Strokes on a grid four units wide and six high (y down); narrow signs say their own width.
GLYPHS = {
    "A": [[(0, 6), (2, 0), (4, 6)], [(0.8, 3.8), (3.2, 3.8)]],
    "B": [[(0, 3), (0, 0), (3, 0), (4, 0.8), (4, 2.2), (3, 3), (0, 3), (0, 6), (3, 6), (4, 5.2), (4, 3.8), (3, 3)]],
    "C": [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 5), (1, 6), (3, 6), (4, 5)]],
    "D": [[(0, 0), (0, 6), (2.4, 6), (4, 4.4), (4, 1.6), (2.4, 0), (0, 0)]],
    "E": [[(4, 0), (0, 0), (0, 6), (4, 6)], [(0, 3), (3, 3)]],
    "F": [[(4, 0), (0, 0), (0, 6)], [(0, 3), (3, 3)]],
    "G": [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 5), (1, 6), (3, 6), (4, 5), (4, 3.4), (2.2, 3.4)]],
    "H": [[(0, 0), (0, 6)], [(4, 0), (4, 6)], [(0, 3), (4, 3)]],
    "I": ([[(1, 0), (1, 6)], [(0, 0), (2, 0)], [(0, 6), (2, 6)]], 2),
    "L": [[(0, 0), (0, 6), (4, 6)]],
    "M": [[(0, 6), (0, 0), (2, 3.6), (4, 0), (4, 6)]],
    "N": [[(0, 6), (0, 0), (4, 6), (4, 0)]],
    "O": [[(1, 0), (3, 0), (4, 1), (4, 5), (3, 6), (1, 6), (0, 5), (0, 1), (1, 0)]],
    "P": [[(0, 6), (0, 0), (3, 0), (4, 1), (4, 2), (3, 3), (0, 3)]],
    "R": [[(0, 6), (0, 0), (3, 0), (4, 1), (4, 2), (3, 3), (0, 3)], [(2, 3), (4, 6)]],
    "S": [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 2), (1, 3), (3, 3), (4, 4), (4, 5), (3, 6), (1, 6), (0, 5)]],
    "T": [[(0, 0), (4, 0)], [(2, 0), (2, 6)]],
    "U": [[(0, 0), (0, 5), (1, 6), (3, 6), (4, 5), (4, 0)]],
    "V": [[(0, 0), (2, 6), (4, 0)]],
    "X": [[(0, 0), (4, 6)], [(4, 0), (0, 6)]],
    "Y": [[(0, 0), (2, 3), (4, 0)], [(2, 3), (2, 6)]],
    "Z": [[(0, 0), (4, 0), (0, 6), (4, 6)]],
    "!": ([[(0.5, 0), (0.5, 4)], [(0.5, 5.9), (0.5, 6)]], 1),
    "'": ([[(0.5, 0), (0.5, 1.6)]], 1),
    " ": ([], 1.5),
}
GAP = 1.6


def glyph(ch):
    g = GLYPHS[ch]
    return g if isinstance(g, tuple) else (g, 4)


def text_width(text):
    return sum(glyph(c)[1] for c in text) + GAP * (len(text) - 1)


def lettering(text, x0, y0, unit, fill, sw):
    """The text's strokes from (x0, y0), `unit` pixels to a grid unit: a drop shadow, a dark outline
    and the colour."""
    lines = []
    x = x0
    for c in text:
        strokes, w = glyph(c)
        for s in strokes:
            lines.append("M" + " L".join(f"{x + px * unit:.1f} {y0 + py * unit:.1f}" for px, py in s))
        x += (w + GAP) * unit
    d = " ".join(lines)
    body = path(d, stroke="#000000", sw=sw + 10, opacity=0.3).replace(f'd="{d}"', f'd="{d}" transform="translate(0 6)"')
    body += path(d, stroke=INK, sw=sw + 10)
    body += path(d, stroke=fill, sw=sw)
    return body


def word_picture(rel, text, fill, max_w=460, unit=12, glow=None, box=None):
    """A word as a picture of its own size, or centred in a `box` (w, h), with an optional glow."""
    unit = min(unit, (max_w - 40) / text_width(text))
    sw = max(6, round(unit * 0.9))
    tw, th = text_width(text) * unit + sw, 6 * unit + sw
    w, h = box if box else (round(tw + 40), round(th + 40))
    body = ""
    if glow:
        body += f'  <ellipse cx="{w / 2}" cy="{h / 2}" rx="{w / 2 - 4}" ry="{h / 2 - 4}" fill="{glow}" opacity="0.35"/>\n'
    body += lettering(text, (w - tw) / 2 + sw / 2, (h - th) / 2 + sw / 2 - 3, unit, fill, sw)
    write(rel, body, (w, h))


# --- pictures -----------------------------------------------------------------------------------

def scaled_to(body, size, to):
    """A picture drawn for `size` x `size`, in a square of `to`."""
    return f'  <g transform="scale({to / size:.4f})">\n{body}  </g>\n'


def rays():
    body = ""
    for k in range(8):
        a = math.radians(45 * k)
        x, y = 50 + 46 * math.cos(a), 50 + 46 * math.sin(a)
        body += path(f"M50 50 L{x:.1f} {y:.1f}", stroke="#fff3b0", sw=9, opacity=0.7)
    return body + circle(50, 50, 24, "#fff3b0", opacity=0.6)


def meter():
    """The charge meter in 110 x 110: its plate, the ring the fill draws, a glow that turns behind
    the rainbow icon and the lock."""
    body = circle(55, 58, 50, "#000000", opacity=0.3)
    body += circle(55, 55, 50, NAVY, INK, 5)
    body += circle(55, 55, 38, shade(NAVY, 0.7))
    body += circle(55, 55, 44, "none", "#2d4263", 10)
    write(f"{ART}/meter_plate", body, (110, 110))
    ring = ""
    for k, col in enumerate(board.COLOURS):
        a0, a1 = math.radians(60 * k - 90), math.radians(60 * (k + 1) - 90)
        x0, y0 = 55 + 44 * math.cos(a0), 55 + 44 * math.sin(a0)
        x1, y1 = 55 + 44 * math.cos(a1), 55 + 44 * math.sin(a1)
        ring += path(f"M{x0:.1f} {y0:.1f} A44 44 0 0 1 {x1:.1f} {y1:.1f}", stroke=col, sw=11, cap="butt")
    ring += circle(55, 55, 44, "none", "#ffffff", 2, opacity=0.5)
    write(f"{ART}/meter_fill", ring, (110, 110))
    # Each at the size the bar shows it: interface pictures are rasterised at their own size.
    write(f"{ART}/meter_glow", scaled_to(rays(), 100, 76), (76, 76))
    write(f"{ART}/meter_icon", f'  <g transform="scale(0.375)">\n{board.rainbow()}  </g>\n', (60, 60))
    write(f"{ART}/meter_lock", scaled_to(menu.icon_lock(), 100, 56), (56, 56))


def gift_spot():
    """Where the gift box stands: a soft lit pedestal, open above so that the box shows through."""
    body = f'  <ellipse cx="57.5" cy="94" rx="48" ry="14" fill="#000000" opacity="0.3"/>\n'
    body += f'  <ellipse cx="57.5" cy="90" rx="46" ry="13" fill="{SKY_BLUE}" stroke="{INK}" stroke-width="4" opacity="0.85"/>\n'
    body += f'  <ellipse cx="57.5" cy="87" rx="31" ry="6" fill="#ffffff" opacity="0.35"/>\n'
    write(f"{ART}/gift_spot", body, (115, 115))


def giftbox():
    write(f"{ART}/giftbox", menu.giftbox(RED, YELLOW), (160, 160), extra=' data-ppu="75"')
    write(f"{ART}/giftbox_open", menu.giftbox(RED, YELLOW, open_lid=True), (160, 160), extra=' data-ppu="75"')
    write(f"{ART}/coin", scaled_to(menu.coin_picture(), 100, 40), (40, 40))


WORDS = {
    "word_shuffing": ("SHUFFLE!", SKY_BLUE),
    "word_complete": ("COMPLETE!", GREEN),
    "word_no_more_move": ("NO MORE MOVES", ORANGE),
    "word_no_more_time": ("NO MORE TIME", ORANGE),
    "word_amaze": ("AMAZING!", PINK),
    "word_excited": ("EXCITED!", PURPLE),
    "word_incredible": ("INCREDIBLE!", RED),
}
PRAISE_BOX = (400, 130)
PRAISE = {  # animation name: text, colour
    "cool": ("COOL!", SKY_BLUE),
    "good": ("GOOD!", GREEN),
    "great": ("GREAT!", ORANGE),
    "excellent": ("EXCELLENT!", PURPLE),
    "perfect": ("PERFECT!", PINK),
    "no_moves": ("NO MOVES!", RED),
}


def words():
    for name, (text, colour) in WORDS.items():
        word_picture(f"{WORD}/{name}", text, colour, glow="#fff3b0")
        # The word's template: what the word view loads, a sprite renderer with the picture.
        write_json(f"{WORD}/{name}", {"name": name, "components": [{"type": "SpriteRenderer", "sprite": f"{WORD}/{name}"}]})
    for name, (text, colour) in PRAISE.items():
        # drawn into the praise graphic's rectangle: its size exactly
        word_picture(f"{ART}/praise_{name}", text, colour, max_w=400, unit=11, box=PRAISE_BOX)


# --- skeletal stand-ins and effects -------------------------------------------------------------

def skeletons():
    write_json("Prefabs/SpineAnim/LiheData", {
        "skins": {"default": f"{ART}/giftbox"},
        "animations": {
            "animation3_1": {"duration": 1.4, "loop": True, "tracks": {
                "scale": [[0, 1], [0.7, 1.06], [1.4, 1]], "rotation": [[0, -4], [0.7, 4], [1.4, -4]]}},
            "animation3_3": {"duration": 0.8, "tracks": {
                "scale": [[0, 1], [0.25, 1.3], [0.5, 1.1], [0.8, 0.2]], "alpha": [[0, 1], [0.5, 1], [0.8, 0]]},
                "frames": [f"{ART}/giftbox", f"{ART}/giftbox_open", f"{ART}/giftbox_open"]}}})
    write_json("Prefabs/SpineAnim/Lihe", {"name": "Lihe", "components": [
        {"type": "SkeletonAnimation", "skeletonData": "Prefabs/SpineAnim/LiheData", "startingAnimation": "animation3_1",
         "startingLoop": True, "sortingLayer": "UI", "sortingOrder": 12},
        {"type": "GiftBox", "animName": "animation3_3"}]})
    # A praise pops in, swells and fades; nothing shows between praises (no skin picture).
    pop = {"scale": [[0, 0.2], [0.2, 1.15], [0.35, 1], [1.1, 1], [1.4, 1.3]], "alpha": [[0, 0], [0.12, 1], [1.1, 1], [1.4, 0]],
           "positionY": [[0, -20], [0.35, 0], [1.4, 30]]}
    write_json("Spine/Praise", {"skins": {}, "animations": {
        name: {"duration": 1.4, "tracks": pop, "frames": [f"{ART}/praise_{name}"]} for name in PRAISE}})
    effects.burst("Effects/Common/effect_score_middle", "#fff3b0", False, count=30, speed=6, size=0.6, gravity=0)
    effects.burst("Effects/Common/effect_charge_hit", "#ffe066", False, count=12, speed=3, size=0.4, gravity=0)


# --- templates ----------------------------------------------------------------------------------

def canvas_root(name, order, comps=(), kids=()):
    return {"name": name,
            "components": [{"type": "Canvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": order},
                           {"type": "CanvasScaler", "referenceResolution": [540, 960], "matchWidthOrHeight": 1, "screenMatchMode": "Expand"}] + list(comps),
            "children": list(kids)}


def bottom_bar():
    # Content: the strip from the screen's bottom edge (the banner's 50 under the bar's 170); its
    # children sit 25 above its middle. On tall screens the bar moves it up by 17.
    meter_box = N("MagicTool", (115, 115), (-202.5, 25), kids=[
        N("Content", stretch=True, kids=[
            N("ImagePlate", (110, 110), (0, 0), [IMG(f"{ART}/meter_plate", raycast=False)]),
            N("EffectCenter", (76, 76), (0, 0), [IMG(f"{ART}/meter_glow", raycast=False)], active=False),
            N("ImageProgress", (110, 110), (0, 0), [dict(IMG(f"{ART}/meter_fill", raycast=False), imageType="Filled",
                                                           fillMethod="Radial360", fillOrigin=2, fillAmount=0)]),
            N("ImageIcon", (60, 60), (0, 0), [IMG(f"{ART}/meter_icon", raycast=False)]),
            N("ImageLock", (56, 56), (0, 0), [IMG(f"{ART}/meter_lock", raycast=False)]),
        ])])
    gift = N("Giftbox", (115, 115), (202.5, 25), kids=[
        N("Button", stretch=True, comps=[IMG(f"{ART}/gift_spot"), {"type": "Button", "transition": "None", "interactable": False}]),
        N("Text", (90, 40), (18, 34), [dict(TXT("+30", 30, "#ffd23f"), raycastTarget=False), {"type": "TipText"}], active=False),
        N("Image", (40, 40), (-30, 34), [IMG(f"{ART}/coin", raycast=False), {"type": "TipText"}], active=False),
    ])
    booster = {"template": "Prefabs/PlayScene/Booster", "rect": {"size": [280, 110], "position": [0, 25]}}
    content = {"name": "Content", "rect": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0], "size": [540, 220],
                                           "position": [0, 0]},
               "children": [meter_box, booster, gift]}
    return canvas_root("UIBottom", 20, [{"type": "UIBottom", "fxRotateSpeed": 360}], [content])


def tip_word():
    return canvas_root("UITipWord", 30, [{"type": "UITipWord"}], [
        N("DarkBg", stretch=True, comps=[IMG(color=[0, 0, 0, 0.55], raycast=False)], active=False),
        N("Image", (400, 120), (0, 0), [IMG(raycast=False)]),
    ])


def combo():
    names = {f"combo{k + 1}_ActionName": n for k, n in enumerate(["cool", "good", "great", "excellent", "perfect"])}
    return canvas_root("UICombo", 30, kids=[
        N("Praise", PRAISE_BOX, (0, 60), [{"type": "SkeletonGraphic", "skeletonData": "Spine/Praise", "raycastTarget": False},
                                          dict({"type": "ComboActionController", "NoMoves_ActionName": "no_moves"}, **names)]),
    ])


def main():
    meter()
    gift_spot()
    giftbox()
    words()
    skeletons()
    write_json("Prefabs/PlayScene/UIBottom", bottom_bar())
    write_json("Prefabs/PlayScene/UITipWord", tip_word())
    write_json("Prefabs/PlayScene/UICombo", combo())


if __name__ == "__main__":
    main()
