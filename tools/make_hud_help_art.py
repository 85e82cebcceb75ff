#!/usr/bin/env python3
"""Writes the tutorial overlay's art and templates: the pointing hand and the touching hand, one help
card per help picture the shipped levels name (a picture and a short text, drawn in the world on
the sorting layer "UI" above the darkening), and the overlay's template
resources/Prefabs/PlayScene/UINewbieHelp.json. In the board's style (tools/make_board_art.py). Run
it again after changing the tutorial's art."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_board_art as board  # noqa: E402
from make_level_panels import write_json  # noqa: E402
from make_menu_art import CREAM, INK, ORANGE, circle, hammer_picture, path, rrect, shade  # noqa: E402

HELP = "Textures/help"
# The darkening sits at order 30 of the sorting layer "UI"; lifted cells at their own order + 30.
PICTURE_ORDER = 80
HAND_ORDER = 90
# Low and wide: a board picture rests between the board's top edge and the top bar (2.4 times
# this size in world units at 100 pixels a unit), so that it covers neither.
CARD = (380, 88)


# --- hands: the fingertip is the picture's centre, so the hand's position is where it points ---

def hand_shape(dx=0, dy=0):
    """A pointing hand whose fingertip is at (80 + dx, 80 + dy), reaching down-right from it."""
    g = f'  <g transform="translate({dx} {dy})">\n'
    g += path("M80 80 L80 40 Q80 30 90 30 Q100 30 100 40 L100 86 Q112 80 120 86 L122 92 Q134 86 140 94 L140 100 "
              "Q152 96 154 108 L154 136 Q154 158 134 158 L104 158 Q88 158 80 142 L62 110 Q56 98 66 94 Q74 92 80 100 Z",
              fill="#ffffff", stroke=INK, sw=6)
    # the finger's line, the nail and a shade on the palm
    g += path("M80 80 L80 40 Q80 30 90 30 Q100 30 100 40", stroke=INK, sw=6)
    g += rrect(84, 36, 12, 10, 4, "#ffd9c2")
    g += path("M104 150 Q132 152 146 136", stroke=shade("#ffffff", 0.8), sw=6)
    return g + "  </g>\n"


def hands():
    # the pointing hand: 160 x 160 at 100 pixels a unit
    board.write(f"{HELP}/hand", hand_shape(0, 0), size=160, ppu=100)
    # the touching hand: rings where the finger presses
    rings = circle(80, 80, 22, "none", "#ffffff", 6, opacity=0.9) + circle(80, 80, 36, "none", "#ffffff", 4, opacity=0.5)
    board.write(f"{HELP}/hand_touch", rings + hand_shape(0, 4), size=160, ppu=100)


# --- help cards ----------------------------------------------------------------------------------

def mini(c, x, y, s=0.34, extra=""):
    return f'  <g transform="translate({x} {y}) scale({s})">\n{board.piece(c)}{extra}  </g>\n'


def icon_swap():
    body = mini(1, 4, 20) + mini(1, 52, 20) + mini(2, 100, 20) + mini(1, 100, -28)
    body += path("M118 14 L118 40", stroke=ORANGE, sw=6) + board.poly([(110, 38), (126, 38), (118, 50)], ORANGE, sw=0)
    return body


def icon_line():
    return mini(2, 0, 30) + mini(2, 36, 30) + mini(2, 72, 30) + mini(2, 108, 30)


def icon_breaker():
    # the tutorial's swap is vertical, so its four in a row make a column breaker
    return mini(2, 40, 16, 0.48, board.arrows(False))


def icon_hammer():
    return f'  <g transform="translate(14 10) scale(1.0)">\n{hammer_picture()}  </g>\n'


# How far each icon's drawing reaches up and down (in its own units).
ICON_SPAN = {icon_swap: (-28, 75), icon_line: (30, 85), icon_breaker: (16, 93), icon_hammer: (10, 110)}

CARDS = {
    "help_01": (icon_swap, "Swap two pieces to line up three of one colour!"),
    "help_03": (icon_line, "Line up four pieces to make a line breaker!"),
    "help_03b": (icon_breaker, "A line breaker clears a whole line. Tap a piece to go on!"),
    "help_hammer": (icon_hammer, "Tap the hammer, then tap a piece to smash it!"),
}


def card(icon):
    w, h = CARD
    body = rrect(4, 10, w - 8, h - 12, 22, shade(CREAM, 0.55), opacity=0.6)
    body += rrect(4, 4, w - 8, h - 12, 22, CREAM, INK, 5)
    body += rrect(16, 12, w - 32, 14, 7, "#ffffff", opacity=0.55)
    # the icon centred on the card's height: its drawing spans ICON_SPAN (y, before scaling)
    y0, y1 = ICON_SPAN[icon]
    k = 0.52
    body += f'  <g transform="translate(18 {(h - 8) / 2 - k * (y0 + y1) / 2:.1f}) scale({k})">\n{icon()}  </g>\n'
    return body


def card_template(name, text):
    w, h = CARD
    # the text's canvas: 100 canvas units a world unit, over the card's right part
    text_w, text_h = w - 136, h - 20
    return {
        "name": name,
        "components": [{"type": "SpriteRenderer", "sprite": f"{HELP}/{name}", "sortingLayer": "UI",
                        "sortingOrder": PICTURE_ORDER}],
        "children": [{
            "name": "Text",
            "position": [(w / 2 - 12 - text_w / 2) / 100, 0.03, 0],
            "scale": [0.01, 0.01, 1],
            "rect": {"size": [text_w, text_h]},
            "components": [{"type": "Canvas", "renderMode": "WorldSpace", "sortingLayer": "UI",
                            "sortingOrder": PICTURE_ORDER + 1}],
            "children": [{
                "name": "Label",
                "rect": {"stretch": True},
                "components": [{"type": "Text", "text": text, "fontSize": 20, "fontStyle": "Bold",
                                "alignment": "MiddleCenter", "color": "#7a3e1d", "raycastTarget": False,
                                "bestFit": True, "minSize": 12, "maxSize": 20}],
            }],
        }],
    }


def cards():
    for name, (icon, text) in CARDS.items():
        board.write(f"{HELP}/{name}", card(icon), size=CARD, ppu=100)
        write_json(f"{HELP}/{name}", card_template(name, text))


# --- the overlay ---------------------------------------------------------------------------------

def overlay():
    hand = {"type": "SpriteRenderer", "sortingLayer": "UI", "sortingOrder": HAND_ORDER}
    write_json("Prefabs/PlayScene/UINewbieHelp", {
        "name": "UINewbieHelp",
        "components": [{"type": "UINewbieHelp"}],
        "children": [
            {
                # the darkening: a canvas in front of the camera, sorted among the world's sprites
                "name": "Mask",
                "components": [
                    {"type": "Canvas", "renderMode": "ScreenSpaceCamera", "sortingLayer": "UI", "sortingOrder": 30,
                     "planeDistance": 20},
                    {"type": "CanvasScaler", "referenceResolution": [540, 960], "matchWidthOrHeight": 1, "screenMatchMode": "Expand"},
                ],
                "children": [{"name": "Darkening", "rect": {"stretch": True},
                              "components": [{"type": "Image", "color": [0, 0, 0, 0], "raycastTarget": False}]}],
            },
            {"name": "help_hand", "position": [0, 0, -1],
             "components": [dict(hand, sprite=f"{HELP}/hand")]},
            {"name": "Help_hand_spine_click", "position": [0, 0, -1], "active": False,
             "components": [dict(hand, sprite=f"{HELP}/hand_touch")]},
        ],
    })


def main():
    hands()
    cards()
    overlay()


if __name__ == "__main__":
    main()
