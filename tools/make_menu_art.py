#!/usr/bin/env python3
"""Writes the pictures of the start screen, the world map and the meta panels as SVG files under
resources/, in the board's style (tools/make_board_art.py): flat shapes with a dark outline, a
soft highlight and a drop shadow, on the game's blue, cream and gold. Run it again after changing
the art. Large backgrounds are written small and drawn scaled up (the software renderer cannot
rasterise full-screen SVGs at full size)."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_board_art as board  # noqa: E402

INK = board.INK
CREAM, CREAM2, BROWN, GOLD = "#fff4e0", "#ffe7c2", "#7a3e1d", "#f4d58d"
BLUE, NAVY, GREEN, GREEN_D = "#3a78c2", "#1d2d44", "#5cd65c", "#2f8f2f"
ORANGE, YELLOW, RED, RED_D = "#e0502a", "#ffd23f", "#e63946", "#9d1c27"
SKY_BLUE, SKY_BLUE_D = "#4fa3dc", "#2a6fa8"


def write(path, body, size, view=None, extra=""):
    full = os.path.join(board.HERE, path + ".svg")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    w, h = size
    vw, vh = view if view else size
    with open(full, "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {vw} {vh}"{extra}>\n{body}</svg>\n')


def rrect(x, y, w, h, r, fill, stroke=None, sw=0, opacity=None):
    s = f' stroke="{stroke}" stroke-width="{sw}"' if stroke else ""
    o = f' opacity="{opacity}"' if opacity is not None else ""
    return f'  <rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="{fill}"{s}{o}/>\n'


def circle(cx, cy, r, fill, stroke=None, sw=0, opacity=None):
    s = f' stroke="{stroke}" stroke-width="{sw}"' if stroke else ""
    o = f' opacity="{opacity}"' if opacity is not None else ""
    return f'  <circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}"{s}{o}/>\n'


def path(d, fill="none", stroke=None, sw=0, opacity=None, cap="round"):
    s = f' stroke="{stroke}" stroke-width="{sw}" stroke-linecap="{cap}" stroke-linejoin="round"' if stroke else ""
    o = f' opacity="{opacity}"' if opacity is not None else ""
    return f'  <path d="{d}" fill="{fill}"{s}{o}/>\n'


def shade(hex_colour, k):
    """Darker (k < 1) or lighter (k > 1) of a colour."""
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    if k < 1:
        r, g, b = (int(c * k) for c in (r, g, b))
    else:
        t = k - 1
        r, g, b = (int(c + (255 - c) * t) for c in (r, g, b))
    return f"#{r:02x}{g:02x}{b:02x}"


def pill(w, h, fill, pressed=False):
    """A raised rounded button face of w x h, sliced by its round ends."""
    r = h // 2 - 2
    dy = 4 if pressed else 0
    face = shade(fill, 0.88) if pressed else fill
    body = rrect(2, 8, w - 4, h - 10, r, shade(fill, 0.55))
    body += rrect(2, 2 + dy, w - 4, h - 10, r, face, INK, 4)
    body += rrect(14, 8 + dy, w - 28, (h - 10) // 3, (h - 10) // 6, "#ffffff", opacity=0.3)
    return body


def round_button(d, fill, icon, pressed=False):
    c = d / 2
    dy = 4 if pressed else 0
    face = shade(fill, 0.85) if pressed else fill
    body = circle(c, c + 4, c - 4, shade(fill, 0.55))
    body += circle(c, c - 2 + dy, c - 6, face, INK, 4)
    body += f'  <ellipse cx="{c - d * 0.12}" cy="{c - d * 0.2 + dy}" rx="{d * 0.2}" ry="{d * 0.1}" fill="#ffffff" opacity="0.35"/>\n'
    body += f'  <g transform="translate(0 {dy - 2})">\n{icon}  </g>\n'
    return body


# --- icons drawn in a 100 x 100 box, centred on (50, 50), scaled into buttons ---

def scaled(icon, d, k=1.0):
    s = d / 100 * k
    off = d / 2 - 50 * s
    return f'  <g transform="translate({off:.1f} {off:.1f}) scale({s:.3f})">\n{icon}  </g>\n'


def icon_music(off=False):
    ico = path("M40 70 L40 28 L72 20 L72 62", stroke="#ffffff", sw=8)
    ico += f'  <ellipse cx="32" cy="72" rx="11" ry="9" fill="#ffffff"/>\n  <ellipse cx="64" cy="64" rx="11" ry="9" fill="#ffffff"/>\n'
    return ico + (slash() if off else "")


def icon_sound(off=False):
    ico = path("M22 40 L36 40 L54 24 L54 76 L36 60 L22 60 Z", fill="#ffffff")
    if not off:
        ico += path("M64 38 Q72 50 64 62", stroke="#ffffff", sw=7) + path("M72 28 Q86 50 72 72", stroke="#ffffff", sw=7)
    return ico + (slash() if off else "")


def slash():
    return path("M20 80 L80 20", stroke=RED_D, sw=14) + path("M20 80 L80 20", stroke=RED, sw=8)


def icon_star(fill="#ffffff", r=36, stroke=None):
    pts = " ".join(f"{x:.1f},{y:.1f}" for x, y in board.star(50, 52, r))
    s = f' stroke="{stroke}" stroke-width="5" stroke-linejoin="round"' if stroke else ""
    return f'  <polygon points="{pts}" fill="{fill}"{s}/>\n'


def icon_power():
    return path("M36 32 A26 26 0 1 0 64 32", stroke="#ffffff", sw=9) + path("M50 20 L50 50", stroke="#ffffff", sw=9)


def icon_gear():
    body = ""
    for k in range(8):
        a = math.radians(45 * k)
        x, y = 50 + 30 * math.cos(a), 50 + 30 * math.sin(a)
        body += f'  <rect x="{x - 8:.1f}" y="{y - 8:.1f}" width="16" height="16" rx="3" fill="#ffffff" transform="rotate({45 * k} {x:.1f} {y:.1f})"/>\n'
    return body + circle(50, 50, 28, "#ffffff") + circle(50, 50, 11, SKY_BLUE_D)


def icon_trophy():
    body = path("M30 22 L70 22 L70 40 Q70 64 50 66 Q30 64 30 40 Z", fill="#ffffff")
    body += path("M30 30 Q14 30 16 42 Q18 54 32 52", stroke="#ffffff", sw=6)
    body += path("M70 30 Q86 30 84 42 Q82 54 68 52", stroke="#ffffff", sw=6)
    return body + rrect(44, 64, 12, 12, 2, "#ffffff") + rrect(32, 74, 36, 10, 4, "#ffffff")


def icon_back():
    return path("M60 24 L32 50 L60 76", stroke="#ffffff", sw=12)


def icon_plus():
    return path("M50 26 L50 74 M26 50 L74 50", stroke="#ffffff", sw=12)


def icon_play():
    return f'  <polygon points="38,26 76,50 38,74" fill="#ffffff" stroke="#ffffff" stroke-width="8" stroke-linejoin="round"/>\n'


def icon_close():
    return path("M30 30 L70 70 M70 30 L30 70", stroke="#ffffff", sw=12)


def icon_video():
    return rrect(16, 30, 50, 40, 8, "#ffffff") + f'  <polygon points="66,50 86,34 86,66" fill="#ffffff"/>\n'


def icon_lock(fill="#c9ced6"):
    body = path("M34 48 L34 36 A16 16 0 0 1 66 36 L66 48", stroke=INK, sw=12)
    body += path("M34 48 L34 36 A16 16 0 0 1 66 36 L66 48", stroke=fill, sw=6)
    body += rrect(24, 46, 52, 40, 8, fill, INK, 5)
    body += circle(50, 62, 6, INK) + rrect(47, 62, 6, 12, 2, INK)
    return body


def icon_check():
    return path("M24 52 L42 70 L76 32", stroke=INK, sw=18) + path("M24 52 L42 70 L76 32", stroke=GREEN, sw=10)


# --- reward pictures (100 x 100) ---

def coin_picture():
    body = circle(50, 54, 40, "#b8860b") + circle(50, 50, 40, YELLOW, INK, 5)
    body += circle(50, 50, 28, "none", "#e0a800", 5)
    body += icon_star("#fff7c2", 16).replace('cy="52"', 'cy="50"')
    body += f'  <ellipse cx="36" cy="32" rx="10" ry="6" fill="#ffffff" opacity="0.6"/>\n'
    return body


def hammer_picture():
    body = f'  <g transform="rotate(-35 50 50)">\n'
    body += rrect(44, 40, 12, 52, 5, "#c08552", INK, 4)
    body += rrect(20, 16, 60, 30, 8, "#8d99ae", INK, 5)
    body += rrect(24, 20, 52, 8, 4, "#ffffff", opacity=0.4)
    return body + "  </g>\n"


def bomb_picture():
    body = circle(46, 58, 32, "#33304a", INK, 5)
    body += path("M64 34 Q74 18 88 22", stroke=INK, sw=7)
    body += circle(88, 20, 9, YELLOW) + circle(88, 20, 4, ORANGE)
    body += circle(36, 48, 8, "#ffffff", opacity=0.6)
    return body


def piece_picture(form):
    """A pre-level booster: a board piece of colour 1 with its special mark, in 100 x 100."""
    if form == "same":
        inner = board.rainbow()
    elif form == "bomb":
        inner = board.piece(1) + board.bomb_mark()
    else:
        inner = board.piece(1) + board.arrows(True)
    return f'  <g transform="translate(4 4) scale(0.575)">\n{inner}  </g>\n'


def same_picture():
    return f'  <g transform="translate(4 4) scale(0.575)">\n{board.rainbow()}  </g>\n'


def heart_picture():
    return path("M50 84 C10 56 14 22 36 22 C46 22 50 32 50 32 C50 32 54 22 64 22 C86 22 90 56 50 84 Z", fill=RED, stroke=INK, sw=5)


def giftbox(fill, ribbon, open_lid=False):
    body = rrect(24, 84, 112, 62, 8, shade(fill, 0.6))
    body += rrect(24, 78, 112, 64, 8, fill, INK, 5)
    body += rrect(70, 78, 20, 64, 2, ribbon, INK, 3)
    lid_y = 48 if open_lid else 60
    body += rrect(16, lid_y, 128, 26, 8, shade(fill, 1.15), INK, 5)
    body += rrect(70, lid_y, 20, 26, 2, ribbon, INK, 3)
    body += path(f"M80 {lid_y} C60 {lid_y - 30} 40 {lid_y - 16} 56 {lid_y - 2} Z", fill=ribbon, stroke=INK, sw=4)
    body += path(f"M80 {lid_y} C100 {lid_y - 30} 120 {lid_y - 16} 104 {lid_y - 2} Z", fill=ribbon, stroke=INK, sw=4)
    body += rrect(30, 84, 40, 8, 4, "#ffffff", opacity=0.3)
    return body


def chest(fill, band, glow=False):
    body = ""
    if glow:
        for k in range(12):
            a = math.radians(30 * k)
            body += path(f"M80 80 L{80 + 78 * math.cos(a):.1f} {80 + 78 * math.sin(a):.1f}", stroke="#fff3b0", sw=10, opacity=0.55)
        body += circle(80, 80, 56, "#fff3b0", opacity=0.5)
    body += rrect(22, 82, 116, 60, 10, shade(fill, 0.6))
    body += rrect(22, 76, 116, 62, 10, fill, INK, 5)
    body += path("M22 80 L22 64 Q22 34 80 34 Q138 34 138 64 L138 80 Z", fill=shade(fill, 1.12), stroke=INK, sw=5)
    body += rrect(36, 34, 12, 104, 3, band, INK, 3) + rrect(112, 34, 12, 104, 3, band, INK, 3)
    body += rrect(66, 70, 28, 30, 6, YELLOW, INK, 4) + circle(80, 82, 4, INK)
    body += rrect(34, 44, 40, 8, 4, "#ffffff", opacity=0.3)
    return body


# --- backgrounds ---

def bubbles(seed, n, w, h, colour="#ffffff", opacity=0.12):
    body = f'  <g fill="{colour}" opacity="{opacity}">\n'
    x = seed
    for k in range(n):
        x = (x * 7919 + 104729) % 100003
        cx, cy, r = x % w, (x // 7) % h, 18 + (x // 13) % 60
        body += f'    <circle cx="{cx}" cy="{cy}" r="{r}"/>\n'
    return body + "  </g>\n"


def hills(w, h, layers):
    body = ""
    for k, (col, y, amp) in enumerate(layers):
        d = f"M0 {h} L0 {y}"
        steps = 6
        for s in range(1, steps + 1):
            x0 = w * (s - 0.5) / steps
            x1 = w * s / steps
            yy = y - amp * (1 if (s + k) % 2 else -0.4)
            d += f" Q{x0:.0f} {yy:.0f} {x1:.0f} {y}"
        d += f" L{w} {h} Z"
        body += path(d, fill=col)
    return body


def splash_background(sky, sky2, hill_cols, sun):
    w, h = 540, 960
    body = f'  <rect width="{w}" height="{h}" fill="{sky}"/>\n'
    body += bubbles(3, 14, w, 620, colour=sky2, opacity=0.45)
    body += circle(470, 610, 56, sun, opacity=0.9) + circle(470, 610, 76, sun, opacity=0.25)
    body += hills(w, h, [(hill_cols[0], 700, 60), (hill_cols[1], 780, 50), (hill_cols[2], 870, 40)])
    return body


def world_card(k):
    """Card picture of world k (0-based): a small landscape in the world's colours, 400 x 360."""
    themes = [
        ("#8fd3ff", ["#7bc96f", "#5fae55", "#3f8f3a"], "#ffd23f"),   # Cookie Meadow
        ("#9ad7f0", ["#4fa3dc", "#2a6fa8", "#7bc96f"], "#fff3b0"),   # Jelly Lake
        ("#ffc6a5", ["#e07a5f", "#c4553f", "#8d3b2e"], "#ffe066"),   # Candy Canyon
        ("#cfe8ff", ["#ffffff", "#dbe7f5", "#a9bcd6"], "#ffd23f"),   # Frosting Peaks
        ("#ffe5b4", ["#f2c27a", "#4fa3dc", "#e0a45a"], "#ff9f1c"),   # Caramel Coast
        ("#c7e9b0", ["#8cc084", "#5e8c61", "#cc79a7"], "#fff3b0"),   # Berry Woods
        ("#ffe8a3", ["#f2d07a", "#e0b25a", "#c9933d"], "#ff7b00"),   # Sugar Desert
        ("#d8f3ff", ["#a5dcf7", "#56b4e9", "#ffffff"], "#fff7a0"),   # Mint Glacier
        ("#b9a7d6", ["#7a5c3e", "#5c3a21", "#3b2314"], "#f4d58d"),   # Cocoa Caves
        ("#ffd6f5", ["#cc79a7", "#9b5de5", "#56b4e9"], "#ffd23f"),   # Rainbow Castle
    ]
    sky, hill_cols, sun = themes[k % len(themes)]
    w, h = 400, 360
    body = rrect(0, 0, w, h, 30, sky)
    body += bubbles(11 + k, 6, w, 200, opacity=0.25)
    body += circle(310, 90, 44, sun) + circle(310, 90, 60, sun, opacity=0.3)
    body += hills(w, h, [(hill_cols[0], 230, 40), (hill_cols[1], 275, 30), (hill_cols[2], 320, 24)])
    # A winding road of level dots toward the horizon.
    for j, (x, y) in enumerate([(70, 330), (130, 300), (200, 312), (262, 282), (318, 262), (352, 236)]):
        r = 13 - j
        body += circle(x, y + 3, r, shade(BROWN, 0.8)) + circle(x, y, r, CREAM, INK, 3)
    body += f'  <g transform="translate(150 120) scale(0.62)">\n{board.piece(k % 6 + 1)}  </g>\n'
    return body


# --- the files ---

def splash():
    write("Textures/Splash/bg_splash_1", splash_background(BLUE, SKY_BLUE, ["#7bc96f", "#5fae55", "#3f8f3a"], YELLOW),
          (270, 480), (540, 960), ' data-ppu="50"')
    write("Textures/Splash/bg_splash_2", splash_background("#6a4c93", "#9b5de5", ["#cc79a7", "#a3588a", "#7b3f6e"], "#ffb703"),
          (270, 480), (540, 960), ' data-ppu="50"')
    write("Textures/Splash/bg_fade", '  <rect width="8" height="8" fill="#000000"/>\n', (8, 8), None, ' data-ppu="0.8"')
    write("Textures/Splash/title_plate", rrect(4, 12, 472, 150, 60, BROWN, opacity=0.45) + rrect(4, 4, 472, 150, 60, CREAM, INK, 5)
          + rrect(16, 16, 448, 126, 50, CREAM2) + rrect(40, 22, 400, 26, 13, "#ffffff", opacity=0.5), (480, 170))
    for name, fill, icon in (("btn_play", GREEN, scaled(icon_play(), 180, 0.9)),):
        write(f"Textures/Splash/{name}", round_button(180, fill, icon), (180, 180))
        write(f"Textures/Splash/{name}_pressed", round_button(180, fill, icon, True), (180, 180))
    for name, fill, on, off in (("music", SKY_BLUE, icon_music(), icon_music(True)), ("sound", SKY_BLUE, icon_sound(), icon_sound(True))):
        for state, ico in (("on", on), ("off", off)):
            write(f"Textures/Splash/btn_{name}_{state}", round_button(96, fill, scaled(ico, 96, 0.8)), (96, 96))
            write(f"Textures/Splash/btn_{name}_{state}_pressed", round_button(96, fill, scaled(ico, 96, 0.8), True), (96, 96))
    write("Textures/Splash/btn_rate", round_button(96, ORANGE, scaled(icon_star(), 96, 0.9)), (96, 96))
    write("Textures/Splash/btn_power", round_button(80, RED, scaled(icon_power(), 80, 0.8)), (80, 80))


def map_art():
    w, h = 540, 960
    bg = f'  <rect width="{w}" height="{h}" fill="#5fb0e8"/>\n' + bubbles(5, 16, w, 500, opacity=0.18)
    bg += hills(w, h, [("#8fd18a", 640, 50), ("#6fbd69", 760, 44), ("#4e9c49", 880, 36)])
    write("Textures/Map/map_bg", bg, (270, 480), (540, 960))
    write("Textures/Map/bar", rrect(0, 0, 96, 96, 0, NAVY, opacity=0.82) + rrect(0, 88, 96, 8, 0, GOLD), (96, 96), None, ' data-border="8 8 8 8"')
    write("Textures/Map/bar_bottom", rrect(0, 0, 96, 96, 0, NAVY, opacity=0.82) + rrect(0, 0, 96, 8, 0, GOLD), (96, 96), None, ' data-border="8 8 8 8"')
    write("Textures/Map/coin_plate", rrect(2, 6, 92, 52, 26, "#000000", opacity=0.3) + rrect(2, 2, 92, 52, 26, "#0f1a2b", GOLD, 4),
          (96, 60), None, ' data-border="28 28 28 28"')
    write("Textures/Map/coin", coin_picture(), (100, 100))
    write("Textures/Map/btn_plus", round_button(56, GREEN, scaled(icon_plus(), 56, 0.7)), (56, 56))
    write("Textures/Map/btn_free", round_button(84, ORANGE, scaled(icon_video(), 84, 0.75)), (84, 84))
    write("Textures/Map/btn_return", round_button(84, SKY_BLUE, scaled(icon_back(), 84, 0.75)), (84, 84))
    write("Textures/Map/btn_games", round_button(96, GREEN, scaled(icon_trophy(), 96, 0.8)), (96, 96))
    write("Textures/Map/btn_setting", round_button(96, SKY_BLUE, scaled(icon_gear(), 96, 0.8)), (96, 96))
    write("Textures/Map/btn_green", pill(160, 84, GREEN), (160, 84), None, ' data-border="40 40 40 40"')
    write("Textures/Map/btn_green_pressed", pill(160, 84, GREEN, True), (160, 84), None, ' data-border="40 40 40 40"')
    # World cards: a picture per world, a title ribbon per world, the frame and the lock.
    ribbons = ["#e0502a", "#0072b2", "#d55e00", "#56b4e9", "#e0a45a", "#009e73", "#c9933d", "#2a9d8f", "#7a3e1d", "#cc79a7"]
    for k in range(10):
        write(f"Textures/Map/world_card_{k + 1}", world_card(k), (400, 360))
        col = ribbons[k]
        rib = path("M10 24 L40 24 L40 84 L10 84 L26 54 Z", fill=shade(col, 0.6), stroke=INK, sw=4)
        rib += path("M390 24 L360 24 L360 84 L390 84 L374 54 Z", fill=shade(col, 0.6), stroke=INK, sw=4)
        rib += rrect(32, 10, 336, 66, 14, col, INK, 5) + rrect(48, 18, 304, 14, 7, "#ffffff", opacity=0.3)
        write(f"Textures/Map/world_title_{k + 1}", rib, (400, 96))
    write("Textures/Map/card_frame", rrect(4, 14, 432, 500, 40, BROWN, opacity=0.45) + rrect(4, 4, 432, 500, 40, CREAM, INK, 6)
          + rrect(18, 18, 404, 472, 30, CREAM2), (440, 520), None, ' data-border="48 48 48 48"')
    write("Textures/Map/card_lock", rrect(0, 0, 400, 360, 30, "#1d2d44", opacity=0.62) + scaled(icon_lock(), 400, 0.5), (400, 360))
    write("Textures/Map/dot", circle(12, 13, 9, "#000000", opacity=0.25) + circle(12, 11, 9, "#ffffff", INK, 3), (24, 24))
    write("Textures/Map/dot_active", circle(14, 14, 11, YELLOW, INK, 3) + circle(11, 10, 3, "#ffffff", opacity=0.8), (28, 28))
    write("Textures/Map/page_panel", rrect(4, 12, 472, 520, 34, BROWN, opacity=0.4) + rrect(4, 4, 472, 520, 34, "#fff4e0", INK, 6)
          + rrect(16, 16, 448, 496, 26, "#ffe9c9"), (480, 540), None, ' data-border="44 44 44 44"')
    # Level buttons.
    write("Textures/Map/level_open", rrect(4, 10, 76, 72, 20, shade(ORANGE, 0.55)) + rrect(4, 4, 76, 72, 20, "#f6a04d", INK, 4)
          + rrect(12, 10, 60, 16, 8, "#ffffff", opacity=0.35), (84, 84))
    write("Textures/Map/level_open_pressed", rrect(4, 10, 76, 72, 20, shade(ORANGE, 0.55)) + rrect(4, 8, 76, 72, 20, "#e08a3a", INK, 4), (84, 84))
    write("Textures/Map/level_locked_cover", rrect(4, 10, 76, 72, 20, "#5b6573") + rrect(4, 4, 76, 72, 20, "#a3acb9", INK, 4)
          + rrect(12, 10, 60, 16, 8, "#ffffff", opacity=0.25) + f'  <g transform="translate(18 14) scale(0.48)">\n{icon_lock("#eef1f5")}  </g>\n',
          (84, 84))
    cur = circle(50, 50, 44, "none", "#ffffff", 8) + circle(50, 50, 44, "none", YELLOW, 4)
    write("Textures/Map/level_current", cur, (100, 100))
    write("Textures/Map/star_slot", icon_star("#6b4a2e", 40, INK).replace('cy="52"', 'cy="50"'), (100, 100))
    write("Textures/Map/star_on", icon_star(YELLOW, 40, INK), (100, 100))
    write("Textures/Map/level_hard", circle(20, 20, 17, RED, INK, 3) + path("M20 9 L20 22", stroke="#ffffff", sw=5) + circle(20, 29, 3, "#ffffff"),
          (40, 40))
    glow = "".join(rrect(0, 0, 60 - 12 * k, 600, 0, "#ffffff", opacity=0.16) for k in range(4))
    write("Textures/Map/edge_glow", glow, (60, 600))
    # Chests.
    write("Textures/Map/chest_blue", chest("#3a78c2", GOLD), (160, 160))
    write("Textures/Map/chest_blue_ready", chest("#3a78c2", GOLD, True), (160, 160))
    write("Textures/Map/chest_red", chest(RED, GOLD), (160, 160))
    write("Textures/Map/chest_red_ready", chest(RED, GOLD, True), (160, 160))
    write("Textures/Map/progress_bg", rrect(2, 2, 60, 20, 10, "#0f1a2b", GOLD, 3), (64, 24), None, ' data-border="12 10 12 10"')
    write("Textures/Map/progress_fill", rrect(2, 2, 60, 20, 10, YELLOW), (64, 24), None, ' data-border="12 10 12 10"')
    write("Textures/Map/label_plate", rrect(2, 2, 92, 36, 18, "#0f1a2b", GOLD, 3), (96, 40), None, ' data-border="20 18 20 18"')


def panels():
    write("Textures/UI/dialog", rrect(4, 16, 472, 600, 44, BROWN, opacity=0.45) + rrect(4, 4, 472, 600, 44, CREAM, INK, 6)
          + rrect(18, 18, 444, 572, 34, CREAM2), (480, 620), None, ' data-border="56 56 56 56"')
    write("Textures/UI/dialog_ribbon", path("M10 30 L50 30 L50 92 L10 92 L30 61 Z", fill=shade(ORANGE, 0.6), stroke=INK, sw=4)
          + path("M410 30 L370 30 L370 92 L410 92 L390 61 Z", fill=shade(ORANGE, 0.6), stroke=INK, sw=4)
          + rrect(36, 12, 348, 74, 16, ORANGE, INK, 5) + rrect(52, 20, 316, 16, 8, "#ffffff", opacity=0.3), (420, 100))
    write("Textures/UI/btn_close", round_button(80, RED, scaled(icon_close(), 80, 0.7)), (80, 80))
    write("Textures/UI/btn_blue", pill(160, 84, SKY_BLUE), (160, 84), None, ' data-border="40 40 40 40"')
    write("Textures/UI/notice", rrect(2, 2, 92, 52, 20, NAVY, GOLD, 3, 0.92), (96, 56), None, ' data-border="24 24 24 24"')
    write("Textures/UI/day_cell", rrect(3, 8, 114, 124, 20, BROWN, opacity=0.35) + rrect(3, 3, 114, 124, 20, "#ffffff", INK, 4)
          + rrect(3, 3, 114, 30, 14, SKY_BLUE), (120, 136), None, ' data-border="26 26 26 40"')
    write("Textures/UI/day_cell_done", rrect(3, 8, 114, 124, 20, BROWN, opacity=0.35) + rrect(3, 3, 114, 124, 20, "#e8f6e1", INK, 4)
          + rrect(3, 3, 114, 30, 14, GREEN_D), (120, 136), None, ' data-border="26 26 26 40"')
    write("Textures/UI/day_check", scaled(icon_check(), 64), (64, 64))
    glow = "".join(rrect(4 * k, 4 * k, 176 - 8 * k, 192 - 8 * k, 44 - 4 * k, YELLOW, opacity=0.3) for k in range(5))
    write("Textures/UI/day_glow", glow, (176, 192), None, ' data-border="60 60 60 60"')
    write("Textures/UI/reward_cell", rrect(4, 8, 112, 112, 24, BROWN, opacity=0.3) + rrect(4, 4, 112, 112, 24, "#ffffff", INK, 4), (120, 124))
    rays = ""
    for a in range(0, 360, 30):
        a0, a1 = math.radians(a - 7), math.radians(a + 7)
        rays += path(f"M100 100 L{100 + 98 * math.cos(a0):.0f} {100 + 98 * math.sin(a0):.0f} "
                     f"L{100 + 98 * math.cos(a1):.0f} {100 + 98 * math.sin(a1):.0f} Z", fill="#fff3b0", opacity=0.22)
    write("Textures/UI/shine", rays + circle(100, 100, 40, "#fff3b0", opacity=0.25), (200, 200))
    rewards = {"coin": coin_picture(), "hammer": hammer_picture(), "bomb": bomb_picture(), "same": same_picture(),
               "before_colrow": piece_picture("row"), "before_bomb": piece_picture("bomb"), "before_same": piece_picture("same"),
               "infinite_life": heart_picture()}
    for name, body in rewards.items():
        write(f"Textures/Rewards/{name}", body, (100, 100))
    write("Textures/Rewards/giftbox_blue", giftbox("#3a78c2", YELLOW), (160, 160))
    write("Textures/Rewards/giftbox_red", giftbox(RED, YELLOW), (160, 160))
    write("Textures/Rewards/giftbox_blue_open", giftbox("#3a78c2", YELLOW, True), (160, 160))
    write("Textures/Rewards/giftbox_red_open", giftbox(RED, YELLOW, True), (160, 160))


if __name__ == "__main__":
    splash()
    map_art()
    panels()
