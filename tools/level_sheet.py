#!/usr/bin/env python3
"""Renders levels at their first wave and puts the pictures side by side in one contact sheet.

  python3 tools/level_sheet.py [--levels 1-20] [--out balance/levels.png] [--preview DESC.json ...]

Without --preview it renders the level scenes of the build list as they are checked in. With
--preview it lays the given descriptions (tools/levels/*.json) into scenes written by
make_level.level() in a scratch copy of the assets, and renders those, without touching assets/.
Each level is played by the bot through its first post, card and some seconds of its first wave.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tools"))

FIRST_WAVE_FRAMES = 480  # the bot taps a post and a card in the first second; then the wave runs
SYSTEM_PYTHON = "/usr/bin/python3"


def scratch_assets(descriptions, tmp):
    """A copy of assets/ whose build list holds the described levels at their own numbers."""
    import level_shapes
    import make_level
    assets = Path(tmp) / "assets"
    assets.mkdir()
    for entry in (ROOT / "assets").iterdir():
        if entry.name != "scenes":
            os.symlink(entry, assets / entry.name)
    scenes = assets / "scenes"
    shutil.copytree(ROOT / "assets" / "scenes", scenes)
    build = json.loads((scenes / "build.json").read_text())
    levels = []
    for path in descriptions:
        desc = level_shapes.load_description(path)
        scene = level_shapes.apply_layout(make_level.level(desc["level"]), desc)
        name = f"scenes/preview{desc['level']}.json"
        (assets / name).write_text(json.dumps(scene, indent=1) + "\n")
        levels.append((desc["level"], name))
    top = max(n for n, _ in levels)
    listed = build["scenes"] + [levels[0][1]] * max(0, top + 1 - len(build["scenes"]))
    for n, name in levels:
        listed[n] = name
    build["scenes"] = listed
    (scenes / "build.json").write_text(json.dumps(build, indent=1) + "\n")
    return assets, [n for n, _ in levels]


def render(game, assets, level, out, size):
    data = tempfile.mkdtemp(prefix="level-sheet-data-")
    try:
        cmd = [str(game), "--screenshot", str(out), "--level", str(level), "--autoplay", "--seed", "1",
               "--frames", str(FIRST_WAVE_FRAMES), "--data-dir", data, "--size", size, "--assets", str(assets)]
        proc = subprocess.run(cmd, capture_output=True, text=True)
        if proc.returncode != 0:
            raise SystemExit(f"level_sheet: level {level}: {proc.stderr.strip() or proc.stdout.strip()}")
    finally:
        shutil.rmtree(data, ignore_errors=True)


def pyplot():
    """matplotlib on a file-only backend; another python3 first on PATH hands over to the system one."""
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
        return plt
    except ImportError:
        if Path(sys.executable).resolve() != Path(SYSTEM_PYTHON).resolve() and os.access(SYSTEM_PYTHON, os.X_OK):
            os.execv(SYSTEM_PYTHON, [SYSTEM_PYTHON] + sys.argv)
        raise SystemExit("level_sheet: matplotlib is missing; install it with\n  sudo apt-get install python3-matplotlib")


def sheet(plt, pictures, out, columns):
    import matplotlib.image as mpimg
    rows = (len(pictures) + columns - 1) // columns
    fig, axes = plt.subplots(rows, columns, figsize=(columns * 2.4, rows * 4.3), squeeze=False)
    for ax in axes.flat:
        ax.axis("off")
    for ax, (level, path) in zip(axes.flat, pictures):
        ax.imshow(mpimg.imread(path))
        ax.set_title(f"level {level}", fontsize=10)
    fig.tight_layout()
    fig.savefig(out, dpi=100)


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("--levels", help="levels of the build list to render, e.g. 1-20 (default: all)")
    p.add_argument("--preview", nargs="+", help="level descriptions to lay out and render instead")
    p.add_argument("--out", default=str(ROOT / "balance" / "levels.png"))
    p.add_argument("--game", default=str(ROOT / "build" / "release" / "trapline"))
    p.add_argument("--size", default="270x480", help="size of each picture (default 270x480)")
    p.add_argument("--columns", type=int, default=5)
    p.add_argument("--assets-only", metavar="DIR",
                   help="with --preview: only write the scratch assets folder to DIR (for the level-scene test)")
    args = p.parse_args()
    if args.assets_only:
        if not args.preview:
            raise SystemExit("level_sheet: --assets-only needs --preview")
        Path(args.assets_only).mkdir(parents=True, exist_ok=True)
        assets, levels = scratch_assets(args.preview, args.assets_only)
        print(f"level_sheet: {assets} holds levels {', '.join(map(str, levels))}")
        return
    plt = pyplot()

    with tempfile.TemporaryDirectory(prefix="level-sheet-") as tmp:
        if args.preview:
            assets, levels = scratch_assets(args.preview, tmp)
        else:
            assets = ROOT / "assets"
            count = len(json.loads((assets / "scenes" / "build.json").read_text())["scenes"]) - 1
            levels = list(range(1, count + 1))
            if args.levels:
                a, _, b = args.levels.partition("-")
                wanted = set(range(int(a), int(b or a) + 1))
                levels = [n for n in levels if n in wanted]
        pictures = []
        for level in levels:
            out = Path(tmp) / f"level{level}.png"
            render(args.game, assets, level, out, args.size)
            pictures.append((level, out))
            print(f"level {level}: rendered", flush=True)
        Path(args.out).parent.mkdir(parents=True, exist_ok=True)
        sheet(plt, pictures, args.out, min(args.columns, len(pictures)))
    print(f"level_sheet: {args.out}")


if __name__ == "__main__":
    main()
