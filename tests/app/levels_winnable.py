#!/usr/bin/env python3
"""Every level from 1 to 200 can be won by the bot and none stands still.

Each level is played in its own headless process (`--autoplay --one-level`), from a save prepared
as a player reaching that level would have it (the tutorial passed after level 1, a few stars on
each unlocked trap, some money), all levels at once on every core. A level that does not end
within the frame cap is stuck: the test fails at once and shows the level's last events. A lost
level is played again with the next seed; a level lost with every seed fails too.

    python3 tests/app/levels_winnable.py --program build/release/trapline --assets assets
        [--first 1] [--last 200] [--stride 1] [--seeds 3] [--frames 12000] [--jobs N]
"""
import argparse
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

SAVE_FILE = "Saved General Data.json"


def prepared_save(level, traps):
    """The save of a player about to play `level`: one star per ten levels since a trap was
    unlocked (at most its number of stars), and money for a star or two."""
    stars = []
    for trap in traps:
        unlock, full = trap["UnlockLevel"], len(trap["StarsPrices"])
        stars.append(0 if level < unlock else min(full, 1 + (level - unlock) // 10))
    return {"MoneyInitialized": True, "TutorialPassed": level > 1, "CurrentLevel": level,
            "ShopIndex": 0, "Money": 100 + 20 * level, "TrapsUpgradesLevels": stars}


def read_events(path):
    events = []
    try:
        with open(path, encoding="utf-8") as f:
            for line in f:
                try:
                    events.append(json.loads(line))
                except ValueError:
                    pass  # a line cut by the frame cap's exit is not expected, but not fatal here
    except OSError:
        pass
    return events


def play(args, traps, work, level, seed):
    """One run: (result, frames, last events); the result is "win", "loss" or what went wrong."""
    folder = os.path.join(work, f"level{level}-seed{seed}")
    data = os.path.join(folder, "data")
    os.makedirs(data, exist_ok=True)
    with open(os.path.join(data, SAVE_FILE), "w", encoding="utf-8") as f:
        json.dump(prepared_save(level, traps), f, indent=4)
    events_file = os.path.join(folder, "events.jsonl")
    command = [args.program, "--headless", "--autoplay", "--one-level", "--seed", str(seed),
               "--data-dir", data, "--events", events_file, "--frames", str(args.frames),
               "--assets", args.assets]
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    try:
        proc = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env,
                              timeout=args.timeout)
    except subprocess.TimeoutExpired:
        return "timed out", 0, []
    events = read_events(events_file)
    shutil.rmtree(folder, ignore_errors=True)
    if proc.returncode != 0:
        return f"exit code {proc.returncode}: {proc.stderr.decode(errors='replace').strip()[-400:]}", 0, events[-12:]
    ends = [e for e in events if e.get("event") == "level_end"]
    frames = events[-1]["frame"] if events else 0
    if not ends:
        # What the level was waiting for when the frames ran out: the stages and offers matter.
        shown = [e for e in events if e.get("event") not in ("spawn", "kill", "tap", "escape")]
        return f"stuck (no end in {args.frames} frames; last event at frame {frames})", frames, shown[-12:]
    if ends[0].get("level") != level:
        return f"played level {ends[0].get('level')}", frames, []
    return ends[0].get("result", "?"), frames, []


def play_level(args, traps, work, level):
    """Plays `level` until a win, one seed after the other: (level, won, frames, report lines)."""
    tried = []
    for seed in range(1, args.seeds + 1):
        result, frames, last = play(args, traps, work, level, seed)
        tried.append(f"seed {seed}: {result}" + (f" after {frames} frames" if result in ("win", "loss") else ""))
        if result == "win":
            return level, True, frames, tried
        if result != "loss":
            return level, False, frames, tried + ["  " + json.dumps(e) for e in last]
    return level, False, 0, tried


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--first", type=int, default=1)
    parser.add_argument("--last", type=int, default=200)
    parser.add_argument("--stride", type=int, default=1, help="play every n-th level only")
    parser.add_argument("--seeds", type=int, default=3, help="seeds to try before a level counts as lost")
    parser.add_argument("--frames", type=int, default=12000, help="frame cap of one run")
    parser.add_argument("--timeout", type=float, default=300, help="seconds before a run counts as hung")
    parser.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)))
    args = parser.parse_args()

    with open(os.path.join(args.assets, "data/traps.json"), encoding="utf-8") as f:
        traps = json.load(f)["Traps"]
    levels = list(range(args.first, args.last + 1, args.stride))
    work = tempfile.mkdtemp(prefix="trapline-levels-")
    started = time.time()
    failed = []
    retried = 0
    most_frames = 0
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            futures = [pool.submit(play_level, args, traps, work, level) for level in levels]
            for future in concurrent.futures.as_completed(futures):
                level, ok, frames, tried = future.result()
                most_frames = max(most_frames, frames)
                retried += ok and len(tried) > 1
                if not ok:
                    failed.append((level, tried))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for level, tried in sorted(failed):
        print(f"level {level} was not won:")
        for line in tried:
            print("  " + line)
    print(f"{len(levels) - len(failed)} of {len(levels)} levels won (levels {args.first} to {args.last}, "
          f"every {args.stride}; {retried} won only with a later seed), the longest in {most_frames} frames, "
          f"{time.time() - started:.1f} s on {args.jobs} processes")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
