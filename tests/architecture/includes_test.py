#!/usr/bin/python3
"""includes.py on small made-up trees: it finds each include its table forbids and passes the rest,
and it fails a folder missing from the table and a table that breaks the core's and the page's rules.

    includes_test.py
"""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "includes.py")
HEAD = "# map\n\n| folder | side | holds | may use |\n|---|---|---|---|\n"
ROWS = """| `base/` | core | x | nothing but the standard library |
| `base/deep/` | core | x | `base/` |
| `ui/` | front end | x | the core |
| `web/` | front end | x | `base/` |
| `tests/` | front end | x | everything but `web/` |
"""
FILES = {
    "base/a.h": '#include "base/deep/x.h"\n',
    "base/deep/x.h": '#include "base/a.h"\n',
    "base/b.cpp": '#include <vector>\n\n#include "ui/w.h"\n',
    "ui/w.h": '#include "base/deep/x.h"\n#include "web/p.h"\n',
    "web/p.h": '#include "base/a.h"\n',
    "tests/unit/t.cpp": '#include "ui/w.h"\n#include "local.h"\n#include <web/p.h>\n  #  include "web/p.h"\n',
    "build-x/gen.cpp": '#include "web/p.h"\n',
    "third_party/lib.h": '#include "web/p.h"\n',
}


def run(rows=ROWS, extra=None):
    with tempfile.TemporaryDirectory() as root:
        for path, text in {"docs/architecture.md": HEAD + rows, **FILES, **(extra or {})}.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as out:
                out.write(text)
        done = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
        return done.returncode, done.stdout.splitlines()


class Includes(unittest.TestCase):
    def test_forbidden_includes_and_only_those(self):
        status, lines = run()
        self.assertEqual(status, 1)
        self.assertEqual(lines, [
            'base/b.cpp:3 includes "ui/w.h", but folder base/ may use only: base/deep/',
            'tests/unit/t.cpp:4 includes "web/p.h", but folder tests/ may use only: base/, base/deep/, ui/',
            'ui/w.h:2 includes "web/p.h", but folder ui/ may use only: base/, base/deep/',
        ])

    def test_passes_when_all_agree(self):
        fixed = {"base/b.cpp": "\n", "ui/w.h": '#include "base/a.h"\n', "tests/unit/t.cpp": '#include "ui/w.h"\n'}
        self.assertEqual(run(extra=fixed)[0], 0)

    def test_the_map_cannot_drift(self):
        _, lines = run(rows=ROWS + "| `gone/` | core | x | `base/` |\n", extra={"other/o.cpp": "\n", "top.cpp": "\n"})
        self.assertIn("./ holds C++ files but lies in no folder of docs/architecture.md's table", lines)
        self.assertIn("other/ holds C++ files but lies in no folder of docs/architecture.md's table", lines)
        self.assertIn("docs/architecture.md: `gone/` holds no C++ file", lines)

    def test_a_table_that_breaks_the_rules(self):
        rows = ROWS.replace("| `base/` | core | x | nothing but the standard library |",
                            "| `base/` | core | x | `ui/`, `nowhere/` |")
        _, lines = run(rows=rows.replace("everything but `web/`", "everything"))
        for fault in ["`base/` may use `nowhere/`, which has no row in the table",
                      "core folder `base/` may use `ui/`, which is no core folder",
                      "`tests/` may use `web/`, which nothing outside it may use"]:
            self.assertIn("docs/architecture.md: " + fault, lines)


if __name__ == "__main__":
    unittest.main()
