#!/usr/bin/env python3
"""Writes the bar across the top of a level: its pictures as SVG under resources/Textures/HudTop (in
the board's style: flat shapes with a dark outline, a soft highlight and a drop shadow) and its
template resources/Prefabs/PlayScene/UITop.json. The bar takes the top 150 pixels of the 540 x 960
canvas: the level and the moves or seconds at the left, the pause button and the coin purse at the
right, the score bar with its three star marks along the bottom; the middle is left to the target
list, drawn over the bar's background. Run it again after changing the bar."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_board_art as board  # noqa: E402
import make_menu_art as menu  # noqa: E402
from make_level_panels import IMG, TXT, N, write_json  # noqa: E402
from make_menu_art import (BLUE, BROWN, CREAM, GOLD, GREEN, GREEN_D, INK, NAVY, ORANGE, YELLOW, circle, path, rrect,  # noqa: E402
                           scaled, shade, write)

ART = "Textures/HudTop/"
CANVAS_W = 540
BAR_H = 150
# The score bar's rectangle on the canvas (x0, y0, x1, y1; y from the top).
SCORE_BAR = (20, 112, 520, 146)
STAR_DIM = "#6b4a2e"
# How far the third star mark stands in from the score bar's right end.
THIRD_STAR_INSET = 22


# --- pictures ---------------------------------------------------------------------------------

def top_bar():
    """The bar's background: a blue band with a rounded, shadowed lower edge."""
    w, h = CANVAS_W, BAR_H
    body = rrect(-30, -40, w + 60, h + 40 - 2, 34, shade(BLUE, 0.5))
    body += rrect(-30, -40, w + 60, h + 40 - 8, 34, BLUE, INK, 5)
    body += rrect(10, 4, w - 20, 14, 7, "#ffffff", opacity=0.18)
    # the darker well under the score bar
    x0, y0, x1, y1 = SCORE_BAR
    body += rrect(x0 - 8, y0 - 6, x1 - x0 + 16, y1 - y0 + 10, 20, shade(BLUE, 0.62))
    return body


def plate(w, h):
    """The cream plate behind the moves or seconds."""
    return rrect(3, 7, w - 6, h - 9, 16, BROWN, opacity=0.4) + rrect(3, 3, w - 6, h - 9, 16, CREAM, INK, 4) \
        + rrect(14, 8, w - 28, 10, 5, "#ffffff", opacity=0.55)


def clock_icon():
    body = circle(50, 54, 38, shade(NAVY, 0.7)) + circle(50, 50, 38, "#ffffff", INK, 6)
    body += path("M50 50 L50 24 M50 50 L68 60", stroke=INK, sw=7)
    return body + circle(50, 50, 6, ORANGE)


def pause_icon():
    return rrect(30, 24, 14, 52, 5, "#ffffff") + rrect(56, 24, 14, 52, 5, "#ffffff")


def coin_plate(w, h):
    return rrect(2, 2, w - 4, h - 4, (h - 4) // 2, NAVY, INK, 3, 0.85)


def score_frame(w, h):
    """The empty track of the score bar."""
    return rrect(2, 2, w - 4, h - 4, (h - 4) // 2, "#2b1d3a", INK, 4)


def score_fill(w, h):
    """The full score bar; the image shows the left part of it."""
    r = (h - 12) // 2
    body = rrect(6, 6, w - 12, h - 12, r, GREEN)
    body += rrect(6, h // 2 + 4, w - 12, h // 2 - 10, r // 2, GREEN_D, opacity=0.45)
    body += rrect(14, 8, w - 28, 4, 2, "#ffffff", opacity=0.4)
    return body


def star_picture(fill, lit):
    """A star mark of the score bar, 100 x 100."""
    body = menu.icon_star(shade(fill, 0.5), 44).replace('points="', 'transform="translate(0 5)" points="')
    body += menu.icon_star(fill, 44, INK)
    if lit:
        body += f'  <ellipse cx="40" cy="38" rx="10" ry="6" fill="#ffffff" opacity="0.65"/>\n'
    return body


def pictures():
    write(ART + "top_bar", top_bar(), (CANVAS_W, BAR_H))
    write(ART + "moves_plate", plate(168, 64), (168, 64))
    write(ART + "clock", clock_icon(), (100, 100))
    write(ART + "btn_pause", menu.round_button(64, ORANGE, scaled(pause_icon(), 64, 0.8)), (64, 64))
    write(ART + "btn_pause_pressed", menu.round_button(64, ORANGE, scaled(pause_icon(), 64, 0.8), True), (64, 64))
    write(ART + "coin", menu.coin_picture(), (100, 100))
    write(ART + "coin_plate", coin_plate(76, 36), (76, 36))
    x0, y0, x1, y1 = SCORE_BAR
    write(ART + "score_frame", score_frame(x1 - x0, y1 - y0), (x1 - x0, y1 - y0))
    write(ART + "score_fill", score_fill(x1 - x0, y1 - y0), (x1 - x0, y1 - y0))
    write(ART + "star_mark", star_picture(STAR_DIM, False), (100, 100))
    write(ART + "star_lit", star_picture(YELLOW, True), (100, 100))


# --- the template ------------------------------------------------------------------------------

def at(x0, y0, x1, y1):
    """A rectangle given on the canvas (y from the top), kept at the top of the screen."""
    w, h = x1 - x0, y1 - y0
    return {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "size": [w, h],
            "position": [x0 + w / 2 - CANVAS_W / 2, -(y0 + h / 2)]}


def inside(x0, y0, x1, y1, parent):
    """A rectangle given on the canvas, inside a parent given the same way."""
    px0, py0, px1, py1 = parent
    w, h = x1 - x0, y1 - y0
    return {"size": [w, h], "position": [x0 + w / 2 - (px0 + px1) / 2, (py0 + py1) / 2 - (y0 + h / 2)]}


def obj(name, rect, comps=(), kids=(), active=True):
    """An object of the panels' kind, placed by a rectangle of its own."""
    d = N(name, comps=comps, kids=kids, active=active)
    d["rect"] = rect
    return d


def star_slider(k):
    """One star mark: a slider over the bar's fill rectangle whose handle carries the mark."""
    handle = obj("Handle", {"size": [34, 34]}, [IMG(ART + "star_mark", raycast=False)],
                 [obj("Lit", {"stretch": True}, [IMG(ART + "star_lit", raycast=False)], active=False)])
    # The last mark stands at the bar's end: its track stops short of the end by a little more than
    # half a mark, so that the whole star lies on the bar, never over its rounded end or the edge.
    area_rect = {"stretch": True} if k < 3 else {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [-THIRD_STAR_INSET, 0],
                                                   "position": [-THIRD_STAR_INSET / 2, 0]}
    area = obj("HandleArea", area_rect, kids=[handle])
    slider = {"type": "Slider", "interactable": False, "transition": "None", "minValue": 0, "maxValue": 1,
              "handleRect": "HandleArea/Handle", "value": 1}
    return obj(f"Star{k}", {"stretch": True}, [slider], [area])


def ui_top():
    left = (10, 44, 178, 108)
    score = SCORE_BAR
    moves = obj("txMoveCount", at(*left), [IMG(ART + "moves_plate", raycast=False)], [
        obj("Label", inside(18, 48, 90, 104, left), [TXT("Moves", 20, BROWN, align="MiddleLeft")]),
        obj("Text", inside(84, 46, 170, 104, left), [TXT("0", 34, INK, align="MiddleCenter")]),
    ])
    time = obj("Time", at(*left), [IMG(ART + "moves_plate", raycast=False)], [
        obj("Icon", inside(20, 54, 64, 98, left), [IMG(ART + "clock", raycast=False)]),
        obj("Text", inside(70, 46, 170, 104, left), [TXT("0", 34, INK, align="MiddleCenter")]),
    ])
    pause_look = (ART + "btn_pause", ART + "btn_pause_pressed")
    pause = obj("BtnPause", at(468, 4, 532, 68), [
        IMG(pause_look[0]), {"type": "Button", "transition": "None"},
        {"type": "EXButton", "onSprites": {"normal": pause_look[0], "pressed": pause_look[1]}},
        {"type": "Animator", "controller": "Animators/ButtonPress"}])
    purse = (462, 72, 538, 106)
    coin = obj("Coin", at(*purse), [IMG(ART + "coin_plate", raycast=False), {"type": "CanvasGroup", "alpha": 0}], [
        obj("Icon", inside(464, 74, 494, 104, purse), [IMG(ART + "coin", raycast=False)]),
        obj("Text", inside(494, 72, 536, 106, purse), [TXT("20", 20, "#ffffff", align="MiddleCenter")]),
    ])
    bar = obj("ScoreBar", at(*score), [IMG(ART + "score_frame", raycast=False)], [
        obj("Fill", {"stretch": True}, [dict(IMG(ART + "score_fill", raycast=False), imageType="Filled", fillMethod="Horizontal",
                                             fillOrigin=0, fillAmount=0)]),
        obj("TextScore", inside(30, 112, 150, 146, score), [TXT("0", 22, "#ffffff", align="MiddleLeft")]),
        star_slider(1), star_slider(2), star_slider(3),
    ])
    version = obj("TextVersion", at(188, 90, 330, 110), [TXT("test build", 14, GOLD, bold=False, align="MiddleLeft")], active=False)
    return {
        "name": "UITop",
        "rect": {"stretch": True},
        "components": [
            {"type": "Canvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": 20},
            {"type": "CanvasScaler", "referenceResolution": [CANVAS_W, 960], "matchWidthOrHeight": 1, "screenMatchMode": "Expand"},
            {"type": "UITop", "cointCount": 20, "duration": 0.5, "percentOffest": 0, "progressBarScoreEndFillAmount": 1},
        ],
        "children": [
            obj("Background", at(0, 0, CANVAS_W, BAR_H), [IMG(ART + "top_bar", raycast=True)]),
            obj("TextLevel", at(12, 6, 178, 42), [TXT("Level 1", 28, "#ffffff", align="MiddleLeft")]),
            moves, time, pause, coin, bar, version,
        ],
    }


def main():
    pictures()
    write_json("Prefabs/PlayScene/UITop", ui_top())


if __name__ == "__main__":
    main()
