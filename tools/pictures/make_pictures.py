#!/usr/bin/env python3
"""Makes every picture and icon of Ondivar in data/pictures/ from the sources in this
folder: the drawing code below and the ASCII-art grids in grids/.

    python3 tools/pictures/make_pictures.py [--out DIR]

Each picture is written as NUMBER.png (indexed colour, transparency where an icon sits
on the background), together with index.txt (number, file, size, description). The
output depends only on these sources: the same pixels every run, and the same bytes
with the same zlib.
"""

import argparse
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from pixelart import (TRANSPARENT, Canvas, encode_png, read_grid_file,  # noqa: E402
                      rgb, rotate_points)

GRIDS = os.path.join(HERE, "grids")
DEFAULT_OUT = os.path.normpath(os.path.join(HERE, "..", "..", "data", "pictures"))

BLACK = rgb(0, 0, 0)
WHITE = rgb(255, 255, 255)

# -- backgrounds --------------------------------------------------------------------------

DAY_FIELD, DAY_PANEL = rgb(189, 206, 231), rgb(247, 247, 247)
NIGHT_FIELD, NIGHT_PANEL = rgb(66, 66, 66), rgb(0, 0, 0)
PANEL_CORNER = 4  # radius in pixels
SQUARE_LEFTS = (5, 43, 82, 121, 160, 199)  # the six selector squares, 36 pixels wide


def background(width, height, field, panel, title_strip):
    c = Canvas(width, height, field)
    if title_strip:
        c.fill_round_rect(1, 1, 238, 20, PANEL_CORNER, panel)
    for left in SQUARE_LEFTS:
        c.fill_round_rect(left, 22, left + 35, 58, PANEL_CORNER, panel)
    c.fill_round_rect(2, 63, 237, 212, PANEL_CORNER, panel)
    return c


# -- speed readout: squares and seven-segment digits --------------------------------------

def plain_square(colour):
    return Canvas(32, 32, colour)


DIGIT_BODY = rgb(20, 20, 20)
DIGIT_UNLIT = rgb(48, 48, 48)  # segments that are off, a shade lighter than the body


def _segment_pixels():
    """The seven segments of a glyph 12 x 31 as pixel lists. The lit area spans columns
    2..9 and rows 1..29: the glyphs are drawn 10 pixels apart, so the two columns on
    each side stay dark and the next glyph's left edge falls on this one's right edge."""
    def row(y, x0, x1):
        return [(x, y) for x in range(x0, x1 + 1)]

    def col(x, y0, y1):
        return [(x, y) for y in range(y0, y1 + 1)]

    return {
        "a": row(1, 3, 8) + row(2, 4, 7),
        "b": col(9, 3, 13) + col(8, 4, 12),
        "c": col(9, 17, 27) + col(8, 18, 26),
        "d": row(29, 3, 8) + row(28, 4, 7),
        "e": col(2, 17, 27) + col(3, 18, 26),
        "f": col(2, 3, 13) + col(3, 4, 12),
        "g": row(15, 3, 8) + row(14, 4, 7) + row(16, 4, 7),
    }


DIGIT_SEGMENTS = {0: "abcdef", 1: "bc", 2: "abdeg", 3: "abcdg", 4: "bcfg",
                  5: "acdfg", 6: "acdefg", 7: "abc", 8: "abcdefg", 9: "abcdfg"}


def seven_segment_digit(digit):
    """Dark body 12 x 31 at the left edge of a 32 x 32 picture; the lit segments are
    transparent so the square beneath shows through them."""
    c = Canvas(32, 32)
    c.fill_rect(0, 0, 11, 30, DIGIT_BODY)
    segments = _segment_pixels()
    for name, pixels in segments.items():
        colour = TRANSPARENT if name in DIGIT_SEGMENTS[digit] else DIGIT_UNLIT
        for x, y in pixels:
            c.set(x, y, colour)
    return c


# -- satellite ring -------------------------------------------------------------------

RING_OUTER, RING_INNER = 15.6, 10.6  # radii in pixels about the centre (16, 16)


def ring(fill, edge):
    c = Canvas(32, 32)
    c.fill_ring(16, 16, RING_OUTER, RING_INNER, fill)
    c.outline(edge, lambda p: p == fill)
    return c


GREY_RING = (rgb(170, 170, 170), rgb(110, 110, 110))
GREEN_RING = (rgb(50, 205, 50), rgb(0, 120, 0))
RED_RING = (rgb(235, 30, 30), rgb(140, 0, 0))
QUARTERS = ((0, 0), (16, 0), (16, 16), (0, 16))  # top-left, top-right, bottom-right, bottom-left


def quarter_ring(colours, quarter):
    left, top = QUARTERS[quarter]
    return ring(*colours).cropped(left, top, 16, 16)


# -- north pointers and the four arrows ---------------------------------------------------

NORTH_LIGHT, NORTH_DARK = rgb(255, 0, 0), rgb(128, 0, 0)
SOUTH_LIGHT, SOUTH_DARK = rgb(0, 0, 255), rgb(0, 0, 128)


def north_pointer(degrees_anticlockwise):
    """A red triangle at the edge pointing away from the centre in the given direction
    (0 up, 90 left) and a blue one opposite, each split into a light and a dark half
    along its axis like the compass needle. The middle stays free for the text."""
    c = Canvas(32, 32)
    tip, base, half = 0.6, 10.6, 6.6
    red_light = [(16, tip), (16 - half, base), (16, base)]
    red_dark = [(16, tip), (16, base), (16 + half, base)]
    blue_light = [(16, 32 - tip), (16 + half, 32 - base), (16, 32 - base)]
    blue_dark = [(16, 32 - tip), (16, 32 - base), (16 - half, 32 - base)]
    for points, colour in ((red_light, NORTH_LIGHT), (red_dark, NORTH_DARK),
                           (blue_light, SOUTH_LIGHT), (blue_dark, SOUTH_DARK)):
        c.fill_polygon(rotate_points(points, -degrees_anticlockwise, 16, 16), colour)
    return c


def north_pointers():
    """The eight directions; the diagonal one is drawn once and the others are quarter
    turns of the two, so all eight are exactly alike."""
    up = north_pointer(0)
    up_left = north_pointer(45)
    left = up.rotated90().rotated90().rotated90()
    down = up.rotated90().rotated90()
    right = up.rotated90()
    down_left = up_left.rotated90().rotated90().rotated90()
    down_right = up_left.rotated90().rotated90()
    up_right = up_left.rotated90()
    return {"up": up, "up-left": up_left, "left": left, "down-left": down_left,
            "down": down, "down-right": down_right, "right": right, "up-right": up_right}


ARROW_FILL, ARROW_EDGE = rgb(160, 160, 160), rgb(96, 96, 96)


def four_arrows():
    up = Canvas(32, 32)
    up.fill_polygon([(16, 0.5), (22.5, 7.5), (9.5, 7.5)], ARROW_FILL)
    up.fill_rect(14, 7, 17, 10, ARROW_FILL)
    c = Canvas(32, 32)
    turned = up
    for _ in range(4):
        c.paste(turned, 0, 0)
        turned = turned.rotated90()
    c.outline(ARROW_EDGE, lambda p: p == ARROW_FILL)
    return c


# -- menu-bar toggle ------------------------------------------------------------------

TOGGLE_FILL, TOGGLE_EDGE = rgb(255, 0, 0), rgb(150, 0, 0)


def triangle_down():
    c = Canvas(16, 16)
    c.fill_polygon([(1, 3.5), (15, 3.5), (8, 12.5)], TOGGLE_FILL)
    c.outline(TOGGLE_EDGE, lambda p: p == TOGGLE_FILL)
    return c


def triangle_up():
    c = triangle_down()
    c.pixels.reverse()
    return c


# -- night button: moon and sun -------------------------------------------------------

MOON_FILL, MOON_EDGE = rgb(255, 230, 120), rgb(160, 110, 0)
SUN_FILL, SUN_EDGE = rgb(255, 200, 0), rgb(205, 100, 0)


def moon(size):
    s = size / 32.0
    c = Canvas(size, size)
    c.fill_where(lambda px, py: (px - 15 * s) ** 2 + (py - 16.5 * s) ** 2 <= (13.5 * s) ** 2
                 and (px - 22 * s) ** 2 + (py - 11 * s) ** 2 > (11.5 * s) ** 2, MOON_FILL)
    c.outline(MOON_EDGE, lambda p: p == MOON_FILL)
    return c


def sun(size):
    s = size / 32.0
    c = Canvas(size, size)
    half = size / 2.0
    c.fill_circle(half, half, 7.5 * s, SUN_FILL)
    ray = [(half - 2.2 * s, half - 10 * s), (half + 2.2 * s, half - 10 * s), (half, half - 15.5 * s)]
    for k in range(8):
        c.fill_polygon(rotate_points(ray, 45 * k, half, half), SUN_FILL)
    c.outline(SUN_EDGE, lambda p: p == SUN_FILL)
    return c


# -- globe, for the coordinates button --------------------------------------------------

SEA, SEA_EDGE, GRID_LINE = rgb(40, 110, 220), rgb(0, 40, 120), rgb(170, 215, 255)


def globe():
    """A blue globe with the equator, two parallels and three meridians. A 1-pixel line
    cannot sit on the middle of an even-sized picture, so the equator and the central
    meridian run along row and column 16."""
    c = Canvas(32, 32)
    cx = cy = 16
    r = 14.6
    c.fill_circle(cx, cy, r, SEA)

    def on_grid(px, py):
        dx, dy = px - cx, py - cy
        if dx * dx + dy * dy > r * r:
            return False
        if dy == 0.5 or dx == 0.5:                          # equator, central meridian
            return True
        if dy in (-7.5, 8.5):                               # two parallels
            return True
        # two meridians: the ellipse of half the globe's width through the poles
        e = math.sqrt((dx / (r * 0.55)) ** 2 + (dy / r) ** 2)
        return abs(e - 1.0) * r * 0.55 < 0.55
    c.fill_where(on_grid, GRID_LINE)
    c.outline(SEA_EDGE, lambda p: p[3] != 0)
    return c


# -- camera frame ------------------------------------------------------------------------

def camera_frame():
    c = Canvas(32, 32)
    c.fill_round_rect(0, 0, 23, 23, 5, rgb(255, 0, 0))
    c.fill_round_rect(2, 2, 21, 21, 3, WHITE)
    return c


# -- the large camera pictograms (80 x 80) -------------------------------------------------
# Monochrome: black where the shape is, transparent elsewhere; the program draws them by
# inverting the pixels beneath, so every hole in a shape shows the background.

INK = BLACK


def pole(c, x0, x1, top, bottom, foot=8):
    c.fill_rect(x0, top, x1, bottom - 4, INK)
    c.fill_round_rect(x0 - foot, bottom - 4, x1 + foot, bottom, 2, INK)


def box_camera_80():
    c = Canvas(80, 80)
    # Housing seen from the side, lens towards the left, with a sun hood on top.
    c.fill_round_rect(6, 14, 69, 45, 4, INK)
    c.fill_rect(2, 8, 73, 14, INK)
    c.fill_round_rect(0, 17, 8, 42, 2, INK)
    c.fill_circle(19.5, 29.5, 9.5, TRANSPARENT)      # lens window
    c.fill_circle(19.5, 29.5, 5.5, INK)              # the lens
    c.fill_circle(19.5, 29.5, 2.0, TRANSPARENT)      # its glint
    c.fill_round_rect(35, 20, 62, 26, 1, TRANSPARENT)  # flash window
    for y in (32, 37):                              # vents
        c.fill_rect(35, y, 62, y + 1, TRANSPARENT)
    c.fill_rect(40, 46, 55, 50, INK)                # bracket
    pole(c, 44, 51, 46, 79)
    return c


def upright_camera_80():
    c = Canvas(80, 80)
    # A tall housing seen from the front, on a pole: lens window above, flash below.
    c.fill_round_rect(22, 2, 57, 59, 6, INK)
    c.fill_rect(18, 0, 61, 5, INK)                   # hood
    c.fill_circle(40, 20, 10.5, TRANSPARENT)
    c.fill_circle(40, 20, 6.5, INK)
    c.fill_circle(40, 20, 2.5, TRANSPARENT)
    c.fill_round_rect(28, 37, 51, 50, 2, TRANSPARENT)
    c.fill_rect(31, 40, 48, 47, INK)
    for x in (34, 39, 44):
        c.fill_rect(x, 40, x + 1, 47, TRANSPARENT)
    pole(c, 36, 43, 60, 79)
    return c


def tripod_camera_80():
    c = Canvas(80, 80)
    # A camera with a long lens on a three-legged stand.
    c.fill_round_rect(24, 14, 67, 40, 4, INK)        # body
    c.fill_round_rect(30, 8, 50, 16, 2, INK)         # viewfinder on top
    c.fill_round_rect(4, 18, 26, 36, 2, INK)         # lens barrel
    c.fill_rect(1, 15, 7, 39, INK)                  # lens hood
    c.fill_rect(10, 21, 11, 33, TRANSPARENT)         # rings on the barrel
    c.fill_rect(16, 21, 17, 33, TRANSPARENT)
    c.fill_circle(56, 27, 5.5, TRANSPARENT)         # a round window on the body
    c.fill_circle(56, 27, 3.0, INK)
    c.fill_rect(40, 41, 49, 46, INK)                 # head of the stand
    c.thick_line(44.5, 46, 22, 78, 4.5, INK)
    c.thick_line(44.5, 46, 67, 78, 4.5, INK)
    c.fill_rect(43, 46, 46, 78, INK)
    return c


def gantry_80():
    c = Canvas(80, 80)
    # A lattice beam across the road on two posts, with two cameras hanging beneath it,
    # seen from the front as the driver sees them.
    c.fill_rect(0, 2, 79, 15, INK)
    for k in range(7):                              # lattice of the beam
        x = 9 + 9 * k
        c.fill_polygon([(x, 5), (x + 8, 5), (x + 4, 12.5)], TRANSPARENT)
    c.fill_rect(1, 16, 7, 74, INK)
    c.fill_rect(72, 16, 78, 74, INK)
    c.fill_round_rect(0, 74, 10, 79, 1, INK)
    c.fill_round_rect(69, 74, 79, 79, 1, INK)
    for centre in (26, 53):
        c.fill_rect(centre - 2, 16, centre + 1, 20, INK)             # hanger
        c.fill_rect(centre - 12, 20, centre + 11, 23, INK)           # sun hood
        c.fill_round_rect(centre - 10, 21, centre + 9, 44, 3, INK)   # body
        c.fill_circle(centre, 31, 6.5, TRANSPARENT)                  # lens
        c.fill_circle(centre, 31, 3.5, INK)
        c.fill_rect(centre - 6, 39, centre + 5, 41, TRANSPARENT)      # infrared window
    return c


LAMP_RED, LAMP_AMBER, LAMP_GREEN = rgb(255, 0, 0), rgb(255, 190, 0), rgb(0, 200, 60)
HOUSING, HOUSING_EDGE, POLE = rgb(35, 35, 35), rgb(0, 0, 0), rgb(120, 120, 120)


def traffic_light_80():
    c = Canvas(80, 80)
    c.fill_rect(36, 66, 43, 79, POLE)
    c.fill_round_rect(23, 0, 56, 67, 6, HOUSING)
    for cy, lamp in ((12, LAMP_RED), (33, LAMP_AMBER), (54, LAMP_GREEN)):
        c.fill_circle(40, cy, 8.6, HOUSING_EDGE)
        c.fill_circle(40, cy, 7.6, lamp)
        c.fill_circle(37, cy - 3, 2.0, rgb(255, 255, 255) if lamp != LAMP_AMBER else rgb(255, 240, 180))
    # side plates
    c.fill_polygon([(23, 4), (14, 4), (23, 20)], HOUSING)
    c.fill_polygon([(56, 4), (65, 4), (56, 20)], HOUSING)
    c.fill_polygon([(23, 25), (14, 25), (23, 41)], HOUSING)
    c.fill_polygon([(56, 25), (65, 25), (56, 41)], HOUSING)
    c.fill_polygon([(23, 46), (14, 46), (23, 62)], HOUSING)
    c.fill_polygon([(56, 46), (65, 46), (56, 62)], HOUSING)
    return c


WARNING_RED, WARNING_EDGE = rgb(235, 0, 0), rgb(130, 0, 0)


def exclamation_80():
    c = Canvas(80, 80)
    c.fill_polygon([(31, 6), (49, 6), (45, 56), (35, 56)], WARNING_RED)
    c.fill_circle(40, 7.5, 9.0, WARNING_RED)
    c.fill_circle(40, 70, 8.5, WARNING_RED)
    c.outline(WARNING_EDGE, lambda p: p == WARNING_RED)
    return c


# -- loudspeakers ----------------------------------------------------------------------

SPEAKER_FILL, SPEAKER_EDGE = rgb(250, 250, 250), rgb(0, 0, 0)
CROSS = rgb(230, 0, 0)


def loudspeaker(size, crossed):
    s = size / 32.0
    c = Canvas(size, size)
    body = [(3 * s, 11 * s), (10 * s, 11 * s), (18 * s, 3 * s), (18 * s, 29 * s),
            (10 * s, 21 * s), (3 * s, 21 * s)]
    c.fill_polygon(body, SPEAKER_FILL)
    c.outline(SPEAKER_EDGE, lambda p: p == SPEAKER_FILL)
    if crossed:
        c.thick_line(21 * s, 10 * s, 31 * s, 22 * s, 3.2 * s, CROSS)
        c.thick_line(21 * s, 22 * s, 31 * s, 10 * s, 3.2 * s, CROSS)
    else:
        cx, cy = 16 * s, 16 * s
        for radius in (8.5, 12.5):
            r_out, r_in = (radius + 1.1) * s, (radius - 1.1) * s

            def wave(px, py, r_out=r_out, r_in=r_in):
                dx, dy = px - cx, py - cy
                d2 = dx * dx + dy * dy
                return dx > 0 and abs(dy) < dx * 1.1 and r_in * r_in <= d2 <= r_out * r_out
            c.fill_where(wave, SPEAKER_EDGE)
    return c


# -- speed graph and elevation graph buttons ---------------------------------------------

AXIS, CHART_GRID = rgb(110, 110, 110), rgb(170, 170, 170)
CURVE, LIMIT_LINE = rgb(30, 90, 255), rgb(255, 0, 0)


def line_chart():
    c = Canvas(32, 32)
    for y in (9, 18):
        for x in range(5, 31, 2):
            c.set(x, y, CHART_GRID)
    for x in (13, 22):
        for y in range(3, 27, 2):
            c.set(x, y, CHART_GRID)
    for x in range(5, 31):
        if x % 4 < 2:
            c.set(x, 6, LIMIT_LINE)
    c.fill_rect(2, 2, 3, 28, AXIS)
    c.fill_rect(2, 27, 30, 28, AXIS)
    points = [(4, 24), (9, 17), (13, 19), (19, 8), (24, 13), (30, 10)]
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        c.thick_line(x0, y0, x1, y1, 2.4, CURVE)
    return c


ROCK, ROCK_EDGE, SNOW = rgb(140, 110, 80), rgb(70, 50, 30), rgb(255, 255, 255)


def mountain():
    c = Canvas(32, 32)
    back = [(14, 29.5), (23, 13), (32, 29.5)]
    front = [(0, 29.5), (10, 8), (21, 29.5)]
    c.fill_polygon(back, rgb(120, 95, 70))
    c.fill_polygon([(23, 13), (19.2, 20), (21, 19), (23, 21), (25, 19), (26.8, 20)], SNOW)
    c.fill_polygon(front, ROCK)
    c.fill_polygon([(10, 8), (5.8, 17), (8, 16), (10, 18), (12, 16), (14.2, 17)], SNOW)
    c.outline(ROCK_EDGE, lambda p: p[3] != 0)
    # the ridge between the two peaks
    c.fill_where(lambda px, py: abs((px - 10) * 21.5 - (py - 8) * 11) < 12 and 8 < py < 29.5
                 and px > 10, ROCK_EDGE)
    return c


# -- the list of pictures ----------------------------------------------------------------

def grid(name):
    return read_grid_file(os.path.join(GRIDS, name))


def pictures():
    """(number, description, maker) for every picture, in number order."""
    pointers = {}

    def pointer(direction):
        def make():
            if not pointers:
                pointers.update(north_pointers())
            return pointers[direction]
        return make

    items = [
        (115, "sun 32x32, night button while night mode is on", lambda: sun(32)),
        (116, "moon 32x32, night button while night mode is off", lambda: moon(32)),
        (129, "small line chart, speed graph button", line_chart),
        (132, "mountain, elevation graph button", mountain),
        (137, "background 320x320, night: field 66,66,66, black panels", lambda: background(
            320, 320, NIGHT_FIELD, NIGHT_PANEL, True)),
        (138, "background 320x320, day: field 189,206,231, panels 247,247,247",
         lambda: background(320, 320, DAY_FIELD, DAY_PANEL, True)),
        (151, "loudspeaker 32x32, mute button while sound is on",
         lambda: loudspeaker(32, False)),
        (152, "loudspeaker with a red cross 32x32, mute button while muted",
         lambda: loudspeaker(32, True)),
        (162, "seven-segment digit 9 (glyph 12x31 at the left, lit segments transparent)",
         lambda: seven_segment_digit(9)),
    ]
    for digit in range(9):
        items.append((163 + digit, f"seven-segment digit {digit} (glyph 12x31 at the left, "
                      "lit segments transparent)",
                      lambda digit=digit: seven_segment_digit(digit)))
    items += [
        (172, "four grey arrows, compass button without a course", four_arrows),
        (173, "north pointer: red triangle left, blue right", pointer("left")),
        (174, "north pointer: red triangle right, blue left", pointer("right")),
        (175, "north pointer: red triangle up, blue down", pointer("up")),
        (176, "north pointer: red triangle up-right, blue down-left", pointer("up-right")),
        (177, "north pointer: red triangle up-left, blue down-right", pointer("up-left")),
        (178, "north pointer: red triangle down, blue up", pointer("down")),
        (179, "north pointer: red triangle down-right, blue up-left", pointer("down-right")),
        (180, "north pointer: red triangle down-left, blue up-right", pointer("down-left")),
        (181, "sun 16x16, night button (square display)", lambda: grid("181_sun_16.txt")),
        (182, "globe, coordinates button (square display)", globe),
        (183, "moon 16x16, night button (square display)", lambda: grid("183_moon_16.txt")),
        (184, "loudspeaker 16x16, mute button (square display)",
         lambda: grid("184_loudspeaker_16.txt")),
        (185, "loudspeaker with a red cross 16x16, mute button (square display)",
         lambda: grid("185_loudspeaker_crossed_16.txt")),
        (186, "background 240x214, square display, night", lambda: background(
            240, 214, NIGHT_FIELD, NIGHT_PANEL, False)),
        (187, "background 240x214, square display, day", lambda: background(
            240, 214, DAY_FIELD, DAY_PANEL, False)),
        (188, "red triangle pointing down 16x16, menu-bar toggle while the bar is shown",
         triangle_down),
        (189, "red triangle pointing up 16x16, menu-bar toggle while the bar is hidden",
         triangle_up),
        (190, "plain red square, speed readout over the limit", lambda: plain_square(
            rgb(255, 0, 0))),
        (191, "plain white square, speed readout", lambda: plain_square(WHITE)),
        (201, "box camera 16x16, monochrome (drawn inverted), radar icon for Gatso",
         lambda: grid("201_box_camera_16.txt")),
        (203, "upright fixed camera 16x16, monochrome (drawn inverted), radar icon for Truvelo",
         lambda: grid("203_upright_camera_16.txt")),
        (204, "red exclamation mark 16x16, radar icon for an unknown type",
         lambda: grid("204_exclamation_16.txt")),
        (206, "white square with a red rounded border, 24x24 at the top left of 32x32, "
              "frame behind the current camera", camera_frame),
        (207, "camera on a tripod 16x16, monochrome (drawn inverted), radar icon for "
              "mobile, temporary and portable mobile cameras",
         lambda: grid("207_tripod_camera_16.txt")),
        (208, "traffic light 16x16, red, amber and green, radar icon for red-light cameras",
         lambda: grid("208_traffic_light_16.txt")),
        (209, "two cameras on a gantry 16x16, monochrome (drawn inverted), radar icon for "
              "average-speed cameras", lambda: grid("209_gantry_16.txt")),
        (211, "box camera 80x80, monochrome (drawn inverted), close view for Gatso",
         box_camera_80),
        (212, "camera on a tripod 80x80, monochrome (drawn inverted), close view for mobile, "
              "temporary and portable mobile cameras", tripod_camera_80),
        (214, "upright fixed camera 80x80, monochrome (drawn inverted), close view for Truvelo",
         upright_camera_80),
        (215, "traffic light 80x80, close view for red-light cameras", traffic_light_80),
        (216, "two cameras on a gantry 80x80, monochrome (drawn inverted), close view for "
              "average-speed cameras", gantry_80),
        (217, "red exclamation mark 80x80, close view for an unknown type", exclamation_80),
    ]
    for number, quarter, corner in ((226, 0, "top-left"), (232, 1, "top-right"),
                                    (228, 2, "bottom-right"), (229, 3, "bottom-left")):
        items.append((number, f"green quarter ring 16x16, {corner}, status button with a fix",
                      lambda quarter=quarter: quarter_ring(GREEN_RING, quarter)))
    items.append((230, "grey ring 32x32, status button", lambda: ring(*GREY_RING)))
    for number, quarter, corner in ((233, 0, "top-left"), (234, 1, "top-right"),
                                    (235, 2, "bottom-right"), (236, 3, "bottom-left")):
        items.append((number, f"red quarter ring 16x16, {corner}, status button without a fix",
                      lambda quarter=quarter: quarter_ring(RED_RING, quarter)))
    items.sort(key=lambda item: item[0])
    return items


def make_all():
    """{number: (description, canvas)} for every picture."""
    return {number: (description, make()) for number, description, make in pictures()}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", default=DEFAULT_OUT, help="folder to write (data/pictures)")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    made = make_all()
    index_lines = ["# number\tfile\twidth x height\tdescription"]
    for number, (description, canvas) in sorted(made.items()):
        name = f"{number}.png"
        data = encode_png(canvas)
        path = os.path.join(args.out, name)
        old = None
        if os.path.exists(path):
            with open(path, "rb") as f:
                old = f.read()
        if old != data:
            with open(path, "wb") as f:
                f.write(data)
        index_lines.append(f"{number}\t{name}\t{canvas.width}x{canvas.height}\t{description}")
    with open(os.path.join(args.out, "index.txt"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(index_lines) + "\n")
    print(f"{len(made)} pictures in {args.out}")


if __name__ == "__main__":
    main()
