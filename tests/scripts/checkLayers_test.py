#!/usr/bin/env python3
"""The layering check on small trees made for each case: each fault it must report, and
the includes it must let pass."""
import os
import runpy
import sys
import tempfile
import types
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                      "check-layers.py")
# The script's functions, loaded from its file (its name is not one Python can import).
check_layers = types.SimpleNamespace(**runpy.run_path(SCRIPT))


def include(*targets):
    return "".join(f'#include "{target}"\n' for target in targets)


# Each case: the files of a tree (path: text) and a piece of text each expected finding
# holds; no expected finding means the tree is clean. Every tree sits on a clean base.
BASE = {
    "platform/thread.h": "#pragma once\n",
    "platform/thread.cpp": include("platform/thread.h"),
    "engine/formulas/formulas.h": include("platform/thread.h"),
    "engine/rows/rowJob.h": include("engine/formulas/formulas.h") + "#include <vector>\n",
    "ui/main/frMain.h": include("engine/rows/rowJob.h", "ui/grad/frGrad.h"),
    "ui/grad/frGrad.h": include("engine/formulas/formulas.h"),
    "tests/engine/rows/rowJob_test.cpp": include("engine/rows/rowJob.h", "tests/support/a.h"),
    "tests/support/a.h": include("probes/p.h"),
    "bench/b.h": include("probes/p.h", "tests/support/a.h"),
    "probes/p.h": "#pragma once\n",
}
CASES = [
    ("a clean tree", {}, []),
    ("an upward include of a header-only unit",
     {"engine/formulas/formulas.cpp": include("engine/rows/rowJob.h")},
     ["upward include: engine/formulas/formulas.cpp:1 (engine/formulas) includes "
      "engine/rows/rowJob.h (engine/rows)"]),
    ("an upward include written relative to the file",
     {"engine/formulas/abandon.h": "\n" + include("../rows/rowJob.h")},
     ["upward include: engine/formulas/abandon.h:2"]),
    ("the shipped code including a test's helper",
     {"ui/common/seam.h": include("tests/support/a.h")},
     ["upward include: ui/common/seam.h:1 (ui/common) includes tests/support/a.h (tests)"]),
    ("a test including from the benchmark",
     {"tests/engine/rows/timed_test.cpp": include("bench/b.h")},
     ["upward include: tests/engine/rows/timed_test.cpp:1 (tests) includes bench/b.h (bench)"]),
    ("a cycle of units inside one folder",
     {"engine/rows/a.h": include("engine/rows/b.h"),
      "engine/rows/b.h": "#pragma once\n",
      "engine/rows/b.cpp": include("engine/rows/b.h", "engine/rows/a.h")},
     ["cycle of 2 units: engine/rows/a engine/rows/b"]),
    ("a cycle of three units",
     {"platform/a.h": include("platform/b.h"), "platform/b.h": include("platform/c.h"),
      "platform/c.h": include("platform/a.h")},
     ["cycle of 3 units: platform/a platform/b platform/c"]),
    ("windows side by side that include each other",
     {"ui/grad/frGrad.cpp": include("ui/main/frMain.h")},
     ["folders that include each other: ui/grad ui/main",
      "ui/grad/frGrad.cpp:1 includes ui/main/frMain.h"]),
    ("subfolders of the tests that include each other",
     {"tests/engine/rows/helper.h": "#pragma once\n",
      "tests/support/c.h": include("tests/engine/rows/helper.h")},
     ["folders that include each other: tests/engine/rows tests/support"]),
    ("a folder the order does not place",
     {"engine/render/old.h": include("engine/formulas/formulas.h")},
     ["not in the order of folders: engine/render/old.h"]),
    ("a crowded folder of the shipped code",
     {f"engine/rows/unit{k}.h": "#pragma once\n" for k in range(12)},
     ["crowded folder: engine/rows/ holds 13 units (more than 12)"]),
    ("many tests in one folder",
     {f"tests/ui/t{k}_test.cpp": "" for k in range(20)}, []),
    ("a system header and a missing one are not ours",
     {"engine/rows/x.cpp": include("QImage", "ui/main/gone.h") + "#include <ui/main/frMain.h>\n"},
     []),
    ("an include in a comment is not an include",
     {"engine/rows/y.cpp": '// #include "ui/main/frMain.h" would point upward\n'}, []),
]


class CheckLayersTest(unittest.TestCase):
    def test_cases(self):
        for name, files, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                for path, text in {**BASE, **files}.items():
                    os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                    with open(os.path.join(root, path), "w") as out:
                        out.write(text)
                findings, _ = check_layers.check(root)
                if not expected:
                    self.assertEqual(findings, [])
                for piece in expected:
                    self.assertTrue(any(piece in finding for finding in findings),
                                    f"{piece!r} not in {findings}")

    def test_exit_status_and_summary(self):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "platform"))
            for path, text in {"platform/a.h": include("platform/b.h"),
                               "platform/b.h": include("platform/a.h")}.items():
                with open(os.path.join(root, path), "w") as out:
                    out.write(text)
            self.assertEqual(check_layers.main([root]), 1)
            os.remove(os.path.join(root, "platform/b.h"))
            self.assertEqual(check_layers.main([root]), 0)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
