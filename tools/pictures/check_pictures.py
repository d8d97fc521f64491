#!/usr/bin/env python3
"""Checks the pictures in data/pictures against what the program needs of them:

    python3 tools/pictures/check_pictures.py [DIR] [--compare-sources]

Every picture exists as NUMBER.png, is a PNG that reads back, has the stated size, and
index.txt lists exactly these files with the same sizes. A few facts the drawing code
relies on are checked too: the exact background colours at points of the field and of
each panel, the glyph box of the digits, the black-or-transparent monochrome icons,
the direction of the north pointers, and that the four quarter rings fit the grey ring.
With --compare-sources the pixels must also equal what make_pictures.py draws now (the
committed files are up to date). Prints one line per fault; exit status 1 on any.
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from pixelart import decode_png  # noqa: E402

# number: (width, height), as the program's asset tables state them
EXPECTED = {
    137: (320, 320), 138: (320, 320), 186: (240, 214), 187: (240, 214),
    116: (32, 32), 115: (32, 32), 183: (16, 16), 181: (16, 16),
    151: (32, 32), 152: (32, 32), 184: (16, 16), 185: (16, 16),
    182: (32, 32), 129: (32, 32), 132: (32, 32), 191: (32, 32), 190: (32, 32),
    163: (32, 32), 164: (32, 32), 165: (32, 32), 166: (32, 32), 167: (32, 32),
    168: (32, 32), 169: (32, 32), 170: (32, 32), 171: (32, 32), 162: (32, 32),
    172: (32, 32),
    175: (32, 32), 177: (32, 32), 173: (32, 32), 180: (32, 32),
    178: (32, 32), 179: (32, 32), 174: (32, 32), 176: (32, 32),
    230: (32, 32),
    226: (16, 16), 232: (16, 16), 228: (16, 16), 229: (16, 16),
    233: (16, 16), 234: (16, 16), 235: (16, 16), 236: (16, 16),
    188: (16, 16), 189: (16, 16),
    201: (16, 16), 203: (16, 16), 207: (16, 16), 208: (16, 16), 209: (16, 16), 204: (16, 16),
    206: (32, 32),
    211: (80, 80), 212: (80, 80), 214: (80, 80), 215: (80, 80), 216: (80, 80), 217: (80, 80),
}

BACKGROUNDS = {  # number: (field, panel, has the title strip)
    137: ((66, 66, 66), (0, 0, 0), True), 138: ((189, 206, 231), (247, 247, 247), True),
    186: ((66, 66, 66), (0, 0, 0), False), 187: ((189, 206, 231), (247, 247, 247), False),
}
MONOCHROME = (201, 203, 207, 209, 211, 212, 214, 216)
DIGITS = {162: 9, 163: 0, 164: 1, 165: 2, 166: 3, 167: 4, 168: 5, 169: 6, 170: 7, 171: 8}
# pointer: direction of the red triangle from the centre, as (dx, dy) signs
POINTERS = {175: (0, -1), 177: (-1, -1), 173: (-1, 0), 180: (-1, 1),
            178: (0, 1), 179: (1, 1), 174: (1, 0), 176: (1, -1)}
QUARTERS = {226: (0, 0), 232: (16, 0), 228: (16, 16), 229: (0, 16),
            233: (0, 0), 234: (16, 0), 235: (16, 16), 236: (0, 16)}


def transparent(p):
    return p[3] == 0


def check(folder, compare_sources):
    faults = []
    images = {}
    for number, (width, height) in sorted(EXPECTED.items()):
        path = os.path.join(folder, f"{number}.png")
        if not os.path.isfile(path):
            faults.append(f"{number}: {path} is missing")
            continue
        try:
            with open(path, "rb") as f:
                w, h, rows = decode_png(f.read())
        except (ValueError, KeyError, OSError) as error:
            faults.append(f"{number}: cannot read: {error}")
            continue
        if (w, h) != (width, height):
            faults.append(f"{number}: {w}x{h}, should be {width}x{height}")
            continue
        images[number] = rows

    extra = sorted(n for n in os.listdir(folder) if n.endswith(".png")
                   and not (n[:-4].isdigit() and int(n[:-4]) in EXPECTED))
    for name in extra:
        faults.append(f"{name}: not one of the program's pictures")

    faults += check_index(folder)

    for number, (field, panel, strip) in BACKGROUNDS.items():
        rows = images.get(number)
        if rows is None:
            continue
        if any(p[3] != 255 for row in rows for p in row):
            faults.append(f"{number}: a background must be opaque")
        points = [((0, 0), field), ((239, 100), field), ((41, 40), field), ((120, 60), field),
                  ((120, 140), panel), ((2, 140), panel), ((237, 140), panel),
                  ((120, 63), panel), ((120, 212), panel), ((120, 213), field),
                  ((120, 10), panel if strip else field)]
        points += [((left + 18, 40), panel) for left in (5, 43, 82, 121, 160, 199)]
        points += [((left, 22), field) for left in (5, 43, 82, 121, 160, 199)]  # round corners
        for (x, y), colour in points:
            if rows[y][x][:3] != colour:
                faults.append(f"{number}: pixel {x},{y} is {rows[y][x][:3]}, should be {colour}")

    for number, colour in ((190, (255, 0, 0)), (191, (255, 255, 255))):
        rows = images.get(number)
        if rows and any(p != colour + (255,) for row in rows for p in row):
            faults.append(f"{number}: should be plain {colour} everywhere")

    lit = {}
    for number, digit in DIGITS.items():
        rows = images.get(number)
        if rows is None:
            continue
        inside = [(x, y) for y in range(31) for x in range(12)]
        if any(not transparent(rows[y][x]) for y in range(32) for x in range(32)
               if not (x < 12 and y < 31)):
            faults.append(f"{number}: only the glyph 12x31 at the left may be drawn")
        holes = frozenset((x, y) for x, y in inside if transparent(rows[y][x]))
        if not holes:
            faults.append(f"{number}: digit {digit} has no lit (transparent) segment")
        if any(sum(rows[y][x][:3]) > 3 * 80 for x, y in inside if not transparent(rows[y][x])):
            faults.append(f"{number}: the body of the glyph should be dark")
        if any(x < 2 or x > 9 for x, _ in holes):
            faults.append(f"{number}: lit segments in the two columns that the next glyph covers")
        lit[digit] = holes
    if len(lit) == 10:
        if len(set(lit.values())) != 10:
            faults.append("digits: two digits look the same")
        if any(not lit[d] <= lit[8] for d in range(10)):
            faults.append("digits: every digit's segments should be among those of 8")

    for number in MONOCHROME:
        rows = images.get(number)
        if rows is None:
            continue
        colours = {p for row in rows for p in row if not transparent(p)}
        if colours != {(0, 0, 0, 255)}:
            faults.append(f"{number}: a monochrome icon is black where drawn, transparent elsewhere")
        if all(not transparent(p) for row in rows for p in row):
            faults.append(f"{number}: has no transparent pixel")

    for number in EXPECTED:
        rows = images.get(number)
        if rows is None or number in BACKGROUNDS or number in (190, 191) or number in DIGITS:
            continue
        if not any(transparent(p) for row in rows for p in row):
            faults.append(f"{number}: an icon should let the background show around it")

    for number, (sx, sy) in POINTERS.items():
        rows = images.get(number)
        if rows is None:
            continue
        red = [(x, y) for y, row in enumerate(rows) for x, p in enumerate(row)
               if p[3] and p[0] > 100 and p[1] < 60 and p[2] < 60]
        blue = [(x, y) for y, row in enumerate(rows) for x, p in enumerate(row)
                if p[3] and p[2] > 100 and p[0] < 60 and p[1] < 60]
        if not red or not blue:
            faults.append(f"{number}: needs a red and a blue triangle")
            continue
        rx = sum(x for x, _ in red) / len(red) + 0.5 - 16
        ry = sum(y for _, y in red) / len(red) + 0.5 - 16
        bx = sum(x for x, _ in blue) / len(blue) + 0.5 - 16
        by = sum(y for _, y in blue) / len(blue) + 0.5 - 16

        def sign(v):
            return 0 if abs(v) < 2 else (1 if v > 0 else -1)
        if (sign(rx), sign(ry)) != (sx, sy) or (sign(bx), sign(by)) != (-sx, -sy):
            faults.append(f"{number}: red triangle not towards {sx},{sy} with blue opposite")

    ring = images.get(230)
    if ring is not None:
        ring_mask = {(x, y) for y in range(32) for x in range(32) if not transparent(ring[y][x])}
        for colour, group in (("green", (226, 232, 228, 229)), ("red", (233, 234, 235, 236))):
            if any(number not in images for number in group):
                continue
            union = set()
            for number in group:
                left, top = QUARTERS[number]
                union |= {(left + x, top + y) for y, row in enumerate(images[number])
                          for x, p in enumerate(row) if not transparent(p)}
            if union != ring_mask:
                faults.append(f"{colour} quarter rings: do not cover the grey ring exactly")
        for number, (left, top) in QUARTERS.items():
            rows = images.get(number)
            if rows is None:
                continue
            green = number < 233
            for row in rows:
                for p in row:
                    if transparent(p):
                        continue
                    if green and not (p[1] > p[0] and p[1] > p[2]):
                        faults.append(f"{number}: should be green")
                        break
                    if not green and not (p[0] > p[1] and p[0] > p[2]):
                        faults.append(f"{number}: should be red")
                        break

    for number, pointing_down in ((188, True), (189, False)):
        rows = images.get(number)
        if rows is None:
            continue
        widths = [sum(1 for p in row if not transparent(p)) for row in rows]
        drawn = [w for w in widths if w]
        if len(drawn) < 4 or (drawn[0] > drawn[-1]) != pointing_down:
            faults.append(f"{number}: should point {'down' if pointing_down else 'up'}")

    frame = images.get(206)
    if frame is not None:
        if any(not transparent(frame[y][x]) for y in range(32) for x in range(32)
               if x >= 24 or y >= 24):
            faults.append("206: only the 24x24 square at the top left may be drawn")
        if frame[12][12][:3] != (255, 255, 255) or frame[12][0][:3] != (255, 0, 0):
            faults.append("206: should be white inside a red border")

    if compare_sources:
        import make_pictures
        for number, (_, canvas) in make_pictures.make_all().items():
            rows = images.get(number)
            if rows is None:
                continue
            drawn = [[(0, 0, 0, 0) if p[3] == 0 else p for p in row] for row in canvas.pixels]
            stored = [[(0, 0, 0, 0) if p[3] == 0 else p for p in row] for row in rows]
            if drawn != stored:
                faults.append(f"{number}: differs from its source; run make_pictures.py")
    return faults


def check_index(folder):
    faults = []
    path = os.path.join(folder, "index.txt")
    if not os.path.isfile(path):
        return [f"{path} is missing"]
    listed = {}
    with open(path, encoding="utf-8") as f:
        for line_number, line in enumerate(f, 1):
            if not line.strip() or line.startswith("#"):
                continue
            parts = line.rstrip("\n").split("\t")
            if len(parts) != 4 or not parts[0].isdigit():
                faults.append(f"index.txt:{line_number}: not number, file, size, description")
                continue
            number = int(parts[0])
            if parts[1] != f"{number}.png":
                faults.append(f"index.txt:{line_number}: file {parts[1]} for {number}")
            listed[number] = parts[2]
    for number, (width, height) in EXPECTED.items():
        if number not in listed:
            faults.append(f"index.txt: {number} not listed")
        elif listed[number] != f"{width}x{height}":
            faults.append(f"index.txt: {number} listed as {listed[number]}")
    for number in sorted(set(listed) - set(EXPECTED)):
        faults.append(f"index.txt: {number} is not one of the program's pictures")
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("folder", nargs="?",
                        default=os.path.join(HERE, "..", "..", "data", "pictures"))
    parser.add_argument("--compare-sources", action="store_true")
    args = parser.parse_args()
    faults = check(os.path.normpath(args.folder), args.compare_sources)
    for fault in faults:
        print(fault)
    print(f"{len(EXPECTED)} pictures checked, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
