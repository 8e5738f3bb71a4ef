#!/usr/bin/env python3
"""tools/regen --check passes when the generators write what is checked in, and names every file
that differs, that a generator writes but is not checked in, or whose generator fails."""

import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

REGEN = pathlib.Path(__file__).resolve().parents[2] / "tools" / "regen"

GENERATOR = '''import os
os.makedirs("assets/data", exist_ok=True)
with open("assets/data/made.json", "w") as f:
    f.write('{"value": 1}\\n')
'''
FAILING = "raise SystemExit('no recipe for that')\n"

# (what assets/data/made.json holds, or None when absent; the generator's source; exit code;
# words the output must hold)
CASES = [
    ('{"value": 1}\n', GENERATOR, 0, "match"),
    ('{"value": 2}\n', GENERATOR, 1, "assets/data/made.json: differs from what tools/make_made.py writes"),
    ('{"value": 1}', GENERATOR, 1, "assets/data/made.json: differs"),
    (None, GENERATOR, 1, "assets/data/made.json: written by tools/make_made.py, not checked in"),
    ('{"value": 1}\n', FAILING, 2, "no recipe for that"),
]


class RegenCheck(unittest.TestCase):
    def test_the_check_names_what_does_not_come_out_of_its_generator(self):
        for made, generator, code, words in CASES:
            with self.subTest(made=made, code=code), tempfile.TemporaryDirectory() as tmp:
                root = pathlib.Path(tmp)
                (root / "tools").mkdir()
                (root / "assets" / "data").mkdir(parents=True)
                shutil.copy(REGEN, root / "tools" / "regen")
                (root / "tools" / "make_made.py").write_text(generator)
                (root / "assets" / "data" / "kept.json").write_text("{}\n")  # hand-authored
                if made is not None:
                    (root / "assets" / "data" / "made.json").write_text(made)
                result = subprocess.run([sys.executable, str(root / "tools" / "regen"), "--check"],
                                        capture_output=True, text=True)
                output = result.stdout + result.stderr
                self.assertEqual(result.returncode, code, output)
                self.assertIn(words, output)
                self.assertNotIn("kept.json", output)
                # The check changes nothing in the repository it checks.
                if made is not None:
                    self.assertEqual((root / "assets" / "data" / "made.json").read_text(), made)
                else:
                    self.assertFalse((root / "assets" / "data" / "made.json").exists())


if __name__ == "__main__":
    unittest.main()
