#!/usr/bin/env python3
"""Kills a headless bot run at random moments and checks the saved progress after every kill:
the save file is always readable as the progress record, and the saved level and money never go
back. Each run goes on from the save the previous one left, as a player relaunching would.

    python3 tools/kill_save_test.py [--runs 100] [--program build/release/trapline] [--seed 7]

With --purchases, each run starts from a save with money to spend at a level where the shop
opens, the bot buys a star (--autoplay-shop), and the run is killed the moment its events file
records the buy (every other run: the balance's change, in the middle of the purchase). The save must then hold the star together with its price paid, or neither:
coins spent without the star (or a star for free) fail the run. Every run is made; the figure of
those that lost coins is printed.

    python3 tools/kill_save_test.py --purchases [--runs 40]

Exit code 0 when every check holds; otherwise the failure is printed and the code is 1.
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


def write_save(folder, record):
    path = os.path.join(folder, SAVE)
    with open(path + ".prepared", "w", encoding="utf-8") as f:
        json.dump(record, f, indent=4)
    os.replace(path + ".prepared", path)


def catalogue(assets):
    with open(os.path.join(assets, "data", "traps.json"), encoding="utf-8") as f:
        return json.load(f)["Traps"]


def kill_at_event(command, events_file, event, timeout):
    """Starts `command`, kills it (SIGKILL) as soon as `events_file` holds a line with `event`.

    Returns True when it was killed there, False when the run ended or timed out first."""
    marker = f'"event":"{event}"'.encode()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + timeout
    seen, fd = b"", None
    try:
        while time.monotonic() < deadline:
            if fd is None:
                try:
                    fd = os.open(events_file, os.O_RDONLY)
                except FileNotFoundError:
                    pass
            if fd is not None:
                chunk = os.read(fd, 1 << 16)
                if chunk:
                    seen = seen[-len(marker):] + chunk
                    if marker in seen:
                        process.send_signal(signal.SIGKILL)
                        process.wait()
                        return True
                    continue
            if process.poll() is not None:
                return False
            time.sleep(0.0002)
        return False
    finally:
        if fd is not None:
            os.close(fd)
        if process.poll() is None:
            process.kill()
        process.wait()


def purchases(args):
    """Kills each run right after its first purchase and checks the coins went with the star."""
    traps = catalogue(args.assets)
    chooser = random.Random(args.seed)
    folder = tempfile.mkdtemp(prefix="trapline-kill-purchase-")
    events = os.path.join(folder, "events.jsonl")
    killed, lost, free, kept, no_buy = 0, 0, 0, 0, 0
    for run in range(1, args.runs + 1):
        level = chooser.randint(2, 30)
        upgrades = [chooser.randint(0, len(t["StarsPrices"]) - 1) for t in traps]
        before = {"MoneyInitialized": True, "TutorialPassed": True, "CurrentLevel": level, "ShopIndex": 0,
                  "Money": chooser.randint(3000, 20000), "TrapsUpgradesLevels": upgrades}
        if level > 20:
            # A player this far has claimed the campaign's end reward already; unclaimed, its money
            # would arrive in the same run and read as coins that no purchase explains.
            before["CampaignCompleteShown"] = True
        write_save(folder, before)
        if os.path.exists(events):
            os.remove(events)
        command = [args.program, "--headless", "--autoplay-shop", "--seed", str(args.seed + run),
                   "--data-dir", folder, "--events", events, "--frames", "3000"]
        if args.assets_given:
            command += ["--assets", args.assets]
        if not kill_at_event(command, events, "shop_buy" if run % 2 else "money", timeout=20):
            no_buy += 1
            continue
        killed += 1
        try:
            after = read_save(folder)
        except ValueError as error:
            print(f"run {run}: unreadable save after the kill: {error}")
            return 1
        spent = before["Money"] - after.get("Money", 0)
        gained = after.get("TrapsUpgradesLevels") or [0] * len(traps)
        value = sum(sum(traps[k]["StarsPrices"][upgrades[k]:gained[k]]) for k in range(len(traps))
                    if k < len(gained) and gained[k] > upgrades[k])
        if spent > value:
            lost += 1
            print(f"run {run} (level {level}): {spent} coins spent for stars worth {value}")
        elif spent < value:
            free += 1
            print(f"run {run} (level {level}): stars worth {value} for {spent} coins")
        elif spent > 0:
            kept += 1
    print(f"{killed} runs killed right after a purchase ({no_buy} made none): {lost} lost coins without the "
          f"star, {free} got a star for free, {kept} kept the purchase whole, {killed - lost - free - kept} "
          f"kept the save from before it ({folder})")
    return 1 if lost or free or killed == 0 else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=100)
    parser.add_argument("--program", default="build/release/trapline")
    parser.add_argument("--assets", help="the assets folder (default: found by the program)")
    parser.add_argument("--seed", type=int, default=7)
    parser.add_argument("--frames", type=int, default=60000)
    parser.add_argument("--max-wait", type=float, default=1.5, help="latest kill, seconds after the start")
    parser.add_argument("--purchases", action="store_true", help="kill right after each purchase instead")
    args = parser.parse_args()
    args.assets_given = args.assets is not None
    if args.assets is None:
        args.assets = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
    if args.purchases:
        return purchases(args)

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
