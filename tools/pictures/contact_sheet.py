#!/usr/bin/env python3
"""Contact sheets of the pictures, for looking at them:

    python3 tools/pictures/contact_sheet.py [--out DIR] [--pictures DIR]

icons.png shows every icon enlarged 4x, each on the four colours it can sit on (day
panel, night panel, day field, night field); the monochrome camera icons are shown as
the program draws them, inverting the pixels beneath. frames.png shows the
backgrounds with the frame's icons in place, enlarged 2x: portrait day and night,
square day and night. By default the sheets go to /tmp and read data/pictures.
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from pixelart import Canvas, decode_png, encode_png, rgb  # noqa: E402

DAY_PANEL, NIGHT_PANEL = rgb(247, 247, 247), rgb(0, 0, 0)
DAY_FIELD, NIGHT_FIELD = rgb(189, 206, 231), rgb(66, 66, 66)
SHEET = rgb(255, 255, 255)
LABEL = rgb(0, 0, 0)
INVERTED = {201, 203, 207, 209, 211, 212, 214, 216}

# 3 x 5 digits for the labels
DIGITS = {
    "0": ["###", "#.#", "#.#", "#.#", "###"], "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["###", "..#", "###", "#..", "###"], "3": ["###", "..#", "###", "..#", "###"],
    "4": ["#.#", "#.#", "###", "..#", "..#"], "5": ["###", "#..", "###", "..#", "###"],
    "6": ["###", "#..", "###", "#.#", "###"], "7": ["###", "..#", "..#", "..#", "..#"],
    "8": ["###", "#.#", "###", "#.#", "###"], "9": ["###", "#.#", "###", "..#", "###"],
}


def load(folder, number):
    with open(os.path.join(folder, f"{number}.png"), "rb") as f:
        width, height, rows = decode_png(f.read())
    c = Canvas(width, height)
    c.pixels = [list(row) for row in rows]
    return c


def draw_label(sheet, text, left, top, scale=2):
    for i, ch in enumerate(text):
        for y, row in enumerate(DIGITS[ch]):
            for x, cell in enumerate(row):
                if cell == "#":
                    sheet.fill_rect(left + (i * 4 + x) * scale, top + y * scale,
                                    left + (i * 4 + x) * scale + scale - 1,
                                    top + y * scale + scale - 1, LABEL)


def compose(base, icon, left, top, inverted):
    """Draws icon on base as the program does: plainly or by inverting beneath."""
    for y in range(icon.height):
        for x in range(icon.width):
            c = icon.pixels[y][x]
            bx, by = left + x, top + y
            if c[3] == 0 or not (0 <= bx < base.width and 0 <= by < base.height):
                continue
            if inverted:
                r, g, b, _ = base.pixels[by][bx]
                base.pixels[by][bx] = (255 - r, 255 - g, 255 - b, 255)
            else:
                base.pixels[by][bx] = c


def icon_sheet(folder, only=None, max_width=1500):
    """Flowing rows of entries: the number, then the icon 4x on each background."""
    numbers = sorted(int(n[:-4]) for n in os.listdir(folder)
                     if n.endswith(".png") and n[:-4].isdigit())
    icons = [n for n in numbers if n not in (137, 138, 186, 187) and (not only or n in only)]
    backs = (DAY_PANEL, NIGHT_PANEL, DAY_FIELD, NIGHT_FIELD)
    scale, gap = 4, 12
    placed = []
    x, y, row_height = gap, gap, 0
    for number in icons:
        icon = load(folder, number)
        width = len(backs) * (icon.width * scale + 4) + 16
        height = icon.height * scale + 16
        if x + width > max_width and x > gap:
            x, y, row_height = gap, y + row_height + gap, 0
        placed.append((number, icon, x, y))
        x += width + gap
        row_height = max(row_height, height)
    sheet = Canvas(max_width, y + row_height + gap, SHEET)
    for number, icon, left, top in placed:
        draw_label(sheet, str(number), left, top)
        for k, back in enumerate(backs):
            tile = Canvas(icon.width, icon.height, back)
            compose(tile, icon, 0, 0, number in INVERTED)
            sheet.paste(tile.scaled(scale), left + k * (icon.width * scale + 4), top + 14)
    return sheet


def frame(folder, square, night):
    back = load(folder, (186 if night else 187) if square else (137 if night else 138))
    if not square:
        back = back.cropped(0, 0, 240, 294)

    def put(number, x, y, inverted=False):
        compose(back, load(folder, number), x, y, inverted)

    if square:
        put(181 if night else 183, 0, 1)
        put(182, 7, 24)
        put(185 if night else 184, 224, 1)
        put(189, 0, 214 - 16)
    else:
        put(115 if night else 116, 7, 24)
        put(152 if night else 151, 5, 231)
        put(188, 0, 294 - 42)
    put(129, 45, 24)
    put(132, 84, 24)
    put(190 if night else 191, 162, 24)
    for k, digit in enumerate((None, 4, 7) if night else (1, 2, 9)):
        if digit is not None:
            put(162 if digit == 9 else 163 + digit, 162 + 10 * k, 24)
    put(176 if night else 175, 123, 24)
    put(230, 201, 24)
    for number, (dx, dy) in zip((226, 232, 228, 229) if not night else (233, 234, 235, 236),
                                ((0, 0), (16, 0), (16, 16), (0, 16))):
        if night and number == 234:
            continue
        put(number, 201 + dx, 24 + dy)
    # a radar with cameras, as on the approach view
    put(201, 40, 120, True)
    put(203, 70, 100, True)
    put(207, 100, 140, True)
    put(209, 150, 110, True)
    put(208, 60, 160)
    put(204, 200, 100)
    put(206, 108, 160)
    put(201, 112, 164, True)
    if night:
        put(211, 145, 120, True)
    return back


def frame_sheet(folder):
    frames = [frame(folder, False, False), frame(folder, False, True),
              frame(folder, True, False), frame(folder, True, True)]
    scale = 2
    width = sum(f.width * scale + 16 for f in frames) + 16
    height = max(f.height for f in frames) * scale + 32
    sheet = Canvas(width, height, SHEET)
    left = 16
    for f in frames:
        sheet.paste(f.scaled(scale), left, 16)
        left += f.width * scale + 16
    return sheet


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", default="/tmp")
    parser.add_argument("--only", type=int, nargs="*", help="icon numbers to show")
    parser.add_argument("--pictures",
                        default=os.path.join(HERE, "..", "..", "data", "pictures"))
    args = parser.parse_args()
    for name, sheet in (("icons.png", icon_sheet(args.pictures, args.only)),
                        ("frames.png", frame_sheet(args.pictures))):
        path = os.path.join(args.out, name)
        with open(path, "wb") as f:
            f.write(encode_png(sheet))
        print(path)


if __name__ == "__main__":
    main()
