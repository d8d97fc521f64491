"""Small pixel-art toolkit: a canvas of RGBA pixels, hard-edged shapes and a PNG
reader and writer, with the Python standard library only.

Every shape is decided per pixel by its centre (x + 0.5, y + 0.5) in continuous
coordinates, so edges are crisp (no antialiasing) and the same input always gives
the same pixels. Shapes given by pixel bounds use inclusive bounds.
"""

import math
import struct
import zlib

TRANSPARENT = (0, 0, 0, 0)


def rgb(r, g, b, a=255):
    return (r, g, b, a)


class Canvas:
    def __init__(self, width, height, fill=TRANSPARENT):
        self.width = width
        self.height = height
        self.pixels = [[fill] * width for _ in range(height)]

    def get(self, x, y):
        return self.pixels[y][x]

    def set(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def copy(self):
        other = Canvas(self.width, self.height)
        other.pixels = [row[:] for row in self.pixels]
        return other

    # -- shapes by a test on the pixel centre ---------------------------------
    def fill_where(self, inside, colour):
        """Paints every pixel whose centre satisfies inside(px, py)."""
        for y in range(self.height):
            py = y + 0.5
            row = self.pixels[y]
            for x in range(self.width):
                if inside(x + 0.5, py):
                    row[x] = colour

    def fill_rect(self, left, top, right, bottom, colour):
        """Inclusive pixel bounds."""
        for y in range(max(top, 0), min(bottom, self.height - 1) + 1):
            for x in range(max(left, 0), min(right, self.width - 1) + 1):
                self.pixels[y][x] = colour

    def fill_round_rect(self, left, top, right, bottom, radius, colour):
        """Inclusive pixel bounds, corners rounded with the given radius (pixels)."""
        self.fill_where(lambda px, py: in_round_rect(px, py, left, top, right + 1, bottom + 1,
                                                     radius), colour)

    def fill_circle(self, cx, cy, radius, colour):
        r2 = radius * radius
        self.fill_where(lambda px, py: (px - cx) ** 2 + (py - cy) ** 2 <= r2, colour)

    def fill_ellipse(self, cx, cy, rx, ry, colour):
        self.fill_where(lambda px, py: ((px - cx) / rx) ** 2 + ((py - cy) / ry) ** 2 <= 1.0,
                        colour)

    def fill_ring(self, cx, cy, outer, inner, colour):
        o2, i2 = outer * outer, inner * inner
        self.fill_where(lambda px, py: i2 < (px - cx) ** 2 + (py - cy) ** 2 <= o2, colour)

    def fill_polygon(self, points, colour):
        self.fill_where(lambda px, py: in_polygon(px, py, points), colour)

    def thick_line(self, x0, y0, x1, y1, width, colour):
        """A straight stroke of the given width with square ends at the end points."""
        self.fill_polygon(stroke_outline(x0, y0, x1, y1, width), colour)

    def outline(self, colour, shape_is, also_edges=True):
        """Paints `colour` on every pixel of the shape (shape_is(colour) true) that
        touches, side by side, a pixel outside it (or the picture's edge)."""
        edge = []
        for y in range(self.height):
            for x in range(self.width):
                if not shape_is(self.pixels[y][x]):
                    continue
                for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                    nx, ny = x + dx, y + dy
                    if not (0 <= nx < self.width and 0 <= ny < self.height):
                        if also_edges:
                            edge.append((x, y))
                            break
                        continue
                    if not shape_is(self.pixels[ny][nx]):
                        edge.append((x, y))
                        break
        for x, y in edge:
            self.pixels[y][x] = colour

    # -- whole-picture operations ---------------------------------------------
    def paste(self, other, left, top):
        """Draws `other` over this canvas; its transparent pixels leave this one as it is."""
        for y in range(other.height):
            for x in range(other.width):
                c = other.pixels[y][x]
                if c[3] != 0:
                    self.set(left + x, top + y, c)

    def rotated90(self):
        """A quarter turn clockwise (square pictures stay on the same pixel grid)."""
        out = Canvas(self.height, self.width)
        for y in range(self.height):
            for x in range(self.width):
                out.pixels[x][self.height - 1 - y] = self.pixels[y][x]
        return out

    def mirrored(self):
        """Left and right swapped."""
        out = Canvas(self.width, self.height)
        out.pixels = [row[::-1] for row in self.pixels]
        return out

    def transposed(self):
        """Mirrored along the top-left to bottom-right diagonal."""
        out = Canvas(self.height, self.width)
        for y in range(self.height):
            for x in range(self.width):
                out.pixels[x][y] = self.pixels[y][x]
        return out

    def cropped(self, left, top, width, height):
        out = Canvas(width, height)
        for y in range(height):
            out.pixels[y] = self.pixels[top + y][left:left + width]
        return out

    def recoloured(self, mapping):
        out = self.copy()
        out.pixels = [[mapping.get(c, c) for c in row] for row in self.pixels]
        return out

    def scaled(self, factor):
        """Each pixel becomes a factor x factor block (nearest neighbour)."""
        out = Canvas(self.width * factor, self.height * factor)
        for y in range(self.height):
            row = []
            for c in self.pixels[y]:
                row.extend([c] * factor)
            for k in range(factor):
                out.pixels[y * factor + k] = row[:]
        return out


def in_round_rect(px, py, left, top, right, bottom, radius):
    """Continuous bounds: the rectangle [left, right) x [top, bottom)."""
    if not (left <= px < right and top <= py < bottom):
        return False
    cx = min(max(px, left + radius), right - radius)
    cy = min(max(py, top + radius), bottom - radius)
    return (px - cx) ** 2 + (py - cy) ** 2 <= radius * radius


def in_polygon(px, py, points):
    """Even-odd rule."""
    inside = False
    n = len(points)
    for i in range(n):
        x0, y0 = points[i]
        x1, y1 = points[(i + 1) % n]
        if (y0 > py) != (y1 > py):
            xc = x0 + (py - y0) * (x1 - x0) / (y1 - y0)
            if px < xc:
                inside = not inside
    return inside


def stroke_outline(x0, y0, x1, y1, width):
    dx, dy = x1 - x0, y1 - y0
    length = math.hypot(dx, dy)
    nx, ny = -dy / length * width / 2.0, dx / length * width / 2.0
    return [(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)]


def rotate_points(points, degrees, cx, cy):
    """Clockwise on the screen (y downwards) about (cx, cy)."""
    a = math.radians(degrees)
    ca, sa = math.cos(a), math.sin(a)
    return [(cx + (x - cx) * ca - (y - cy) * sa, cy + (x - cx) * sa + (y - cy) * ca)
            for x, y in points]


# -- ASCII-art grids ---------------------------------------------------------------

def read_grid_file(path):
    """A grid file: `#` comment lines, `colour C R G B [A]` lines that give each
    character its colour, then the rows of the picture between two `----` lines."""
    palette = {}
    rows = []
    in_rows = False
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if line.strip() == "----":
                in_rows = not in_rows
                continue
            if in_rows:
                rows.append(line)
                continue
            if not line.strip() or line.startswith("#"):
                continue
            parts = line.split()
            if parts[0] == "colour" and len(parts) in (5, 6):
                key = parts[1]
                values = [int(v) for v in parts[2:]]
                if len(values) == 3:
                    values.append(255)
                palette[key] = tuple(values)
            else:
                raise ValueError(f"{path}:{number}: cannot read {line!r}")
    if not rows:
        raise ValueError(f"{path}: no rows")
    width = len(rows[0])
    canvas = Canvas(width, len(rows))
    for y, row in enumerate(rows):
        if len(row) != width:
            raise ValueError(f"{path}: row {y} is {len(row)} wide, not {width}")
        for x, ch in enumerate(row):
            if ch not in palette:
                raise ValueError(f"{path}: row {y}: no colour for {ch!r}")
            canvas.pixels[y][x] = palette[ch]
    return canvas


# -- PNG ------------------------------------------------------------------------------

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def encode_png(canvas):
    """An indexed-colour PNG (1, 2, 4 or 8 bits a pixel) with a tRNS chunk when some
    pixels are not opaque; fully transparent pixels are all stored as one colour. A
    picture of more than 256 colours is written as 8-bit RGBA."""
    pixels = [[c if c[3] != 0 else TRANSPARENT for c in row] for row in canvas.pixels]
    seen = []
    known = set()
    for row in pixels:
        for c in row:
            if c not in known:
                known.add(c)
                seen.append(c)
    if len(seen) > 256:
        return _encode_rgba_png(canvas.width, canvas.height, pixels)
    # Colours with some transparency first, so the tRNS chunk stays short.
    palette = [c for c in seen if c[3] != 255] + [c for c in seen if c[3] == 255]
    index = {c: i for i, c in enumerate(palette)}
    depth = 1 if len(palette) <= 2 else 2 if len(palette) <= 4 else 4 if len(palette) <= 16 else 8
    per_byte = 8 // depth
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # filter type None
        indices = [index[c] for c in row]
        for i in range(0, len(indices), per_byte):
            group = indices[i:i + per_byte]
            byte = 0
            for k in range(per_byte):
                value = group[k] if k < len(group) else 0
                byte |= value << (8 - depth * (k + 1))
            raw.append(byte)
    out = bytearray(PNG_SIGNATURE)
    out += _chunk(b"IHDR", struct.pack(">IIBBBBB", canvas.width, canvas.height, depth, 3, 0, 0, 0))
    out += _chunk(b"PLTE", b"".join(bytes(c[:3]) for c in palette))
    alphas = [c[3] for c in palette if c[3] != 255]
    if alphas:
        out += _chunk(b"tRNS", bytes(alphas))
    out += _chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    out += _chunk(b"IEND", b"")
    return bytes(out)


def _encode_rgba_png(width, height, pixels):
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for c in row:
            raw += bytes(c)
    out = bytearray(PNG_SIGNATURE)
    out += _chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    out += _chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    out += _chunk(b"IEND", b"")
    return bytes(out)


def decode_png(data):
    """Reads the PNGs of this program and any other non-interlaced 8-bit or indexed
    PNG: returns (width, height, rows of RGBA tuples). Raises ValueError on a bad file."""
    if data[:8] != PNG_SIGNATURE:
        raise ValueError("not a PNG file")
    pos = 8
    header = None
    palette = []
    trns = b""
    idat = bytearray()
    seen_end = False
    while pos < len(data):
        if pos + 8 > len(data):
            raise ValueError("cut chunk header")
        length, = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        crc_bytes = data[pos + 8 + length:pos + 12 + length]
        if len(body) != length or len(crc_bytes) != 4:
            raise ValueError("cut chunk")
        if struct.unpack(">I", crc_bytes)[0] != zlib.crc32(kind + body) & 0xFFFFFFFF:
            raise ValueError(f"bad CRC in {kind!r}")
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"tRNS":
            trns = body
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            seen_end = True
            break
    if header is None or not seen_end:
        raise ValueError("no IHDR or no IEND")
    width, height, depth, colour_type, _, _, interlace = header
    if interlace != 0:
        raise ValueError("interlaced PNGs are not read")
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour_type]
    if colour_type != 3 and depth != 8:
        raise ValueError("only 8-bit direct colour is read")
    bits_per_pixel = depth * channels
    stride = (width * bits_per_pixel + 7) // 8
    bpp = max(1, bits_per_pixel // 8)
    raw = zlib.decompress(bytes(idat))
    if len(raw) != height * (stride + 1):
        raise ValueError("pixel data of the wrong length")
    rows = []
    previous = bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = previous[i]
            c = previous[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else b if pb <= pc else c
                line[i] = (line[i] + pred) & 0xFF
            elif kind != 0:
                raise ValueError(f"unknown filter {kind}")
        previous = line
        row = []
        for x in range(width):
            if colour_type == 3:
                bit = x * depth
                value = (line[bit // 8] >> (8 - depth - bit % 8)) & ((1 << depth) - 1)
                if value >= len(palette):
                    raise ValueError("palette index out of range")
                alpha = trns[value] if value < len(trns) else 255
                row.append(palette[value] + (alpha,))
            else:
                p = line[x * channels:(x + 1) * channels]
                if colour_type == 0:
                    row.append((p[0], p[0], p[0], 255))
                elif colour_type == 2:
                    row.append((p[0], p[1], p[2], 255))
                elif colour_type == 4:
                    row.append((p[0], p[0], p[0], p[1]))
                else:
                    row.append(tuple(p))
        rows.append(row)
    return width, height, rows
