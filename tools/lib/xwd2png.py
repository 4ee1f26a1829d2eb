#!/usr/bin/env python3
"""Converts a 24- or 32-bit TrueColor XWD screen dump (as xwd writes it) to PNG, with the
standard library alone. usage: xwd2png.py [--bits N] IN.xwd OUT.png
  --bits N  keeps the N highest bits of each colour channel (1 to 8, all 8 by default): with 6
            the picture looks the same to the eye and packs smaller (a copy for a document)."""
import struct
import sys
import zlib


def rgb_rows(data):
    """The picture's size and its rows as packed RGB bytes."""
    fields = struct.unpack(">25I", data[:100])
    header_size, _, fmt, _, width, height = fields[:6]
    byte_order, bpp, bytes_per_line, ncolors = fields[7], fields[11], fields[12], fields[19]
    masks = fields[14:17]
    if fmt != 2 or bpp not in (24, 32):
        sys.exit("xwd2png: only ZPixmap dumps of 24 or 32 bits per pixel")
    offset = header_size + 12 * ncolors
    step = bpp // 8
    shifts = [(m & -m).bit_length() - 1 for m in masks]
    # The usual dump: each channel one whole byte of the pixel. Slices then copy a channel at once.
    places = None
    if all(m == 0xFF << s and s % 8 == 0 for m, s in zip(masks, shifts)):
        places = [s // 8 if byte_order == 0 else step - 1 - s // 8 for s in shifts]
    rows = []
    for y in range(height):
        line = data[offset + y * bytes_per_line: offset + y * bytes_per_line + width * step]
        row = bytearray(3 * width)
        if places:
            for channel, place in enumerate(places):
                row[channel::3] = line[place::step]
        else:
            for x in range(width):
                px = int.from_bytes(line[x * step:(x + 1) * step], "little" if byte_order == 0 else "big")
                row[3 * x:3 * x + 3] = bytes(((px & m) >> s) & 0xFF for m, s in zip(masks, shifts))
        rows.append(bytes(row))
    return width, height, rows


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def filtered(rows):
    """Each row behind the PNG filter that leaves it the smallest sum of differences (the
    usual choice of encoders): screens of flat colour and gradients then pack several times
    smaller than unfiltered rows."""
    out = bytearray()
    previous = bytes(len(rows[0])) if rows else b""
    for row in rows:
        left = bytes(3) + row[:-3]
        upper_left = bytes(3) + previous[:-3]
        candidates = [
            (0, row),
            (1, bytes((x - a) & 0xFF for x, a in zip(row, left))),
            (2, bytes((x - b) & 0xFF for x, b in zip(row, previous))),
            (4, bytes((x - paeth(a, b, c)) & 0xFF for x, a, b, c in zip(row, left, previous, upper_left))),
        ]
        kind, best = min(candidates, key=lambda c: sum(v if v < 128 else 256 - v for v in c[1]))
        out.append(kind)
        out += best
        previous = row
    return bytes(out)


def main(src, dst, bits=8):
    width, height, rows = rgb_rows(open(src, "rb").read())
    if bits < 8:
        # The kept bits repeated below themselves, so white stays white and black black.
        table = bytes((v >> (8 - bits) << (8 - bits)) | (v >> bits) for v in range(256))
        rows = [row.translate(table) for row in rows]

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(filtered(rows), 9)) + chunk(b"IEND", b"")
    open(dst, "wb").write(png)


if __name__ == "__main__":
    args = sys.argv[1:]
    bits = 8
    if len(args) == 4 and args[0] == "--bits" and args[1].isdigit() and 1 <= int(args[1]) <= 8:
        bits = int(args[1])
        args = args[2:]
    if len(args) != 2:
        sys.exit(__doc__)
    main(args[0], args[1], bits)
