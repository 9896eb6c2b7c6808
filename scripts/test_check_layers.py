#!/usr/bin/python3
"""The layer check's own tests, on small trees made for each case: run by CTest (make test)."""
import importlib.util
import io
import os
import tempfile
import textwrap
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("check_layers", os.path.join(HERE, "check-layers.py"))
check_layers = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(check_layers)

DOC = textwrap.dedent("""\
    # Architecture

    ## Layers

    | Folders | Only from | What they hold |
    |---|---|---|
    | `app/` | | the top |
    | `screen/` | | a screen |
    | `rules/`, `sound/` | | two peers |
    | `platform/sdl/` | `app/` | a backend |
    | `platform/` | | the runtime |

    ## Elsewhere

    | Folders | Only from | What they hold |
    |---|---|---|
    | `screen/` | | not read: another section |
    """)

# Every case starts from these files, which keep the order.
CLEAN = {
    "app/main.cpp": ['#include "platform/sdl/Window.h"', '#include "screen/Screen.h"'],
    "screen/Screen.h": ['#include "rules/Rule.h"', '#include "sound/Sound.h"'],
    "rules/Rule.h": ['#include "platform/Runtime.h"'],
    "rules/Rule.cpp": ['#include "Rule.h"', '#include <vector>'],
    "sound/Sound.h": [],
    "platform/Runtime.h": [],
    "platform/sdl/Window.h": ['#include "platform/Runtime.h"'],
}


def make_tree(root, files):
    os.makedirs(os.path.join(root, "docs"))
    with open(os.path.join(root, "docs", "ARCHITECTURE.md"), "w") as f:
        f.write(DOC)
    for path, lines in files.items():
        full = os.path.join(root, "src", path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write("// a fixture\n" + "".join(line + "\n" for line in lines))


def run_check(extra):
    files = {path: list(lines) for path, lines in CLEAN.items()}
    for path, lines in extra.items():
        files.setdefault(path, []).extend(lines)
    with tempfile.TemporaryDirectory() as root:
        make_tree(root, files)
        out = io.StringIO()
        problems = check_layers.check(root, out=out)
    return problems, out.getvalue()


class CheckLayers(unittest.TestCase):
    def test_a_tree_in_order_passes(self):
        problems, out = run_check({})
        self.assertEqual(problems, 0, out)
        self.assertIn("keep the order", out)

    def test_includes_against_the_order_name_the_line_and_both_folders(self):
        cases = [
            ("a low folder includes a high one", {"rules/Rule.cpp": ['#include "screen/Screen.h"']},
             'src/rules/Rule.cpp:4: rules includes screen ("screen/Screen.h"), which stands above it'),
            ("peers of one row", {"sound/Sound.h": ['#include "rules/Rule.h"']},
             'src/sound/Sound.h:2: sound includes rules ("rules/Rule.h"), which shares a row with it'),
            ("a backend reached from a screen", {"screen/Screen.h": ['#include "platform/sdl/Window.h"']},
             'src/screen/Screen.h:4: screen includes platform/sdl ("platform/sdl/Window.h"), '
             'which is reached only from app'),
            ("beside the including file", {"platform/Runtime.h": ['#include "sdl/Window.h"']},
             'src/platform/Runtime.h:2: platform includes platform/sdl ("sdl/Window.h"), which stands above it'),
            ("a folder the table does not list", {"extra/Thing.h": ['#include "platform/Runtime.h"']},
             "src/extra/Thing.h:2: the folder of this file has no row"),
        ]
        for name, extra, expected in cases:
            with self.subTest(name):
                problems, out = run_check(extra)
                self.assertGreaterEqual(problems, 1)
                self.assertIn(expected, out)

    def test_a_cycle_between_folders_is_reported_with_its_includes(self):
        problems, out = run_check({"rules/Rule.cpp": ['#include "screen/Screen.h"']})
        self.assertEqual(problems, 2, out)  # the include against the order, and the cycle it closes
        self.assertIn("folder cycle among rules, screen (1 cycles), for one: rules -> screen -> rules", out)
        self.assertIn("  rules -> screen at src/rules/Rule.cpp:4", out)
        self.assertIn("  screen -> rules at src/screen/Screen.h:2", out)

    def test_cycles_are_counted_one_by_one(self):
        edges = {"a": {"b", "c"}, "b": {"a", "c"}, "c": {"a"}}
        self.assertEqual(check_layers.cycles(edges), [["a", "b", "c"]])
        # a-b-a, a-c-a, a-b-c-a
        self.assertEqual(check_layers.elementary_cycles(edges, ["a", "b", "c"]), 3)

    def test_the_checkout_keeps_its_order(self):
        out = io.StringIO()
        problems = check_layers.check(os.path.dirname(HERE), out=out)
        self.assertEqual(problems, 0, out.getvalue())


if __name__ == "__main__":
    unittest.main()
