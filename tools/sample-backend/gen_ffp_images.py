#!/usr/bin/env python3
"""Draws the frequent-flyer pictures the sample back end serves by file key
(resources/sample-replies/images/): each programme's card face, its logo band
and its tile for the programme list, and the picture code, whose bytes also
fill resources/sample-replies/API_FFPVRIFY_CODE.json. Needs rsvg-convert.
Run:  python3 tools/sample-backend/gen_ffp_images.py
"""

import subprocess

from sample_replies import REPLIES, envelope, path, write_replies

# Programmes of the sample world: code, name, colour, second colour.
PROGRAMMES = [
    ("CA", "国航常客卡", "#b8312f", "#e0684a"),
    ("MU", "东航常客卡", "#1d4e9e", "#4d86d1"),
    ("CZ", "南航常客卡", "#1f8dd6", "#6cc1ef"),
    ("HU", "海航常客卡", "#c9731f", "#f0a94f"),
    ("ZH", "深航常客卡", "#6b3a96", "#a271c9"),
]
FONT = "Noto Sans CJK SC, DejaVu Sans, sans-serif"
CODE = "2468"


def render(svg, name):
    out = path(f"{REPLIES}/images/{name}")
    subprocess.run(["rsvg-convert", "-f", "png", "-o", out], input=svg.encode("utf-8"), check=True)
    return out


def logo(cx, cy, r, code, colour):
    return (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#ffffff"/>'
            f'<text x="{cx}" y="{cy + r * 0.36}" text-anchor="middle" font-family="DejaVu Sans" font-weight="bold" '
            f'font-size="{r * 0.95}" fill="{colour}">{code}</text>')


def face(code, name, c1, c2):
    # 260 x 165 points at 2x; the lower left stays calm for the holder and the number.
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="520" height="330" viewBox="0 0 520 330">
  <defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1">
    <stop offset="0" stop-color="{c1}"/><stop offset="1" stop-color="{c2}"/></linearGradient></defs>
  <rect width="520" height="330" rx="20" fill="url(#g)"/>
  <path d="M300 330 C360 220 430 170 520 150 L520 330 Z" fill="#ffffff" fill-opacity="0.12"/>
  <path d="M360 330 C400 260 450 230 520 220 L520 330 Z" fill="#ffffff" fill-opacity="0.12"/>
  {logo(62, 62, 32, code, c1)}
  <text x="110" y="74" font-family="{FONT}" font-weight="bold" font-size="34" fill="#ffffff">{name}</text>
  <text x="492" y="74" text-anchor="end" font-family="DejaVu Sans" font-size="18" fill="#ffffff" fill-opacity="0.8">FREQUENT FLYER</text>
</svg>'''


def band(code, name, c1, c2):
    # The logo band across the top of a card of the account list: 288 x 50 points at 2x.
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="576" height="100" viewBox="0 0 576 100">
  <defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="0">
    <stop offset="0" stop-color="{c1}"/><stop offset="1" stop-color="{c2}"/></linearGradient></defs>
  <rect width="576" height="100" fill="url(#g)"/>
  {logo(52, 50, 30, code, c1)}
  <text x="98" y="62" font-family="{FONT}" font-weight="bold" font-size="32" fill="#ffffff">{name}</text>
  <text x="550" y="60" text-anchor="end" font-family="DejaVu Sans" font-size="18" fill="#ffffff" fill-opacity="0.8">FREQUENT FLYER</text>
</svg>'''


def tile(code, name, c1, c2):
    # A tile of the programme list: 290 x 118 points at 2x; its middle stays
    # clear for the "已添加" over a programme already held.
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="580" height="236" viewBox="0 0 580 236">
  <defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1">
    <stop offset="0" stop-color="{c1}"/><stop offset="1" stop-color="{c2}"/></linearGradient></defs>
  <rect width="580" height="236" fill="url(#g)"/>
  <path d="M330 236 C390 150 470 110 580 96 L580 236 Z" fill="#ffffff" fill-opacity="0.14"/>
  {logo(66, 62, 34, code, c1)}
  <text x="116" y="76" font-family="{FONT}" font-weight="bold" font-size="40" fill="#ffffff">{name}</text>
  <text x="32" y="206" font-family="{FONT}" font-size="24" fill="#ffffff" fill-opacity="0.85">添加卡号，随时查看里程</text>
</svg>'''


def picture_code():
    # The airline's picture code: four digits over a few crossing lines.
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="120" height="40" viewBox="0 0 120 40">
  <rect width="120" height="40" fill="#f3f1e4"/>
  <path d="M0 28 C30 8 60 36 120 14" stroke="#9aa7b8" stroke-width="1.5" fill="none"/>
  <path d="M0 10 C40 30 80 4 120 30" stroke="#c9a38a" stroke-width="1.2" fill="none"/>
  <text x="14" y="30" font-family="DejaVu Sans Mono" font-weight="bold" font-size="26" fill="#2b3a55" transform="rotate(-6 26 22)">{CODE[0]}</text>
  <text x="40" y="28" font-family="DejaVu Sans Mono" font-weight="bold" font-size="26" fill="#7a2b2b" transform="rotate(8 52 20)">{CODE[1]}</text>
  <text x="66" y="31" font-family="DejaVu Sans Mono" font-weight="bold" font-size="26" fill="#2b5a33" transform="rotate(-4 78 22)">{CODE[2]}</text>
  <text x="92" y="29" font-family="DejaVu Sans Mono" font-weight="bold" font-size="26" fill="#4a2b7a" transform="rotate(7 104 20)">{CODE[3]}</text>
</svg>'''


def main():
    for code, name, c1, c2 in PROGRAMMES:
        render(face(code, name, c1, c2), f"ffpcard_{code}.png")
        render(band(code, name, c1, c2), f"ffpband_{code}.png")
        render(tile(code, name, c1, c2), f"ffptype_{code}.png")
    path = render(picture_code(), "ffp_vericode.png")
    with open(path, "rb") as fh:
        data = fh.read()
    unsigned = list(data)
    signed = [b - 256 if b > 127 else b for b in data]

    cases = {"cases": [
        {"when": {"rparams.airlineCode": "ZZ"}, "reply": envelope({"resultCode": -2})},
        # One airline's picture comes as signed bytes, the others' as 0..255.
        {"when": {"rparams.airlineCode": "MU"},
         "reply": envelope({"resultCode": 0, "uuid": "{{param:_uuid}}", "vericodeImg": signed})},
        {"reply": envelope({"resultCode": 0, "uuid": "{{param:_uuid}}", "vericodeImg": unsigned})},
    ]}
    write_replies({"API_FFPVRIFY_CODE": cases}, compact=True)


if __name__ == "__main__":
    main()
