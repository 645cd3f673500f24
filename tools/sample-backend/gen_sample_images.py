#!/usr/bin/env python3
"""Draws the few pictures the sample back end serves by file key
(resources/sample-replies/images/), as plain PNG files written with zlib.
Run:  python3 tools/sample-backend/gen_sample_images.py
"""

import struct
import zlib

from sample_replies import REPLIES, write_bytes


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
    # A yellow sun, clear around it, so that it sits on a white card or the blue arrival card alike.
    if (x - 32) ** 2 + (y - 32) ** 2 < 18 ** 2:
        return (255, 196, 0, 255)
    return (0, 0, 0, 0)


def main():
    for name, (w, h, f) in {
        "head_120_120.png": (120, 120, head),
        "topic_320_240.png": (320, 240, topic),
        "weather_sunny_64_64.png": (64, 64, weather),
    }.items():
        write_bytes(f"{REPLIES}/images/{name}", png(w, h, f))


if __name__ == "__main__":
    main()
