#!/usr/bin/env python3
"""The include-direction check refuses what goes against the direction and lets the rest pass."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECK = pathlib.Path(__file__).resolve().parent / "check_include_direction.py"

# (file under src/, its include line, refused?)
CASES = [
    ("core/A.cpp", '#include "core/B.h"', False),
    ("core/A.cpp", '#include "platform/scene/Engine.h"', False),
    ("core/A.cpp", '#include "ui/Button.h"', True),
    ("ui/A.cpp", '#include "core/B.h"', False),
    ("enemies/A.cpp", '#include "screens/Card.h"', True),
    ("enemies/A.cpp", '#include "services/Logger.h"', False),
    ("traps/A.cpp", '#include "traps/kinds/Hammer.h"', False),
    ("traps/kinds/A.cpp", '#include "traps/Trap.h"', False),
    ("traps/kinds/A.cpp", '#include "screens/Card.h"', True),
    ("screens/A.cpp", '#include "app/Run.h"', True),
    ("app/A.cpp", '#include "screens/Card.h"', False),
    ("platform/scene/A.cpp", '#include "platform/log/Log.h"', False),
    ("platform/scene/A.cpp", '#include "core/B.h"', True),
    ("platform/scene/A.h", "#include <core/B.h>", True),
    ("platform/scene/A.cpp", '#include "B.h"', False),  # beside it
    ("core/A.cpp", '#include "../screens/Card.h"', True),
    ("core/A.cpp", "#include <vector>", False),
    ("core/A.cpp", "#include <nlohmann/json.hpp>", False),
    ("core/A.cpp", '  #  include "app/Run.h"', True),
]

# (folder under src/, its CMakeLists.txt, refused?)
LINK_CASES = [
    ("enemies", "trapline_library(enemies DEPS core game_ui platform_ui)", False),
    ("enemies", "trapline_library(enemies DEPS screens core)", True),
    ("traps", "target_link_libraries(traps PUBLIC traps_kinds)", False),
    ("ui", "trapline_library(game_ui DEPS core\n  services platform_ui)", True),
    ("platform/physics", "trapline_library(platform_physics DEPS platform_render trapline_bullet)", False),
    ("platform/physics", "trapline_library(platform_physics DEPS platform_render core)", True),
]


def run_check(src):
    return subprocess.run([sys.executable, str(CHECK), str(src)], capture_output=True, text=True)


class IncludeDirection(unittest.TestCase):
    def test_each_include_is_judged_by_the_folders_order(self):
        for name, line, refused in CASES:
            with self.subTest(file=name, line=line), tempfile.TemporaryDirectory() as tmp:
                path = pathlib.Path(tmp) / name
                path.parent.mkdir(parents=True)
                path.write_text("// a file\n" + line + "\n")
                result = run_check(tmp)
                self.assertEqual(result.returncode, 1 if refused else 0, result.stdout + result.stderr)
                if refused:
                    self.assertIn(f"src/{name}:2:", result.stdout)


    def test_each_link_is_judged_by_the_folders_order(self):
        for folder, text, refused in LINK_CASES:
            with self.subTest(folder=folder, text=text), tempfile.TemporaryDirectory() as tmp:
                path = pathlib.Path(tmp) / folder / "CMakeLists.txt"
                path.parent.mkdir(parents=True)
                path.write_text("# a library\n" + text + "\n")
                result = run_check(tmp)
                self.assertEqual(result.returncode, 1 if refused else 0, result.stdout + result.stderr)
                if refused:
                    self.assertIn(f"src/{folder}/CMakeLists.txt:2:", result.stdout)


if __name__ == "__main__":
    unittest.main()
