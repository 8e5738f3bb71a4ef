#!/usr/bin/env python3
"""Kills a headless bot run at random moments and checks the saved progress after every kill:
the save file is always readable as the progress record, and the saved level and money never go
back. Each run goes on from the save the previous one left, as a player relaunching would.

    python3 tools/kill_save_test.py [--runs 100] [--program build/release/trapline] [--seed 7]

Exit code 0 when every check holds; otherwise the first failure is printed and the code is 1.
"""
import argparse
import json
import os
import random
import signal
import subprocess
import sys
import tempfile
import time

SAVE = "Saved General Data.json"
FIELDS = {"MoneyInitialized": bool, "TutorialPassed": bool, "CurrentLevel": int, "ShopIndex": int,
          "Money": int, "TrapsUpgradesLevels": list}


def read_save(folder):
    """The saved record, or None when there is no save yet; raises ValueError when unreadable."""
    path = os.path.join(folder, SAVE)
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8") as f:
        record = json.load(f)  # a torn file fails here
    for key, kind in FIELDS.items():
        if key in record and not isinstance(record[key], kind):
            raise ValueError(f"{key} is {record[key]!r}, not a {kind.__name__}")
    return record


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=100)
    parser.add_argument("--program", default="build/release/trapline")
    parser.add_argument("--seed", type=int, default=7)
    parser.add_argument("--frames", type=int, default=60000)
    parser.add_argument("--max-wait", type=float, default=1.5, help="latest kill, seconds after the start")
    args = parser.parse_args()

    chooser = random.Random(args.seed)
    folder = tempfile.mkdtemp(prefix="trapline-kill-")
    level, money, saves = 0, 0, 0
    for run in range(1, args.runs + 1):
        wait = chooser.uniform(0.0, args.max_wait)
        process = subprocess.Popen([args.program, "--headless", "--autoplay", "--seed", str(args.seed),
                                    "--data-dir", folder, "--frames", str(args.frames)],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(wait)
        process.send_signal(signal.SIGKILL)
        process.wait()
        if os.path.exists(os.path.join(folder, SAVE + ".corrupt")):
            print(f"run {run}: the game found the save unreadable (kept as .corrupt)")
            return 1
        try:
            record = read_save(folder)
        except ValueError as error:
            print(f"run {run} (killed after {wait:.3f} s): unreadable save: {error}")
            return 1
        if record is None:
            continue
        saves += 1
        new_level, new_money = record.get("CurrentLevel", 0), record.get("Money", 0)
        if new_level < level or new_money < money:
            print(f"run {run} (killed after {wait:.3f} s): went back from level {level}, money {money} "
                  f"to level {new_level}, money {new_money}")
            return 1
        level, money = new_level, new_money
    print(f"{args.runs} kills: the save was readable every time and never went back; "
          f"reached level {level} with money {money} ({folder})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
