#!/usr/bin/python3
"""Checks every #include "..." in src/ against the order of folders in docs/ARCHITECTURE.md.

The table under the "## Layers" heading lists the folders from the top of the game down. A file may
include its own folder and folders in rows below its own; folders that share a row include neither
each other; a row whose "Only from" cell names folders is reached from those alone. An include that
breaks this is reported as file:line with the two folders, and so is every cycle among folders.
Python 3 and the standard library only: `make check-layers`, run by `make test`.
"""
import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc", ".inl")


class Layers:
    """The table: each folder's row (0 at the top) and who alone may reach it."""

    def __init__(self):
        self.row = {}
        self.only_from = {}

    def folder_of(self, path):
        """The deepest folder of the table that holds `path` (a path inside src/), or None."""
        parts = path.split("/")[:-1]
        for n in range(len(parts), 0, -1):
            name = "/".join(parts[:n])
            if name in self.row:
                return name
        return None

    def refusal(self, source, target):
        """Why `source` may not include `target`, or None when it may."""
        if self.row[target] == self.row[source]:
            return "shares a row with it"
        if self.row[target] < self.row[source]:
            return "stands above it"
        allowed = self.only_from.get(target)
        if allowed and source not in allowed:
            return "is reached only from " + ", ".join(sorted(allowed))
        return None


def folder_names(cell):
    return [name.strip().rstrip("/") for name in re.findall(r"`([^`]+)`", cell)]


def read_layers(doc_path):
    """The first table under "## Layers" with a "Folders" column, as `Layers`."""
    with open(doc_path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    layers = Layers()
    in_section = False
    header = None
    for line in lines:
        if line.startswith("## "):
            if header is not None:
                break
            in_section = line.strip() == "## Layers"
            continue
        if not in_section:
            continue
        if not line.lstrip().startswith("|"):
            if header is not None:
                break
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if header is None:
            header = [c.lower() for c in cells]
            continue
        if all(set(c) <= set("-: ") for c in cells):
            continue
        row = dict(zip(header, cells))
        folders = folder_names(row.get("folders", ""))
        if not folders:
            continue
        number = len(set(layers.row.values()))
        for name in folders:
            if name in layers.row:
                raise ValueError(f"{doc_path}: `{name}` stands in two rows of the layer table")
            layers.row[name] = number
            only = folder_names(row.get("only from", ""))
            if only:
                layers.only_from[name] = set(only)
    if not layers.row:
        raise ValueError(f'{doc_path}: no table with a "Folders" column under "## Layers"')
    for name, allowed in layers.only_from.items():
        for other in allowed - set(layers.row):
            raise ValueError(f"{doc_path}: `{name}` is reached only from `{other}`, which has no row")
    return layers


def includes(root, source_dir):
    """(file relative to root, line number, included path) for every quoted include."""
    base = os.path.join(root, source_dir)
    for here, dirs, files in os.walk(base):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(SOURCE_ENDINGS):
                continue
            path = os.path.join(here, name)
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if m:
                        yield os.path.relpath(path, root), number, m.group(1)


def resolve(root, source_dir, including, included):
    """The included file as a path inside src/: beside the including file if it is there."""
    beside = os.path.normpath(os.path.join(os.path.dirname(including), included))
    src_prefix = source_dir + os.sep
    if os.path.exists(os.path.join(root, beside)) and beside.startswith(src_prefix):
        return beside[len(src_prefix):].replace(os.sep, "/")
    return os.path.normpath(included).replace(os.sep, "/")


def cycles(edges):
    """The groups of folders that reach each other (strongly connected, more than one folder)."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(edges.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for v in sorted(edges):
        if v not in index:
            visit(v)
    return groups


def elementary_cycles(edges, group, limit=100000):
    """How many simple cycles run through the folders of `group` (counting stops at `limit`)."""
    order = sorted(group)
    count = 0
    for start_at, start in enumerate(order):
        allowed = set(order[start_at:])
        path = [start]
        on_path = {start}
        stack = [iter(sorted(edges.get(start, set()) & allowed))]
        while stack:
            step = next(stack[-1], None)
            if step is None:
                stack.pop()
                on_path.discard(path.pop())
                continue
            if step == start:
                count += 1
                if count >= limit:
                    return count
            elif step not in on_path:
                path.append(step)
                on_path.add(step)
                stack.append(iter(sorted(edges.get(step, set()) & allowed)))
    return count


def one_cycle(edges, group):
    """A shortest way round from the group's first folder back to itself."""
    start = group[0]
    members = set(group)
    came_from = {}
    frontier = [start]
    while frontier:
        nxt = []
        for v in frontier:
            for w in sorted(edges.get(v, ())):
                if w not in members:
                    continue
                if w == start:
                    path = [v]
                    while path[-1] != start:
                        path.append(came_from[path[-1]])
                    return [start] + list(reversed(path[:-1])) + [start]
                if w not in came_from:
                    came_from[w] = v
                    nxt.append(w)
        frontier = nxt
    return group + [group[0]]


def check(root, doc="docs/ARCHITECTURE.md", source_dir="src", out=sys.stdout):
    """Prints every include against the order and every folder cycle; returns how many problems."""
    layers = read_layers(os.path.join(root, doc))
    problems = 0
    edges = {}
    example = {}
    seen_folders = set()
    count = 0
    for including, number, included in includes(root, source_dir):
        count += 1
        inside = os.path.relpath(including, source_dir).replace(os.sep, "/")
        source = layers.folder_of(inside)
        if source is None:
            print(f"{including}:{number}: the folder of this file has no row in {doc}", file=out)
            problems += 1
            continue
        seen_folders.add(source)
        target_path = resolve(root, source_dir, including, included)
        target = layers.folder_of(target_path)
        if target is None:
            if "/" in target_path:
                print(f'{including}:{number}: "{included}" is in no folder of {doc}', file=out)
                problems += 1
            continue
        if target == source:
            continue
        edges.setdefault(source, set()).add(target)
        example.setdefault((source, target), f"{including}:{number}")
        why = layers.refusal(source, target)
        if why:
            print(f'{including}:{number}: {source} includes {target} ("{included}"), which {why}', file=out)
            problems += 1
    for group in cycles(edges):
        way = one_cycle(edges, group)
        print(f"folder cycle among {', '.join(group)} ({elementary_cycles(edges, group)} cycles), "
              f"for one: {' -> '.join(way)}", file=out)
        for a, b in zip(way, way[1:]):
            print(f"  {a} -> {b} at {example[(a, b)]}", file=out)
        problems += 1
    if problems == 0:
        print(f"check-layers: {count} includes in {len(seen_folders)} folders keep the order of {doc}", file=out)
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                        help="the checkout (default: the one holding this script)")
    args = parser.parse_args()
    try:
        problems = check(args.root)
    except (OSError, ValueError) as e:
        print(f"check-layers: {e}", file=sys.stderr)
        return 2
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
