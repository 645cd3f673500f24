#!/usr/bin/env python3
"""Writes the sample replies of the radar map: the planes of an area (336), of
an airport pair (337) and the path of one flight (338) into
resources/sample-replies/. Each plane flies a real route out of or into PEK
or PVG at airliner speed; its three reports lie 30 s apart and end at the
moment the back end answers. Run:  python3 tools/sample-backend/gen_flightpath_replies.py
"""

import math

from sample_replies import envelope, write_replies

# Airports as the reference data places them (latitude, longitude).
AIRPORTS = {
    "PEK": (40.0801, 116.5847, "北京"), "PVG": (31.1434, 121.8052, "上海"), "SHA": (31.1979, 121.3363, "上海"),
    "CAN": (23.3924, 113.2988, "广州"), "CTU": (30.5785, 103.9473, "成都"), "XIY": (34.4471, 108.7519, "西安"),
    "HGH": (30.2295, 120.4344, "杭州"), "SZX": (22.6393, 113.8107, "深圳"), "SHE": (41.6398, 123.4833, "沈阳"),
    "DLC": (38.9657, 121.5386, "大连"), "NKG": (31.7420, 118.8620, "南京"), "XMN": (24.5440, 118.1277, "厦门"),
    "CSX": (28.1892, 113.2200, "长沙"), "KMG": (25.1019, 102.9292, "昆明"),
}
AIRLINES = {"CA": "中国国航", "MU": "东方航空", "CZ": "南方航空", "HU": "海南航空", "3U": "四川航空",
            "FM": "上海航空", "HO": "吉祥航空"}
SPEED = 230.0  # metres a second
R = 6371000.0

# flight, from, to, km flown (negative: km still to fly), aircraft, age, flagged
PLANES = [
    ("CA1501", "PEK", "SHA", 450, "A330", "8", False),
    ("MU5101", "SHA", "PEK", -71, "A321", "6", False),
    ("CA1831", "PEK", "XIY", 42, "B737", "9", True),
    ("CA1301", "PEK", "CAN", 26, "B777", "5", False),
    ("CA4101", "PEK", "CTU", 55, "A330", "11", False),
    ("HU7181", "PEK", "SZX", 68, "B787", "4", False),
    ("CA1517", "PEK", "NKG", 60, "A320", "7", False),
    ("CZ3100", "CAN", "PEK", -31, "A380", "10", False),
    ("MU2101", "XIY", "PEK", -58, "A320", "3", False),
    ("CA1652", "SHE", "PEK", -46, "B737", "12", False),
    ("HU7602", "HGH", "PEK", -64, "B737", "6", False),
    ("CA1606", "DLC", "PEK", -50, "A321", "5", False),
    ("3U8887", "CTU", "PEK", -36, "A330", "7", False),
    ("MU5137", "PVG", "PEK", 30, "B777", "4", True),
    ("MU5301", "PVG", "CAN", 50, "A330", "9", False),
    ("FM9301", "PVG", "SZX", 21, "B737", "8", False),
    ("MU5402", "CTU", "PVG", -40, "A350", "2", False),
    ("CZ3523", "CAN", "PVG", -60, "A321", "6", False),
    ("MU2152", "XIY", "PVG", -26, "A320", "10", False),
    ("HO1251", "PVG", "XMN", 45, "A321", "3", False),
]
NAN_FLIGHT = "HU7181"  # its middle report has no position
# Flights of the sample world (tools/sample-backend/world.json): their times and status are the
# world's, named by placeholders; the planes above stand where those times put them at the start.
WORLD = {"CA1501", "MU5101", "CA1831", "HU7601"}


def rad(d):
    return d * math.pi / 180


def distance(a, b):
    la1, lo1, la2, lo2 = rad(a[0]), rad(a[1]), rad(b[0]), rad(b[1])
    h = math.sin((la2 - la1) / 2) ** 2 + math.cos(la1) * math.cos(la2) * math.sin((lo2 - lo1) / 2) ** 2
    return 2 * R * math.asin(math.sqrt(h))


def along(a, b, f):
    """The point a share f of the way along the great circle from a to b."""
    la1, lo1, la2, lo2 = rad(a[0]), rad(a[1]), rad(b[0]), rad(b[1])
    d = distance(a, b) / R
    if d == 0:
        return a
    x = math.sin((1 - f) * d) / math.sin(d)
    y = math.sin(f * d) / math.sin(d)
    px = x * math.cos(la1) * math.cos(lo1) + y * math.cos(la2) * math.cos(lo2)
    py = x * math.cos(la1) * math.sin(lo1) + y * math.cos(la2) * math.sin(lo2)
    pz = x * math.sin(la1) + y * math.sin(la2)
    return (math.degrees(math.atan2(pz, math.hypot(px, py))), math.degrees(math.atan2(py, px)))


def point(pos, seconds_ago):
    return {"time": "{{#now-%ds|ms}}" % seconds_ago if seconds_ago else "{{#now|ms}}",
            "latitude": round(pos[0], 5), "longitude": round(pos[1], 5)}


def plane_geometry(p):
    flight, dep, arr, km = p[0], p[1], p[2], p[3]
    a, b = AIRPORTS[dep][:2], AIRPORTS[arr][:2]
    total = distance(a, b)
    flown = km * 1000 if km >= 0 else total + km * 1000
    return a, b, total, flown


def reports(p):
    """The three latest reports, 30 s apart, the last one now."""
    a, b, total, flown = plane_geometry(p)
    out = []
    for ago in (60, 30, 0):
        out.append(point(along(a, b, (flown - SPEED * ago) / total), ago))
    if p[0] == NAN_FLIGHT:
        out[1]["latitude"] = "NaN"
    return out


def area_entry(p):
    return {"flightNo": p[0], "deptCityCode": p[1], "destCityCode": p[2], "isSub": p[6],
            "planePositionList": reports(p)}


def flight_path(p, count):
    """count points: the departure, even steps along the way, then the latest reports."""
    a, b, total, flown = plane_geometry(p)
    elapsed = int(flown / SPEED)
    latest = [point(along(a, b, (flown - SPEED * ago) / total), ago) for ago in (30, 0)]
    early = []
    steps = count - 2
    for i in range(steps):
        share = (flown - SPEED * 60) / total * i / max(steps, 1)
        early.append(point(along(a, b, share), elapsed - int(share * total / SPEED) if i else elapsed))
    return early + latest


def path_reply(p, count, city_path=None):
    a, b, total, flown = plane_geometry(p)
    dep, arr = p[1], p[2]
    minutes = int(total / SPEED / 60) + 25
    elapsed = int(flown / SPEED / 60) + 10
    cities = city_path or [dep, arr]
    times = {
        "departureTime": "{{now-%dm|HH:mm}}" % elapsed, "arrivalTime": "{{now+%dm|HH:mm}}" % (minutes - elapsed),
        "departureTimeType": "实际", "arrivalTimeType": "预计", "status": "起飞", "flightTime": minutes,
    }
    if p[0] in WORLD:
        f = "flight:%s." % p[0]
        times = {"departureTime": "{{%sdeparture|HH:mm}}" % f, "arrivalTime": "{{%sarrival|HH:mm}}" % f,
                 "departureTimeType": "{{%sdepartureKind}}" % f, "arrivalTimeType": "{{%sarrivalKind}}" % f,
                 "status": "{{%sstatus}}" % f, "flightTime": "{{#%sminutes}}" % f}
    return envelope({
        "flightNo": p[0], "airlineCode": p[0][:2], "airlineName": AIRLINES.get(p[0][:2], ""),
        "equipmentCode": p[4], "equipmentAge": p[5], "isSub": p[6],
        "departureAirport": dep, "arrivalAirport": arr,
        **times, "flightDistance": str(int(total / 1000)),
        "flightProcess": round(flown / total, 3),
        "flightPath": flight_path(p, count) if count > 1 else ([point(along(a, b, flown / total), 0)] if count else []),
        "cityPath": [{"cityName": AIRPORTS[c][2], "latitude": AIRPORTS[c][0], "longitude": AIRPORTS[c][1]}
                     for c in cities],
    })


def by_number():
    cases = []
    for p in PLANES:
        if p[0] == "CA1501":
            reply = path_reply(p, 5)
        elif p[0] == "MU5101":
            reply = path_reply(p, 1)
        else:
            reply = path_reply(p, 6)
        cases.append({"when": {"rparams.flightNo": p[0]}, "reply": reply})
    # The stop-over: three cities on the strip, on its first leg.
    mu5183 = ("MU5183", "SHA", "KMG", 300, "A320", "5", False)
    cases.append({"when": {"rparams.flightNo": "MU5183"}, "reply": path_reply(mu5183, 6, ["SHA", "CSX", "KMG"])})
    # Scheduled for tomorrow: no point yet, the plane stands at its departure.
    hu7601 = path_reply(("HU7601", "PEK", "HGH", 0, "B737", "6", False), 0)
    hu7601["presp"]["pdata"]["flightProcess"] = 0
    cases.append({"when": {"rparams.flightNo": "HU7601"}, "reply": hu7601})
    cases.append({"reply": envelope({"error": "暂无该航班的飞行轨迹"})})
    return {"cases": cases}


def by_pair():
    cases = []
    pairs = sorted({(p[1], p[2]) for p in PLANES})
    for dep, arr in pairs:
        cases.append({"when": {"rparams.deptAirportCode": dep, "rparams.destAirportCode": arr},
                      "reply": envelope({"planePathList": [area_entry(p) for p in PLANES if (p[1], p[2]) == (dep, arr)]})})
    cases.append({"reply": envelope({"planePathList": []})})
    return {"cases": cases}


def main():
    write_replies({"API_GETFLIGHTPATHBYREGIONRULER": envelope({"planePathList": [area_entry(p) for p in PLANES]}),
                   "API_GETFLIGHTPATHBYSEGRULER": by_pair(),
                   "API_GETFLIGHTPATHBYFLIGHTNORULER": by_number()})


if __name__ == "__main__":
    main()
