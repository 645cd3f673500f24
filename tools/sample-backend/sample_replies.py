"""What the generators of the tree's files share: the sample world they read,
where they write, the reply envelope and the write-out.

Each generator writes under a root that stands for the tree's: the tree itself,
or the folder after --out, so that a test runs it into a temporary folder and
compares what it wrote with the tree (tools/tests/Generators_test.cpp).
"""

import json
import os
import sys

TREE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
WORLD = json.load(open(os.path.join(TREE, "tools", "sample-backend", "world.json"), encoding="utf-8"))
REPLIES = os.path.join("resources", "sample-replies")


FLIGHTS = {f["id"]: f for f in WORLD["flights"]}
SAMPLE = next(t for t in WORLD["travellers"] if t.get("sample"))
OTHERS = [t for t in WORLD["travellers"] if not t.get("sample")]


def pic(name):
    return "{{base}}/getImage?filekey=" + name


def number(flight):
    return flight.get("number", flight["id"].split("-")[0])


class Trip:
    """A trip of a traveller, with the placeholders that name its facts."""

    def __init__(self, traveller, trip):
        self.who = traveller
        self.trip = trip
        self.f = FLIGHTS[trip["flight"]]
        self.id = trip["flight"]
        self.number = number(self.f)

    def t(self, field, pattern=None):
        return "{{trip:%s.%s.%s%s}}" % (self.who["login"], self.id, field, "|" + pattern if pattern else "")

    def n(self, field, pattern=None):
        """The fact as a JSON number."""
        return "{{#trip:%s.%s.%s%s}}" % (self.who["login"], self.id, field, "|" + pattern if pattern else "")

    def fl(self, field, pattern=None):
        return "{{flight:%s.%s%s}}" % (self.id, field, "|" + pattern if pattern else "")

    @property
    def past(self):
        return self.f["day"] < 0

    @property
    def international(self):
        return self.f["to"] in ("LAX",)

    @property
    def left_before_start(self):
        """Left before the back end started (in the air or landed), as its planned time says."""
        return self.past or self.f["std"].startswith("start-")


def trips_of(traveller):
    return [Trip(traveller, t) for t in traveller["trips"]]


def coming_trip(traveller):
    """The trip the traveller's home and watch lead with: the next still to leave, else the one under way."""
    ahead = [t for t in trips_of(traveller) if not t.past and t.trip["status"] in ("OPEN FOR USE", "CHECKED IN")]
    ahead.sort(key=lambda t: (t.left_before_start, t.f["day"], t.f["std"]))
    return ahead[0] if ahead else None


# How each trip reads beyond the world's facts.
DETAIL = {
    "CA1501": {"plane": ("空客A320", "A320", "6.2年"), "meal": "正餐", "bag": ("1", "12"), "boarding": "018",
               "passed": 1, "monitor": "0", "baggageTile": True},
    "MU583-22d": {"plane": ("波音777", "B777", "3.1年"), "meal": "两餐", "bag": ("2", "12"), "boarding": "061",
                  "passed": 1, "monitor": "0"},
    "MU5183-5d": {"plane": ("空客A320", "A320", "5.0年"), "meal": "点心", "bag": ("1", "8"), "boarding": "044",
                  "passed": 1, "monitor": "0"},
}
DEFAULT_DETAIL = {"plane": ("波音737-800", "B737", "4.8年"), "meal": "正餐", "bag": ("", ""), "boarding": "056",
                  "passed": 0, "monitor": "1"}


def detail_of(trip):
    return dict(DEFAULT_DETAIL, **DETAIL.get(trip.id, {}))


def traveller_cases(cases_of):
    """Every traveller's cases of a reply file: cases_of(who, when) gives a traveller's cases under the
    condition when ("rparams._uid", which the back end marks on every call of a session); the sample
    traveller's come last, without a condition, so that a session the back end does not know gets them."""
    cases = []
    for who in OTHERS + [SAMPLE]:
        cases += cases_of(who, {} if who is SAMPLE else {"rparams._uid": who["uid"]})
    for c in cases:
        if not c["when"]:
            del c["when"]
    return cases


def stat(who, field, number=False):
    return ("{{#traveller:%s.%s}}" if number else "{{traveller:%s.%s}}") % (who["login"], field)


def root():
    if "--out" in sys.argv[1:-1]:
        return os.path.abspath(sys.argv[sys.argv.index("--out") + 1])
    return TREE


def path(relative):
    """Where a file of the tree (a path from its root) is written; its folder is made."""
    out = os.path.join(root(), relative)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    return out


def envelope(pdata, code=0, message=""):
    presp = {"perrcode": code, "perrmsg": message}
    if pdata is not None:
        presp["pdata"] = pdata
    return {"presp": presp}


def write_replies(replies, compact=False):
    """Each reply file of the name (an API name, or a file name with .json) with its content."""
    for name, content in replies.items():
        file = name if name.endswith(".json") else name + ".json"
        with open(path(os.path.join(REPLIES, file)), "w", encoding="utf-8") as fh:
            if compact:
                json.dump(content, fh, ensure_ascii=False, separators=(",", ":"))
            else:
                json.dump(content, fh, ensure_ascii=False, indent=2)
            fh.write("\n")


def write_text(relative, text):
    with open(path(relative), "w", encoding="utf-8") as fh:
        fh.write(text)


def write_bytes(relative, data):
    with open(path(relative), "wb") as fh:
        fh.write(data)
