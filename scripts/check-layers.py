#!/usr/bin/env python3
"""Checks the include graph of the source tree against the order of its folders.

    check-layers.py [PROJECT_DIR] [--max-units N]

Reports, and exits 1 on any of them:
  - a cycle of units (a unit is a .h with its .cpp): the units of a cycle cannot be
    understood, tested or moved one without the other;
  - a cycle of folders: a folder that includes another which (through any others)
    includes it back;
  - an upward include: a file that includes one from a folder later in ORDER;
  - a file in a folder that ORDER does not place;
  - a folder of the shipped code holding more than N units (12 unless told).
Includes are the quoted ones, resolved from the project root or from the including
file's own folder; anything else (the system's and Qt's headers) is not ours.
Python 3 standard library only.
"""
import os
import re
import sys

# Lowest first; a folder may include its own files and those of folders before it.
# Folders on one line stand side by side: they may include each other, as long as no
# folder cycle comes of it. A folder not present in the tree is skipped.
ORDER = [
    ["platform"],
    ["engine/formulas"],
    ["engine/rows"],
    ["engine/parallel"],
    ["engine/worker"],
    ["view"],
    ["ui/common"],
    ["ui/widgets"],
    ["ui/main", "ui/grad", "ui/about"],
    ["ui/app"],
    # Above what ships: what the tests and the benchmark share, then those two: the
    # tests take nothing from the benchmark.
    ["probes", "reference"],
    ["tests"],
    ["bench"],
]
# The folders up to here ship in the program; their size is kept in check.
SHIPPED = {"platform", "engine", "view", "ui"}
SOURCE = (".h", ".hpp", ".cpp")
SKIPPED = {".git", "debian", "resources", "docs", "packaging", "scripts"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def source_files(root):
    found = []
    for top in sorted(os.listdir(root)):
        if top in SKIPPED or top.startswith(("build", "obj-", ".")):
            continue
        if not os.path.isdir(os.path.join(root, top)):
            continue
        for folder, dirs, names in os.walk(os.path.join(root, top)):
            dirs.sort()
            for name in sorted(names):
                if name.endswith(SOURCE):
                    found.append(os.path.relpath(os.path.join(folder, name), root))
    return found


def includes_of(root, path, files):
    """The project files that path includes, each with its line number."""
    here = os.path.dirname(path)
    with open(os.path.join(root, path), errors="replace") as text:
        for number, line in enumerate(text, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            written = match.group(1)
            for candidate in (os.path.normpath(written),
                              os.path.normpath(os.path.join(here, written))):
                if candidate in files:
                    yield candidate, number
                    break


def rank_of(path):
    """The rank and declared folder of path (the longest declared prefix), or None."""
    best = None
    for rank, folders in enumerate(ORDER):
        for folder in folders:
            if path == folder or path.startswith(folder + "/"):
                if best is None or len(folder) > len(best[1]):
                    best = (rank, folder)
    return best


def cycles(edges):
    """The strongly connected components of more than one node, each sorted."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []
    for start in sorted(edges):
        if start in index:
            continue
        # Tarjan's algorithm, iterative: the graph may be deep.
        work = [(start, iter(sorted(edges.get(start, ()))))]
        index[start] = low[start] = len(index)
        stack.append(start)
        on_stack.add(start)
        while work:
            node, targets = work[-1]
            advanced = False
            for target in targets:
                if target not in index:
                    index[target] = low[target] = len(index)
                    stack.append(target)
                    on_stack.add(target)
                    work.append((target, iter(sorted(edges.get(target, ())))))
                    advanced = True
                    break
                if target in on_stack:
                    low[node] = min(low[node], index[target])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                if len(component) > 1:
                    found.append(sorted(component))
    return sorted(found)


def unit_of(path):
    return os.path.splitext(path)[0]


def check(root, max_units=12):
    """The findings for the tree at root, one line each, and a summary line."""
    files = source_files(root)
    fileset = set(files)
    findings = []
    unit_edges, folder_edges, why = {}, {}, {}
    for path in files:
        unit = unit_of(path)
        folder = os.path.dirname(path)
        unit_edges.setdefault(unit, set())
        folder_edges.setdefault(folder, set())
        placed = rank_of(path)
        if placed is None:
            findings.append(f"not in the order of folders: {path}")
        for target, line in includes_of(root, path, fileset):
            if unit_of(target) != unit:
                unit_edges[unit].add(unit_of(target))
            target_folder = os.path.dirname(target)
            if target_folder != folder:
                folder_edges[folder].add(target_folder)
                why.setdefault((folder, target_folder), f"{path}:{line} includes {target}")
            below = rank_of(target)
            if placed is not None and below is not None and below[0] > placed[0]:
                findings.append(f"upward include: {path}:{line} ({placed[1]}) includes "
                                f"{target} ({below[1]})")
    for component in cycles(unit_edges):
        findings.append(f"cycle of {len(component)} units: {' '.join(component)}")
    for component in cycles(folder_edges):
        findings.append(f"folders that include each other: {' '.join(component)}")
        members = set(component)
        for (source, target), reason in sorted(why.items()):
            if source in members and target in members:
                findings.append(f"  {reason}")
    units_in = {}
    for unit in unit_edges:
        units_in.setdefault(os.path.dirname(unit), set()).add(unit)
    for folder, units in sorted(units_in.items()):
        if folder.split("/")[0] in SHIPPED and len(units) > max_units:
            findings.append(f"crowded folder: {folder}/ holds {len(units)} units "
                            f"(more than {max_units})")
    summary = (f"{len(unit_edges)} units in {len(folder_edges)} folders; "
               f"{len(findings)} findings")
    return findings, summary


def main(arguments):
    root, max_units = ".", 12
    rest = list(arguments)
    while rest:
        argument = rest.pop(0)
        if argument == "--max-units" and rest:
            max_units = int(rest.pop(0))
        elif argument.startswith("-"):
            print(__doc__, file=sys.stderr)
            return 2
        else:
            root = argument
    findings, summary = check(root, max_units)
    for finding in findings:
        print(finding)
    print(summary)
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
