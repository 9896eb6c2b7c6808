#!/usr/bin/python3
"""Tapfall's level generator: turns the curriculum (docs/levels/curriculum.json) into the level
files assets/Levels/1.json ... 200.json, in the older editor layout the loader reads (tile set keyed
by id, properties as one flat object), which the tile-map editor opens.

    tools/levelgen.py write            write every level that is not marked hand-edited
    tools/levelgen.py check            exit 1 when a committed level differs from its entry
    tools/levelgen.py write --out DIR  write into another folder (the report's calibration runs)
    tools/levelgen.py stars CSV        take star scores from a difficulty report into the curriculum
    tools/levelgen.py moves CSV        take move budgets from a calibration run into the curriculum
    tools/levelgen.py table            print the per-level table of docs/LEVELS.md

Only the standard library: the same input gives byte-identical files on any machine.
"""
import argparse
import csv
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CURRICULUM = os.path.join(ROOT, "docs", "levels", "curriculum.json")
LEVELS = os.path.join(ROOT, "assets", "Levels")

# ---- The shared tile set: every level file numbers its tiles the same way ----

TILE_NAMES = ["none_tile", "pass_through_tile", "light_tile", "dark_tile", "waffle_1", "waffle_2",
              "waffle_3", "Lock", "random_item", "colorcone"]
COLOUR_WORDS = ["blue", "green", "orange", "purple", "red", "yellow"]
for _w in COLOUR_WORDS:
    TILE_NAMES += [_w + "box", _w + "_bomb", _w + "_column", _w + "_row", _w + "_cross"]
TILE_NAMES += ["breakable", "generic_CollectableToy"] + [w + "_CollectableToy" for w in COLOUR_WORDS]
TILE_NAMES += ["toymine_%d" % k for k in range(1, 7)]
TILE_NAMES += ["generic_lego_box"] + [w + "_lego_box" for w in COLOUR_WORDS]
TILE_NAMES += ["collectible_%d" % k for k in range(1, 21)]
assert len(TILE_NAMES) == 81


def cell_value(name):
    """A layer's cell value for a tile: its id plus one."""
    return TILE_NAMES.index(name) + 1


COLOURS = "BGOPRY"  # colour numbers 1..6
SPECIAL_TILES = {"column": "_column", "row": "_row", "bomb": "_bomb", "cross": "_cross"}

# ---- Board outlines: '#' a floor, '.' no cell, '~' a pass-through cell (pieces fall across) ----

SHAPES = {
    "square7": ["#######"] * 7,
    "square8": ["########"] * 8,
    "rect9x8": ["#########"] * 8,
    "full9": ["#########"] * 9,
    "tall7x9": ["#######"] * 9,
    "diamond": ["~~~~#~~~~", "~~~###~~~", "~~#####~~", "~#######~", "#########",
                ".#######.", "..#####..", "...###...", "....#...."],
    "hourglass": ["#########", "#########", "~#######~", "~~#####~~", "~~~###~~~",
                  "~~#####~~", "~#######~", "#########", "#########"],
    "plus": ["~~~###~~~", "~~~###~~~", "~~~###~~~", "#########", "#########",
             "#########", "...###...", "...###...", "...###..."],
    "donut": ["#########", "#########", "#########", "###~~~###", "###~~~###",
              "###~~~###", "#########", "#########", "#########"],
    "notched": ["#########", "#########", "#########", ".#######.", "#########",
                "#########", ".#######.", "#########", "##.....##"],
    "split": ["#########", "#########", "#########", "#########", "~~~~~~~~~",
              "#########", "#########", "#########", "#########"],
    "twin": ["####~####", "####~####", "####~####", "####~####", "####~####",
             "####~####", "####~####", "####.####", "####.####"],
    "heart": ["~##~~~##~", "####~####", "#########", "#########", "#########",
              ".#######.", "..#####..", "...###...", "....#...."],
    "arch": ["#########", "#########", "#########", "#########", "#########",
             "###~~~###", "###~~~###", "###...###", "###...###"],
    "cup": ["##~~~~~##", "##~~~~~##", "##~~~~~##", "#########", "#########",
            "#########", "#########", ".#######.", "..#####.."],
    "stairs": ["#~~~~~~~~", "##~~~~~~~", "###~~~~~~", "####~~~~~", "#####~~~~",
               "######~~~", "#######~~", "########~", "#########"],
    "pillars": ["#########", "#########", "#########", "#########", "#.##.##.#",
                "#.##.##.#", "#.##.##.#", "#########", "#########"],
    "frame": ["#########", "#########", "##~~~~~##", "##~...~##", "##~...~##",
              "##~...~##", "##.....##", "#########", "#########"],
    "temple": ["~~~~#~~~~", "~~~###~~~", "~~#####~~", "#########", "#########",
               "#.#####.#", "#.#####.#", "#########", "#########"],
    "bowtie": ["##~~~~~##", "###~~~###", "####~####", "#########", "#########",
               "#########", "####.####", "###...###", "##.....##"],
    "windows": ["#########", "#.##.##.#", "#########", "#########", "#.##.##.#",
                "#########", "#########", "#.##.##.#", "#########"],
    "castle": ["#~#~#~#~#", "#########", "#########", "#########", "#########",
               "#########", "#########", "##~~~~~##", "##.....##"],
}


def shape_rows(name):
    rows = SHAPES[name]
    assert all(len(r) == len(rows[0]) for r in rows), name
    return rows


def floor_cells(rows):
    return [(i, j) for i, r in enumerate(rows) for j, c in enumerate(r) if c == "#"]


# ---- Where a placement goes: named patterns over the outline's floor cells ----

def lowest_floor(rows, column, k):
    """The k lowest floor cells of a column."""
    cells = [i for i in range(len(rows)) if rows[i][column] == "#"]
    return [(i, column) for i in cells[-k:]] if k > 0 else []


def pattern_cells(rows, pattern):
    h, w = len(rows), len(rows[0])
    floor = set(floor_cells(rows))
    name, _, arg = pattern.partition(":")
    args = [a for a in arg.split(",") if a != ""]
    nums = [int(a) for a in args if a.lstrip("-").isdigit()]
    ci, cj = (h - 1) / 2.0, (w - 1) / 2.0
    out = []
    if name == "row":  # whole rows
        out = [(r if r >= 0 else h + r, j) for r in nums for j in range(w)]
    elif name == "bottom":  # the k lowest floor cells of every column (or of the columns given)
        cols = [j for j in nums[1:] if 0 <= j < w] if len(nums) > 1 else range(w)
        for j in cols:
            out += lowest_floor(rows, j, nums[0])
    elif name == "top":  # the highest floor cell of the columns given, when it is in the upper half
        for j in [j for j in nums if 0 <= j < w]:
            cells = [i for i in range(h) if rows[i][j] == "#"]
            out += [(cells[0], j)] if cells and cells[0] < h // 2 else []
    elif name == "ring":  # cells at Chebyshev distance d from the centre
        d = nums[0]
        out = [(i, j) for (i, j) in floor if max(abs(i - ci), abs(j - cj)) in (d, d - 0.5)]
    elif name == "centre":  # a k x k block at the centre
        k = nums[0]
        i0, j0 = int(round(ci - (k - 1) / 2.0)), int(round(cj - (k - 1) / 2.0))
        out = [(i, j) for i in range(i0, i0 + k) for j in range(j0, j0 + k)]
    elif name == "corners":  # k x k blocks in the two lowest corners
        k = nums[0] if nums else 1
        for side in (0, 1):
            for j in range(k):
                jj = j if side == 0 else w - 1 - j
                out += lowest_floor(rows, jj, k)
    elif name == "diagonals":  # both diagonals of the lower part, from row r down
        r0 = nums[0] if nums else 0
        out = [(i, j) for (i, j) in floor if i >= r0 and (i - r0 == j or i - r0 == w - 1 - j)]
    elif name == "columns":  # whole columns, from row r0 down
        r0 = nums[0]
        out = [(i, j) for j in nums[1:] if 0 <= j < w for i in range(r0, h)]
    elif name == "checker":  # every other cell of rows a..b
        a, b = nums[0], nums[1]
        out = [(i, j) for i in range(a, b + 1) for j in range(w) if (i + j) % 2 == 0]
    elif name == "stripes":  # every other column, the k lowest cells
        for j in range(0, w, 2):
            out += lowest_floor(rows, j, nums[0])
    elif name == "edges":  # the outer columns from row r0 down
        r0 = nums[0]
        out = [(i, j) for (i, j) in floor if i >= r0 and (j == 0 or j == w - 1)]
    elif name == "vee":  # a V opening upwards, from row r0
        r0 = nums[0]
        out = [(i, j) for (i, j) in floor if i >= r0 and abs(j - cj) == (h - 1 - i)]
    elif name == "arrow":  # a chevron pointing down, rows r0..r0+3
        r0 = nums[0]
        out = [(r0 + k, j) for k in range(4) for j in (int(cj) - 3 + k, int(cj) + 3 - k)]
    elif name == "cells":  # explicit "r.c" pairs
        out = [tuple(int(x) for x in a.split(".")) for a in args]
    else:
        raise ValueError("unknown pattern " + pattern)
    seen, cells = set(), []
    for c in out:
        if c in floor and c not in seen:
            seen.add(c)
            cells.append(c)
    return sorted(cells)


# ---- One level ----

def colour_index(letter):
    return COLOURS.index(letter) + 1


def build_level(entry):
    rows = shape_rows(entry["shape"])
    h, w = len(rows), len(rows[0])
    tiles = [0] * (h * w)
    waffles = [0] * (h * w)
    items = [0] * (h * w)
    locks = [0] * (h * w)
    for i in range(h):
        for j in range(w):
            c = rows[i][j]
            if c == "#":
                tiles[i * w + j] = cell_value("light_tile" if (i + j) % 2 == 0 else "dark_tile")
                items[i * w + j] = cell_value("random_item")
            elif c == "~":
                tiles[i * w + j] = cell_value("pass_through_tile")
    counts = {"cage": 0, "mine": 0, "rock": 0, "marsh": 0, "waffle": 0, "toy": {}, "special": {}}
    level_colours = entry["colours"]
    for place in entry.get("place", []):
        what = place["what"]
        cells = pattern_cells(rows, place["at"])
        for n, (i, j) in enumerate(cells):
            k = i * w + j
            kind, _, arg = what.partition(":")
            if kind == "cage":
                if items[k] == cell_value("random_item"):
                    locks[k] = cell_value("Lock")
            elif kind == "waffle":
                waffles[k] = cell_value("waffle_" + arg)
            elif kind == "mine":
                items[k] = cell_value("toymine_" + arg)
            elif kind == "rock":  # a colour, or "cycle" through the level's colours
                letter = arg if arg != "cycle" else level_colours[n % len(level_colours)]
                items[k] = cell_value(COLOUR_WORDS[colour_index(letter) - 1] + "_lego_box")
            elif kind == "marsh":
                items[k] = cell_value("breakable")
            elif kind == "toy":
                items[k] = cell_value("collectible_" + arg)
            elif kind == "rocket":
                items[k] = cell_value(COLOUR_WORDS[colour_index(arg) - 1] + "_CollectableToy")
            elif kind == "cone":
                items[k] = cell_value("colorcone")
            elif kind in SPECIAL_TILES:
                letter = arg if arg else level_colours[n % len(level_colours)]
                items[k] = cell_value(COLOUR_WORDS[colour_index(letter) - 1] + SPECIAL_TILES[kind])
            else:
                raise ValueError("level %d: unknown placement %s" % (entry["level"], what))
    # A cage is only over a plain piece; counts are taken from the finished layers.
    for k in range(h * w):
        if locks[k] and items[k] != cell_value("random_item"):
            locks[k] = 0
        counts["cage"] += 1 if locks[k] else 0
        if waffles[k]:
            counts["waffle"] += int(TILE_NAMES[waffles[k] - 1][-1])
        name = TILE_NAMES[items[k] - 1] if items[k] else ""
        if name.startswith("toymine_"):
            # Five and six layers go in one hit.
            counts["mine"] += int(name[-1]) if int(name[-1]) <= 4 else 1
        elif name.endswith("_lego_box"):
            counts["rock"] += 1
        elif name == "breakable":
            counts["marsh"] += 1
        elif name.startswith("collectible_"):
            counts["toy"][int(name.split("_")[1])] = counts["toy"].get(int(name.split("_")[1]), 0) + 1
    return rows, tiles, waffles, items, locks, counts


TARGET_CODES = {"score": 1, "item": 2, "marsh": 3, "waffle": 4, "toy": 5, "line": 6, "bomb": 7,
                "cross": 8, "cage": 9, "cone": 10, "rocket": 11, "mine": 12, "rock": 13}
# What a goal calls each kind on screen, one and many: the game's own words (a level file keeps
# its tile names).
TARGET_WORDS = {"marsh": ("marshmallow", "marshmallows"), "waffle": ("waffle layer", "waffle layers"),
                "line": ("line breaker", "line breakers"), "bomb": ("bomb", "bombs"),
                "cross": ("X breaker", "X breakers"), "cage": ("cage", "cages"),
                "cone": ("colour cone", "colour cones"), "rocket": ("rocket toy", "rocket toys"),
                "mine": ("layer of toy mines", "layers of toy mines"), "rock": ("rock candy", "rock candies")}


def counted(amount, words):
    return "%d %s" % (amount, words[0] if amount == 1 else words[1])


def target_amount(target, counts):
    kind = target["kind"]
    amount = target.get("amount", "all")
    if amount != "all":
        return amount
    if kind == "toy":
        return counts["toy"].get(target["toy"], 0) + target.get("extra", 0)
    return counts[kind] + target.get("extra", 0)


def target_fields(entry, counts):
    fields, words = [], []
    for t in entry["targets"]:
        kind = t["kind"]
        amount = target_amount(t, counts)
        if amount <= 0:
            raise ValueError("level %d: target %s has nothing to count" % (entry["level"], kind))
        if kind == "item":
            c = colour_index(t["colour"])
            fields.append("2,%d,%d" % (amount, c))
            words.append("%d %s piece%s" % (amount, COLOUR_WORDS[c - 1], "" if amount == 1 else "s"))
        elif kind == "toy":
            fields.append("5,%d,%d" % (amount, t["toy"]))
            words.append("%d toy%s into the boxes" % (amount, "" if amount == 1 else "s"))
        elif kind == "score":
            fields.append("1,%d" % amount)
            words.append("%d points" % amount)
        else:
            fields.append("%d,%d" % (TARGET_CODES[kind], amount))
            words.append(counted(amount, TARGET_WORDS[kind]))
    while len(fields) < 4:
        fields.append("")
    label = "Collect " + ", ".join(words[:-1]) + (" and " if len(words) > 1 else "") + words[-1]
    return fields, label


def flags(letters, weights):
    on = ["1" if c in letters else "0" for c in COLOURS]
    ws = ["0"] * 6
    for c, wt in zip(letters, weights):
        ws[COLOURS.index(c)] = str(wt)
    return ",".join(on), ",".join(ws)


PROPERTY_ORDER = ["items", "items_weight", "rocket", "rocket_weight", "rocket_max", "rocket_maker", "moves",
                  "target_1", "target_2", "target_3", "target_4", "score_star_1", "score_star_2",
                  "score_star_3", "doll", "target_lbl", "collectible_signs", "collectible_node",
                  "collectible_maker", "collectible_max", "color_toy"]


def level_properties(entry, rows, counts):
    letters = entry["colours"]
    weights = entry.get("weights") or [25] * len(letters)
    items, items_weight = flags(letters, weights)
    p = {k: "" for k in PROPERTY_ORDER}
    p["items"], p["items_weight"] = items, items_weight
    gen = entry.get("generators", {})
    if "rocket" in gen:
        g = gen["rocket"]
        p["rocket"], p["rocket_weight"] = flags(g["colours"], [10] * len(g["colours"]))
        p["rocket_max"] = str(g["max"])
        p["rocket_maker"] = ",".join(str(c) for c in g["columns"])
    p["moves"] = str(entry["moves"])
    if len(entry["targets"]) > 4:
        # A level file holds four targets: a fifth would be named in the goal and never asked.
        raise ValueError("level %d: %d targets, a level holds four" % (entry["level"], len(entry["targets"])))
    fields, label = target_fields(entry, counts)
    for n in range(4):
        p["target_%d" % (n + 1)] = fields[n]
    stars = entry.get("stars") or default_stars(entry)
    for n in range(3):
        p["score_star_%d" % (n + 1)] = str(stars[n])
    p["doll"] = "0"
    p["target_lbl"] = label
    h, w = len(rows), len(rows[0])
    if any(t["kind"] == "toy" for t in entry["targets"]):
        # Every column that ends on a floor is an exit: a toy that slid aside still gets out.
        p["collectible_signs"] = ",".join(str(j) for j in range(w) if rows[h - 1][j] == "#")
        toys = gen.get("toys")
        if toys:
            p["collectible_maker"] = ",".join(str(c) for c in toys["columns"])
            p["collectible_max"] = str(toys["max"])
    if "marsh_extra" in gen:
        p["color_toy"] = str(gen["marsh_extra"])
    return p


def default_stars(entry):
    # Before the report has measured a level: a rough guess from its move budget.
    return [500 + 40 * entry["moves"], 1000 + 80 * entry["moves"], 1500 + 120 * entry["moves"]]


def level_json(entry):
    rows, tiles, waffles, items, locks, counts = build_level(entry)
    h, w = len(rows), len(rows[0])
    props = level_properties(entry, rows, counts)
    layers = []
    for name, data in (("Tiles", tiles), ("breakable", waffles), ("items", items), ("Lock", locks)):
        layers.append({"data": data, "height": h, "name": name, "opacity": 1, "type": "tilelayer",
                       "visible": True, "width": w, "x": 0, "y": 0})
    doc = {
        "height": h,
        "layers": layers,
        "nextobjectid": 1,
        "orientation": "orthogonal",
        "properties": props,
        "propertytypes": {k: "string" for k in PROPERTY_ORDER},
        "renderorder": "right-down",
        "tiledversion": "1.1.5",
        "tileheight": 64,
        "tilesets": [{"columns": 0, "firstgid": 1, "margin": 0, "name": "tapfall", "spacing": 0,
                      "tilecount": len(TILE_NAMES), "tileheight": 64,
                      "tiles": {str(k): {"image": "../tiles/%s.png" % n} for k, n in enumerate(TILE_NAMES)},
                      "tilewidth": 64}],
        "tilewidth": 64,
        "type": "map",
        "version": 1,
        "width": w,
    }
    return dump(doc, w)


def dump(doc, width):
    """JSON with one board row per line in the layers, as the editor's older files look."""
    placeholders = {}
    for n, layer in enumerate(doc["layers"]):
        key = "@@layer%d@@" % n
        data = layer["data"]
        lines = [", ".join(str(v) for v in data[r:r + width]) for r in range(0, len(data), width)]
        placeholders['"%s"' % key] = "[\n     " + ",\n     ".join(lines) + "\n    ]"
        layer["data"] = key
    text = json.dumps(doc, indent=1, ensure_ascii=False)
    for key, value in placeholders.items():
        text = text.replace(key, value)
    return text + "\n"


# ---- The curriculum ----

def load_curriculum(path=CURRICULUM):
    with open(path, encoding="utf-8") as f:
        doc = json.load(f)
    levels = doc["levels"]
    for n, entry in enumerate(levels, 1):
        if entry["level"] != n:
            raise ValueError("curriculum: entry %d is numbered %d" % (n, entry["level"]))
    return doc


def save_curriculum(doc, path=CURRICULUM):
    """One level a line, so a change to a level is a change to one line."""
    head = {k: v for k, v in doc.items() if k != "levels"}
    out = "{\n"
    for k, v in head.items():
        out += " %s: %s,\n" % (json.dumps(k), json.dumps(v, ensure_ascii=False))
    out += ' "levels": [\n'
    out += ",\n".join("  " + json.dumps(e, ensure_ascii=False) for e in doc["levels"])
    out += "\n ]\n}\n"
    with open(path + ".tmp", "w", encoding="utf-8") as f:
        f.write(out)
    os.replace(path + ".tmp", path)


def level_path(folder, n):
    return os.path.join(folder, "%d.json" % n)


def cmd_write(args):
    doc = load_curriculum(args.curriculum)
    os.makedirs(args.out, exist_ok=True)
    written = 0
    for entry in doc["levels"]:
        if entry.get("hand_edited") and args.out == LEVELS:
            continue
        e = dict(entry)
        if args.moves is not None:
            e["moves"] = args.moves
        text = level_json(e)
        path = level_path(args.out, entry["level"])
        old = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                old = f.read()
        if old != text:
            # Whole or not at all: a sweep may be reading the levels while they are rewritten.
            with open(path + ".tmp", "w", encoding="utf-8") as f:
                f.write(text)
            os.replace(path + ".tmp", path)
            written += 1
    print("%d level files written to %s" % (written, args.out))
    return 0


def cmd_check(args):
    doc = load_curriculum(args.curriculum)
    bad = []
    texts = {}
    for entry in doc["levels"]:
        path = level_path(args.out, entry["level"])
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                texts[entry["level"]] = f.read()
        if entry.get("hand_edited"):
            if not os.path.exists(path):
                bad.append("%d: hand-edited level file is missing" % entry["level"])
            continue
        try:
            with open(path, encoding="utf-8") as f:
                text = f.read()
        except OSError:
            bad.append("%d: %s is missing" % (entry["level"], path))
            continue
        if text != level_json(entry):
            bad.append("%d: %s does not match its curriculum entry (run tools/levelgen.py write)"
                       % (entry["level"], path))
    for later, earlier in renamed_twins(texts):
        bad.append("%d: the same board as level %d with its colours renamed" % (later, earlier))
    for line in bad:
        print(line, file=sys.stderr)
    return 1 if bad else 0


# ---- Two levels that are one board with its colours renamed ----

_COLOURED = {}  # a tile id (plus one) that names a colour -> (the rest of its name, the colour number)
for _v, _n in enumerate(TILE_NAMES, 1):
    for _c, _w in enumerate(COLOUR_WORDS, 1):
        if _n.startswith(_w):
            _COLOURED[_v] = (_n[len(_w):], _c)


def colour_blind(text):
    """A level file with its colours renamed in one fixed way: the colours in the order they first
    show on the board and in the targets, then the others by how they are dealt. Two levels that
    differ only in their colours' names give the same text. The move budget and the stars are
    left out: a budget alone does not make a level new."""
    doc = json.loads(text)
    p = doc["properties"]
    dealt = [int(x) for x in p["items"].split(",")]
    weights = [int(x) for x in p["items_weight"].split(",")]
    rocket = [int(x) for x in p["rocket"].split(",")] if p.get("rocket") else [0] * 6
    order = []

    def see(c):
        if c not in order:
            order.append(c)

    for layer in doc["layers"]:
        for v in layer["data"]:
            if v in _COLOURED:
                see(_COLOURED[v][1])
    targets = []
    for k in range(1, 5):
        f = p.get("target_%d" % k, "")
        parts = f.split(",") if f else []
        if parts and parts[0] == "2":
            see(int(parts[2]))
        targets.append(parts)
    rest = sorted((c for c in range(1, 7) if c not in order),
                  key=lambda c: (-dealt[c - 1], -weights[c - 1], -rocket[c - 1], c))
    name = {c: n for n, c in enumerate(order + rest, 1)}
    for layer in doc["layers"]:
        layer["data"] = [("%s@%d" % (_COLOURED[v][0], name[_COLOURED[v][1]])) if v in _COLOURED else v
                         for v in layer["data"]]
    for parts in targets:
        if parts and parts[0] == "2":
            parts[2] = str(name[int(parts[2])])
    by_name = lambda values: [values[c - 1] for c in sorted(name, key=name.get)]  # noqa: E731
    for k in ("moves", "score_star_1", "score_star_2", "score_star_3", "target_lbl", "items", "items_weight",
              "rocket", "rocket_weight", "target_1", "target_2", "target_3", "target_4"):
        p.pop(k, None)
    p["targets"] = [",".join(t) for t in targets]
    p["dealt"] = list(zip(by_name(dealt), by_name(weights), by_name(rocket)))
    return json.dumps(doc, sort_keys=True)


def renamed_twins(texts):
    """(later, earlier) for each level that is an earlier one with its colours renamed."""
    seen, twins = {}, []
    for n in sorted(texts):
        key = colour_blind(texts[n])
        if key in seen:
            twins.append((n, seen[key]))
        else:
            seen[key] = n
    return twins


def read_report(path):
    with open(path, newline="", encoding="utf-8") as f:
        return {int(r["level"]): r for r in csv.DictReader(f)}


def cmd_stars(args):
    doc = load_curriculum(args.curriculum)
    report = read_report(args.csv)
    for entry in doc["levels"]:
        r = report.get(entry["level"])
        if not r or not r["p50_win_score"]:
            continue
        p50, p80 = int(float(r["p50_win_score"])), int(float(r["p80_win_score"]))
        low = int(float(r["min_win_score"])) if r.get("min_win_score") else p50 // 2
        # One star for any win, two at the median winning score, three at the 80th percentile.
        s1 = max(10, low // 10 * 10)
        s2 = max(s1 + 10, p50 // 10 * 10)
        s3 = max(s2 + 10, p80 // 10 * 10)
        entry["stars"] = [s1, s2, s3]
    save_curriculum(doc, args.curriculum)
    return 0


def cmd_moves(args):
    doc = load_curriculum(args.curriculum)
    with open(args.csv, newline="", encoding="utf-8") as f:
        chosen = {int(r["level"]): int(r["moves"]) for r in csv.DictReader(f)}
    for entry in doc["levels"]:
        if entry["level"] in chosen and not entry.get("hand_edited"):
            entry["moves"] = chosen[entry["level"]]
    save_curriculum(doc, args.curriculum)
    return 0


def cmd_table(args):
    doc = load_curriculum(args.curriculum)
    print("| Level | Mechanic | Board | Colours | Moves | Targets | Intended | Note |")
    print("|---:|---|---|---|---:|---|---:|---|")
    for e in doc["levels"]:
        _, _, _, _, _, counts = build_level(e)
        _, label = target_fields(e, counts)
        note = "intro: " + e["intro"] if e.get("intro") else ("breather" if e.get("breather") else
                                                              ("hard" if e.get("hard") else ""))
        print("| %d | %s | %s | %s | %d | %s | %.2f | %s |" % (e["level"], e["mechanic"], e["shape"], e["colours"],
                                                              e["moves"], label[len("Collect "):], e["rate"], note))
    return 0


def main(argv):
    ap = argparse.ArgumentParser(description="Tapfall level generator")
    ap.add_argument("command", choices=["write", "check", "stars", "moves", "table"])
    ap.add_argument("csv", nargs="?")
    ap.add_argument("--curriculum", default=CURRICULUM)
    ap.add_argument("--out", default=LEVELS)
    ap.add_argument("--moves", type=int, default=None, help="write every level with this move budget")
    args = ap.parse_args(argv)
    if args.command in ("stars", "moves") and not args.csv:
        ap.error(args.command + " needs a CSV file")
    return {"write": cmd_write, "check": cmd_check, "stars": cmd_stars, "moves": cmd_moves,
            "table": cmd_table}[args.command](args)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
