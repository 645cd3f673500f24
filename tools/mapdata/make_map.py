#!/usr/bin/python3
"""Builds the map resource (resources/map/world.zmap) from Debian's GSHHG and
DCW data through GMT, and the city and airport labels from the reference data.

Needs the Debian packages gmt, gmt-gshhg-low, gmt-gshhg-high, gmt-dcw,
python3-numpy and python3-shapely. The output is the same, byte for byte, on
every run with the same inputs. Run by hand; the build only copies the result.

Format (little-endian; v = unsigned LEB128, z = zigzag LEB128):
  "ZMAP" u8 version u8 bandCount u8 layerCount u8 0
  per band: f32 fromScale (map points per screen point at which the band is
            the finest one used), i32 box[4] (area the band covers),
            v tileCount, then per tile: i32 box[4], per layer: v partCount,
            per part: v pointCount, z dx z dy ... (deltas from the tile's
            minimum corner, then from the previous point)
  v labelCount, per label: z x z y u8 kind (0 city, 1 airport) v len utf-8
Points are Web Mercator map points: the world is 2^28 on a side, y down.
Layers: 0 land (rings, filled even-odd: lakes are holes, islands in lakes land
again), 1 rivers, 2 national borders, 3 province borders.
"""

import argparse
import math
import os
import sqlite3
import struct
import subprocess
import sys
import tempfile

import numpy as np
from shapely.geometry import LineString, MultiLineString, Polygon, box
from shapely.ops import linemerge, unary_union

WORLD = float(1 << 28)
MAX_LAT = 85.05112878
CHINA = (60.0, 0.0, 150.0, 60.0)  # lon/lat box of the finer bands
LAYERS = 4

# name, GMT resolution, lon/lat box, minimum area (km^2), tile size (map
# points), simplification tolerance (map points), band used from this scale on
BANDS = [
    ("world", "l", (-180.0, -90.0, 180.0, 90.0), 400, WORLD / 8, 20000.0, 1e30),
    ("china-i", "i", CHINA, 20, WORLD / 64, 3500.0, 80000.0),
    ("china-h", "h", CHINA, 1, WORLD / 256, 500.0, 12000.0),
]


def mercator(lon, lat):
    lon = np.asarray(lon, dtype=np.float64)
    lat = np.clip(np.asarray(lat, dtype=np.float64), -MAX_LAT, MAX_LAT)
    x = (lon + 180.0) / 360.0 * WORLD
    y = (1.0 - np.log(np.tan(np.pi / 4 + np.radians(lat) / 2)) / np.pi) / 2.0 * WORLD
    return x, y


def gmt_segments(args):
    """Runs gmt with -M and returns [(header, [(lon, lat), ...]), ...]."""
    # In a scratch folder: gmt leaves its history file where it runs.
    with tempfile.TemporaryDirectory() as scratch:
        out = subprocess.run(["gmt"] + args + ["-M"], check=True, capture_output=True, text=True, cwd=scratch).stdout
    segments, header, points = [], None, []
    for line in out.splitlines():
        if line.startswith(">"):
            if points:
                segments.append((header, points))
            header, points = line, []
        elif line.strip():
            lon, lat = line.split()[:2]
            points.append((float(lon), float(lat)))
    if points:
        segments.append((header, points))
    return segments


def close_on_frame(coords):
    """Closes a shoreline cut at the edge of the -Rd frame (the dateline, the
    south pole) by running along that edge."""
    (x0, y0), (x1, y1) = coords[0], coords[-1]
    on_edge = lambda x: abs(abs(x) - 180.0) < 1e-6
    if not (on_edge(x0) and on_edge(x1)):
        return None
    if abs(x0 - x1) < 1e-6:
        return coords + [coords[0]]
    # Opposite sides: round the bottom of the frame (Antarctica).
    return coords + [(x1, -90.0), (x0, -90.0), coords[0]]


def shore_rings(res, region, min_area):
    """Closed shoreline rings, all levels, in lon/lat."""
    # Whole world so that every ring closes; clipped to the band box later.
    segs = gmt_segments(["coast", "-Rd", "-D" + res, "-W", "-A%d" % min_area])
    by_level = {}
    for header, pts in segs:
        level = int(header.rsplit("Level", 1)[1].split()[0])
        by_level.setdefault(level, []).append(LineString(pts))
    rings = []
    for level in sorted(by_level):
        merged = linemerge(by_level[level])
        lines = list(merged.geoms) if merged.geom_type == "MultiLineString" else [merged]
        for line in lines:
            coords = [(round(x, 9), round(y, 9)) for x, y in line.coords]
            if coords[0] != coords[-1]:
                coords = close_on_frame(coords)
                if coords is None:
                    continue
            if len(coords) >= 4:
                rings.append(coords)
    west, south, east, north = region
    out = []
    for ring in rings:
        xs = [p[0] for p in ring]
        ys = [p[1] for p in ring]
        if max(xs) < west or min(xs) > east or max(ys) < south or min(ys) > north:
            continue
        out.append(ring)
    return out


def lines_of(args):
    return [pts for _, pts in gmt_segments(args) if len(pts) >= 2]


def province_borders(region):
    """The outlines of the provinces of China (DCW), lightly simplified. Where
    an outline runs along the coast it is drawn over the coastline."""
    codes = []
    with open("/usr/share/gmt-dcw/dcw-states.txt", encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 2 and parts[0] == "CN":
                codes.append(parts[1])
    out = []
    for code in sorted(codes):
        for _, pts in gmt_segments(["coast", "-ECN." + code]):
            if len(pts) >= 4:
                out.append(project_line(pts).simplify(200.0))
    return out


def geoms(g):
    if g.is_empty:
        return []
    if hasattr(g, "geoms"):
        out = []
        for sub in g.geoms:
            out.extend(geoms(sub))
        return out
    return [g]


def project_line(pts):
    x, y = mercator([p[0] for p in pts], [p[1] for p in pts])
    return LineString(list(zip(x, y)))


def band_box(region):
    x0, y1 = mercator(region[0], region[1])
    x1, y0 = mercator(region[2], region[3])
    return (float(x0), float(y0), float(x1), float(y1))


def quantise(coords, closed):
    out = []
    for x, y in coords:
        p = (int(round(x)), int(round(y)))
        if not out or out[-1] != p:
            out.append(p)
    if closed and len(out) > 1 and out[0] == out[-1]:
        out.pop()
    return out if len(out) >= (3 if closed else 2) else None


def build_band(spec, provinces):
    name, res, region, min_area, tile, tol, from_scale = spec
    bx = band_box(region)
    print("band %s: reading" % name, file=sys.stderr)
    layers = [[] for _ in range(LAYERS)]
    for ring in shore_rings(res, region, min_area):
        x, y = mercator([p[0] for p in ring], [p[1] for p in ring])
        poly = Polygon(list(zip(x, y)))
        if not poly.is_valid:
            poly = poly.buffer(0)
        poly = poly.simplify(tol, preserve_topology=True)
        if poly.area > (2 * tol) ** 2:
            layers[0].append(poly)
    rivers = ["-I1", "-I2"] if res != "l" else ["-I1"]
    reg = "-R%g/%g/%g/%g" % (region[0], region[2], region[1], region[3])
    for pts in lines_of(["coast", reg, "-D" + res] + rivers):
        layers[1].append(project_line(pts).simplify(tol))
    for pts in lines_of(["coast", reg, "-D" + res, "-N1"]):
        layers[2].append(project_line(pts).simplify(tol))
    for line in provinces:
        # Province lines are left out close in, so they need no finer detail.
        layers[3].append(line.simplify(max(tol, 2000.0)))

    x0, y0, x1, y1 = bx
    # Quarter the band's box down to tiles, clipping as we go, so that a
    # large ring is cut a few times rather than once per tile.
    gx, gy = math.floor(x0 / tile) * tile, math.floor(y0 / tile) * tile
    side = tile
    while gx + side < x1 or gy + side < y1:
        side *= 2
    out_tiles = []

    def split(items, qx, qy, qside):
        tb = (max(qx, x0), max(qy, y0), min(qx + qside, x1), min(qy + qside, y1))
        if tb[0] >= tb[2] or tb[1] >= tb[3]:
            return
        clip = box(*tb)
        inside = []
        for li, g in items:
            gb = g.bounds
            if gb[2] < tb[0] or gb[0] > tb[2] or gb[3] < tb[1] or gb[1] > tb[3]:
                continue
            if gb[0] >= tb[0] and gb[1] >= tb[1] and gb[2] <= tb[2] and gb[3] <= tb[3]:
                inside.append((li, g))
                continue
            piece = g.intersection(clip)
            inside.extend((li, sub) for sub in geoms(piece) if sub.geom_type in ("Polygon", "LineString"))
        if not inside:
            return
        if qside > tile:
            h = qside / 2
            for dy in (0, h):
                for dx in (0, h):
                    split(inside, qx + dx, qy + dy, h)
            return
        parts = [[] for _ in range(LAYERS)]
        for li, sub in inside:
            if sub.geom_type == "Polygon":
                for ringc in [sub.exterior] + list(sub.interiors):
                    q = quantise(ringc.coords, True)
                    if q:
                        parts[li].append(q)
            else:
                q = quantise(sub.coords, False)
                if q:
                    parts[li].append(q)
        if any(parts):
            out_tiles.append((tuple(int(round(v)) for v in tb), parts))

    split([(li, g) for li, items in enumerate(layers) for g in items], gx, gy, side)
    print("band %s: %d tiles" % (name, len(out_tiles)), file=sys.stderr)
    return from_scale, tuple(int(round(v)) for v in bx), out_tiles


def labels(sql_path):
    db = sqlite3.connect(":memory:")
    with open(sql_path, encoding="utf-8") as f:
        db.executescript(f.read())
    rows = db.execute("SELECT CityCode, CityName, CNbabla, X, Y FROM ZEL_CITY ORDER BY CityCode").fetchall()
    # Where names would overlap the map keeps the earlier one: cities with
    # more airports first, then the rest by code.
    airports = {}
    for _, city, _, _, _ in rows:
        airports[city] = airports.get(city, 0) + 1
    rows.sort(key=lambda r: (-airports[r[1]], r[0]))
    out, seen = [], set()
    for code, city, airport, lon, lat in rows:
        try:
            lon, lat = float(lon), float(lat)
        except (TypeError, ValueError):
            continue
        x, y = mercator(lon, lat)
        x, y = int(round(float(x))), int(round(float(y)))
        if city and city not in seen:
            seen.add(city)
            out.append((x, y, 0, city))
        if airport:
            out.append((x, y, 1, airport))
    return out


def uvar(n):
    out = bytearray()
    while True:
        b = n & 0x7F
        n >>= 7
        if n:
            out.append(b | 0x80)
        else:
            out.append(b)
            return bytes(out)


def zvar(n):
    return uvar((n << 1) if n >= 0 else ((-n << 1) - 1))


def encode(bands, label_rows):
    out = bytearray(b"ZMAP")
    out += struct.pack("<BBBB", 1, len(bands), LAYERS, 0)
    for from_scale, bx, tiles in bands:
        out += struct.pack("<f4i", min(from_scale, 3.0e38), *bx)
        out += uvar(len(tiles))
        for tb, parts in tiles:
            out += struct.pack("<4i", *tb)
            for got in parts:
                out += uvar(len(got))
                for pts in got:
                    out += uvar(len(pts))
                    px, py = tb[0], tb[1]
                    for x, y in pts:
                        out += zvar(x - px) + zvar(y - py)
                        px, py = x, y
    out += uvar(len(label_rows))
    for x, y, kind, text in label_rows:
        data = text.encode("utf-8")
        out += zvar(x) + zvar(y) + bytes([kind]) + uvar(len(data)) + data
    return bytes(out)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--output", default="resources/map/world.zmap", help="the map file to write")
    ap.add_argument("--reference", default="resources/db/PrimaryDB.sql", help="reference data with the city rows")
    args = ap.parse_args()
    provinces = province_borders(CHINA)
    bands = [build_band(spec, provinces) for spec in BANDS]
    data = encode(bands, labels(args.reference))
    with open(args.output + ".part", "wb") as f:
        f.write(data)
    os.replace(args.output + ".part", args.output)
    print("%s: %d bytes" % (args.output, len(data)), file=sys.stderr)


if __name__ == "__main__":
    main()
