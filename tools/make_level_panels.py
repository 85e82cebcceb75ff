#!/usr/bin/env python3
"""Writes the panels around a level: their pictures as SVG (in the style of tools/make_menu_art.py:
flat shapes with a dark outline, a soft highlight and a drop shadow, on the game's blue, cream and
gold), their templates under resources/Prefabs/UI, their animator controllers and the skeletal
stand-ins of the win stars and the loss character. Run it again after changing a panel."""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_board_art as board  # noqa: E402
import make_menu_art as menu  # noqa: E402
from make_menu_art import (BLUE, BROWN, CREAM, CREAM2, GOLD, GREEN, GREEN_D, INK, NAVY, ORANGE, RED, SKY_BLUE,  # noqa: E402
                           YELLOW, circle, path, rrect, scaled, shade, write)

HERE = board.HERE


def write_json(rel, data):
    full = os.path.join(HERE, rel + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=2)
        f.write("\n")


# --- pictures ---------------------------------------------------------------------------------

def stars_row(filled, shine=False):
    """Three stars in 300 x 120, the first `filled` gold; `shine` adds glints."""
    body = ""
    for k, (cx, cy, r) in enumerate([(60, 72, 40), (150, 56, 50), (240, 72, 40)]):
        pts = " ".join(f"{x:.1f},{y:.1f}" for x, y in board.star(cx, cy + 4, r))
        body += f'  <polygon points="{pts}" fill="#000000" opacity="0.25"/>\n'
        pts = " ".join(f"{x:.1f},{y:.1f}" for x, y in board.star(cx, cy, r))
        fill = YELLOW if k < filled else "#6b4a2e"
        body += f'  <polygon points="{pts}" fill="{fill}" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>\n'
        if k < filled:
            body += f'  <ellipse cx="{cx - r * 0.25}" cy="{cy - r * 0.3}" rx="{r * 0.22}" ry="{r * 0.12}" fill="#ffffff" opacity="0.6"/>\n'
            if shine:
                body += path(f"M{cx + r * 0.45} {cy - r * 0.75} l0 {r * 0.5} M{cx + r * 0.2} {cy - r * 0.5} l{r * 0.5} 0",
                             stroke="#ffffff", sw=5)
    return body


def sad_cookie(blink=False):
    """The loss character: a cookie with a sad face, 200 x 200."""
    body = circle(100, 108, 80, shade("#c98a4b", 0.6))
    body += circle(100, 100, 80, "#d99a58", INK, 6)
    for x, y, r in [(62, 70, 9), (132, 62, 8), (140, 122, 10), (70, 134, 8), (104, 148, 7)]:
        body += circle(x, y, r, "#6b3a1f")
    if blink:
        body += path("M72 96 L92 96 M110 96 L130 96", stroke=INK, sw=6)
    else:
        body += circle(82, 96, 9, INK) + circle(120, 96, 9, INK)
        body += circle(85, 93, 3, "#ffffff") + circle(123, 93, 3, "#ffffff")
    body += path("M78 130 Q101 112 124 130", stroke=INK, sw=7)
    body += path("M136 104 Q142 118 136 124 Q130 118 136 104 Z", fill="#7fc8f8", stroke=INK, sw=3)
    body += f'  <ellipse cx="72" cy="52" rx="18" ry="9" fill="#ffffff" opacity="0.35"/>\n'
    return body


def clock_picture():
    """The revive offer: a clock with a plus badge, 200 x 200."""
    body = circle(100, 108, 70, shade(SKY_BLUE, 0.55)) + circle(100, 100, 70, "#ffffff", INK, 6)
    body += circle(100, 100, 58, "none", SKY_BLUE, 6)
    body += path("M100 100 L100 62 M100 100 L126 112", stroke=INK, sw=8)
    body += circle(100, 100, 7, INK)
    body += circle(156, 150, 34, GREEN, INK, 5) + menu.path("M156 134 L156 166 M140 150 L172 150", stroke="#ffffff", sw=9)
    return body


def pill_icon_button(fill, pressed, w=300, h=84):
    return menu.pill(w, h, fill, pressed)


def slot_frame(fill="#ffffff"):
    return rrect(4, 10, 112, 108, 24, BROWN, opacity=0.35) + rrect(4, 4, 112, 108, 24, fill, INK, 5) + rrect(16, 14, 88, 16, 8, "#ffffff", opacity=0.5)


def badge(fill, icon=""):
    return circle(26, 28, 22, shade(fill, 0.55)) + circle(26, 25, 22, fill, INK, 4) + icon


def glow(w, h, colour=YELLOW):
    return "".join(rrect(4 * k, 4 * k, w - 8 * k, h - 8 * k, 40 - 4 * k, colour, opacity=0.28) for k in range(6))


def medal(fill, number):
    body = path("M30 8 L40 40 L50 8 Z", fill=RED, stroke=INK, sw=3) + path("M50 8 L60 40 L70 8 Z", fill=BLUE, stroke=INK, sw=3)
    body += circle(50, 60, 30, shade(fill, 0.6)) + circle(50, 56, 30, fill, INK, 4)
    return body + circle(50, 56, 18, "none", shade(fill, 0.75), 4)


def head(k):
    skins = ["#f2c9a0", "#d9a066", "#8d5524", "#f6d5b8", "#c68642"]
    hair = ["#3b2417", "#e0b04a", "#1d1d1d", "#b5523b", "#5a3825"]
    body = circle(50, 54, 44, NAVY) + circle(50, 50, 44, "#bfe3ff", INK, 4)
    body += circle(50, 54, 26, skins[k], INK, 3)
    body += path("M24 46 Q50 10 76 46 Q62 32 50 34 Q38 32 24 46 Z", fill=hair[k], stroke=INK, sw=3)
    body += circle(41, 54, 3.5, INK) + circle(59, 54, 3.5, INK) + path("M42 66 Q50 72 58 66", stroke=INK, sw=3)
    return body


def pictures():
    p = "Textures/Panels/"
    write(p + "slot", slot_frame(), (120, 120))
    write(p + "slot_locked", slot_frame("#dfe3ea"), (120, 120))
    write(p + "lock", scaled(menu.icon_lock(), 100), (100, 100))
    write(p + "badge_count", badge(NAVY), (52, 52))
    write(p + "badge_plus", badge(GREEN, path("M26 14 L26 36 M15 25 L37 25", stroke="#ffffff", sw=6)), (52, 52))
    write(p + "badge_check", badge(GREEN, path("M15 26 L23 34 L38 17", stroke="#ffffff", sw=6)), (52, 52))
    write(p + "slot_glow", glow(168, 168), (168, 168), None, ' data-border="48 48 48 48"')
    write(p + "target_cell", rrect(4, 9, 92, 96, 20, BROWN, opacity=0.3) + rrect(4, 4, 92, 96, 20, "#ffffff", INK, 4), (100, 108))
    write(p + "tag_hard", rrect(4, 8, 232, 46, 23, shade(RED, 0.55)) + rrect(4, 4, 232, 46, 23, RED, INK, 4)
          + rrect(20, 10, 200, 10, 5, "#ffffff", opacity=0.3), (240, 56), None, ' data-border="26 26 26 26"')
    write(p + "icon_video", menu.icon_video(), (100, 100))
    write(p + "coin_small", menu.coin_picture(), (100, 100))
    write(p + "btn_orange", menu.pill(160, 84, ORANGE), (160, 84), None, ' data-border="40 40 40 40"')
    write(p + "btn_orange_pressed", menu.pill(160, 84, ORANGE, True), (160, 84), None, ' data-border="40 40 40 40"')
    write(p + "btn_blue_pressed", menu.pill(160, 84, SKY_BLUE, True), (160, 84), None, ' data-border="40 40 40 40"')
    write(p + "plate", rrect(2, 2, 92, 52, 26, "#0f1a2b", GOLD, 4), (96, 56), None, ' data-border="28 26 28 26"')
    write(p + "revive_clock", clock_picture(), (200, 200))
    write(p + "sad_cookie", sad_cookie(), (200, 200))
    write(p + "sad_cookie_blink", sad_cookie(True), (200, 200))
    for n in range(4):
        write(p + f"stars_{n}", stars_row(n), (300, 130))
        if n:
            write(p + f"stars_{n}_shine", stars_row(n, True), (300, 130))
    confetti = ""
    cols = [RED, YELLOW, GREEN, SKY_BLUE, ORANGE, "#cc79a7"]
    for k in range(28):
        a = math.radians(k * 360 / 28 + (k % 3) * 7)
        r = 60 + (k * 37) % 110
        x, y = 200 + r * math.cos(a), 200 + r * math.sin(a)
        confetti += (f'  <rect x="{x - 7:.1f}" y="{y - 4:.1f}" width="14" height="8" rx="2" fill="{cols[k % 6]}" '
                     f'transform="rotate({(k * 47) % 180} {x:.1f} {y:.1f})"/>\n')
    write(p + "confetti", confetti, (400, 400))
    write(p + "rate_heart", menu.heart_picture() + scaled(menu.icon_star(YELLOW, 36, INK), 100, 0.5).replace("translate(25.0 25.0)", "translate(52 2)"),
          (100, 100))
    for k in range(5):
        write(p + f"head_{k}", head(k), (100, 100))
    for k, fill in enumerate(["#ffd23f", "#c9ced6", "#d08a4a"]):
        write(p + f"medal_{k + 1}", medal(fill, k + 1), (100, 100))
    write(p + "row", rrect(2, 6, 436, 90, 20, BROWN, opacity=0.3) + rrect(2, 2, 436, 90, 20, "#ffffff", INK, 4), (440, 98), None,
          ' data-border="30 30 30 30"')
    write(p + "row_player", rrect(2, 6, 436, 90, 20, BROWN, opacity=0.3) + rrect(2, 2, 436, 90, 20, "#fff1b8", INK, 4), (440, 98), None,
          ' data-border="30 30 30 30"')
    write(p + "badge_orange", rrect(4, 8, 312, 80, 24, shade(ORANGE, 0.55)) + rrect(4, 4, 312, 80, 24, ORANGE, INK, 5)
          + rrect(20, 12, 280, 14, 7, "#ffffff", opacity=0.3), (320, 92), None, ' data-border="30 30 30 30"')
    for k, (lean, glints) in enumerate([(0, False), (8, True)]):
        body = ""
        for j in range(5):
            cx = 40 + 70 * j
            pts = " ".join(f"{x:.1f},{y:.1f}" for x, y in board.star(cx, 50 - (lean if j == 2 else 0), 28))
            body += f'  <polygon points="{pts}" fill="{YELLOW}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>\n'
            if glints:
                body += path(f"M{cx + 14} {24} l0 14 M{cx + 7} {31} l14 0", stroke="#ffffff", sw=4)
        write(p + f"rate_stars_{k + 1}", body, (380, 100))
    spinner = "".join(circle(50 + 34 * math.cos(math.radians(45 * k)), 50 + 34 * math.sin(math.radians(45 * k)), 4 + k,
                             SKY_BLUE, opacity=0.3 + 0.09 * k) for k in range(8))
    write(p + "loading", spinner, (100, 100))
    write(p + "pack", menu.chest(ORANGE, GOLD, True), (160, 160))
    write(p + "price_tag", rrect(4, 8, 172, 64, 20, shade(GREEN, 0.55)) + rrect(4, 4, 172, 64, 20, GREEN, INK, 5)
          + rrect(16, 10, 148, 12, 6, "#ffffff", opacity=0.3), (180, 76), None, ' data-border="26 26 26 26"')
    write(p + "quit_door", rrect(50, 20, 100, 160, 10, "#8d5524", INK, 6) + circle(130, 104, 8, YELLOW, INK, 3)
          + path("M30 184 L170 184", stroke=INK, sw=8), (200, 200))


# --- templates --------------------------------------------------------------------------------

def N(name, size=(100, 100), pos=(0, 0), comps=(), kids=(), active=True, stretch=False):
    d = {"name": name, "rect": {"stretch": True} if stretch else {"size": list(size), "position": list(pos)}}
    if not active:
        d["active"] = False
    if comps:
        d["components"] = list(comps)
    if kids:
        d["children"] = list(kids)
    return d


def IMG(sprite=None, color=None, sliced=False, raycast=None, preserve=False):
    c = {"type": "Image"}
    if sprite:
        c["sprite"] = sprite
    if color is not None:
        c["color"] = color
    if sliced:
        c["imageType"] = "Sliced"
    if raycast is not None:
        c["raycastTarget"] = raycast
    if preserve:
        c["preserveAspect"] = True
    return c


def TXT(t, size=28, color="#ffffff", bold=True, align="MiddleCenter", fit=False):
    c = {"type": "Text", "text": t, "fontSize": size, "alignment": align, "color": color}
    if bold:
        c["fontStyle"] = "Bold"
    if fit:
        c.update({"bestFit": True, "minSize": 12, "maxSize": size})
    return c


def label(t, size=30, color="#ffffff", pos=(0, 3), name="Text", box=None):
    return {"name": name, "rect": {"stretch": True, "position": list(pos)} if box is None else {"size": list(box), "position": list(pos)},
            "components": [TXT(t, size, color)]}


GREEN_BTN = ("Textures/Map/btn_green", "Textures/Map/btn_green_pressed")
BLUE_BTN = ("Textures/UI/btn_blue", "Textures/Panels/btn_blue_pressed")
ORANGE_BTN = ("Textures/Panels/btn_orange", "Textures/Panels/btn_orange_pressed")


def button(name, size, pos, look, kids=(), active=True, sliced=True, calls=None):
    normal, pressed = look
    b = {"type": "Button", "transition": "None"}
    if calls:
        b["onClick"] = calls
    comps = [IMG(normal, sliced=sliced), b, {"type": "EXButton", "onSprites": {"normal": normal, "pressed": pressed}},
             {"type": "Animator", "controller": "Animators/ButtonPress"}]
    return N(name, size, pos, comps, kids, active)


def close_button(pos, name="ButtonClose"):
    return button(name, (80, 80), pos, ("Textures/UI/btn_close", "Textures/UI/btn_close"), sliced=False)


def frame(size):
    return N("Frame", size, (0, 0), [IMG("Textures/UI/dialog", sliced=True)])


def ribbon(title, y, name="Ribbon", title_name="Title", extra=()):
    return N(name, (420, 100), (0, y), [IMG("Textures/UI/dialog_ribbon")],
             [N(title_name, (340, 70), (0, 10), [TXT(title, 34)])] + list(extra))


def coin_plate(name, pos, text_name="Text", text_kids=(), width=170):
    return N(name, (width, 56), pos, [IMG("Textures/Panels/plate", sliced=True)],
             [N("Coin", (48, 48), (-width / 2 + 26, 0), [IMG("Textures/Map/coin")]),
              N(text_name, (width - 60, 44), (14, 0), [TXT("0", 28, "#ffffff")], text_kids)])


BACKDROP = IMG(color=[0, 0, 0, 0.75], raycast=True)


def panel_root(name, comps, kids, order, active=True):
    return {"name": name, "active": active, "rect": {"stretch": True},
            "components": [{"type": "Canvas", "overrideSorting": True, "sortingOrder": order}] + list(comps), "children": kids}


def level_info():
    slots = []
    names = [("ItemColRow", "before_colrow"), ("ItemBomb", "before_bomb"), ("ItemSame", "before_same")]
    for k, (slot, pic) in enumerate(names):
        slots.append(N(slot, (120, 120), (-140 + 140 * k, 0),
                       [IMG("Textures/Panels/slot"), {"type": "Button", "transition": "None"}],
                       [N("effect_glow", (168, 168), (0, 0), [IMG("Textures/Panels/slot_glow", raycast=False),
                                                                {"type": "Animator", "controller": "Animators/Glow"}], active=False),
                        N("ImageItem", (92, 92), (0, 2), [IMG(f"Textures/Rewards/{pic}", raycast=False)], active=False),
                        N("ImageLock", (64, 64), (0, 2), [IMG("Textures/Panels/lock", raycast=False)]),
                        N("ImageNumber", (52, 52), (44, -44), [IMG("Textures/Panels/badge_count", raycast=False)],
                          [N("Text", (52, 52), (0, 2), [TXT("0", 24)]),
                           N("Image_Plus", (52, 52), (0, 0), [IMG("Textures/Panels/badge_plus", raycast=False)], active=False),
                           N("ImageGou", (52, 52), (0, 0), [IMG("Textures/Panels/badge_check", raycast=False)], active=False)],
                          active=False)]))
    target_item = N("TargetItem", (100, 108), (0, 0), [IMG("Textures/Panels/target_cell", raycast=False)],
                    [N("Image", (64, 64), (0, 12), [IMG(raycast=False, preserve=True)]),
                     N("Text", (96, 30), (0, -34), [TXT("0", 24, BROWN)])])
    content = N("Content", (480, 720), (0, 0), [{"type": "CanvasGroup"}, {"type": "Animator", "controller": "Animators/PanelContentPop"}], [
        frame((480, 720)),
        # "Level" ends where the number starts; the panel centres the pair for the number it shows
        N("Ribbon", (420, 100), (0, 350), [IMG("Textures/UI/dialog_ribbon")],
          [N("Title", (160, 70), (-85, 10), [TXT("Level", 34, align="MiddleRight")])]),
        N("Text", (160, 70), (85, 360), [TXT("1", 34, align="MiddleLeft")]),
        N("TitleDifficult", (240, 56), (0, 282), [IMG("Textures/Panels/tag_hard", sliced=True)],
          [label("Hard level!", 26)], active=False),
        N("TextHighScore", (420, 40), (0, 238), [TXT("Highest Score: 0", 26, BROWN)]),
        N("TargetsTitle", (420, 34), (0, 196), [TXT("Targets", 24, "#a0633a")]),
        N("TargetContainer", (440, 112), (0, 128), [{"type": "HorizontalLayoutGroup", "spacing": 14, "childAlignment": "MiddleCenter",
                                                    "childControlWidth": False, "childControlHeight": False,
                                                    "childForceExpandWidth": False, "childForceExpandHeight": False}],
          [target_item]),
        N("BoostersTitle", (420, 34), (0, 40), [TXT("Pick your boosters", 24, "#a0633a")]),
        N("SpecialItemContainer", (440, 140), (0, -50), [], slots),
        button("ButtonPlay", (220, 84), (-100, -250), GREEN_BTN, [label("Play", 34)]),
        button("ButtonAD", (200, 84), (120, -250), BLUE_BTN,
               [N("Icon", (48, 48), (-60, 3), [IMG("Textures/Panels/icon_video", raycast=False)]), label("Free", 30, pos=(22, 3))]),
        N("NoAdPosition", (10, 10), (0, -250)),
        close_button((210, 318)),
    ])
    return panel_root("PanelLevelInfo", [IMG(color=[0, 0, 0, 0], raycast=True), {"type": "UILevelInfo"}, {"type": "ExPanel", "FadePanel": True}],
                      [content], 60)


def buy_before_item():
    content = N("Content", (440, 560), (0, 0), [{"type": "CanvasGroup"}], [
        frame((440, 560)),
        ribbon("More boosters", 270),
        coin_plate("ButtonCoin", (0, 200)),
        N("ImageProps", (140, 140), (0, 80), [IMG("Textures/Rewards/before_colrow", raycast=False)]),
        N("Amount", (100, 50), (80, 30), [TXT("x3", 36, BROWN)]),
        N("Price", (220, 56), (0, -40), [IMG("Textures/Panels/plate", sliced=True)],
          [N("Coin", (48, 48), (-84, 0), [IMG("Textures/Map/coin")]),
           N("Text", (120, 44), (-6, 0), [TXT("0", 28)]),
           button("ButtonStore", (52, 52), (88, 0), ("Textures/Map/btn_plus", "Textures/Map/btn_plus"), sliced=False)]),
        button("ButtonBuy", (220, 84), (-96, -170), GREEN_BTN,
               [N("Coin", (44, 44), (-64, 3), [IMG("Textures/Map/coin", raycast=False)]), label("400", 32, pos=(20, 3))]),
        button("ButtonFree", (160, 84), (122, -170), BLUE_BTN, [label("Later", 28)]),
        close_button((192, 250)),
    ])
    root = panel_root("PanelBuyGameBeforeItem",
                      [IMG(color=[0, 0, 0, 197 / 255], raycast=True),
                       {"type": "UIBuyGameBeforeItem", "PropSprites": ["Textures/Rewards/before_colrow", "Textures/Rewards/before_bomb",
                                                                      "Textures/Rewards/before_same"]},
                       {"type": "Animator", "controller": "Animators/PanelShowHide"}], [content], 65)
    return root


def slide_marks():
    return [N("StartPos", (10, 10), (0, -1100)), N("EndPos", (10, 10), (0, 0))]


def raycast_mask():
    return N("PanelRaycastMask", stretch=True, comps=[IMG(color=[0, 0, 0, 0], raycast=True)], active=False)


def out_of_move():
    content = N("Content", (480, 680), (0, -1100), [{"type": "CanvasGroup"}], [
        frame((480, 680)),
        N("ImageTitleOutOfMove", (420, 100), (0, 330), [IMG("Textures/UI/dialog_ribbon")], [N("Title", (340, 70), (0, 10), [TXT("Keep playing?", 32)])]),
        N("ImageTitleOutOfTime", (420, 100), (0, 330), [IMG("Textures/UI/dialog_ribbon")], [N("Title", (340, 70), (0, 10), [TXT("Out of time", 32)])],
          active=False),
        coin_plate("Btn_Coin", (0, 252), text_kids=[button("Button", (52, 52), (74, 0), ("Textures/Map/btn_plus", "Textures/Map/btn_plus"), sliced=False)],
                   width=200),
        N("ImageContentOutOfMove", (180, 180), (0, 110), [IMG("Textures/Panels/revive_clock", raycast=False)]),
        N("ImageContentOutOfTime", (180, 180), (0, 110), [IMG("Textures/Panels/revive_clock", raycast=False)],
          [N("Text", (420, 60), (0, -120), [TXT("+5 moves", 26, BROWN)])]),
        N("GroupButton", (440, 200), (0, -130), [], [
            button("ButtonBuy", (320, 84), (0, 44), GREEN_BTN,
                   [label("Continue", 30, pos=(-48, 3)),
                    N("Price", (120, 60), (88, 3), [], [N("Coin", (40, 40), (-36, 0), [IMG("Textures/Map/coin", raycast=False)]),
                                                         N("Text", (90, 50), (20, 0), [TXT("900", 28)])])]),
            button("ButtonReviveVideo", (320, 84), (0, -54), BLUE_BTN,
                   [N("Icon", (48, 48), (-100, 3), [IMG("Textures/Panels/icon_video", raycast=False)]), label("Free revive", 28, pos=(24, 3))]),
        ]),
        button("ButtonSkipThisLevel", (220, 70), (0, -280), ORANGE_BTN, [label("Skip level", 26)], active=False),
        close_button((212, 300)),
    ])
    return panel_root("PanelOutOfMove", [IMG(color=[0, 0, 0, 0], raycast=True), {"type": "UIOutOfMove"}, {"type": "ExPanel", "FadePanel": True}],
                      slide_marks() + [content, raycast_mask()], 50, active=False)


def failed():
    content = N("Content", (480, 620), (0, 0), [{"type": "CanvasGroup"}], [
        frame((480, 620)),
        ribbon("Level failed", 300),
        N("Character", (220, 220), (0, 110), [{"type": "SkeletonGraphic", "skeletonData": "Spine/LoseCookie", "raycastTarget": False},
                                              {"type": "LoseSpineController", "Show": "show", "Stand": "stand", "objTextFail": "../TextFail"}]),
        N("TextFail", (420, 80), (0, -60), [TXT("So close! Try it again.", 28, BROWN)]),
        button("ButtonReplay", (200, 84), (-108, -220), GREEN_BTN, [label("Replay", 30)]),
        button("ButtonQuit", (200, 84), (108, -220), BLUE_BTN, [label("Map", 30)]),
    ])
    return panel_root("PanelFailed", [IMG(color=[0, 0, 0, 0.75], raycast=True), {"type": "UIFailed"},
                                      {"type": "Animator", "controller": "Animators/PanelShowHide"}], [content], 50, active=False)


def toggle(name, pos, icon):
    return {"name": name, "rect": {"size": [96, 96], "position": list(pos)},
            "components": [IMG(f"Textures/Splash/btn_{icon}_on"), {"type": "Button", "transition": "None"},
                           {"type": "EXButton", "onSprites": {"normal": f"Textures/Splash/btn_{icon}_on", "pressed": f"Textures/Splash/btn_{icon}_on_pressed"},
                            "offSprites": {"normal": f"Textures/Splash/btn_{icon}_off", "pressed": f"Textures/Splash/btn_{icon}_off_pressed"}},
                           {"type": "Animator", "controller": "Animators/ButtonPress"}]}


def pause():
    content = N("Content", (440, 600), (0, -1100), [{"type": "CanvasGroup"}], [
        frame((440, 600)),
        ribbon("Paused", 290),
        toggle("ButtonMusicOn", (-70, 170), "music"),
        toggle("ButtonSoundOn", (70, 170), "sound"),
        button("ButtonClose", (300, 84), (0, 40), GREEN_BTN, [label("Resume", 32)]),
        button("ButtonRetry", (300, 84), (0, -70), ORANGE_BTN, [label("Retry", 32)]),
        button("ButtonHome", (300, 84), (0, -180), BLUE_BTN, [label("Map", 32)]),
    ])
    return panel_root("PanelPause", [IMG(color=[0, 0, 0, 0], raycast=True), {"type": "UIPause"}, {"type": "ExPanel", "FadePanel": True}],
                      slide_marks() + [content], 50, active=False)


def win():
    rate = N("RateMenu", (440, 300), (0, -130), [IMG("Textures/UI/dialog", sliced=True), {"type": "RateOnPlaySceneDialog",
                                                  "arrSpriteContainText": ["Textures/Panels/rate_stars_1", "Textures/Panels/rate_stars_2"],
                                                  "imgContainText": "ImageText"}], [
        N("Heart", (90, 90), (0, 90), [IMG("Textures/Panels/rate_heart", raycast=False)]),
        N("Message", (400, 40), (0, 50), [TXT("Enjoying the game? Rate us!", 26, BROWN)]),
        N("ImageText", (380, 100), (0, -10), [IMG(raycast=False, preserve=True)]),
        button("ButtonYes", (180, 70), (-96, -90), GREEN_BTN, [label("Rate", 28)],
               calls=[{"target": "../..", "component": "RateOnPlaySceneDialog", "method": "OnCClickBtn_Yes"}]),
        button("ButtonNo", (180, 70), (96, -90), BLUE_BTN, [label("Later", 28)],
               calls=[{"target": "../..", "component": "RateOnPlaySceneDialog", "method": "OnClickBtn_No"}]),
    ], active=False)
    content = N("Content", (480, 680), (0, 0), [{"type": "CanvasGroup"}], [
        frame((480, 680)),
        ribbon("Level 1", 330, title_name="TextLevel"),
        N("Stars", (300, 130), (0, 210), [], [
            N("StarSlots", (300, 130), (0, 0), [IMG("Textures/Panels/stars_0", raycast=False)]),
            # The star player of the in-level interface joins this object when it is built.
            N("StarAction", (300, 130), (0, 0), [{"type": "SkeletonGraphic", "skeletonData": "Spine/WinStars", "raycastTarget": False},
                                                 dict({"type": "StarActionController"}, **STAR_ACTIONS)]),
        ]),
        N("NormalScore", (420, 36), (0, 112), [TXT("Score", 26, "#a0633a")]),
        N("HighScore", (420, 36), (0, 112), [TXT("New best score!", 28, ORANGE)], active=False),
        N("TextScore", (420, 60), (0, 66), [TXT("0", 48, BROWN)]),
        N("CoinTarget", (10, 10), (0, -30)),
        button("ButtonWatchVideo", (220, 84), (-104, -250), BLUE_BTN,
               [N("Icon", (48, 48), (-66, 3), [IMG("Textures/Panels/icon_video", raycast=False)]), label("Coins x2", 28, pos=(22, 3))]),
        button("ButtonQuit", (200, 84), (116, -250), GREEN_BTN, [label("Next", 32)], active=False),
        N("NoAdPos", (10, 10), (0, -250)),
        N("FloatCoin", (180, 70), (0, 150), [IMG("Textures/Panels/plate", sliced=True, raycast=False),
                                             {"type": "FloatCoin", "target": "../CoinTarget", "duration": 1, "ease": "OutBack"}],
          [N("Coin", (52, 52), (-56, 0), [IMG("Textures/Map/coin", raycast=False)]),
           N("TextNumber", (110, 56), (22, 0), [TXT("30", 32), {"type": "Animator", "controller": "Animators/NumberUp"}])]),
        rate,
    ])
    fx = [N("FxSunShines", (640, 640), (0, 220), [IMG("Textures/UI/shine", raycast=False), {"type": "Animator", "controller": "Animators/SunShine"}],
            active=False),
          N("FxSuccess", (460, 460), (0, 220), [IMG("Textures/Panels/confetti", raycast=False), {"type": "Animator", "controller": "Animators/Confetti"}],
            active=False)]
    return panel_root("PanelWin", [IMG(color=[0, 0, 0, 0], raycast=True), {"type": "UIWin", "fxSunShines": "FxSunShines", "fxSuccess": "FxSuccess",
                                                                          "txScore": "Content/TextScore", "txLevel": "Content/Ribbon/TextLevel",
                                                                          "stars": ["Content/Stars/StarSlots"],
                                                                          "objRateMenu": "Content/RateMenu",
                                                                          "scriptStarAction": "Content/Stars/StarAction",
                                                                          "objNormalScore": "Content/NormalScore", "objHighScore": "Content/HighScore"},
                                   {"type": "Animator", "controller": "Animators/PanelShowHide"}],
                      fx[:1] + [content] + fx[1:], 50, active=False)


def store_row(name, y, item, pack=False):
    kids = [N("TextTitle", (260, 36), (-40, 26), [TXT("", 26, BROWN, align="MiddleLeft")])] if pack else []
    props = [N("Coins", (200, 50), (-60, -8 if pack else 0), [], [N("Icon", (44, 44), (-70, 0), [IMG("Textures/Map/coin", raycast=False)]),
                                                                   N("Text", (150, 44), (20, 0), [TXT("0", 28, BROWN, align="MiddleLeft")])])]
    if pack:
        for k, (group, pic) in enumerate([("Hammer", "hammer"), ("BeforeRainbow", "before_same"), ("Same", "same"), ("Bomb", "bomb")]):
            props.append(N(group, (60, 60), (-140 + 64 * k, -50), [IMG(f"Textures/Rewards/{pic}", raycast=False)],
                           [N("Text", (60, 26), (14, -22), [TXT("x0", 20, INK)])]))
        props.append(N("Life", (60, 60), (116, -50), [IMG("Textures/Rewards/infinite_life", raycast=False)],
                       [N("Text", (60, 26), (14, -22), [TXT("0h", 20, INK)]),
                        N("ImageInfinite", (40, 40), (14, -22), [IMG("Textures/Panels/badge_plus", raycast=False)], active=False)]))
        props.append(N("Ads", (60, 60), (180, -50), [IMG("Textures/Panels/icon_video", raycast=False)]))
    kids.append(N("Props", (440, 130), (0, 0), [], props))
    kids.append(N("Container", (150, 70), (140, 10 if pack else 0), [],
                  [button("ButtonBuy", (150, 70), (0, 0), GREEN_BTN, [label("$0", 28)])]))
    return N(name, (440, 150 if pack else 98), (0, y), [IMG("Textures/Panels/row", sliced=True), {"type": "UIStoreItem", "itemName": item}], kids)


def store():
    ids = ["coins1000.0099", "coins5500.0499", "coins12000.0999", "coins25000.1999"]
    rows = [store_row(f"Item{k + 1}", 0, "q4_vlen736290558." + i) for k, i in enumerate(ids)]
    rows += [store_row(f"Pack{k + 1}", 0, "q4_vlen736290558." + i, True) for k, i in enumerate(["coinspack1.0199", "coinspack2.0399"])]
    content = N("Content", (500, 820), (0, 0), [], [
        frame((500, 820)),
        ribbon("Store", 400, name="ImageTitle"),
        N("RawImage", (500, 820), (0, 0), [IMG(color=[1, 1, 1, 0.15], raycast=False)], active=False),
        coin_plate("GameObject", (0, 320)),
        N("NoAds", (440, 80), (0, 240), [], [button("Button", (300, 70), (0, 0), BLUE_BTN, [label("Free coins", 28)])]),
        N("Scroll View", (460, 560), (0, -90), [{"type": "ScrollRect", "content": "Viewport/Content", "viewport": "Viewport", "horizontal": False}], [
            N("Viewport", (460, 560), (0, 0), [IMG(color=[1, 1, 1, 0.01]), {"type": "RectMask2D"}], [
                N("Content", (440, 900), (0, 170), [{"type": "VerticalLayoutGroup", "spacing": 10, "childAlignment": "UpperCenter",
                                                    "childControlWidth": False, "childControlHeight": False,
                                                    "childForceExpandWidth": False, "childForceExpandHeight": False}], rows)]),
            N("Scrollbar Vertical", (10, 540), (225, 0), [IMG(color=[0.1, 0.1, 0.2, 0.3])])]),
        close_button((226, 390)),
    ])
    return panel_root("PanelStore", [IMG(color=[0, 0, 0, 0.75], raycast=True), {"type": "UIStore"}], [content], 40)


def discount(tier, cls, price, coins):
    content = N("Content", (440, 600), (0, 0), [{"type": "CanvasGroup"}, {"type": "Animator", "controller": "Animators/PanelContentPop"}], [
        frame((440, 600)),
        ribbon("Special offer", 290),
        N("Pack", (200, 200), (0, 120), [IMG("Textures/Panels/pack", raycast=False)]),
        N("Coins", (300, 50), (0, -10), [], [N("Icon", (48, 48), (-90, 0), [IMG("Textures/Map/coin", raycast=False)]),
                                            N("Text", (220, 48), (30, 0), [TXT(f"{coins:,}", 34, BROWN)])]),
        N("PriceTag", (180, 76), (0, -90), [IMG("Textures/Panels/price_tag", sliced=True)], [label(price, 32)]),
        button("ButtonBuy", (240, 84), (0, -200), GREEN_BTN, [label("Buy", 32)]),
        close_button((200, 270)),
    ])
    comps = [IMG(color=[0, 0, 0, 197 / 255], raycast=True), {"type": "ExPanel", "FadePanel": True}]
    if cls:
        comps.insert(1, {"type": cls})
    return panel_root(f"PanelDiscount{tier}", comps, [content], 60)


def watch_video():
    content = N("Content", (460, 560), (0, -1100), [{"type": "CanvasGroup"}], [
        frame((460, 560)),
        ribbon("Out of moves", 270),
        coin_plate("Btn_coin", (0, 196)),
        N("Picture", (180, 180), (0, 60), [IMG("Textures/Panels/revive_clock", raycast=False)]),
        button("ButtonWatchVideo", (320, 84), (0, -160), BLUE_BTN,
               [N("Icon", (48, 48), (-100, 3), [IMG("Textures/Panels/icon_video", raycast=False)]), label("+5 moves", 28, pos=(24, 3))]),
        close_button((200, 250)),
    ])
    return panel_root("WatchVideo", [IMG(color=[0, 0, 0, 0], raycast=True), {"type": "WatchVideo"}, {"type": "ExPanel", "FadePanel": True}],
                      slide_marks() + [content, raycast_mask()], 60)


def quit_game():
    content = N("Content", (420, 420), (0, 0), [{"type": "CanvasGroup"}], [
        frame((420, 420)),
        N("Door", (150, 150), (0, 80), [IMG("Textures/Panels/quit_door", raycast=False)]),
        N("Question", (380, 50), (0, -30), [TXT("Leave the game?", 30, BROWN)]),
        button("ButtonQuit", (170, 80), (-94, -130), ORANGE_BTN, [label("Quit", 30)]),
        button("ButtonClose", (170, 80), (94, -130), GREEN_BTN, [label("Stay", 30)]),
    ])
    return panel_root("PanelQuitGame", [IMG(color=[0, 0, 0, 0], raycast=True), {"type": "UIQuitGame"}], [content], 90)


def rate_page():
    content = N("Content", (440, 460), (0, 0), [{"type": "CanvasGroup"}], [
        frame((440, 460)),
        ribbon("Rate us", 220),
        N("Heart", (120, 120), (0, 90), [IMG("Textures/Panels/rate_heart", raycast=False)]),
        N("Stars", (380, 100), (0, -20), [IMG("Textures/Panels/rate_stars_1", raycast=False, preserve=True)]),
        N("Message", (400, 40), (0, -90), [TXT("Do you like the game?", 26, BROWN)]),
        button("ButtonRate", (240, 80), (0, -170), GREEN_BTN, [label("5 stars!", 30)]),
        close_button((200, 200)),
    ])
    return panel_root("RatePage", [IMG(color=[0, 0, 0, 0.75], raycast=True), {"type": "RatePage"},
                                   {"type": "Animator", "controller": "Animators/PanelShowHide"}], [content], 60)


HEADS = [f"Textures/Panels/head_{k}" for k in range(5)]


def rank_row(name, y, sprite="Textures/Panels/row", active=True):
    return N(name, (440, 98), (0, y), [IMG(sprite, sliced=True), {"type": "UIRankItem", "imageHeads": HEADS}], [
        N("Rank", (70, 70), (-170, 0), [], [N("Text", (70, 50), (0, 0), [TXT("4", 30, BROWN)])]
          + [N(f"Image{k}", (64, 64), (0, 0), [IMG(f"Textures/Panels/medal_{k}", raycast=False)], active=False) for k in (1, 2, 3)]),
        N("ImageHead", (70, 70), (-96, 0), [IMG(HEADS[0], raycast=False)]),
        N("TextName", (170, 40), (20, 16), [TXT("Player", 26, BROWN, align="MiddleLeft")]),
        N("Level", (120, 34), (-10, -22), [], [N("Text", (120, 34), (0, 0), [TXT("0", 22, "#a0633a", align="MiddleLeft")])]),
        N("Star", (110, 40), (150, 0), [], [N("Icon", (36, 36), (-34, 0), [IMG("Textures/Map/star_on", raycast=False)]),
                                           N("Text", (80, 40), (18, 0), [TXT("0", 24, BROWN)])]),
    ], active)


def rank():
    content = N("Content", (480, 820), (0, 0), [], [
        frame((480, 820)),
        ribbon("Leaderboard", 400),
        rank_row("ItemTemplate", 0, active=False),
        N("Scroll View", (460, 560), (0, 40), [{"type": "ScrollRect", "content": "Viewport/Content", "viewport": "Viewport", "horizontal": False}], [
            N("Viewport", (460, 560), (0, 0), [IMG(color=[1, 1, 1, 0.01]), {"type": "RectMask2D"}], [
                N("Content", (440, 560), (0, 0), [{"type": "VerticalLayoutGroup", "spacing": 8, "childAlignment": "UpperCenter",
                                                  "childControlWidth": False, "childControlHeight": False,
                                                  "childForceExpandWidth": False, "childForceExpandHeight": False}])])]),
        N("GoogleConnect", (440, 400), (0, 60), [], [
            N("Info", (400, 80), (0, 110), [TXT("See how you rank among your friends", 26, BROWN)]),
            button("Button", (300, 84), (0, 0), GREEN_BTN, [label("Connect", 32)]),
            N("ImageLoading", (100, 100), (0, 0), [IMG("Textures/Panels/loading", raycast=False)], active=False),
            N("ImageComingSoon", (320, 92), (0, -110), [IMG("Textures/Panels/badge_orange", sliced=True)], [label("Coming soon", 32)],
              active=False),
        ]),
        rank_row("PlayerRankData", -300, "Textures/Panels/row_player"),
        close_button((226, 390)),
    ])
    return panel_root("PanelRank", [IMG(color=[0, 0, 0, 0.75], raycast=True), {"type": "UIRank"}], [content], 40)


def rank_item_template():
    row = rank_row("UIRankItemTemplate", 0)
    return row


def play_panels():
    return {"name": "CanvasPanels",
            "components": [{"type": "Canvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": 50},
                           {"type": "CanvasScaler", "referenceResolution": [540, 960], "matchWidthOrHeight": 1, "screenMatchMode": "Expand"},
                           {"type": "PlayScenePanels"}],
            "children": [out_of_move(), failed(), pause(), win()]}


# --- animators and skeletons -------------------------------------------------------------------

# The win stars' animations by name, as the star player on the win panel plays them, and how long
# each count's animation runs before the player starts its looping shine.
STAR_ACTIONS = {"star1ActionName": "star1", "star2ActionName": "star2", "star3ActionName": "star3",
                "star1GlassActionName": "star1_glass", "star2GlassActionName": "star2_glass", "star3GlassActionName": "star3_glass"}
STAR_LENGTHS = (0.967, 1.67, 2.33)

def animators():
    pop = {"defaultState": "PanelContentPopShow", "states": {
        "PanelContentPopShow": {"duration": 0.32, "tracks": {"scale": [[0, 0], [0.2, 1.06], [0.32, 1]], "alpha": [[0, 0], [0.12, 1]]}},
        "PanelContentPopOut": {"duration": 0.3, "tracks": {"scale": [[0, 1], [0.3, 0.6]], "alpha": [[0, 1], [0.3, 0]]}}}}
    write_json("Animators/PanelContentPop", pop)
    show_hide = {"defaultState": "Show", "parameters": {"Show": "trigger", "Hide": "trigger"}, "states": {
        "Show": {"duration": 0.36, "tracks": {"Content/scale": [[0, 0.6], [0.22, 1.08], [0.36, 1]], "Content/alpha": [[0, 0], [0.14, 1]]}},
        "Hide": {"duration": 0.25, "tracks": {"Content/scale": [[0, 1], [0.25, 0.7]], "Content/alpha": [[0, 1], [0.25, 0]]},
                 "events": [{"time": 1.0, "method": "OnFrameCloseComplete"}]}},
        "transitions": [{"from": "Any", "to": "Show", "trigger": "Show"}, {"from": "Any", "to": "Hide", "trigger": "Hide"}]}
    write_json("Animators/PanelShowHide", show_hide)
    write_json("Animators/Glow", {"defaultState": "Pulse", "states": {"Pulse": {"duration": 1.2, "loop": True, "tracks": {
        "scale": [[0, 0.94], [0.6, 1.06], [1.2, 0.94]], "alpha": [[0, 0.7], [0.6, 1], [1.2, 0.7]]}}}})
    write_json("Animators/SunShine", {"defaultState": "Spin", "states": {"Spin": {"duration": 8, "loop": True, "tracks": {
        "rotation": [[0, 0], [8, -360]], "alpha": [[0, 0], [0.4, 0.9]]}}}})
    write_json("Animators/Confetti", {"defaultState": "Burst", "states": {"Burst": {"duration": 1.4, "tracks": {
        "scale": [[0, 0.2], [0.35, 1.1], [1.4, 1.25]], "alpha": [[0, 0], [0.1, 1], [0.9, 1], [1.4, 0]], "rotation": [[0, 0], [1.4, 25]]}}}})
    write_json("Animators/NumberUp", {"defaultState": "Idle", "states": {
        "Idle": {"duration": 0.1, "tracks": {"scale": [[0, 1]]}},
        "NumberUp": {"duration": 0.12, "tracks": {"scale": [[0, 1.25], [0.12, 1]]}}}})
    write_json("Animators/QuitGame", {"defaultState": "Idle", "states": {"Idle": {"duration": 0.1, "tracks": {}}}})
    stars = {"skins": {"default": "Textures/Panels/stars_0"}, "animations": {}}
    for n in range(1, 4):
        frames = [f"Textures/Panels/stars_{k}" for k in range(n + 1)]
        d = STAR_LENGTHS[n - 1]
        stars["animations"][f"star{n}"] = {"duration": d, "tracks": {"scale": [[0, 0.8], [d * 0.5, 1.12], [d, 1]]}, "frames": frames}
        stars["animations"][f"star{n}_glass"] = {"duration": 1.6, "loop": True, "tracks": {"scale": [[0, 1], [0.8, 1.04], [1.6, 1]]},
                                                 "frames": [f"Textures/Panels/stars_{n}", f"Textures/Panels/stars_{n}_shine"]}
    write_json("Spine/WinStars", stars)
    lose = {"skins": {"default": "Textures/Panels/sad_cookie"}, "animations": {
        "show": {"duration": 1.33, "tracks": {"scale": [[0, 0.2], [0.5, 1.15], [0.8, 0.95], [1.33, 1]], "rotation": [[0, -30], [0.8, 6], [1.33, 0]]}},
        "stand": {"duration": 2.4, "loop": True, "tracks": {"positionY": [[0, 0], [1.2, -6], [2.4, 0]]},
                  "frames": ["Textures/Panels/sad_cookie", "Textures/Panels/sad_cookie", "Textures/Panels/sad_cookie",
                             "Textures/Panels/sad_cookie_blink"]}}}
    write_json("Spine/LoseCookie", lose)


def main():
    pictures()
    animators()
    for name, make in [("PanelLevelInfo", level_info), ("PanelBuyGameBeforeItem", buy_before_item), ("PanelStore", store),
                       ("WatchVideo", watch_video), ("PanelQuitGame", quit_game), ("RatePage", rate_page), ("PanelRank", rank),
                       ("UIRankItemTemplate", rank_item_template)]:
        write_json("Prefabs/UI/" + name, make())
    tiers = [("0099", "UIDiscount0099", "$0.99", 1000), ("0499", "UIDiscount0499", "$4.99", 5500), ("0999", None, "$9.99", 12000),
             ("1999", "UIDiscount1999", "$19.99", 25000), ("4999", "UIDiscount4999", "$49.99", 70000), ("9999", "UIDiscount9999", "$99.99", 150000)]
    for tier, cls, price, coins in tiers:
        write_json(f"Prefabs/UI/PanelDiscount{tier}", discount(tier, cls, price, coins))
    write_json("Prefabs/UI/CanvasPanels", play_panels())


if __name__ == "__main__":
    main()
