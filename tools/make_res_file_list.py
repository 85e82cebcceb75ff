#!/usr/bin/env python3
"""Writes resources/ResFileList.txt, the list of packed resources the start screen preloads: one
path per line, relative to resources/ and with its extension. It lists the pictures, templates
and effects under resources/, and the sound clips that tools/synth_sounds makes at build time
(their names are read from its table). Run it again after adding or removing resources."""
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
RES = os.path.join(HERE, "..", "resources")
LISTED = ("Effects", "FX", "Prefabs", "Textures")


def sound_names():
    with open(os.path.join(HERE, "synth_sounds.cpp")) as f:
        source = f.read()
    names = re.findall(r'\{"([A-Za-z0-9_]+)",\s*\[', source)
    # The combo clips come from a loop: sound_combo0 .. sound_combo7.
    loop = re.search(r'for \(int i = (\d+); i <= (\d+); \+\+i\)\s*\{\s*clips\.push_back\(\{"sound_combo"', source)
    if loop:
        names += [f"sound_combo{i}" for i in range(int(loop.group(1)), int(loop.group(2)) + 1)]
    return sorted(set(names))


def main():
    lines = []
    for top in LISTED:
        root = os.path.join(RES, top)
        for folder, _, files in os.walk(root):
            for name in files:
                if name.startswith("."):
                    continue
                lines.append(os.path.relpath(os.path.join(folder, name), RES).replace(os.sep, "/"))
    lines += [f"Sound/{n}.wav" for n in sound_names()]
    lines.sort()
    with open(os.path.join(RES, "ResFileList.txt"), "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    print(f"ResFileList: {len(lines)} lines")


if __name__ == "__main__":
    main()
