#!/usr/bin/env python3
"""Checks that the C++ sources follow the repository's .clang-format.

    check_format.py ROOT            every .cpp/.h under src, tests, bench and fuzz of ROOT
    check_format.py --fix ROOT      reformat the files that are off format instead

Prints each file that clang-format would change and exits 1 when there is one; exits 2 when
clang-format is missing.
"""
import concurrent.futures
import os
import shutil
import subprocess
import sys

FOLDERS = ("src", "tests", "bench", "fuzz")
SUFFIXES = (".cpp", ".h")


def sources(root):
    for folder in FOLDERS:
        for base, dirs, files in os.walk(os.path.join(root, folder)):
            dirs[:] = sorted(d for d in dirs if d != "node_modules")
            for name in sorted(files):
                if name.endswith(SUFFIXES):
                    yield os.path.join(base, name)


def off_format(tool, path):
    result = subprocess.run([tool, "--dry-run", "-Werror", "--style=file", path],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return result.returncode != 0


def main(argv):
    fix = "--fix" in argv
    args = [a for a in argv if a != "--fix"]
    if len(args) != 1:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    root = os.path.abspath(args[0])
    tool = shutil.which("clang-format")
    if not tool:
        print("check_format: clang-format is not installed (Debian package clang-format)", file=sys.stderr)
        return 2
    files = list(sources(root))
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 1) as pool:
        bad = [f for f, off in zip(files, pool.map(lambda f: off_format(tool, f), files)) if off]
    if fix:
        for f in bad:
            subprocess.run([tool, "-i", "--style=file", f], check=True)
        print("check_format: reformatted %d of %d files" % (len(bad), len(files)))
        return 0
    for f in bad:
        print("off format: %s (run: clang-format -i %s)" % (os.path.relpath(f, root), os.path.relpath(f, root)))
    print("check_format: %d of %d files off format" % (len(bad), len(files)))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
