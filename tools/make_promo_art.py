#!/usr/bin/env python3
"""Writes the pictures of the built-in app list (Textures/MoreGames/icon_NN and shot_NN, one pair per
app of the list) and the default promotion picture, as SVG files under resources/. Each app has its
own colour pair and motif; flat shapes with a dark outline, as the board's art. Run it again after
changing the art."""
import math
import os

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "Textures", "MoreGames")
INK = "#2a2233"

# (background, accent, motif) per app, in the list's order.
APPS = [
    ("#f5b971", "#d55e00", "cookie"), ("#2c3e66", "#f0e442", "moon"), ("#9ccfd8", "#5a6e7a", "pebbles"),
    ("#1f4e6b", "#f59a55", "lantern"), ("#7fc4e8", "#d55e00", "boat"), ("#b5e3a1", "#cc79a7", "kite"),
    ("#f7e08a", "#a86b12", "hexagon"), ("#b8a9d9", "#0072b2", "marbles"), ("#e4f1fb", "#56b4e9", "snow"),
    ("#f2d0a4", "#009e73", "cactus"), ("#1b1f3b", "#e7abc9", "orbit"), ("#8fd3c6", "#f59a55", "shell"),
    ("#d9ecb2", "#c0392b", "apple"), ("#3f6e3a", "#e67e22", "fox"), ("#141a33", "#fff7a0", "star"),
    ("#a5dcf7", "#0072b2", "bubbles"), ("#e6c79c", "#7a5230", "gear"),
]


def regular(n, cx, cy, r, rot=-90.0):
    return [(cx + r * math.cos(math.radians(rot + 360 * k / n)), cy + r * math.sin(math.radians(rot + 360 * k / n)))
            for k in range(n)]


def poly(points, fill, sw=4):
    pts = " ".join(f"{x:.1f},{y:.1f}" for x, y in points)
    return f'<polygon points="{pts}" fill="{fill}" stroke="{INK}" stroke-width="{sw}" stroke-linejoin="round"/>'


def circle(cx, cy, r, fill, sw=4):
    return f'<circle cx="{cx:.1f}" cy="{cy:.1f}" r="{r:.1f}" fill="{fill}" stroke="{INK}" stroke-width="{sw}"/>'


def motif(kind, cx, cy, s, accent, light):
    """One motif centred at (cx, cy), about 2s across."""
    if kind == "cookie":
        return circle(cx, cy, s, accent) + "".join(circle(cx + dx * s, cy + dy * s, s * 0.13, INK, 0)
                                                   for dx, dy in [(-0.4, -0.3), (0.35, -0.2), (0, 0.35), (-0.2, 0.1)])
    if kind == "moon":
        return circle(cx, cy, s, accent) + f'<circle cx="{cx + s * 0.45:.1f}" cy="{cy - s * 0.3:.1f}" r="{s * 0.8:.1f}" fill="{light}"/>'
    if kind == "pebbles":
        return "".join(f'<ellipse cx="{cx + dx * s:.1f}" cy="{cy + dy * s:.1f}" rx="{s * 0.42:.1f}" ry="{s * 0.3:.1f}" '
                       f'fill="{accent}" stroke="{INK}" stroke-width="4"/>' for dx, dy in [(-0.5, 0.3), (0.45, 0.35), (0, -0.35)])
    if kind == "lantern":
        return (f'<rect x="{cx - s * 0.55:.1f}" y="{cy - s * 0.7:.1f}" width="{s * 1.1:.1f}" height="{s * 1.4:.1f}" rx="{s * 0.3:.1f}" '
                f'fill="{accent}" stroke="{INK}" stroke-width="4"/>' + circle(cx, cy, s * 0.25, "#fff7a0", 0))
    if kind == "boat":
        return poly([(cx - s, cy), (cx + s, cy), (cx + s * 0.6, cy + s * 0.5), (cx - s * 0.6, cy + s * 0.5)], accent) + \
            poly([(cx - s * 0.1, cy), (cx - s * 0.1, cy - s), (cx + s * 0.6, cy - s * 0.1)], light)
    if kind == "kite":
        return poly([(cx, cy - s), (cx + s * 0.7, cy), (cx, cy + s), (cx - s * 0.7, cy)], accent)
    if kind == "hexagon":
        return "".join(poly(regular(6, cx + dx * s, cy + dy * s, s * 0.45, 0), accent)
                       for dx, dy in [(0, 0), (0.78, 0.45), (-0.78, 0.45), (0, -0.9)])
    if kind == "marbles":
        return "".join(circle(cx + dx * s, cy + dy * s, s * 0.38, c) for (dx, dy), c in
                       zip([(-0.5, 0.35), (0.5, 0.35), (0, -0.4)], [accent, light, accent]))
    if kind == "snow":
        return "".join(f'<line x1="{cx:.1f}" y1="{cy:.1f}" x2="{x:.1f}" y2="{y:.1f}" stroke="{accent}" stroke-width="{s * 0.16:.1f}" '
                       f'stroke-linecap="round"/>' for x, y in regular(6, cx, cy, s))
    if kind == "cactus":
        return (f'<rect x="{cx - s * 0.25:.1f}" y="{cy - s:.1f}" width="{s * 0.5:.1f}" height="{s * 2:.1f}" rx="{s * 0.25:.1f}" '
                f'fill="{accent}" stroke="{INK}" stroke-width="4"/>'
                f'<rect x="{cx - s * 0.8:.1f}" y="{cy - s * 0.4:.1f}" width="{s * 0.4:.1f}" height="{s * 0.8:.1f}" rx="{s * 0.2:.1f}" '
                f'fill="{accent}" stroke="{INK}" stroke-width="4"/>')
    if kind == "orbit":
        return (f'<ellipse cx="{cx:.1f}" cy="{cy:.1f}" rx="{s:.1f}" ry="{s * 0.35:.1f}" fill="none" stroke="{light}" stroke-width="5"/>'
                + circle(cx, cy, s * 0.5, accent))
    if kind == "shell":
        return poly([(cx, cy + s * 0.8)] + [(cx + s * math.cos(math.radians(a)), cy - s * 0.2 + s * 0.8 * math.sin(math.radians(a)))
                                            for a in range(180, 361, 30)], accent)
    if kind == "apple":
        return circle(cx, cy + s * 0.1, s * 0.85, accent) + \
            f'<rect x="{cx - s * 0.06:.1f}" y="{cy - s:.1f}" width="{s * 0.12:.1f}" height="{s * 0.4:.1f}" fill="{INK}"/>'
    if kind == "fox":
        return poly([(cx - s, cy - s * 0.6), (cx - s * 0.4, cy - s * 0.2), (cx + s * 0.4, cy - s * 0.2), (cx + s, cy - s * 0.6),
                     (cx + s * 0.7, cy + s * 0.3), (cx, cy + s), (cx - s * 0.7, cy + s * 0.3)], accent)
    if kind == "star":
        pts = []
        for k in range(10):
            rr = s if k % 2 == 0 else s * 0.45
            a = math.radians(-90 + 36 * k)
            pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
        return poly(pts, accent)
    if kind == "bubbles":
        return "".join(circle(cx + dx * s, cy + dy * s, r * s, "none") for dx, dy, r in
                       [(-0.35, 0.3, 0.5), (0.45, -0.2, 0.4), (0.1, -0.75, 0.25)]).replace('fill="none"', f'fill="{light}"')
    if kind == "gear":
        return poly([(cx + (s if k % 2 == 0 else s * 0.75) * math.cos(math.radians(k * 22.5)),
                      cy + (s if k % 2 == 0 else s * 0.75) * math.sin(math.radians(k * 22.5))) for k in range(16)], accent) + \
            circle(cx, cy, s * 0.3, light)
    raise ValueError(kind)


def write(name, w, h, body):
    os.makedirs(HERE, exist_ok=True)
    with open(os.path.join(HERE, name + ".svg"), "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n{body}\n</svg>\n')


def lighter(hex_colour, amount=0.45):
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02x%02x%02x" % tuple(int(c + (255 - c) * amount) for c in (r, g, b))


def main():
    for i, (bg, accent, kind) in enumerate(APPS, 1):
        light = lighter(accent)
        write(f"icon_{i:02d}", 128, 128,
              f'<rect x="3" y="3" width="122" height="122" rx="28" fill="{bg}" stroke="{INK}" stroke-width="5"/>\n'
              + motif(kind, 64, 64, 36, accent, light))
        tiles = "".join(motif(kind, 45 + 90 * (k % 3), 250 + 95 * (k // 3), 22, accent, light) for k in range(6))
        write(f"shot_{i:02d}", 270, 480,
              f'<rect x="0" y="0" width="270" height="480" fill="{bg}"/>\n'
              f'<rect x="0" y="0" width="270" height="70" fill="{lighter(bg, 0.3)}"/>\n'
              + motif(kind, 135, 140, 55, accent, light) + "\n" + tiles)
    write("promo_default", 270, 480,
          '<rect x="0" y="0" width="270" height="480" fill="#ffe7c2"/>\n'
          + "".join(circle(70 + 65 * k, 240, 22, c) for k, c in enumerate(["#d55e00", "#0072b2", "#009e73", "#cc79a7"])))


if __name__ == "__main__":
    main()
