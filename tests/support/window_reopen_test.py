#!/usr/bin/env python3
"""The game window comes back where it was, under a window manager that draws a frame round it.

    window_reopen_test.py TRAPLINE

Starts a virtual X server (Xvfb) with a window manager that decorates windows (openbox), then
opens and closes the game window several times on one data folder: the first time with nothing
remembered, then with a position in preferences.json. Each reopening must put the window's client
area at the same place and remember the same values. Exits 77 (skipped) naming what is missing
when Xvfb or openbox is not installed (scripts/setup installs both).
"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

SKIP = 77
REOPENINGS = 4
STARTS = 3
WINDOW_AT = re.compile(r"window at (-?\d+),(-?\d+) size (\d+)x(\d+)")


class ManagerExited(RuntimeError):
    def __init__(self, code):
        super().__init__(f"the window manager exited with {code}")


def start_display():
    """Starts Xvfb on a free display; returns (process, ':N')."""
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                              pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as f:
        number = f.readline().strip()
    if not number:
        server.kill()
        raise RuntimeError("Xvfb did not start")
    return server, f":{number}"


def wait_for_manager(env, manager):
    """Until the window manager has announced itself on the root window (or a few seconds)."""
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        if manager.poll() is not None:
            raise ManagerExited(manager.returncode)
        if shutil.which("xprop"):
            probe = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env,
                                   capture_output=True, text=True)
            if "window id" in probe.stdout:
                return
        else:
            time.sleep(2)
            return
        time.sleep(0.1)
    raise RuntimeError("the window manager did not start")


def open_window(trapline, data, env):
    """Opens the game window for a few frames and closes it; returns (client area, remembered)."""
    run = subprocess.run([trapline, "--frames", "20", "--data-dir", str(data)], env=env,
                         capture_output=True, text=True, timeout=120)
    if run.returncode != 0:
        raise AssertionError(f"trapline exited with {run.returncode}:\n{run.stderr}")
    match = WINDOW_AT.search(run.stderr + run.stdout)
    if not match:
        raise AssertionError(f"no 'window at' line in the log:\n{run.stderr}")
    prefs = json.loads((data / "preferences.json").read_text())
    remembered = tuple(prefs[k] for k in ("WindowX", "WindowY", "WindowWidth", "WindowHeight"))
    return tuple(int(v) for v in match.groups()), remembered


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    trapline = argv[1]
    missing = [tool for tool in ("Xvfb", "openbox") if not shutil.which(tool)]
    if missing:
        print(f"skipped: {' and '.join(missing)} not installed (Debian packages xvfb, openbox)")
        return SKIP

    server = manager = None
    failures = []
    try:
        # On a busy machine the window manager now and then quits as it starts, saying nothing
        # useful; a fresh display and manager are tried then, a few times, before giving up.
        for attempt in range(1, STARTS + 1):
            server, display = start_display()
            env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
            env.pop("SDL_VIDEODRIVER", None)
            env.pop("WAYLAND_DISPLAY", None)
            said_file = tempfile.TemporaryFile(mode="w+")
            manager = subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL, stderr=said_file)
            try:
                wait_for_manager(env, manager)
                break
            except ManagerExited as exited:
                said_file.seek(0)
                said = said_file.read().strip()
                server.kill()
                server.wait()
                if attempt == STARTS:
                    raise RuntimeError(f"{exited} on each of {STARTS} tries; it said: {said or 'nothing'}")
                print(f"{exited} (try {attempt}); it said: {said or 'nothing'}; trying again", file=sys.stderr)
        # (what the preferences hold at the start, or None for a first launch)
        cases = [None, {"WindowX": 200, "WindowY": 150, "WindowWidth": 400, "WindowHeight": 700}]
        for start in cases:
            with tempfile.TemporaryDirectory(prefix="window-reopen-") as tmp:
                data = Path(tmp)
                if start:
                    (data / "preferences.json").write_text(json.dumps(start))
                runs = [open_window(trapline, data, env) for _ in range(REOPENINGS)]
                what = "remembered at 200,150" if start else "first launch"
                clients = [r[0] for r in runs]
                remembered = [r[1] for r in runs]
                print(f"{what}: client areas {clients}, remembered {remembered}")
                if len(set(clients)) != 1:
                    failures.append(f"{what}: the window moved between reopenings: {clients}")
                if len(set(remembered)) != 1:
                    failures.append(f"{what}: the remembered place changed between reopenings: {remembered}")
                if start and remembered[0] != tuple(start.values()):
                    failures.append(f"{what}: opening and closing changed it to {remembered[0]}")
                # The premise: the manager framed the window, so the client area is not where the
                # window was asked to go but below the title bar.
                if start and clients[0][1] <= start["WindowY"]:
                    failures.append(f"{what}: no frame round the window (client area at {clients[0]}); "
                                    "is the window manager decorating?")
    finally:
        for process in (manager, server):
            if process and process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
    for f in failures:
        print(f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
