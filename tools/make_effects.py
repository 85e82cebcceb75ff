#!/usr/bin/env python3
"""Writes the board's one-shot effects and the special pieces' skeletal animation into resources/: small particle bursts as templates, by
the paths the board plays them under. Pooled effects park themselves again after their play time;
plain ones are removed by the board. Run from the repository root; the output is checked in."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
LIGHT = ["#f59a55", "#4fa3dc", "#4cc9a2", "#fff7a0", "#e7abc9", "#a5dcf7"]
SPARK = "Effects/Common/spark"


def write_svg(path, body, size=32):
    full = os.path.join(ROOT, path + ".svg")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" viewBox="0 0 {size} {size}">\n'
                f'{body}</svg>\n')


def burst(path, colour, pooled, count=10, speed=3.0, size=0.45, life=0.45, gravity=2.0, spread=360, play=1.0):
    comps = [{
        "type": "ParticleSystem", "duration": 0.2, "looping": False, "playOnAwake": True,
        "startLifetime": life, "startSpeed": speed, "startSize": size, "endSize": size * 0.2,
        "startColor": colour, "endColor": colour + "00", "gravity": gravity, "rate": 0, "burst": count,
        "spread": spread, "sprite": SPARK, "sortingLayer": "Default", "sortingOrder": 20,
    }]
    if pooled:
        comps.append({"type": "FXSelfDestroy", "path": path, "destroyTime": play})
    full = os.path.join(ROOT, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump({"name": os.path.basename(path), "components": comps}, f, indent=2)
        f.write("\n")


def special_pieces():
    """The shared skeletal animation of the special pieces: one picture per skin, a short "create"
    pop and a gently breathing "normal" loop, handed out by the special pieces' pool."""
    folder = os.path.join(ROOT, "Prefabs/SpineAnim/SpineSymbol")
    skins = sorted(f[:-4] for f in os.listdir(folder) if f.endswith(".svg"))
    data = {
        "skins": {k: f"Prefabs/SpineAnim/SpineSymbol/{k}" for k in skins},
        "animations": {
            "create": {"duration": 0.3, "tracks": {"scale": [[0, 0.2], [0.2, 1.15], [0.3, 1]]}},
            "normal": {"duration": 1.2, "loop": True, "tracks": {"scale": [[0, 1], [0.6, 1.05], [1.2, 1]]}},
        },
    }
    with open(os.path.join(ROOT, "Prefabs/SpineAnim/SpineSymbolData.json"), "w") as f:
        json.dump(data, f, indent=2)
        f.write("\n")
    template = {
        "name": "SpineSymbol",
        "components": [
            {"type": "SkeletonAnimation", "skeletonData": "Prefabs/SpineAnim/SpineSymbolData",
             "startingAnimation": "normal", "startingLoop": True, "sortingOrder": 3},
            {"type": "SpinePoolObject", "strAction_Create": "create", "strAction_Ideal": "normal"},
        ],
    }
    with open(os.path.join(ROOT, "Prefabs/SpineAnim/SpineSymbol.json"), "w") as f:
        json.dump(template, f, indent=2)
        f.write("\n")


def write_json(path, data):
    full = os.path.join(ROOT, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=2)
        f.write("\n")


def flights():
    """What the board flies to the interface and moves itself: the firefly marker, the bonus coin and
    the freed bear, whose animation plays "jellybear_heng" (a bear lying across) or "jellybear_shu"."""
    write_json("Prefabs/Anim/target_firefly_0", {"name": "target_firefly_0", "components": [
        {"type": "SpriteView", "path": "Prefabs/Items/target_firefly", "sortingLayer": "UI", "sortingOrder": 11}]})
    write_json("Prefabs/Anim/effect_coin_6", {"name": "effect_coin_6", "components": [
        {"type": "SpriteView", "path": "Prefabs/Anim/coin", "sortingLayer": "UI", "sortingOrder": 11}]})
    wobble = {"scale": [[0, 1], [0.15, 1.12], [0.3, 1]]}
    write_json("Prefabs/SpineAnim/jellybearData", {
        "skins": {"default": "Prefabs/JellyBear/jellybear"},
        "animations": {"jellybear_heng": {"duration": 0.3, "tracks": wobble},
                       "jellybear_shu": {"duration": 0.3, "tracks": wobble}}})
    write_json("Prefabs/SpineAnim/jellybear", {"name": "jellybear", "components": [
        {"type": "SkeletonAnimation", "skeletonData": "Prefabs/SpineAnim/jellybearData",
         "startingAnimation": "jellybear_shu", "startingLoop": False, "sortingOrder": 11}]})


def boosters():
    """The three boosters' animations over the cell they are used on (a hammer swinging down, a bomb
    dropping in, a wand turning), each a picture with one animation that ends faded out, so the
    object can wait for the board to remove it."""
    write_svg("Prefabs/Anim/hammer_art",
              '  <rect x="92" y="70" width="20" height="120" rx="8" fill="#a86b3c" stroke="#4a2c17" stroke-width="5"/>\n'
              '  <rect x="40" y="22" width="124" height="60" rx="14" fill="#8d99ae" stroke="#2b2d42" stroke-width="6"/>\n'
              '  <rect x="52" y="34" width="28" height="36" rx="6" fill="#edf2f4"/>\n', size=200)
    write_svg("Prefabs/Anim/bomb_art",
              '  <circle cx="96" cy="116" r="70" fill="#2b2d42" stroke="#11121c" stroke-width="6"/>\n'
              '  <circle cx="72" cy="92" r="16" fill="#8d99ae"/>\n'
              '  <path d="M130 58 Q150 30 170 36" fill="none" stroke="#a86b3c" stroke-width="8"/>\n'
              '  <circle cx="172" cy="34" r="12" fill="#ffb347"/>\n', size=200)
    write_svg("Prefabs/Anim/magicSame_art",
              '  <rect x="92" y="80" width="16" height="110" rx="6" fill="#6d597a" stroke="#2b2d42" stroke-width="5"/>\n'
              '  <path d="M100 10 L116 52 L160 54 L126 80 L138 122 L100 98 L62 122 L74 80 L40 54 L84 52 Z" '
              'fill="#fff3b0" stroke="#e0a800" stroke-width="6"/>\n', size=200)
    anims = {
        # Raised, then down on the cell at 0.65 s, then gone.
        "hammer": {"duration": 1.0, "tracks": {
            "rotation": [[0, 40], [0.45, 55], [0.65, -15], [0.75, 0]],
            "alpha": [[0, 1], [0.8, 1], [1.0, 0]]}},
        # Dropped from above; lands as the blast starts at 0.85 s.
        "bomb": {"duration": 1.1, "tracks": {
            "position": [[0, [0, 4]], [0.75, [0, 0]]],
            "scale": [[0, 0.8], [0.75, 1], [0.85, 1.25]],
            "alpha": [[0, 1], [0.85, 1], [1.1, 0]]}},
        # Turns and swells until the colour goes at 0.85 s.
        "magicSame": {"duration": 1.3, "tracks": {
            "rotation": [[0, 0], [0.85, 360]],
            "scale": [[0, 0.6], [0.85, 1.2]],
            "alpha": [[0, 1], [0.95, 1], [1.3, 0]]}},
    }
    for name, anim in anims.items():
        write_json(f"Prefabs/Anim/{name}Data", {"skins": {"default": f"Prefabs/Anim/{name}_art"}, "animations": {"play": anim}})
        write_json(f"Prefabs/Anim/{name}", {"name": name, "components": [
            {"type": "SkeletonAnimation", "skeletonData": f"Prefabs/Anim/{name}Data", "startingAnimation": "play",
             "startingLoop": False, "sortingLayer": "UI", "sortingOrder": 30}]})


def main():
    special_pieces()
    flights()
    boosters()
    write_svg(SPARK, '  <circle cx="16" cy="16" r="14" fill="#ffffff"/>\n')
    for c in range(6):
        burst(f"Effects/hd/effect_destroy_f{c}", LIGHT[c], True)
        burst(f"Effects/Common/effect_egg_f{c}", LIGHT[c], True, count=8)
    pooled = {
        "Effects/Common/effect_collect": ("#ffffff", dict(count=6, speed=1.5)),
        "Effects/Common/effect_shuxiao_jianhua1": ("#fff3b0", dict(count=16, speed=9, spread=20, gravity=0)),
        "Effects/Common/effect_hengxiao_jianhua1": ("#fff3b0", dict(count=16, speed=9, spread=20, gravity=0)),
        "Effects/Common/BombExplosion_S": ("#ffb347", dict(count=24, speed=6, size=0.7)),
        "Effects/Common/effect_shijianboom": ("#ff6b6b", dict(count=20, speed=5, size=0.6)),
        "Effects/hd/effect_xiaochu_stone1": ("#a8a29e", dict(count=10)),
        "Effects/hd/effect_xiaochu_stone2": ("#a8a29e", dict(count=10)),
        "Effects/hd/effect_destroy_jelly1": ("#f6a6d8", dict(count=10)),
        "Effects/hd/effect_destroy_jelly2": ("#f6a6d8", dict(count=6)),
        # The rainbow's: its trail and glow, the hits on the pieces it claims, its burst, and the
        # two-rainbow burst; the bomb-and-line opening.
        "Effects/Common/effect_same_fly1": ("#ffffff", dict(count=6, speed=0.5, size=0.35, life=0.3, gravity=0)),
        "Effects/Common/effect_same_fashe": ("#fff3b0", dict(count=8, speed=1, size=0.4, gravity=0)),
        "Effects/Common/effect_same_shouji_normal": ("#e0c3fc", dict(count=6, speed=1.5, gravity=0)),
        "Effects/Common/effect_same_shouji": ("#e0c3fc", dict(count=8, speed=2, gravity=0)),
        "Effects/Common/effect_same_fly_end": ("#ffffff", dict(count=12, speed=4)),
        "Effects/Common/effect_rainbow_blast": ("#ffafcc", dict(count=30, speed=7, size=0.6)),
        "Effects/Common/effect_same_tow": ("#cdb4db", dict(count=30, speed=5, size=0.6, gravity=0)),
        "Effects/Common/effect_xiaochu_same_tow1": ("#ffc8dd", dict(count=40, speed=9, size=0.7, gravity=0)),
        "Effects/Common/effect_xiaochu_hengshuxiao_top": ("#fff3b0", dict(count=20, speed=6, gravity=0)),
        # The hammer's blow and the bomb booster's blast.
        "Effects/Common/effect_chuizi_daji": ("#edf2f4", dict(count=18, speed=5, size=0.5, gravity=0)),
        "Effects/Common/effect_bomb_explode": ("#ff8c42", dict(count=36, speed=8, size=0.8)),
    }
    for path, (colour, kw) in pooled.items():
        burst(path, colour, True, **kw)
    plain = {
        "Effects/hd/effect_xiaochu_stone_oil": "#6b5b4b",
        "Effects/hd/effect_xiaochu_move_stone1": "#b08968",
        "Effects/hd/effect_xiaochu_move_stone2": "#b08968",
        "Effects/Common/effect_xiaochu_chocolate": "#7f5539",
        "Effects/Common/effect_xiaochu_move_oil": "#3a3a3a",
        "Effects/hd/effect_destroy_lock1": "#c0c0c0",
        "Effects/hd/effect_destroy_lock2": "#ffd166",
        "Effects/Common/effect_juneng_fly": "#ffe066",
    }
    for n in range(2, 6):
        plain[f"Effects/hd/effect_xiaochu_stone{n}"] = "#a8a29e"
    for n in range(1, 4):
        plain[f"FX/FXExplosionCake{n}"] = "#f4a261"
        plain[f"FX/FXExplosionHardStone{n}"] = "#57534e"
    for path, colour in plain.items():
        if path in pooled:
            continue
        burst(path, colour, False)


if __name__ == "__main__":
    main()
