#!/usr/bin/env python3
"""Writes what only repeats the trap catalogue (assets/data/traps.json), so a kind is added by its
catalogue entry alone:

- the post's models (assets/prefabs/post.json): one instance of every kind's "Model", in catalogue
  order, after the post's own parts. The post's parts are written inline, by hand, and are kept as
  they stand; every prefab instance among its children is a model, and is replaced;
- an icon drawing (assets/ui/sprites.json) for every kind's "TrapSprite" that has none: a plain
  disc, which the picture drawn from the model replaces at start-up. Drawings made by hand stay.

Each kind's model must be a prefab whose trap names the kind's index ("_trapIndex"). Run from the
repository root: python3 tools/make_trap_kinds.py
"""
import json
import os
import sys

import prefab_writer as pw

ASSETS = "assets"
CATALOGUE = "data/traps.json"
POST = "prefabs/post.json"
SPRITES = "ui/sprites.json"
# What an icon without a drawing of its own shows until its model is drawn.
ICON_DISC = {"size": [128, 128],
             "shapes": [{"type": "roundrect", "rect": [24, 24, 80, 80], "radius": 40, "color": "#242942"}]}


class CatalogueError(Exception):
    pass


def read(name, assets=ASSETS):
    with open(os.path.join(assets, name), encoding="utf-8") as f:
        return json.load(f)


def write(name, data, assets=ASSETS):
    pw.write(os.path.join(assets, name), data)


def kinds(assets=ASSETS):
    """The catalogue's entries, each checked to name a model of its own kind and an icon."""
    traps = read(CATALOGUE, assets).get("Traps")
    if not isinstance(traps, list):
        raise CatalogueError(f"{CATALOGUE}: at /Traps: expected the list of trap kinds")
    for index, entry in enumerate(traps):
        where = f"{CATALOGUE}: at /Traps/{index}"
        if not isinstance(entry, dict):
            raise CatalogueError(f"{where}: expected a trap kind (an object)")
        for key in ("Name", "Model", "TrapSprite"):
            if not isinstance(entry.get(key), str) or not entry[key]:
                raise CatalogueError(f"{where}/{key}: expected a name (the kind's {key})")
        model = entry["Model"]
        if not os.path.isfile(os.path.join(assets, model)):
            raise CatalogueError(f"{where}/Model: no such file \"{model}\" in the assets folder")
        prefab = read(model, assets)
        trap = [c for c in prefab.get("components", []) if isinstance(c, dict) and "_trapsPreset" in c]
        if len(trap) != 1:
            raise CatalogueError(f"{where}/Model: expected a prefab with one trap at its root "
                                 f"(\"{model}\" has {len(trap)})")
        if trap[0].get("_trapIndex", 0) != index:
            raise CatalogueError(f"{where}/Model: expected the model of kind {index} \"{entry['Name']}\" "
                                 f"(\"{model}\" is kind {trap[0].get('_trapIndex', 0)})")
    return traps


def post(traps, assets=ASSETS):
    prefab = read(POST, assets)
    parts = [c for c in prefab.get("children", []) if "prefab" not in c]
    prefab["children"] = parts + [pw.instance(entry["Model"]) for entry in traps]
    return prefab


def sprites(traps, assets=ASSETS):
    doc = read(SPRITES, assets)
    drawn = {s.get("name") for s in doc["sprites"]}
    for entry in traps:
        if entry["TrapSprite"] not in drawn:
            doc["sprites"].append(dict({"name": entry["TrapSprite"]}, **json.loads(json.dumps(ICON_DISC))))
            drawn.add(entry["TrapSprite"])
    return doc


def generate(assets=ASSETS):
    traps = kinds(assets)
    new_post, new_sprites = post(traps, assets), sprites(traps, assets)
    write(POST, new_post, assets)
    write(SPRITES, new_sprites, assets)


def main():
    try:
        generate()
    except (CatalogueError, OSError, ValueError) as e:
        print(f"make_trap_kinds: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
