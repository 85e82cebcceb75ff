#!/usr/bin/env python3
"""Writes the level's target list and target popup: their pictures as SVG (the row plate, the check
mark, the popup's plate, in the style of tools/make_menu_art.py), the row's animator controller and
the three templates (the list's row "Prefabs/UI/TargetItem", the list "Prefabs/PlayScene/UITarget"
and the popup "Prefabs/PlayScene/UIPopupTarget"). The targets' icons are the board's own target
pictures, named by each target. Run it again after changing the list or the popup."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_board_art as board  # noqa: E402
from make_level_panels import IMG, N, TXT, write_json  # noqa: E402
from make_menu_art import BROWN, CREAM, CREAM2, GOLD, GREEN, GREEN_D, INK, NAVY, circle, path, rrect, shade, write  # noqa: E402

ART = "Textures/HudTarget/"
# The list's reference canvas is 540 x 960 with its origin in the middle; its area at the top is
# x 185..455, y 8..108 from the top left.
# The list's place, from the canvas's top edge (its rows stay in the top strip on every window shape).
AREA_TOP = (320 - 270, -58)
ROW_W, ROW_H = 58, 92


def overlay_canvas(order):
    return [{"type": "Canvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": order},
            {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [540, 960], "matchWidthOrHeight": 1, "screenMatchMode": "Expand"}]


# --- pictures ---------------------------------------------------------------------------------

def row_plate():
    """A cream plate with a dark outline and a soft top highlight, sliced by its round corners."""
    body = rrect(3, 7, 52, 82, 16, shade(BROWN, 0.8), opacity=0.35)
    body += rrect(3, 3, 52, 82, 16, CREAM, INK, 4)
    body += rrect(10, 9, 38, 10, 5, "#ffffff", opacity=0.55)
    return body


def check_mark():
    """A green disc with a white tick."""
    body = circle(32, 35, 26, GREEN_D)
    body += circle(32, 32, 26, GREEN, INK, 4)
    body += path("M19 33 L28 42 L46 22", stroke="#ffffff", sw=8)
    body += f'  <ellipse cx="24" cy="18" rx="9" ry="4" fill="#ffffff" opacity="0.45"/>\n'
    return body


def popup_plate():
    """The popup's navy plate with a gold rim, sliced by its corners."""
    body = rrect(4, 10, 152, 112, 30, "#000000", opacity=0.3)
    body += rrect(4, 4, 152, 112, 30, NAVY, GOLD, 6)
    body += rrect(18, 14, 124, 14, 7, "#ffffff", opacity=0.18)
    return body


def missing_target_icons():
    """Icons of the targets whose pictures the board does not draw: the whole cake (its four
    corners make one on the board), the chocolate and the hard stone, in the board's style."""
    ink = board.INK
    cake = (f'  <rect x="20" y="28" width="120" height="116" rx="30" fill="#ffafcc" stroke="{ink}" stroke-width="6"/>\n'
            '  <path d="M20 76 Q50 96 80 76 Q110 96 140 76" fill="none" stroke="#ffffff" stroke-width="10" stroke-linecap="round"/>\n'
            + board.poly([(80, 6), (90, 28), (70, 28)], "#e63946", sw=4)
            + '  <ellipse cx="56" cy="46" rx="16" ry="7" fill="#ffffff" opacity="0.5"/>\n')
    board.write("Prefabs/Items/cake", cake)
    squares = "".join(f'  <rect x="{30 + 52 * (k % 2)}" y="{30 + 52 * (k // 2)}" width="46" height="46" rx="6" fill="#8b5a3c"/>\n'
                      for k in range(4))
    board.write("Prefabs/Items/chocolate1", f'  <rect x="20" y="20" width="120" height="120" rx="12" fill="#5c3a21" stroke="{ink}" stroke-width="6"/>\n'
                + squares)
    board.write("Prefabs/Items/hard_stone_target_sprite",
                f'  <rect x="12" y="12" width="136" height="136" rx="10" fill="#57534e" stroke="{ink}" stroke-width="6"/>\n'
                '  <rect x="34" y="34" width="92" height="92" rx="6" fill="none" stroke="#d6d3d1" stroke-width="6"/>\n')


def pictures():
    missing_target_icons()
    write(ART + "target_row_plate", row_plate(), (ROW_W, ROW_H), None, ' data-border="20 20 20 20"')
    write(ART + "target_check", check_mark(), (64, 64))
    write(ART + "target_popup_plate", popup_plate(), (160, 124), None, ' data-border="36 36 36 36"')


# --- animator ---------------------------------------------------------------------------------

def animator():
    """A landing punches the row; a finished row pops its check mark and then rests."""
    write_json("Animators/TargetItem", {
        "defaultState": "Idle",
        "parameters": {"OnCollect": "trigger", "OnComplete": "bool"},
        "states": {
            "Idle": {"duration": 0.1, "tracks": {"scale": [[0, 1]]}},
            "Collect": {"duration": 0.24, "tracks": {"scale": [[0, 1], [0.08, 1.22], [0.24, 1]]}},
            "Complete": {"duration": 0.36, "tracks": {"scale": [[0, 1], [0.36, 1]],
                                                      "Image/scale": [[0, 0.2], [0.22, 1.25], [0.36, 1]]}},
            "Done": {"duration": 0.1, "tracks": {"scale": [[0, 1]], "Image/scale": [[0, 1]]}},
        },
        "transitions": [
            {"from": "Any", "to": "Collect", "trigger": "OnCollect"},
            {"from": "Idle", "to": "Complete", "conditions": [["OnComplete", "true"]]},
            {"from": "Collect", "to": "Complete", "exitTime": 1.0, "conditions": [["OnComplete", "true"]]},
            {"from": "Collect", "to": "Idle", "exitTime": 1.0, "conditions": [["OnComplete", "false"]]},
            {"from": "Complete", "to": "Done", "exitTime": 1.0},
        ]})


# --- templates --------------------------------------------------------------------------------

def top_anchored(node, x_anchor=0.5):
    """The node placed from the canvas's top edge instead of its middle."""
    node["rect"]["anchorMin"] = [x_anchor, 1]
    node["rect"]["anchorMax"] = [x_anchor, 1]
    return node


def target_item():
    """One row of the list: its plate, the target's icon, the count and the hidden check mark."""
    return N("TargetItem", (ROW_W, ROW_H), (0, 0),
             [{"type": "Animator", "controller": "Animators/TargetItem"}],
             [N("Plate", (ROW_W, ROW_H), (0, 0), [IMG(ART + "target_row_plate", sliced=True, raycast=False)]),
              N("Icon", (45, 45), (0, 14), [IMG(raycast=False, preserve=True)]),
              N("Text", (ROW_W, 30), (0, -27), [TXT("0", 24, BROWN)]),
              N("Image", (32, 32), (0, -27), [IMG(ART + "target_check", raycast=False)], active=False)])


def ui_target():
    return {"name": "UITarget", "components": overlay_canvas(21) + [{"type": "CanvasGroup"}, {"type": "UITarget"}],
            "children": [top_anchored(N("ItemContainer", (ROW_W, ROW_H), AREA_TOP))]}


def popup_row():
    """A row of the popup: the target's icon with its count below."""
    return N("Row", (70, 70), (0, 0), [IMG(raycast=False, preserve=True)],
             [N("Text", (90, 36), (0, -56), [TXT("0", 28, CREAM2)])], active=False)


def ui_popup_target():
    # It waits above the canvas's top edge, drops to the middle and leaves past the right edge,
    # whatever the window's shape.
    content = top_anchored(N("Content", (420, 250), (0, 240),
                [IMG(ART + "target_popup_plate", sliced=True, raycast=False)],
                [N("Title", (360, 50), (0, 88), [TXT("Targets", 36, GOLD)]),
                 N("Container", (380, 130), (0, -10),
                   [{"type": "HorizontalLayoutGroup", "spacing": 24, "childAlignment": "MiddleCenter", "childControlWidth": False,
                     "childControlHeight": False, "childForceExpandWidth": False, "childForceExpandHeight": False}]),
                 popup_row()]))
    out_pos = N("OutPos", (10, 10), (490, 40))
    out_pos["rect"]["anchorMin"] = out_pos["rect"]["anchorMax"] = [1, 0.5]
    return {"name": "UIPopupTarget", "components": overlay_canvas(35) + [{"type": "UIPopupTarget"}],
            "children": [content, top_anchored(N("StartPos", (10, 10), (0, 240))), N("EndPos", (10, 10), (0, 40)), out_pos]}


def main():
    pictures()
    animator()
    write_json("Prefabs/UI/TargetItem", target_item())
    write_json("Prefabs/PlayScene/UITarget", ui_target())
    write_json("Prefabs/PlayScene/UIPopupTarget", ui_popup_target())


if __name__ == "__main__":
    main()
