#!/usr/bin/env python3
"""Makes the application icon from its 16 x 16 grid: PNG files at whole multiples of
its size for the hicolor theme, and an SVG of the same pixels for the scalable one.

    python3 packaging/icon/make_icon.py          # writes packaging/icon/hicolor/
    python3 packaging/icon/make_icon.py --check  # fails when the files are out of date
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "pictures"))

import pixelart  # noqa: E402

SIZES = (16, 32, 48, 64, 128, 256)


def svg_text(canvas):
    """One square per opaque pixel, with crisp edges so it stays pixel art when scaled."""
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d"'
        ' shape-rendering="crispEdges">' % (canvas.width, canvas.height, canvas.width,
                                            canvas.height),
    ]
    for y in range(canvas.height):
        for x in range(canvas.width):
            r, g, b, a = canvas.get(x, y)
            if a == 0:
                continue
            lines.append('<rect x="%d" y="%d" width="1" height="1" fill="#%02x%02x%02x"/>'
                         % (x, y, r, g, b))
    lines.append("</svg>")
    return ("\n".join(lines) + "\n").encode()


def wanted_files():
    grid = pixelart.read_grid_file(os.path.join(HERE, "ondivar_16.txt"))
    files = {}
    for size in SIZES:
        name = os.path.join("hicolor", "%dx%d" % (size, size), "apps", "ondivar.png")
        files[name] = pixelart.encode_png(grid.scaled(size // grid.width))
    files[os.path.join("hicolor", "scalable", "apps", "ondivar.svg")] = svg_text(grid)
    return files


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for name, data in wanted_files().items():
        path = os.path.join(HERE, name)
        if check:
            if not os.path.exists(path) or open(path, "rb").read() != data:
                stale.append(name)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(data)
    if stale:
        print("out of date: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
