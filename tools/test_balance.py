#!/usr/bin/env python3
"""The balance tool reads a run's events as the game writes them today and as it will: stars,
kinds, money and wave figures come from the events when they are there and are worked out when
they are not; a run ends at the next level scene; a torn last line is skipped."""
import importlib.machinery
import importlib.util
import json
import os
import sys
import tempfile
import unittest
from pathlib import Path

TOOLS = Path(__file__).resolve().parent
loader = importlib.machinery.SourceFileLoader("balance", str(TOOLS / "balance"))
spec = importlib.util.spec_from_loader("balance", loader)
balance = importlib.util.module_from_spec(spec)
loader.exec_module(balance)


class FakeGame:
    traps = [{"Name": "Baseball Bat"}, {"Name": "Flamethrower"}]
    kind_name = balance.GameData.kind_name


ENTRY = {"Reward": 100, "Star1": 3, "Star2": 3, "Star3": 3}


def ev(frame, event, **fields):
    return dict({"frame": frame, "event": event}, **fields)


def level_run(*middle, start=None):
    """A level scene reached through the start scene, a first wave from frame 60, then `middle`."""
    head = start if start is not None else [ev(0, "scene_loaded", index=0), ev(0, "scene_loaded", index=2)]
    return head + [ev(1, "stage", stage="TrapPostSelection"), ev(60, "stage", stage="EnemiesWave"),
                   ev(60, "level_start")] + list(middle)


class ParseRun(unittest.TestCase):
    def parse(self, events):
        return balance.parse_run(events, ENTRY, FakeGame())

    def test_todays_events_give_stars_from_escapes_kills_by_verb_and_wave_time_only(self):
        r = self.parse(level_run(
            ev(100, "kill", enemy="a", verb="push"), ev(110, "kill", enemy="b", verb="burn"),
            ev(120, "escape", enemy="c"),
            ev(660, "wave_cleared", wave=2), ev(660, "stage", stage="TrapTypeSelection"),
            ev(960, "stage", stage="EnemiesWave"),  # five seconds frozen on the card offer
            *[ev(1000 + i, "escape", enemy=f"e{i}") for i in range(3)],
            ev(1560, "level_end", result="win"), ev(1560, "stage", stage="Endgame"), ev(1560, "victory"),
            ev(1600, "kill", enemy="late", verb="push")))  # after the end: not the level's
        self.assertEqual(r["result"], "win")
        self.assertEqual(r["scene"], 2)
        self.assertEqual((r["stars"], r["stars_source"]), (2, "escapes"))  # 4 escapes drain star 1
        self.assertEqual(r["kills_by_kind"], {"by push": 1, "by burn": 1})
        self.assertEqual(r["escapes_per_wave"], [1, 3])
        self.assertAlmostEqual(r["game_seconds"], (600 + 600) / 60)
        self.assertEqual(r["reward"], 60)
        self.assertIsNone(r["money_end"])
        self.assertFalse(r["first_wave_loss"])

    def test_events_of_the_finish_screen_kinds_and_money_are_used_when_there(self):
        r = self.parse(level_run(
            ev(100, "kill", enemy="a", verb="slice", trap=1), ev(110, "kill", enemy="b", verb="push", trap="tap"),
            ev(500, "victory"), ev(500, "finish_shown", result="victory", stars=1, reward=33),
            ev(80, "money", balance=350, change=-150), ev(700, "money", balance=383, change=33), ev(800, "reward_claimed"),
            ev(900, "scene_loaded", index=3), ev(950, "money", balance=100, change=-433)))  # next level's shop
        self.assertEqual((r["stars"], r["stars_source"]), (1, "finish screen"))
        self.assertEqual(r["kills_by_kind"], {"Flamethrower": 1, "tap": 1})
        self.assertEqual((r["reward"], r["money_end"], r["money_earned"], r["money_spent"]), (33, 383, 33, 150))

    def test_a_defeat_counts_as_lost_in_the_first_wave_only_before_any_clear(self):
        cases = [([], True), ([ev(300, "wave_cleared", wave=2)], False)]
        for before, first in cases:
            r = self.parse(level_run(*before, ev(400, "escape", enemy="x"), ev(400, "defeat")))
            self.assertEqual((r["result"], r["first_wave_loss"], r["stars"]), ("loss", first, 0), before)
            self.assertEqual(r["reward"], 20)

    def test_a_run_started_on_its_level_and_one_that_never_ended(self):
        direct = self.parse(level_run(ev(100, "kill", enemy="a", verb="push"), ev(200, "victory"),
                                      start=[ev(0, "scene_loaded", index=1)]))
        self.assertEqual((direct["scene"], direct["kills"], direct["result"]), (1, 1, "win"))
        cut = self.parse(level_run(ev(100, "kill", enemy="a", verb="push")))
        self.assertEqual((cut["result"], cut["stars"], cut["reward"]), ("unfinished", 0, None))

    def test_a_torn_last_line_is_skipped(self):
        with tempfile.TemporaryDirectory() as tmp:
            path = Path(tmp) / "e.jsonl"
            lines = [json.dumps(e) for e in level_run(ev(100, "victory"))]
            path.write_text("\n".join(lines) + '\n{"frame":101,"event":"ki')
            self.assertEqual(len(balance.read_events(path)), len(lines))
            self.assertEqual(balance.read_events(Path(tmp) / "missing.jsonl"), [])


class Rules(unittest.TestCase):
    def test_stars_and_rewards_follow_the_finish_screen(self):
        cases = [  # escapes, stars, reward of a win
            (0, 3, 100), (2, 3, 100), (3, 2, 60), (5, 2, 60), (6, 1, 33), (8, 1, 33)]
        for escapes, stars, reward in cases:
            self.assertEqual(balance.stars_from_escapes(escapes, ENTRY), stars, escapes)
            self.assertEqual(balance.reward_for(stars, True, ENTRY), reward, escapes)
        self.assertEqual(balance.reward_for(0, False, ENTRY), 20)

    def test_targets_by_level(self):
        cases = [(1, (0.95, 1.0)), (3, (0.95, 1.0)), (4, (0.70, 0.95)), (12, (0.70, 0.95)), (13, (0.40, 0.75)),
                 (20, (0.40, 0.75)), (25, (0.40, 0.75))]
        for level, band in cases:
            self.assertEqual(balance.win_target(level), band, level)

    def test_misses_name_what_is_off_target(self):
        s = {"target": (0.7, 0.95), "win_rate": 1.0, "runs": 20, "unfinished": 0, "mean_seconds": 30.0,
             "first_wave_losses": 2}
        self.assertEqual(balance.misses(s), ["win rate 100% outside 70%-95%", "length 30 s outside 45-180 s",
                                             "2 lost in the first wave"])
        s.update(win_rate=0.8, mean_seconds=90.0, first_wave_losses=0)
        self.assertEqual(balance.misses(s), [])


if __name__ == "__main__":
    unittest.main(verbosity=1)
