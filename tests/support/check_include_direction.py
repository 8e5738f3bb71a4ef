#!/usr/bin/env python3
"""Checks that the source folders include each other in one direction only.

The game folders come in this order: core, ui, services, enemies, traps (with traps/kinds),
screens, app. A file may include from its own folder and from folders before it, never from a
later one. src/platform is the engine layer: it includes only itself.

    check_include_direction.py [SRC_DIR]

The libraries' link lines in the folders' CMakeLists.txt follow the same rule: a library links
only libraries of its own folder or of folders before it.

Prints one line per include or link against the direction (file:line: what it includes or links
and why that is refused) and exits 1 when there is any; exits 0 when every one goes the right way.
"""

import pathlib
import posixpath
import re
import sys

GAME_ORDER = ["core", "ui", "services", "enemies", "traps", "screens", "app"]
ENGINE = "platform"
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".inl"}
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')


def layer_of(relative):
    """The top folder a path under src/ belongs to (traps/kinds is part of traps)."""
    top = relative.parts[0] if len(relative.parts) > 1 else ""
    if top == ENGINE or top in GAME_ORDER:
        return top
    return None


def rank(layer):
    return -1 if layer == ENGINE else GAME_ORDER.index(layer)


def refusal(source_layer, target_layer):
    """Why an include from one layer of another is refused, or None when it is allowed."""
    if source_layer == ENGINE:
        if target_layer != ENGINE:
            return f"the engine layer ({ENGINE}/) includes nothing of the game"
        return None
    if rank(target_layer) > rank(source_layer):
        allowed = ", ".join([ENGINE] + GAME_ORDER[: GAME_ORDER.index(source_layer) + 1])
        return f"{source_layer}/ may use only {allowed}"
    return None


# CMake target names of the folders' libraries.
TARGET_LAYERS = {"game_ui": "ui", "traps_kinds": "traps"}
LINK_CALL = re.compile(r"\b(trapline_library|target_link_libraries)\s*\(([^)]*)\)", re.S)


def target_layer(name):
    if name.startswith(ENGINE + "_"):
        return ENGINE
    name = TARGET_LAYERS.get(name, name)
    return name if name in GAME_ORDER else None


def check_links(src):
    problems = []
    for path in sorted(src.rglob("CMakeLists.txt")):
        relative = path.relative_to(src)
        text = path.read_text(encoding="utf-8", errors="replace")
        for call in LINK_CALL.finditer(text):
            words = call.group(2).split()
            if not words:
                continue
            source_layer = target_layer(words[0])
            if source_layer is None:
                continue
            number = text.count("\n", 0, call.start()) + 1
            for dep in words[1:]:
                dep_layer = target_layer(dep)
                if dep_layer is None:
                    continue
                why = refusal(source_layer, dep_layer)
                if why:
                    problems.append(f"src/{relative.as_posix()}:{number}: {words[0]} links {dep}: {why}")
    return problems


def check(src):
    problems = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
            continue
        relative = path.relative_to(src)
        source_layer = layer_of(relative)
        if source_layer is None:
            continue
        lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
        for number, line in enumerate(lines, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            name = match.group(1) or match.group(2)
            # A quoted name without a folder is beside the including file; otherwise it is from src/.
            target = pathlib.PurePosixPath(name)
            if match.group(1) and (len(target.parts) == 1 or target.parts[0] == ".."):
                target_relative = pathlib.PurePosixPath(posixpath.normpath(relative.parent.as_posix() + "/" + name))
            else:
                target_relative = target
            target_layer = layer_of(target_relative)
            if target_layer is None:
                continue  # not one of ours (a generated or third-party header)
            why = refusal(source_layer, target_layer)
            if why:
                problems.append(f"src/{relative.as_posix()}:{number}: includes \"{name}\": {why}")
    return problems


def main(argv):
    src = pathlib.Path(argv[1]) if len(argv) > 1 else pathlib.Path(__file__).resolve().parents[2] / "src"
    if not src.is_dir():
        print(f"check_include_direction: no source folder {src}", file=sys.stderr)
        return 2
    problems = check(src) + check_links(src)
    for p in problems:
        print(p)
    if problems:
        print(f"check_include_direction: {len(problems)} include(s) or link(s) against the direction", file=sys.stderr)
        return 1
    print("check_include_direction: every include goes the right way")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
