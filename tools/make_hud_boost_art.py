#!/usr/bin/env python3
"""Writes the booster bar of a level and its buy popup: their pictures as SVG under
resources/Textures/HudBoost (the hammer, the bomb and the same-colour booster on their slots, the
lock, the count badge, the buy buttons, the selection glow and the popup's plate, in the style of
tools/make_menu_art.py), the templates resources/Prefabs/PlayScene/Booster.json and UIBuyProps.json,
and the animator of a picked booster's picture. Run it again after changing the bar."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_board_art as board  # noqa: E402
import make_menu_art as menu  # noqa: E402
from make_level_panels import write_json  # noqa: E402
from make_menu_art import (BROWN, CREAM, CREAM2, GOLD, GREEN, INK, NAVY, ORANGE, SKY_BLUE, YELLOW, circle, path, rrect,  # noqa: E402
                           scaled, shade, write)

HERE = board.HERE
ART = "Textures/HudBoost/"
BAR_W, BAR_H = 280, 110
SLOT = 92          # one booster button's square
SORTING = 20       # the bottom bar's canvas order: the tutorial lifts a button by its own canvas
POPUP_SORTING = 45

BOOSTERS = [  # child name, booster, picture
    ("BoosterSingle", "SingleDestroy", "hammer"),
    ("BoosterBomb", "BombDestroy", "bomb"),
    ("BoosterSame", "SameDestroy", "same"),
]


# --- pictures ---------------------------------------------------------------------------------

def burst(cx, cy, r, colour=YELLOW, n=8):
    """Short rays around a point: the booster's hit."""
    body = ""
    for k in range(n):
        a = math.radians(360 * k / n + 10)
        body += path(f"M{cx + r * 0.55 * math.cos(a):.1f} {cy + r * 0.55 * math.sin(a):.1f} "
                     f"L{cx + r * math.cos(a):.1f} {cy + r * math.sin(a):.1f}", stroke=colour, sw=5)
    return body


def hammer():
    return burst(30, 78, 22) + menu.hammer_picture()


def bomb():
    return burst(88, 20, 18, ORANGE, 6) + menu.bomb_picture()


def same():
    # The rainbow piece with the little pieces of one colour it draws in.
    body = menu.same_picture()
    for x, y in [(12, 14), (88, 88), (12, 88)]:
        body += circle(x, y, 9, board.COLOURS[0], INK, 3)
    return body


def slot(fill):
    """A booster button's face: a raised rounded square."""
    return (rrect(4, 10, 92, 86, 24, shade(fill, 0.55)) + rrect(4, 4, 92, 86, 24, fill, INK, 5)
            + rrect(16, 12, 68, 14, 7, "#ffffff", opacity=0.35))


def badge():
    return circle(22, 24, 18, shade(NAVY, 0.6)) + circle(22, 21, 18, NAVY, "#ffffff", 4)


def buy_badge():
    """The small buy button of a button with none owned: a green pill with a plus."""
    return (rrect(2, 8, 60, 24, 12, shade(GREEN, 0.55)) + rrect(2, 2, 60, 26, 13, GREEN, INK, 4)
            + path("M32 8 L32 22 M25 15 L39 15", stroke="#ffffff", sw=5))


def glow():
    return "".join(circle(60, 60, 58 - 6 * k, YELLOW, opacity=0.22) for k in range(6))


def plate():
    return (rrect(4, 18, 432, 494, 44, BROWN, opacity=0.45) + rrect(4, 4, 432, 494, 44, CREAM, INK, 6)
            + rrect(18, 18, 404, 466, 34, CREAM2) + rrect(120, 120, 200, 180, 40, "#ffffff", opacity=0.6))


def coin_plate():
    return rrect(2, 4, 216, 50, 25, shade(NAVY, 0.6)) + rrect(2, 2, 216, 48, 24, NAVY, GOLD, 3)


def pictures():
    write(ART + "hammer", hammer(), (100, 100))
    write(ART + "bomb", bomb(), (100, 100))
    write(ART + "same", same(), (100, 100))
    write(ART + "slot", slot(SKY_BLUE), (100, 100))
    write(ART + "slot_locked", slot("#9aa3b1"), (100, 100))
    write(ART + "lock", scaled(menu.icon_lock(), 100), (100, 100))
    write(ART + "badge", badge(), (44, 44))
    write(ART + "buy_badge", buy_badge(), (64, 34))
    write(ART + "glow", glow(), (120, 120))
    write(ART + "popup_plate", plate(), (440, 520), None, ' data-border="60 60 60 60"')
    write(ART + "coin_plate", coin_plate(), (220, 56), None, ' data-border="28 28 28 28"')
    write(ART + "btn_buy", menu.pill(240, 84, GREEN), (240, 84), None, ' data-border="40 40 40 40"')
    write(ART + "btn_buy_pressed", menu.pill(240, 84, GREEN, True), (240, 84), None, ' data-border="40 40 40 40"')


# --- templates --------------------------------------------------------------------------------

def rect(size, position=(0, 0)):
    return {"size": list(size), "position": list(position)}


def image(sprite, **more):
    c = {"type": "Image", "sprite": sprite}
    c.update(more)
    return c


def text(value, size, colour="#ffffff", **more):
    c = {"type": "Text", "text": value, "fontSize": size, "alignment": "MiddleCenter", "color": colour, "fontStyle": "Bold"}
    c.update(more)
    return c


def booster_button(name, booster, picture, x):
    content = [
        {"name": "ButtonBooster", "rect": rect((84, 84), (0, 6)),
         "components": [image(ART + "slot"), {"type": "Button"}]},
        {"name": "Image", "rect": rect((62, 62), (0, 8)),
         "components": [image(ART + picture, raycastTarget=False, preserveAspect=True),
                        {"type": "Animator", "controller": "Animators/BoosterPicked"}]},
        {"name": "ImageLock", "active": False, "rect": rect((84, 84), (0, 6)),
         "components": [image(ART + "slot_locked", raycastTarget=False)],
         "children": [{"name": "Icon", "rect": rect((54, 54), (0, 2)), "components": [image(ART + "lock", raycastTarget=False)]}]},
        {"name": "Button", "rect": rect((36, 36), (32, 38)),
         "components": [image(ART + "badge", raycastTarget=False)],
         "children": [{"name": "Text", "rect": {"stretch": True, "position": [0, 1]},
                       "components": [text("0", 18, raycastTarget=False)]}]},
        {"name": "ButtonBuy", "rect": rect((56, 30), (0, -40)),
         "components": [image(ART + "buy_badge"), {"type": "Button"}]},
    ]
    return {
        "name": name,
        "rect": rect((SLOT, BAR_H), (x, 0)),
        "components": [
            {"type": "Canvas", "overrideSorting": True, "sortingOrder": SORTING},
            {"type": "UIBoosterItem", "boosterType": booster, "effect": "Effect"},
        ],
        "children": [
            {"name": "Effect", "rect": rect((112, 112), (0, 6)),
             "components": [image(ART + "glow", raycastTarget=False), {"type": "Animator", "controller": "Animators/Glow"}]},
            {"name": "Content", "rect": {"stretch": True}, "children": content},
        ],
    }


def booster_bar():
    step = (BAR_W - SLOT) / 2
    return {
        "name": "Booster",
        "rect": rect((BAR_W, BAR_H)),
        "components": [{"type": "Booster", "fxHammer": "BoosterSingle/Effect", "fxBomb": "BoosterBomb/Effect",
                        "fxSame": "BoosterSame/Effect"}],
        "children": [booster_button(n, b, p, (k - 1) * step) for k, (n, b, p) in enumerate(BOOSTERS)]
                    + [{"template": "Prefabs/PlayScene/UIBuyProps"}],
    }


def buy_popup():
    content = [
        {"name": "Frame", "rect": rect((440, 520)), "components": [image(ART + "popup_plate", imageType="Sliced")]},
        {"name": "Title", "rect": rect((420, 100), (0, 250)), "components": [image("Textures/UI/dialog_ribbon")],
         "children": [{"name": "Text", "rect": rect((340, 70), (0, 10)), "components": [text("Boosters", 32)]}]},
        {"name": "UserCoin", "rect": rect((220, 56), (0, 160)), "components": [image(ART + "coin_plate", imageType="Sliced")],
         "children": [
             {"name": "Coin", "rect": rect((44, 44), (-84, 0)), "components": [image("Textures/Map/coin")]},
             {"name": "txCoin", "rect": rect((120, 44), (0, 0)), "components": [text("0", 26)]},
             {"name": "btnPlusCoin", "rect": rect((52, 52), (86, 0)),
              "components": [image("Textures/Map/btn_plus"), {"type": "Button"}]},
         ]},
        {"name": "ImageBooster", "rect": rect((150, 150), (0, 30)), "components": [image(ART + "hammer", preserveAspect=True)]},
        {"name": "Amount", "rect": rect((90, 50), (80, -40)), "components": [text("x3", 34, "#7a3e1d")]},
        {"name": "ButtonBuyBooster", "rect": rect((240, 84), (0, -150)),
         "components": [image(ART + "btn_buy", imageType="Sliced"), {"type": "Button"}],
         "children": [
             {"name": "Coin", "rect": rect((40, 40), (-50, 3)), "components": [image("Textures/Map/coin", raycastTarget=False)]},
             {"name": "txMagicPrice", "rect": rect((110, 50), (24, 3)), "components": [text("400", 32, raycastTarget=False)]},
         ]},
        {"name": "ButtonClose", "rect": rect((80, 80), (194, 234)),
         "components": [image("Textures/UI/btn_close"), {"type": "Button"}]},
    ]
    return {
        "name": "UIBuyProps",
        "active": False,
        "rect": {"stretch": True},
        "components": [
            {"type": "Canvas", "renderMode": "ScreenSpaceOverlay", "overrideSorting": True, "sortingOrder": POPUP_SORTING},
            {"type": "CanvasScaler", "referenceResolution": [540, 960], "matchWidthOrHeight": 1, "screenMatchMode": "Expand"},
            {"type": "Image", "color": [0, 0, 0, 0], "raycastTarget": True},
            {"type": "UIBuyProps", "spriteSingleBooster": ART + "hammer", "spriteBombBooster": ART + "bomb",
             "spriteSameBooster": ART + "same", "imageBooster": "Content/ImageBooster"},
        ],
        "children": [
            {"name": "StartPos", "rect": rect((10, 10), (0, -1100))},
            {"name": "EndPos", "rect": rect((10, 10), (0, 0))},
            {"name": "Content", "rect": rect((440, 520), (0, -1100)), "components": [{"type": "CanvasGroup"}], "children": content},
        ],
    }


def picked_animator():
    """The picture of the armed booster bobs; deselecting sets its scale back to 1."""
    return {"defaultState": "Picked", "states": {"Picked": {"duration": 0.8, "loop": True, "tracks": {
        "scale": [[0, 1], [0.2, 1.14], [0.4, 0.96], [0.6, 1.08], [0.8, 1]]}}}}


def templates():
    write_json("Prefabs/PlayScene/Booster", booster_bar())
    write_json("Prefabs/PlayScene/UIBuyProps", buy_popup())
    write_json("Animators/BoosterPicked", picked_animator())


if __name__ == "__main__":
    pictures()
    templates()
