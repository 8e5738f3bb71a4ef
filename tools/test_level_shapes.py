#!/usr/bin/env python3
"""Level descriptions: a bad one is refused with its file, JSON path and what was expected; every
checked-in one lays out into a track that ends straight and centred at the shredder; a scenery
prop instanced from its kind's prefab is the prop it was laid out as."""
import glob
import sys
import unittest
from pathlib import Path

TOOLS = Path(__file__).resolve().parent
sys.path.insert(0, str(TOOLS))
import level_shapes as shapes  # noqa: E402


def base(**changes):
    d = {"level": 4, "theme": "desert", "track": {"shape": "s-bend"}}
    d.update(changes)
    return d


class Descriptions(unittest.TestCase):
    def test_defaults_fill_what_a_description_leaves_out(self):
        d = shapes.check_description({"level": 2})
        self.assertEqual((d["theme"], d["track"]["shape"], d["merge"], len(d["posts"])), ("meadow", "straight", None, 4))

    def test_a_bad_description_names_the_json_path_and_what_was_expected(self):
        cases = [
            ({"theme": "jungle"}, "at /theme: expected one of meadow"),
            ({"level": 0}, "at /level: expected a level number of 1 or more"),
            ({"track": {"shape": "zigzag"}}, "at /track/shape: expected one of straight"),
            ({"track": {"necks": [{"at": 0.5, "width": 1}]}}, "at /track/necks/0/width: expected a number from 3.0"),
            ({"lanes": {"merge": "yes"}}, "at /lanes/merge: expected a number"),
            ({"obstacles": [{"kind": "tree"}]}, "at /obstacles/0/kind: expected one of rock"),
            ({"posts": [{"at": 0.5, "side": 0}]}, "at /posts/0/side: expected -1 or 1"),
            ({"posts": [{"at": 0.1, "side": 1}]}, "at /posts/0/at: expected a number from 0.31"),
            ({"posts": [{"at": 0.5, "side": 1}, {"at": 0.55, "side": 1}]}, "at /posts/1/at: expected at least 0.1"),
            ({"posts": [{"at": 0.5, "side": 1, "rail": {"move": "spin", "points": [[0, 0], [1, 1]]}}]},
             "at /posts/0/rail/move: expected one of loop, pingpong"),
            ({"posts": [{"at": 0.5, "side": 1, "spawners": []}]}, "at /posts/0/spawners: expected an array"),
        ]
        for change, message in cases:
            with self.assertRaises(shapes.DescriptionError) as caught:
                shapes.check_description(base(**change), "levels/x.json")
            self.assertIn("levels/x.json: " + message, str(caught.exception), change)

    def test_a_post_listing_a_spawner_the_level_lacks_is_refused(self):
        d = shapes.check_description(base(posts=[{"at": 0.5, "side": 1, "spawners": [7]}]), "levels/x.json")
        with self.assertRaises(shapes.DescriptionError) as caught:
            shapes.layout(d)
        self.assertIn("at /posts/0/spawners: expected a spawner number up to 3", str(caught.exception))


class CheckedInLevels(unittest.TestCase):
    def test_every_description_ends_straight_and_centred_at_the_shredder(self):
        files = sorted(glob.glob(str(TOOLS / "levels" / "*.json")))
        self.assertTrue(files)
        themes, shapes_seen = set(), set()
        for path in files:
            d = shapes.load_description(path)
            lay = shapes.layout(d)
            track = lay["track"]
            for u in (shapes.STRAIGHT_FROM, 0.9, 1.0):
                self.assertAlmostEqual(track.x(u), 0.0, places=6, msg=path)
                self.assertAlmostEqual(track.width(u), shapes.TRACK_WIDTH, places=6, msg=path)
            themes.add(d["theme"])
            shapes_seen.add(d["track"]["shape"] if d["merge"] is None else "merge")
        self.assertGreaterEqual(len(themes), 4)
        self.assertEqual(shapes_seen, set(shapes.SHAPES) | {"merge"})


class Scenery(unittest.TestCase):
    def test_a_prop_instance_expands_to_the_parts_of_a_prop_of_its_size(self):
        # Every part a kind has must be placed and sized by the instance: a part left to the
        # prefab would stand at size 1 whatever the prop's size.
        prefabs = shapes.scenery_prefabs()
        for theme, t in shapes.THEMES.items():
            for kind in set(t["props"]):
                for size in (0.75, 1.0, 1.3):
                    placed = shapes.prop("Prop1", kind, 3.0, 5.0, size, 40.0, theme)
                    prefab = prefabs[placed["prefab"]]
                    expanded = [dict(p, **placed["overrides"].get(p["name"], {})) for p in prefab["children"]]
                    self.assertEqual(set(placed["overrides"]), {p["name"] for p in prefab["children"]}, (theme, kind))
                    self.assertEqual(expanded, shapes.prop_parts(kind, size, t), (theme, kind, size))


if __name__ == "__main__":
    unittest.main(verbosity=1)
