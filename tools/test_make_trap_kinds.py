#!/usr/bin/env python3
"""The lists written from the trap catalogue: the post's models follow the catalogue and keep the
post's own parts, an icon name without a drawing gets one, and a catalogue whose kind has no model
of its own is refused with its file, JSON path and what was expected."""
import json
import os
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import make_trap_kinds as kinds  # noqa: E402


def model(index):
    return {"name": f"M{index}", "components": [{"type": "T", "_trapIndex": index, "_trapsPreset": {}}]}


class Fixture:
    """A small assets folder: two models, a post with one part and a stale model, two sprites."""

    def __init__(self, traps):
        self.dir = tempfile.TemporaryDirectory()
        self.root = self.dir.name
        self.put("data/traps.json", {"Traps": traps})
        self.put("prefabs/traps/a.json", model(0))
        self.put("prefabs/traps/b.json", model(1))
        self.put("prefabs/post.json", {"name": "Post", "children": [{"name": "Column"},
                                                                     {"prefab": "prefabs/traps/old.json"}]})
        self.put("ui/sprites.json", {"sprites": [{"name": "panel"}, {"name": "icon_a", "size": [1, 1]}]})

    def put(self, name, data):
        os.makedirs(os.path.dirname(os.path.join(self.root, name)), exist_ok=True)
        with open(os.path.join(self.root, name), "w") as f:
            json.dump(data, f)

    def get(self, name):
        with open(os.path.join(self.root, name)) as f:
            return json.load(f)


def kind(name, model_name, icon):
    return {"Name": name, "Model": model_name, "TrapSprite": icon}


class Generated(unittest.TestCase):
    def test_the_post_and_the_icons_follow_the_catalogue(self):
        f = Fixture([kind("A", "prefabs/traps/a.json", "icon_a"), kind("B", "prefabs/traps/b.json", "icon_b")])
        kinds.generate(f.root)
        self.assertEqual(f.get("prefabs/post.json")["children"],
                         [{"name": "Column"}, {"prefab": "prefabs/traps/a.json"}, {"prefab": "prefabs/traps/b.json"}])
        sprites = f.get("ui/sprites.json")["sprites"]
        self.assertEqual([s["name"] for s in sprites], ["panel", "icon_a", "icon_b"])
        self.assertEqual(sprites[1], {"name": "icon_a", "size": [1, 1]})  # a hand drawing stays
        self.assertEqual(sprites[2]["shapes"], kinds.ICON_DISC["shapes"])
        before = (f.get("prefabs/post.json"), f.get("ui/sprites.json"))
        kinds.generate(f.root)
        self.assertEqual((f.get("prefabs/post.json"), f.get("ui/sprites.json")), before)

    def test_a_kind_without_a_model_of_its_own_is_refused_and_nothing_is_written(self):
        a = kind("A", "prefabs/traps/a.json", "icon_a")
        cases = [
            ("no model", [a, {"Name": "B", "TrapSprite": "icon_b"}], "data/traps.json: at /Traps/1/Model: expected a name"),
            ("a model naming no file", [a, kind("B", "prefabs/traps/c.json", "icon_b")],
             "at /Traps/1/Model: no such file \"prefabs/traps/c.json\""),
            ("another kind's model", [a, kind("B", "prefabs/traps/a.json", "icon_b")],
             "at /Traps/1/Model: expected the model of kind 1 \"B\" (\"prefabs/traps/a.json\" is kind 0)"),
            ("no icon", [a, {"Name": "B", "Model": "prefabs/traps/b.json"}], "at /Traps/1/TrapSprite: expected a name"),
            ("not a kind", [a, 7], "at /Traps/1: expected a trap kind"),
        ]
        for what, traps, message in cases:
            with self.subTest(what):
                f = Fixture(traps)
                post = f.get("prefabs/post.json")
                with self.assertRaises(kinds.CatalogueError) as e:
                    kinds.generate(f.root)
                self.assertIn(message, str(e.exception))
                self.assertEqual(f.get("prefabs/post.json"), post)


if __name__ == "__main__":
    unittest.main()
