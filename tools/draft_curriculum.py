#!/usr/bin/python3
"""How the curriculum was drafted: the introductions by hand, the other levels from a rotation of
the mechanics introduced so far, each with a few designs, on the outlines a design fits (every
obstacle reachable by pieces from the top, toys on columns that run down to a box), rates on a saw
blade. It rewrites docs/levels/curriculum.json but keeps the move budgets and star scores of every
entry it leaves unchanged, and prints the levels it changed (calibrate those again:
tools/difficulty.py --calibrate --only LIST). Editing the curriculum by hand is just as good; this
is where the first draft came from.
"""
import json, os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import levelgen as lg

SH = list(lg.SHAPES)
def bottom_ok(name):
    rows = lg.SHAPES[name]; h = len(rows)
    for j in range(len(rows[0])):
        col = [r[j] for r in rows]
        if "#" not in col: continue
        top = col.index("#")
        if "." in col[top:] or col[h-1] != "#": return False
    return True
TOY_SHAPES = [s for s in SH if bottom_ok(s)]
GEN_SHAPES = [s for s in SH if s not in ("square7",)]
def mid_holes(name):
    """A hole with floor under it: the cells below fill only by slides."""
    rows = lg.SHAPES[name]
    return any(rows[i][j] == "." and any(rows[k][j] == "#" for k in range(i + 1, len(rows)))
               for i in range(len(rows)) for j in range(len(rows[0])))
OPEN_SHAPES = [s for s in GEN_SHAPES if not mid_holes(s)]
STILL = ("cage", "mine", "rock")

INTRO = {  # level: (mechanic, tutorial sentence)
    1: ("taps", "Tap two or more touching pieces of one colour to clear them"),
    2: ("line breakers", "A group of five leaves a line breaker: tap it to clear its whole line"),
    3: ("bomb and X breaker", "Six make a bomb that blasts around it, seven or more an X breaker that clears both diagonals"),
    4: ("colour cone", "A standing group of ten or more turns into a colour cone when cleared: tap it to clear a whole colour"),
    5: ("combinations", "A blast that reaches another breaker sets it off too: tap breakers side by side"),
    6: ("cage", "A caged piece can't fall: clear it in a group to open the cage"),
    7: ("single breaker booster", "The single breaker clears any one piece: use it on a cage at the tip of the board"),
    9: ("toy mine", "Toy mines lose a layer each time a piece next to them is cleared"),
    10: ("five extra moves", "Tick +5 moves before you start when a level is tight"),
    12: ("row breaker booster", "The row breaker clears a whole row: aim it at the row of toy mines"),
    13: ("collectibles", "Clear the pieces under a toy so it falls into a toy box at the bottom"),
    15: ("column breaker booster", "The column breaker clears a whole column: aim it down the column of toy mines"),
    16: ("rock candy", "A rock candy breaks when a piece of its own colour next to it is cleared"),
    18: ("rainbow booster", "The rainbow clears every piece of one colour: just what a big colour target needs"),
    20: ("begin colour cone", "Tick the colour cone to start with one on the board"),
    23: ("begin bomb", "Tick the bomb to start with one on the board: a blast cracks a whole block of toy mines"),
    25: ("oven booster", "The oven swaps two pieces: bring a colour next to its rock candy"),
    31: ("gingerbread", "Rocket toys appear at the bottom and join groups of their own colour"),
    61: ("marshmallow", "Marshmallows break when a group next to them is cleared"),
    76: ("waffle", "Waffles lie under the pieces: clear the piece on top to crack a layer"),
}
FIRST = {"cage": 6, "mine": 9, "toy": 13, "rock": 16, "rocket": 31, "marsh": 61, "waffle": 76}

def rate(n):
    if n <= 10: return round(0.96 - 0.006 * (n - 1), 2)
    b = 0.84 - 0.42 * (n - 11) / 189.0
    off = {1: 0.10, 2: 0.06, 3: 0.03, 4: 0.0, 5: 0.04, 6: -0.02, 7: -0.05, 8: -0.08, 9: -0.10, 0: -0.24}[n % 10]
    return round(max(0.15, min(0.95, b + off)), 2)

PALETTES = ["BGRY", "GOPR", "BOPY", "BGOR", "GPRY", "BGPY", "ORPY", "BGOY"]
def colours(n):
    if n <= 10: return ["BGR", "GRY", "BRY", "BGY"][n % 4]
    if "rock" in mechanic_for(n): return PALETTES[n % len(PALETTES)]  # a lego box needs its own colour beside it
    if n % 10 in (9, 0) and n > 40: return ["BGOPR", "GOPRY", "BGPRY"][n % 3]
    return PALETTES[n % len(PALETTES)]

# Designs per mechanic: a list of (placements, targets, generators); chosen by level number.
def designs(kind, n, cols):
    c0 = cols[0]; c1 = cols[1 % len(cols)]
    if kind == "cage":
        return [([{"what": "cage", "at": "ring:2"}], [{"kind": "cage"}]),
                ([{"what": "cage", "at": "checker:5,7"}], [{"kind": "cage"}]),
                ([{"what": "cage", "at": "row:-3"}, {"what": "cage", "at": "checker:7,8"}], [{"kind": "cage"}]),
                ([{"what": "cage", "at": "diagonals:3"}], [{"kind": "cage"}, {"kind": "item", "colour": c0, "amount": 15}]),
                ([{"what": "cage", "at": "corners:2"}, {"what": "cage", "at": "centre:2"}], [{"kind": "cage"}])]
    if kind == "mine":
        return [([{"what": "mine:1", "at": "bottom:1"}], [{"kind": "mine"}]),
                ([{"what": "mine:2", "at": "stripes:2"}], [{"kind": "mine"}]),
                ([{"what": "mine:3", "at": "centre:3"}], [{"kind": "mine"}, {"kind": "item", "colour": c1, "amount": 15}]),
                ([{"what": "mine:2", "at": "corners:2"}], [{"kind": "mine"}]),
                ([{"what": "mine:2", "at": "vee:4"}], [{"kind": "mine"}]),
                ([{"what": "mine:1", "at": "row:-1"}, {"what": "mine:2", "at": "row:-2"}], [{"kind": "mine"}])]
    if kind == "rock":
        return [([{"what": "rock:cycle", "at": "bottom:1"}], [{"kind": "rock"}]),
                ([{"what": "rock:cycle", "at": "stripes:2"}], [{"kind": "rock"}]),
                ([{"what": "rock:" + c0, "at": "edges:4"}], [{"kind": "rock"}, {"kind": "item", "colour": c0, "amount": 15}]),
                ([{"what": "rock:cycle", "at": "checker:6,8"}], [{"kind": "rock"}]),
                ([{"what": "rock:cycle", "at": "arrow:4"}], [{"kind": "rock"}])]
    if kind == "marsh":
        return [([{"what": "marsh", "at": "row:4"}], [{"kind": "marsh"}]),
                ([{"what": "marsh", "at": "ring:2"}], [{"kind": "marsh"}, {"kind": "item", "colour": c1, "amount": 20}]),
                ([{"what": "marsh", "at": "checker:3,5"}], [{"kind": "marsh"}]),
                ([{"what": "marsh", "at": "centre:3"}], [{"kind": "marsh", "extra": 4}], {"marsh_extra": 1}),
                ([{"what": "marsh", "at": "diagonals:2"}], [{"kind": "marsh"}, {"kind": "item", "colour": c1, "amount": 15}])]
    if kind == "waffle":
        return [([{"what": "waffle:1", "at": "centre:3"}], [{"kind": "waffle"}]),
                ([{"what": "waffle:1", "at": "bottom:3"}], [{"kind": "waffle"}]),
                ([{"what": "waffle:2", "at": "ring:2"}], [{"kind": "waffle"}]),
                ([{"what": "waffle:2", "at": "diagonals:1"}], [{"kind": "waffle"}]),
                ([{"what": "waffle:3", "at": "centre:2"}, {"what": "waffle:1", "at": "ring:2"}], [{"kind": "waffle"}])]
    if kind == "toy":
        k = 1 + n % 6
        return [([{"what": "toy:%d" % k, "at": "top:2,6"}], [{"kind": "toy", "toy": k}]),
                ([{"what": "toy:%d" % k, "at": "top:1,4,7"}], [{"kind": "toy", "toy": k}]),
                ([{"what": "toy:%d" % k, "at": "top:3"}], [{"kind": "toy", "toy": k, "extra": 2}], {"toys": {"columns": [1, 3, 5, 7], "max": 1}}),
                ([{"what": "toy:%d" % k, "at": "top:0,8"}], [{"kind": "toy", "toy": k}, {"kind": "item", "colour": c0, "amount": 12}])]
    if kind == "rocket":
        rc = c0
        return [([], [{"kind": "rocket", "amount": 4}], {"rocket": {"colours": rc, "max": 2, "columns": [1, 4, 7]}}),
                ([], [{"kind": "rocket", "amount": 6}], {"rocket": {"colours": rc + c1, "max": 2, "columns": [0, 2, 4, 6, 8]}}),
                ([], [{"kind": "rocket", "amount": 5}, {"kind": "item", "colour": c1, "amount": 15}], {"rocket": {"colours": rc, "max": 2, "columns": [2, 6]}})]
    if kind == "basics":
        return [([], [{"kind": "item", "colour": c0, "amount": 20}]),
                ([], [{"kind": "item", "colour": c0, "amount": 15}, {"kind": "item", "colour": c1, "amount": 15}]),
                ([], [{"kind": "score", "amount": 3000}])]
    if kind == "specials":
        return [([], [{"kind": "line", "amount": 3}]),
                ([], [{"kind": "bomb", "amount": 2}, {"kind": "item", "colour": c0, "amount": 12}]),
                ([{"what": "column", "at": "cells:3.3"}, {"what": "row", "at": "cells:3.5"}], [{"kind": "line", "amount": 4}])]
    raise KeyError(kind)

IMMOVABLE = ("toymine_", "_lego_box")
def valid(probe):
    """Every obstacle can be reached: a plain piece that new pieces can reach from the top stands
    next to it, possibly once the obstacles in front of it are gone."""
    rows_, tiles, waffles, items, locks, counts = lg.build_level(probe)
    h, w = len(rows_), len(rows_[0])
    name = lambda k: lg.TILE_NAMES[items[k] - 1] if items[k] else ""
    blocked = {}  # cell -> still an obstacle
    for k in range(h * w):
        nm = name(k)
        if locks[k] or nm.startswith("toymine_") or nm.endswith("_lego_box") or nm == "breakable":
            blocked[k] = True
    def immovable(k):
        nm = name(k)
        return blocked.get(k) and (locks[k] or nm.startswith("toymine_") or nm.endswith("_lego_box"))
    def fed(k):
        i, j = divmod(k, w)
        if rows_[i][j] != "#" or blocked.get(k) or name(k).startswith("collectible_"):
            return False
        return all(rows_[a][j] != "." and not immovable(a * w + j) for a in range(i))
    changed = True
    while changed:
        changed = False
        for k in [k for k, b in blocked.items() if b]:
            i, j = divmod(k, w)
            for a, b in ((i - 1, j), (i + 1, j), (i, j - 1), (i, j + 1)):
                if 0 <= a < h and 0 <= b < w and fed(a * w + b):
                    blocked[k] = False; changed = True; break
    return not any(blocked.values())

def pick(kind, n, cols):
    ds = designs(kind, n, cols)
    d = ds[(n * 7 + len(kind)) % len(ds)]
    return d[0], d[1], (d[2] if len(d) > 2 else {})

def mechanic_for(n):
    avail = [k for k, f in FIRST.items() if f <= n]
    latest = max(avail, key=lambda k: FIRST[k]) if avail else None
    if n % 10 == 1: return ["basics"] if n < 100 or n % 20 == 1 else [avail[n % len(avail)]]
    if latest and n - FIRST[latest] <= 3: return [latest]
    if n % 3 == 0 and len(avail) >= 2 and n > 20:
        a = avail[(n // 3) % len(avail)]; b = avail[(n // 3 + 2) % len(avail)]
        # Toys and gingerbread leave or appear at the bottom, where the immovable obstacles stand.
        clash = ({a, b} & {"toy", "rocket"}) and ({a, b} & set(STILL))
        if a != b and not clash: return [a, b]
    if n % 7 == 0: return ["specials"]
    return [avail[(n * 5) % len(avail)]]

def merge(designs_):
    place, targets, gen = [], [], {}
    for p, t, g in designs_:
        place += p; targets += t; gen.update(g)
    # at most four targets, item targets go first to be dropped
    while len(targets) > 4:
        for i, t in enumerate(targets):
            if t["kind"] == "item": targets.pop(i); break
        else: targets.pop()
    return place, targets, gen

def harden(n, targets, cols, place, shape):
    """Enough to do that a level takes fifteen moves or more: item and score amounts grow with the
    level number, and a level whose obstacles are few also asks for a colour."""
    if n <= 10:
        return targets
    grow = 1 + n / 150.0
    out = []
    for t in targets:
        t = dict(t)
        if "amount" in t and t["kind"] == "item":
            t["amount"] = int(round(t["amount"] * grow / 5.0)) * 5
        elif "amount" in t and t["kind"] == "score":  # points come from pieces: a small board makes fewer
            floor = len(lg.floor_cells(lg.SHAPES[shape]))
            t["amount"] = int(round(t["amount"] * grow * floor / 81.0 / 100.0)) * 100
        out.append(t)
    probe = {"level": n, "shape": shape, "colours": cols, "moves": 25, "targets": out, "place": place}
    _, _, _, _, _, counts = lg.build_level(probe)
    units = sum(lg.target_amount(t, counts) for t in out if t["kind"] not in ("item", "score"))
    if all(t["kind"] not in ("item", "score") for t in out) and len(out) < 4 and units < 14:
        out.append({"kind": "item", "colour": cols[-1], "amount": int(round((20 + n / 8.0) / 5.0)) * 5})
    return out

levels = []
for n in range(1, 201):
    cols = colours(n)
    e = {"level": n}
    if n <= 10 or n in INTRO:
        pass
    mech = None
    if n == 1:
        shape, place, targets, gen, mech = "square7", [], [{"kind": "item", "colour": "R", "amount": 15}], {}, "basics"
    elif n == 2:
        shape, place, targets, gen, mech = "square7", [{"what": "column", "at": "cells:3.1,3.5"}], [{"kind": "line", "amount": 3}], {}, "specials"
    elif n == 3:
        shape, place, targets, gen, mech = "square8", [{"what": "bomb", "at": "cells:2.2,2.5"}, {"what": "cross", "at": "cells:5.3"}], [{"kind": "bomb", "amount": 2}, {"kind": "cross", "amount": 1}], {}, "specials"
    elif n == 4:
        shape, place, targets, gen, mech = "square8", [{"what": "cone", "at": "cells:4.3"}], [{"kind": "cone", "amount": 1}, {"kind": "item", "colour": cols[0], "amount": 20}], {}, "specials"
    elif n == 5:
        shape, place, targets, gen, mech = "rect9x8", [{"what": "column", "at": "cells:4.3"}, {"what": "row", "at": "cells:4.4"}, {"what": "bomb", "at": "cells:4.5"}], [{"kind": "line", "amount": 2}, {"kind": "bomb", "amount": 1}], {}, "specials"
    elif n == 6:
        shape, place, targets, gen, mech = "square8", [{"what": "cage", "at": "centre:2"}, {"what": "cage", "at": "corners:1"}], [{"kind": "cage"}], {}, "cage"
    elif n == 7:
        shape, place, targets, gen, mech = "diamond", [{"what": "cage", "at": "cells:4.0,4.8,8.4"}], [{"kind": "cage"}, {"kind": "item", "colour": cols[1], "amount": 12}], {}, "cage"
    elif n == 8:
        shape, place, targets, gen, mech = "donut", [{"what": "cage", "at": "ring:2"}], [{"kind": "cage"}], {}, "cage"
    elif n == 9:
        shape, place, targets, gen, mech = "square8", [{"what": "mine:1", "at": "bottom:1"}], [{"kind": "mine"}], {}, "mine"
    elif n == 10:
        shape, place, targets, gen, mech = "notched", [{"what": "mine:1", "at": "row:-2"}, {"what": "cage", "at": "row:-4"}], [{"kind": "mine"}, {"kind": "cage"}], {}, "mixed"
    elif n == 12:
        shape, place, targets, gen, mech = "rect9x8", [{"what": "mine:2", "at": "row:-2"}], [{"kind": "mine"}], {}, "mine"
    elif n == 13:
        shape, place, targets, gen, mech = "square8", [{"what": "toy:1", "at": "top:2,5"}], [{"kind": "toy", "toy": 1}], {}, "toy"
    elif n == 15:
        shape, place, targets, gen, mech = "full9", [{"what": "mine:2", "at": "columns:3,4"}], [{"kind": "mine"}], {}, "mine"
    elif n == 16:
        shape, place, targets, gen, mech = "square8", [{"what": "rock:cycle", "at": "stripes:1"}], [{"kind": "rock"}], {}, "rock"
    elif n == 18:
        shape, place, targets, gen, mech = "rect9x8", [], [{"kind": "item", "colour": cols[0], "amount": 40}], {}, "basics"
    elif n == 20:
        shape, place, targets, gen, mech = "heart", [], [{"kind": "item", "colour": cols[0], "amount": 30}, {"kind": "item", "colour": cols[1], "amount": 30}], {}, "basics"
    elif n == 23:
        shape, place, targets, gen, mech = "full9", [{"what": "mine:3", "at": "centre:3"}], [{"kind": "mine"}], {}, "mine"
    elif n == 25:
        shape, place, targets, gen, mech = "full9", [{"what": "rock:" + cols[0], "at": "row:-1"}], [{"kind": "rock"}], {}, "rock"
    elif n == 31:
        shape, place, targets, gen, mech = "square8", [{"what": "rocket:" + cols[0], "at": "cells:7.2,7.5"}], [{"kind": "rocket", "amount": 4}], {"rocket": {"colours": cols[0], "max": 2, "columns": [2, 5]}}, "rocket"
    elif n == 61:
        shape, place, targets, gen, mech = "full9", [{"what": "marsh", "at": "row:4"}], [{"kind": "marsh"}], {}, "marsh"
    elif n == 76:
        shape, place, targets, gen, mech = "full9", [{"what": "waffle:1", "at": "centre:3"}], [{"kind": "waffle"}], {}, "waffle"
    else:
        kinds = mechanic_for(n)
        if n <= 10: kinds = ["basics"]
        for kinds in (kinds, kinds[:1], kinds[1:]):
            place, targets, gen = merge([pick(k, n, cols) for k in kinds])
            pool = TOY_SHAPES if "toy" in kinds else (OPEN_SHAPES if set(kinds) & set(STILL) else GEN_SHAPES)
            start = (n * 5 + n // len(pool)) % len(pool) if "toy" in kinds else (n * 8 + n // len(pool)) % len(pool)
            found = False
            for t in range(len(pool)):
                shape = pool[(start + t) % len(pool)]
                try:
                    probe = {"level": n, "shape": shape, "colours": cols, "moves": 25, "targets": targets, "place": place, "generators": gen}
                    _, _, _, _, _, counts = lg.build_level(probe)
                    lg.target_fields(probe, counts)
                    rows = lg.SHAPES[shape]
                    ok = all(rows[len(rows)-1][c] == "#" for c in gen.get("rocket", {}).get("columns", []) if c < len(rows[0]))
                    ok = ok and all(c < len(rows[0]) for c in gen.get("rocket", {}).get("columns", []))
                    ok = ok and valid(probe)
                    if ok: found = True; break
                except ValueError as ex:
                    continue
            if found: break
        mech = kinds[0] if len(kinds) == 1 else "mixed"
    targets = harden(n, targets, cols, place, shape)
    e.update({"mechanic": mech, "shape": shape, "colours": cols, "weights": [25] * len(cols),
              "moves": 25, "targets": targets})
    if place: e["place"] = place
    if gen: e["generators"] = gen
    e["rate"] = rate(n)
    if n > 11 and n % 10 == 0: e["hard"] = True
    if n > 11 and n % 10 == 1: e["breather"] = True
    if n in INTRO:
        e["intro"] = INTRO[n][0]; e["tutorial"] = INTRO[n][1]
    levels.append(e)

doc = {"about": "Tapfall's curriculum: one entry per level; tools/levelgen.py turns it into assets/Levels. See docs/LEVELS.md.",
       "levels": levels}
import os
old = lg.load_curriculum()["levels"] if os.path.exists(lg.CURRICULUM) else []
changed = []
for e in levels:
    if e["level"] <= len(old):
        o = dict(old[e["level"] - 1]); n = dict(e)
        for k in ("moves", "stars"): o.pop(k, None); n.pop(k, None)
        if o == n:
            e["moves"] = old[e["level"] - 1]["moves"]
            if "stars" in old[e["level"] - 1]: e["stars"] = old[e["level"] - 1]["stars"]
        else:
            changed.append(e["level"])
print("changed:", ",".join(map(str, changed)))
lg.save_curriculum(doc)
