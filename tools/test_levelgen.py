#!/usr/bin/python3
"""The level generator's own tests: run by CTest (make test)."""
import filecmp
import json
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import levelgen  # noqa: E402

# The first level of each obstacle and of the collectibles: those levels teach them.
INTRODUCED = {"cage": 6, "mine": 9, "toy": 13, "rock": 16, "rocket": 31, "marsh": 61, "waffle": 76}


def kinds_in(entry):
    """The obstacles a level file made from this entry holds or generates."""
    _, _, waffles, items, locks, _ = levelgen.build_level(entry)
    names = {levelgen.TILE_NAMES[v - 1] for v in items if v}
    found = set()
    if any(locks):
        found.add("cage")
    if any(waffles):
        found.add("waffle")
    if any(n.startswith("toymine_") for n in names):
        found.add("mine")
    if any(n.endswith("_lego_box") for n in names):
        found.add("rock")
    if "breakable" in names or "marsh_extra" in entry.get("generators", {}):
        found.add("marsh")
    if any(n.startswith("collectible_") for n in names) or "toys" in entry.get("generators", {}):
        found.add("toy")
    if any(n.endswith("_CollectableToy") for n in names) or "rocket" in entry.get("generators", {}):
        found.add("rocket")
    for t in entry["targets"]:
        if t["kind"] in INTRODUCED:
            found.add(t["kind"])
    return found


class Generator(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.doc = levelgen.load_curriculum()
        cls.levels = cls.doc["levels"]

    def write(self, folder):
        subprocess.run([sys.executable, os.path.join(HERE, "levelgen.py"), "write", "--out", folder],
                       check=True, stdout=subprocess.DEVNULL)

    def test_a_goal_counts_one_in_the_singular_and_names_things_as_the_game_does(self):
        kinds = ["marsh", "waffle", "line", "bomb", "cross", "cage", "cone", "rocket", "mine", "rock"]
        entry = {"level": 1, "targets": [{"kind": k, "amount": 1} for k in kinds] +
                 [{"kind": "item", "colour": "R", "amount": 1}, {"kind": "toy", "toy": 1, "amount": 1}]}
        _, label = levelgen.target_fields(entry, {})
        self.assertEqual(label, "Collect 1 marshmallow, 1 waffle layer, 1 line breaker, 1 bomb, 1 X breaker, "
                         "1 cage, 1 colour cone, 1 rocket toy, 1 layer of toy mines, 1 rock candy, 1 red piece "
                         "and 1 toy into the boxes")
        entry = {"level": 1, "targets": [{"kind": "rock", "amount": 2}, {"kind": "bomb", "amount": 2}]}
        self.assertEqual(levelgen.target_fields(entry, {})[1], "Collect 2 rock candies and 2 bombs")

    def test_a_fifth_target_is_refused_rather_than_named_and_never_asked(self):
        entry = json.loads(json.dumps(self.levels[6]))
        entry["targets"] = [{"kind": "bomb", "amount": 1}] * 4
        self.assertIn('"target_4": "7,1"', levelgen.level_json(entry))
        entry["targets"].append({"kind": "item", "colour": "G", "amount": 70})
        with self.assertRaisesRegex(ValueError, "level 7: 5 targets"):
            levelgen.level_json(entry)

    def test_same_curriculum_gives_byte_identical_files(self):
        with tempfile.TemporaryDirectory() as a, tempfile.TemporaryDirectory() as b:
            self.write(a)
            self.write(b)
            names = sorted(os.listdir(a))
            self.assertEqual(names, sorted(os.listdir(b)))
            self.assertEqual(len(names), 200)
            _, mismatch, errors = filecmp.cmpfiles(a, b, names, shallow=False)
            self.assertEqual(mismatch + errors, [])

    def test_committed_levels_match_their_entries(self):
        out = subprocess.run([sys.executable, os.path.join(HERE, "levelgen.py"), "check"],
                             capture_output=True, text=True)
        self.assertEqual(out.returncode, 0, out.stderr)

    def test_a_changed_entry_is_caught(self):
        entry = dict(self.levels[40])
        entry["moves"] += 1
        with open(levelgen.level_path(levelgen.LEVELS, entry["level"]), encoding="utf-8") as f:
            self.assertNotEqual(f.read(), levelgen.level_json(entry))

    def test_a_board_with_its_colours_renamed_is_refused(self):
        base = next(e for e in self.levels if any(p["what"].startswith("rock:") and p["what"] != "rock:cycle"
                                               for p in e.get("place", []))
                    and any(t["kind"] == "item" for t in e["targets"]))
        swap = str.maketrans("BGOPRY", "GBPOYR")

        def renamed(entry):
            e = json.loads(json.dumps(entry))
            e["colours"] = e["colours"].translate(swap)
            for t in e["targets"]:
                if "colour" in t:
                    t["colour"] = t["colour"].translate(swap)
            for p in e.get("place", []):
                kind, _, arg = p["what"].partition(":")
                if kind == "rock" and arg != "cycle":
                    p["what"] = "rock:" + arg.translate(swap)
            return e

        twin = renamed(base)
        twin["moves"] += 3  # a budget alone does not make it new
        other = renamed(base)
        other["targets"][[t["kind"] for t in other["targets"]].index("item")]["amount"] += 1
        texts = {1: levelgen.level_json(base), 2: levelgen.level_json(twin), 3: levelgen.level_json(other)}
        self.assertEqual(levelgen.renamed_twins(texts), [(2, 1)])

    def test_two_hundred_levels_in_order(self):
        self.assertEqual([e["level"] for e in self.levels], list(range(1, 201)))

    def test_no_obstacle_before_its_introduction(self):
        first = {}
        for e in self.levels:
            for kind in kinds_in(e):
                first.setdefault(kind, e["level"])
        self.assertEqual(first, INTRODUCED)

    def test_every_mechanic_comes_back_after_its_introduction(self):
        for kind, level in INTRODUCED.items():
            later = [e["level"] for e in self.levels if e["level"] > level and kind in kinds_in(e)]
            self.assertGreaterEqual(len(later), 6, kind)
            # and not only in one stretch: some in the last quarter of the levels after it
            self.assertTrue(any(n > level + (200 - level) * 3 // 4 for n in later), kind)

    def test_variety_grows_with_the_levels(self):
        obstacles = {"cage", "mine", "rock", "marsh", "waffle", "toy", "rocket"}
        for start in range(61, 201, 10):  # every ten levels from the sixties on mix three obstacle kinds
            block = self.levels[start - 1:start + 9]
            self.assertTrue(any(len(kinds_in(e) & obstacles) >= 3 for e in block), start)
        for start in range(1, 201, 20):  # cages stay in play
            self.assertTrue(any("cage" in kinds_in(e) for e in self.levels[start - 1:start + 19]), start)
        deep = {int(p["what"][5:]) for e in self.levels for p in e.get("place", []) if p["what"].startswith("mine:")}
        self.assertTrue({4, 5, 6} <= deep, deep)
        for kind in ("cross", "cone"):
            self.assertGreater(sum(1 for e in self.levels if any(t["kind"] == kind for t in e["targets"])), 1, kind)

        def work(e):  # obstacles to clear, as the targets count them
            _, _, _, _, _, counts = levelgen.build_level(e)
            return sum(levelgen.target_amount(t, counts) for t in e["targets"] if t["kind"] in obstacles)
        per_block = [sum(work(e) for e in self.levels[s:s + 50]) / 50 for s in range(0, 200, 50)]
        self.assertEqual(per_block, sorted(per_block), per_block)

    def test_introduction_levels_carry_a_tutorial_sentence(self):
        for level in list(INTRODUCED.values()) + [1, 2, 3, 4, 5, 7, 10, 12, 15, 18, 20, 23, 25]:
            e = self.levels[level - 1]
            self.assertTrue(e.get("intro") and e.get("tutorial"), level)

    def test_boards_of_many_outlines(self):
        outlines = {tuple(levelgen.SHAPES[e["shape"]]) for e in self.levels}
        self.assertGreaterEqual(len(outlines), 12)
        self.assertTrue(any("~" in "".join(o) for o in outlines))  # split boards fall through
        self.assertTrue(any("." in "".join(o) for o in outlines))  # holes and notches

    def test_intended_rates_rise_and_fall_like_a_saw(self):
        rates = [e["rate"] for e in self.levels]
        self.assertTrue(all(r >= 0.85 for r in rates[:10]))
        self.assertTrue(all(0.1 <= r <= 1 for r in rates))
        for n in range(1, 200):
            jump = abs(rates[n] - rates[n - 1])
            if jump > 0.35:
                self.assertTrue(self.levels[n].get("breather") and self.levels[n - 1].get("hard"), n + 1)
        self.assertGreater(sum(1 for e in self.levels if e.get("breather")), 10)

    def test_level_files_are_the_older_editor_layout(self):
        with open(levelgen.level_path(levelgen.LEVELS, 6), encoding="utf-8") as f:
            level = json.load(f)
        self.assertIsInstance(level["properties"], dict)
        self.assertIsInstance(level["tilesets"][0]["tiles"], dict)
        with open(os.path.join(levelgen.LEVELS, "999.json"), encoding="utf-8") as f:
            test_level = json.load(f)
        self.assertEqual(level["tilesets"][0]["tiles"], test_level["tilesets"][0]["tiles"])

    def test_hand_edited_levels_are_left_alone(self):
        doc = json.loads(json.dumps(self.doc))
        doc["levels"][2]["hand_edited"] = True
        doc["levels"][2]["moves"] += 5
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "curriculum.json")
            levelgen.save_curriculum(doc, path)
            out = subprocess.run([sys.executable, os.path.join(HERE, "levelgen.py"), "check", "--curriculum", path],
                                 capture_output=True, text=True)
            self.assertEqual(out.returncode, 0, out.stderr)
            doc["levels"][3]["moves"] += 5
            levelgen.save_curriculum(doc, path)
            out = subprocess.run([sys.executable, os.path.join(HERE, "levelgen.py"), "check", "--curriculum", path],
                                 capture_output=True, text=True)
            self.assertEqual(out.returncode, 1)
            self.assertIn("4:", out.stderr)


if __name__ == "__main__":
    unittest.main()
