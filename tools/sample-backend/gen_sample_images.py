#!/usr/bin/env python3
"""Draws the few pictures the sample back end serves by file key
(resources/sample-replies/images/), as plain PNG files written with zlib.
Run:  python3 tools/sample-backend/gen_sample_images.py
"""

import os
import struct
import zlib


def png(width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
            + chunk(b"IEND", b""))


def head(x, y):
    # A round head on the brand blue, transparent outside the circle.
    cx = cy = 59.5
    d2 = (x - cx) ** 2 + (y - cy) ** 2
    if d2 > 60 ** 2:
        return (0, 0, 0, 0)
    if (x - cx) ** 2 + (y - 48) ** 2 < 22 ** 2 or ((y > 78) and d2 < 48 ** 2):
        return (255, 255, 255, 255)
    return (27, 101, 198, 255)


def topic(x, y):
    # Sky over a runway: a vertical gradient with a grey band and centre line.
    if y > 170:
        return (235, 235, 235, 255) if (y > 200 and y < 206 and (x // 20) % 2 == 0) else (96, 99, 104, 255)
    t = y / 170
    return (int(120 + 100 * t), int(180 + 60 * t), 255, 255)


def weather(x, y):
    # A yellow sun on white.
    if (x - 32) ** 2 + (y - 32) ** 2 < 18 ** 2:
        return (255, 196, 0, 255)
    return (255, 255, 255, 255)


def icon(x, y):
    # A green disc with a white ring, transparent outside.
    d2 = (x - 32.5) ** 2 + (y - 32.5) ** 2
    if d2 > 32 ** 2:
        return (0, 0, 0, 0)
    if 14 ** 2 < d2 < 19 ** 2:
        return (255, 255, 255, 255)
    return (83, 171, 58, 255)


def banner(x, y):
    # A sky-blue banner with a green band and a white runway stripe.
    if 250 < y < 330:
        return (255, 255, 255, 255) if 286 < y < 294 and (x // 40) % 2 == 0 else (83, 171, 58, 255)
    t = y / 380
    return (int(90 + 120 * t), int(170 + 60 * t), 240, 255)


def photo(x, y):
    # A terminal window: a grey frame round a pale sky with a dark aircraft shape.
    if x < 6 or y < 6 or x > 167 or y > 123:
        return (173, 175, 178, 255)
    if 60 < y < 74 and 30 < x < 140 or 40 < y < 96 and 80 < x < 96:
        return (72, 72, 72, 255)
    return (214, 232, 246, 255)


def main():
    out = os.path.join(os.path.dirname(__file__), "..", "..", "resources", "sample-replies", "images")
    os.makedirs(out, exist_ok=True)
    for name, (w, h, f) in {
        "head_120_120.png": (120, 120, head),
        "topic_320_240.png": (320, 240, topic),
        "weather_sunny_64_64.png": (64, 64, weather),
        "icon_66_66.png": (66, 66, icon),
        "banner_750_380.png": (750, 380, banner),
        "photo_174_130.png": (174, 130, photo),
    }.items():
        with open(os.path.join(out, name), "wb") as fh:
            fh.write(png(w, h, f))


if __name__ == "__main__":
    main()
