#!/usr/bin/env python3
"""Level layouts from short descriptions: the track's shape, lanes and necks, obstacles the
stickmen run around, posts beside the track, the colour theme and the scenery to the horizon.

A description (tools/levels/levelNN.json) is a few lines; every key but "level" has a default:

  {
    "level": 7,
    "theme": "desert",                        meadow | desert | snow | autumn | dusk
    "track": {"shape": "s-bend",              straight | gentle-curve | sharp-curve | s-bend
              "amplitude": 3.5,               metres the centre line swings sideways (sign: side)
              "necks": [{"at": 0.5, "width": 5, "length": 0.12}]},
    "lanes": {"merge": 0.35},                 two spawn lanes split by an island, merging at u = 0.35
    "obstacles": [{"at": 0.42, "offset": -1.8, "kind": "rock", "size": 1.4}],
    "posts": [{"at": 0.26, "side": -1, "spawners": [1, 2]},
              {"at": 0.6, "side": 1, "rail": {"move": "loop", "points": [[0, 0], [2.6, -1.4], [2.6, 1.4], [0, 0]]}}],
    "scenery": {"props": 60, "fences": true}
  }

Positions along the track are given as u, from 0 at the spawn end (far, top of the screen) to 1
at the track's end by the shredder; "offset" is metres from the centre line to the right of the
running direction; a post's "side" is -1 or 1. The last fifth of every track runs straight and
centred into the finish, where the shredder stands. Spawner numbers count from 1 across the spawn
end (three per lane, left to right). A rail's control points are [across, along] metres from the
post's place, across pointing away from the track; the post starts at the first point, and a loop's
last point is its first.

`apply_layout(scene, description)` puts a layout into a scene written by make_level.level(): it
replaces the track, kerbs, fields, spawn points and posts and recolours the camera's sky and the
light, and leaves everything else (managers, HUD, shredder, pools) as make_level wrote it.
"""
import json
import math
import random
from pathlib import Path

from prefab_writer import mesh_renderer, ref

TRACK_WIDTH = 8.0        # the finish strip and the shredder are this wide
TRACK_START_Z = -2.0     # u = 0
TRACK_END_Z = 40.0       # u = 1
STRAIGHT_FROM = 0.8      # u where every track is straight and centred
POSTS_FROM = 0.31        # posts nearer the spawn end stand under the HUD
MIN_POST_SPACING = 0.1   # in u, between posts on the same side
MIN_POST_DISTANCE = 4.0  # metres between any two posts, wherever the track puts them
SEGMENTS = 42            # pieces the track and its kerbs are built of
KERB_WIDTH = 0.5
POST_GAP = 1.3           # post centre beyond the track edge
PROP_CLEARANCE = 3.6     # no prop closer than this to the track edge
GROUND_TOP = -0.06

SHAPES = ("straight", "gentle-curve", "sharp-curve", "s-bend")
OBSTACLE_KINDS = ("rock", "crate", "barrel", "block")
MOVES = ("loop", "pingpong")

# Colours of each theme; "props" lists the scenery kinds it scatters, most common first.
THEMES = {
    "meadow": {
        "track": [0.55, 0.72, 0.5, 1], "stripe": [0.92, 0.95, 0.9, 1], "kerb": [0.95, 0.45, 0.3, 1],
        "ground": [0.42, 0.62, 0.38, 1], "island": [0.36, 0.56, 0.33, 1],
        "sky": [[0.36, 0.62, 0.95, 1], [0.78, 0.9, 1, 1], [0.9, 0.94, 1, 1]],
        "light": [1, 0.97, 0.9, 1], "intensity": 1.0, "ambient": [0.45, 0.5, 0.6, 1],
        "props": ["tree", "tree", "rock", "bush"], "crown": [0.25, 0.55, 0.24, 1], "trunk": [0.45, 0.3, 0.18, 1],
        "rock": [0.55, 0.56, 0.58, 1], "wood": [0.6, 0.42, 0.25, 1],
    },
    "desert": {
        "track": [0.8, 0.6, 0.42, 1], "stripe": [1, 0.95, 0.85, 1], "kerb": [0.82, 0.3, 0.22, 1],
        "ground": [0.96, 0.87, 0.64, 1], "island": [0.9, 0.76, 0.5, 1],
        "sky": [[0.42, 0.66, 0.94, 1], [0.98, 0.9, 0.74, 1], [1, 0.94, 0.82, 1]],
        "light": [1, 0.93, 0.8, 1], "intensity": 1.1, "ambient": [0.55, 0.5, 0.45, 1],
        "props": ["rock", "cactus", "rock", "crate"], "crown": [0.3, 0.6, 0.3, 1], "trunk": [0.5, 0.35, 0.2, 1],
        "rock": [0.72, 0.45, 0.3, 1], "wood": [0.7, 0.5, 0.3, 1],
    },
    "snow": {
        "track": [0.66, 0.76, 0.88, 1], "stripe": [0.95, 0.97, 1, 1], "kerb": [0.25, 0.45, 0.85, 1],
        "ground": [0.96, 0.97, 1, 1], "island": [0.9, 0.93, 0.98, 1],
        "sky": [[0.55, 0.68, 0.85, 1], [0.86, 0.9, 0.96, 1], [0.95, 0.96, 1, 1]],
        "light": [0.92, 0.95, 1, 1], "intensity": 0.95, "ambient": [0.55, 0.6, 0.7, 1],
        "props": ["pine", "pine", "rock", "pine"], "crown": [0.16, 0.38, 0.3, 1], "trunk": [0.4, 0.28, 0.2, 1],
        "rock": [0.5, 0.54, 0.6, 1], "wood": [0.5, 0.36, 0.25, 1],
    },
    "autumn": {
        "track": [0.62, 0.56, 0.44, 1], "stripe": [0.98, 0.9, 0.7, 1], "kerb": [0.92, 0.75, 0.2, 1],
        "ground": [0.66, 0.52, 0.3, 1], "island": [0.6, 0.45, 0.26, 1],
        "sky": [[0.45, 0.58, 0.85, 1], [0.96, 0.82, 0.66, 1], [0.98, 0.9, 0.8, 1]],
        "light": [1, 0.88, 0.72, 1], "intensity": 1.0, "ambient": [0.5, 0.45, 0.45, 1],
        "props": ["tree", "crate", "tree", "bush"], "crown": [0.88, 0.42, 0.15, 1], "trunk": [0.4, 0.26, 0.16, 1],
        "rock": [0.5, 0.46, 0.42, 1], "wood": [0.55, 0.38, 0.22, 1],
    },
    "dusk": {
        "track": [0.36, 0.38, 0.46, 1], "stripe": [1, 0.86, 0.3, 1], "kerb": [1, 0.82, 0.2, 1],
        "ground": [0.24, 0.27, 0.33, 1], "island": [0.3, 0.33, 0.4, 1],
        "sky": [[0.16, 0.14, 0.35, 1], [0.85, 0.45, 0.4, 1], [0.5, 0.35, 0.45, 1]],
        "light": [1, 0.78, 0.62, 1], "intensity": 0.9, "ambient": [0.42, 0.42, 0.55, 1],
        "props": ["crate", "barrel", "lamp", "crate"], "crown": [0.2, 0.35, 0.3, 1], "trunk": [0.3, 0.25, 0.2, 1],
        "rock": [0.4, 0.42, 0.46, 1], "wood": [0.55, 0.4, 0.28, 1],
    },
}


class DescriptionError(ValueError):
    """A description that cannot be laid out: names the file, the JSON path and what was expected."""


# ---------------------------------------------------------------------------------------------
# Reading descriptions

def load_description(path):
    try:
        with open(path) as f:
            desc = json.load(f)
    except (OSError, ValueError) as e:
        raise DescriptionError(f"{path}: {e}")
    return check_description(desc, str(path))


def description_path(number, folder):
    return Path(folder) / f"level{number:02d}.json"


def described_levels(folder):
    """The level numbers that have a description in `folder` (levelNN.json)."""
    numbers = []
    for path in sorted(Path(folder).glob("level*.json")):
        digits = path.stem[len("level"):]
        if digits.isdigit():
            numbers.append(int(digits))
    return numbers


def description_of(number, folder):
    """Level `number`'s checked description, or None when it has none. A description whose
    "level" is not the number in its file name is refused."""
    path = description_path(number, folder)
    if not path.exists():
        return None
    desc = load_description(path)
    if desc["level"] != number:
        raise DescriptionError(f"{path}: at /level: expected {number}, the number in the file name")
    return desc


def check_description(desc, source="(description)"):
    """The description with its defaults filled in, or a DescriptionError."""
    def fail(where, expected):
        raise DescriptionError(f"{source}: at {where}: expected {expected}")

    def number(obj, key, where, default, lo=None, hi=None):
        v = obj.get(key, default)
        if isinstance(v, bool) or not isinstance(v, (int, float)):
            fail(f"{where}/{key}", "a number")
        if (lo is not None and v < lo) or (hi is not None and v > hi):
            fail(f"{where}/{key}", f"a number from {lo} to {hi}")
        return float(v)

    def obj(parent, key, where):
        v = parent.get(key, {})
        if not isinstance(v, dict):
            fail(f"{where}/{key}", "an object")
        return v

    def array(parent, key, where):
        v = parent.get(key, [])
        if not isinstance(v, list):
            fail(f"{where}/{key}", "an array")
        return v

    if not isinstance(desc, dict):
        fail("", "an object")
    level = desc.get("level")
    if not isinstance(level, int) or isinstance(level, bool) or level < 1:
        fail("/level", "a level number of 1 or more")
    theme = desc.get("theme", "meadow")
    if theme not in THEMES:
        fail("/theme", "one of " + ", ".join(THEMES))

    track = obj(desc, "track", "")
    shape = track.get("shape", "straight")
    if shape not in SHAPES:
        fail("/track/shape", "one of " + ", ".join(SHAPES))
    out_track = {"shape": shape, "amplitude": number(track, "amplitude", "/track", 3.0, -6, 6), "necks": []}
    for i, n in enumerate(array(track, "necks", "/track")):
        where = f"/track/necks/{i}"
        if not isinstance(n, dict):
            fail(where, "an object")
        out_track["necks"].append({"at": number(n, "at", where, 0.5, 0.05, STRAIGHT_FROM - 0.05),
                                   "width": number(n, "width", where, 5.0, 3.0, TRACK_WIDTH),
                                   "length": number(n, "length", where, 0.1, 0.02, 0.4)})

    lanes = obj(desc, "lanes", "")
    merge = lanes.get("merge")
    if merge is not None:
        merge = number(lanes, "merge", "/lanes", 0.35, 0.15, 0.6)

    obstacles = []
    for i, o in enumerate(array(desc, "obstacles", "")):
        where = f"/obstacles/{i}"
        if not isinstance(o, dict):
            fail(where, "an object")
        kind = o.get("kind", "rock")
        if kind not in OBSTACLE_KINDS:
            fail(where + "/kind", "one of " + ", ".join(OBSTACLE_KINDS))
        obstacles.append({"at": number(o, "at", where, 0.5, 0.05, 0.95), "offset": number(o, "offset", where, 0, -6, 6),
                          "kind": kind, "size": number(o, "size", where, 1.4, 0.4, 3.0)})

    posts = []
    raw_posts = array(desc, "posts", "")
    if not raw_posts:
        raw_posts = [{"at": 0.32, "side": -1}, {"at": 0.32, "side": 1}, {"at": 0.62, "side": -1}, {"at": 0.62, "side": 1}]
    for i, p in enumerate(raw_posts):
        where = f"/posts/{i}"
        if not isinstance(p, dict):
            fail(where, "an object")
        side = p.get("side")
        if side not in (-1, 1):
            fail(where + "/side", "-1 or 1")
        spawners = p.get("spawners")
        if spawners is not None and (not isinstance(spawners, list) or not spawners or
                                     not all(isinstance(s, int) and not isinstance(s, bool) and s >= 1 for s in spawners)):
            fail(where + "/spawners", "an array of spawner numbers from 1")
        rail = p.get("rail")
        if rail is not None:
            if not isinstance(rail, dict) or rail.get("move", "pingpong") not in MOVES:
                fail(where + "/rail/move", "one of " + ", ".join(MOVES))
            points = rail.get("points")
            if not isinstance(points, list) or len(points) < 2 or not all(
                    isinstance(q, list) and len(q) == 2 and all(isinstance(c, (int, float)) for c in q) for q in points):
                fail(where + "/rail/points", "two or more [across, along] pairs in metres")
            rail = {"move": rail.get("move", "pingpong"), "points": [[float(a), float(b)] for a, b in points],
                    "duration": number(rail, "duration", where + "/rail", 3.0, 0.5, 20)}
        posts.append({"at": number(p, "at", where, 0.5, POSTS_FROM, 0.8), "side": side,
                      "spawners": spawners, "rail": rail})

    for i, p in enumerate(posts):
        for j in range(i):
            q = posts[j]
            if q["side"] == p["side"] and abs(q["at"] - p["at"]) < MIN_POST_SPACING:
                fail(f"/posts/{i}/at", f"at least {MIN_POST_SPACING} from post {j} on the same side")

    scenery = obj(desc, "scenery", "")
    fences = scenery.get("fences", True)
    if not isinstance(fences, bool):
        fail("/scenery/fences", "true or false")
    return {"level": level, "theme": theme, "track": out_track, "merge": merge, "obstacles": obstacles,
            "posts": posts, "scenery": {"props": int(number(scenery, "props", "/scenery", 60, 0, 300)),
                                        "fences": fences},
            "source": source}


# ---------------------------------------------------------------------------------------------
# The track as functions of u

def smoothstep(a, b, x):
    if b == a:
        return 1.0 if x >= b else 0.0
    t = min(1.0, max(0.0, (x - a) / (b - a)))
    return t * t * (3 - 2 * t)


class Track:
    """The centre line, heading and width of a described track, as functions of u in [0, 1]."""

    def __init__(self, desc):
        self.desc = desc
        self.shape = desc["track"]["shape"]
        self.amplitude = desc["track"]["amplitude"]
        self.necks = desc["track"]["necks"]
        self.merge = desc["merge"]

    def z(self, u):
        return TRACK_START_Z + (TRACK_END_Z - TRACK_START_Z) * u

    def x(self, u):
        v = min(1.0, max(0.0, u / STRAIGHT_FROM))
        a = self.amplitude
        if self.shape == "gentle-curve":
            return a * (1 - smoothstep(0, 1, v))
        if self.shape == "sharp-curve":
            # Straight in from the side, a tight bend in the middle third, straight on to the finish.
            return a * (1 - smoothstep(0.3, 0.62, v)) * (1.0 if v < 0.3 else 1.0)
        if self.shape == "s-bend":
            return a * math.sin(2 * math.pi * v) * math.sin(math.pi * v)
        return 0.0

    def centre(self, u):
        return (self.x(u), self.z(u))

    def heading(self, u):
        """Yaw in radians of the running direction (0 is +z, towards the camera)."""
        e = 1e-3
        x0, z0 = self.centre(max(0.0, u - e))
        x1, z1 = self.centre(min(1.0, u + e))
        return math.atan2(x1 - x0, z1 - z0)

    def right(self, u):
        """The unit vector to the right of the running direction (a spawner's right axis)."""
        h = self.heading(u)
        return (math.cos(h), -math.sin(h))

    def width(self, u):
        w = TRACK_WIDTH
        if self.merge is not None:
            # Two lanes of a little less than a track each, split by an island, come together.
            w += 5.0 * (1 - smoothstep(self.merge - 0.05, self.merge + 0.12, u))
        for n in self.necks:
            half = n["length"] / 2
            inside = smoothstep(n["at"] - half - 0.06, n["at"] - half, u) * (1 - smoothstep(n["at"] + half, n["at"] + half + 0.06, u))
            w -= (TRACK_WIDTH - n["width"]) * inside
        return w

    def island_width(self, u):
        """Width of the island between the two spawn lanes (0 where there is none)."""
        if self.merge is None:
            return 0.0
        return 3.0 * (1 - smoothstep(0.0, self.merge, u)) ** 0.7 if u < self.merge else 0.0

    def point(self, u, offset):
        """The ground point `offset` metres to the right of the centre line at u."""
        cx, cz = self.centre(u)
        rx, rz = self.right(u)
        return (cx + rx * offset, cz + rz * offset)

    def lane_centres(self):
        """Offsets of the spawn lanes' centres at u = 0."""
        if self.merge is None:
            return [0.0]
        w = self.width(0.0)
        return [-(w / 4 + self.island_width(0.0) / 4), w / 4 + self.island_width(0.0) / 4]


# ---------------------------------------------------------------------------------------------
# Scene pieces

def r3(v):
    return [round(c, 4) for c in v]


def box(name, pos, size, color, rotation=None, collider=None, layer=None, scale=None, mesh=None):
    o = {"name": name, "position": r3(pos), "components": [
        mesh_renderer(mesh or {"shape": "box", "size": r3(size)}, color)]}
    if rotation is not None:
        o["rotation"] = r3(rotation)
    if scale is not None:
        o["scale"] = r3(scale)
    if layer:
        o["layer"] = layer
    if collider is not None:
        c = {"type": "BoxCollider", "_size": r3(size)}
        c.update(collider)
        o["components"].append(c)
    return o


def strip(name, a, b, y, width, height, color, extend, collider=None, layer=None):
    """A box lying from ground point a to b (x, z), `width` across, its top at y."""
    dx, dz = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dz) + extend
    yaw = math.degrees(math.atan2(dx, dz))
    mid = ((a[0] + b[0]) / 2, y - height / 2, (a[1] + b[1]) / 2)
    return box(name, mid, [width, height, length], color, rotation=[0, yaw, 0], collider=collider, layer=layer)


def track_objects(track, theme):
    """The walkable track, its kerbs and centre stripes, and the island between merging lanes."""
    t = THEMES[theme]
    us = [i / SEGMENTS for i in range(SEGMENTS + 1)]
    pieces = []
    for i in range(SEGMENTS):
        u0, u1 = us[i], us[i + 1]
        w = max(track.width(u0), track.width(u1))
        turn = abs(track.heading(u1) - track.heading(u0))
        pieces.append(strip(f"Piece{i + 1}", track.centre(u0), track.centre(u1), 0.0, w + 0.02, 1.0, t["track"],
                            extend=w * turn + 0.05))
    ground = {"name": "Track", "layer": "Ground", "children": pieces}
    # The pieces are one walkable floor; the tap rays land on it.
    for p in pieces:
        p["layer"] = "Ground"
        p["components"].append({"type": "BoxCollider", "_size": p["components"][0]["_mesh"]["size"], "_walkable": True})
    objects = [ground]

    stripes = []
    for i in range(0, SEGMENTS - 1, 3):
        u0, u1 = us[i], us[i + 1] + 0.6 / (TRACK_END_Z - TRACK_START_Z)
        if track.island_width(u0) > 0:
            continue
        stripes.append(strip(f"Stripe{len(stripes) + 1}", track.centre(u0), track.centre(u1), 0.02, 0.25, 0.02,
                             t["stripe"], extend=0.0))
    objects.append({"name": "Stripes", "children": stripes})

    for side, sign in (("Left", -1), ("Right", 1)):
        kerbs = []
        for i in range(SEGMENTS):
            u0, u1 = us[i], us[i + 1]
            a = track.point(u0, sign * (track.width(u0) / 2 + KERB_WIDTH / 2))
            b = track.point(u1, sign * (track.width(u1) / 2 + KERB_WIDTH / 2))
            turn = abs(track.heading(u1) - track.heading(u0))
            kerbs.append(strip(f"Kerb{i + 1}", a, b, 0.5, KERB_WIDTH, 0.5, t["kerb"],
                               extend=(track.width(u0) / 2 + KERB_WIDTH) * turn + 0.25, collider={"_obstacle": True}))
        objects.append({"name": f"Kerb{side}", "children": kerbs})

    if track.merge is not None:
        island = []
        for i in range(SEGMENTS):
            u0, u1 = us[i], us[i + 1]
            w = track.island_width(u0)
            if w < 0.3:
                break
            island.append(strip(f"Island{i + 1}", track.centre(u0), track.centre(u1), 0.35, w, 0.35, t["island"],
                                extend=0.05, collider={"_obstacle": True}))
        objects.append({"name": "Island", "children": island})
    return objects


def obstacle_objects(track, desc):
    t = THEMES[desc["theme"]]
    out = []
    for i, o in enumerate(desc["obstacles"]):
        x, z = track.point(o["at"], o["offset"])
        s = o["size"]
        yaw = math.degrees(track.heading(o["at"]))
        name = f"Obstacle{i + 1}"
        if o["kind"] == "rock":
            mesh, size, colour = {"shape": "sphere", "radius": 0.5}, [s, s * 0.7, s], t["rock"]
        elif o["kind"] == "barrel":
            mesh, size, colour = {"shape": "cylinder", "radius": 0.5, "height": 1}, [s * 0.8, 1.1, s * 0.8], [0.75, 0.3, 0.2, 1]
        elif o["kind"] == "crate":
            mesh, size, colour = {"shape": "box", "size": [1, 1, 1]}, [s, s * 0.8, s], t["wood"]
        else:
            mesh, size, colour = {"shape": "box", "size": [1, 1, 1]}, [s, 0.9, s * 0.6], t["kerb"]
        out.append({"name": name, "position": r3([x, size[1] / 2, z]), "rotation": r3([0, yaw + 17 * i, 0]),
                    "components": [{"type": "BoxCollider", "_size": r3([size[0] * 0.9, max(1.0, size[1]), size[2] * 0.9]),
                                    "_obstacle": True}],
                    "children": [{"name": "Model", "scale": r3(size), "components": [
                        mesh_renderer(mesh, colour)]}]})
    return out


def spawner_objects(track):
    """Three spawn points across each lane at the spawn end, numbered left to right."""
    out = []
    u = 0.02
    yaw = math.degrees(track.heading(u))
    lanes = track.lane_centres()
    lane_width = TRACK_WIDTH if len(lanes) == 1 else (track.width(u) - track.island_width(u)) / 2
    n = 0
    for lane in lanes:
        for k in (-1, 0, 1):
            n += 1
            x, z = track.point(u, lane + k * lane_width * 0.32)
            out.append({"name": f"Spawner{n}", "position": r3([x, 0, z]), "rotation": r3([0, yaw, 0]),
                        "components": [{"type": "EnemiesSpawner", "_spawnRange": round(lane_width * 0.27, 3),
                                        "_enemiesPriority": 30 + 20 * (k + 1)}]})
    return out


def post_placements(track, desc, spawner_count):
    """(name, position, yaw degrees, spawner names, rail) of every post."""
    out = []
    for i, p in enumerate(desc["posts"]):
        u, side = p["at"], p["side"]
        x, z = track.point(u, side * (track.width(u) / 2 + POST_GAP))
        yaw = math.degrees(track.heading(u)) - 90 * side
        spawners = p["spawners"]
        if spawners is None:
            # The spawn points on the post's own side and the middle one of each lane.
            per_lane = 3
            spawners = []
            for lane in range(spawner_count // per_lane):
                spawners += [lane * per_lane + (1 if side < 0 else 3), lane * per_lane + 2]
        names = [f"Spawner{s}" for s in spawners if s <= spawner_count]
        if not names:
            raise DescriptionError(f"{desc['source']}: at /posts/{i}/spawners: expected a spawner number up to {spawner_count}")
        for q in out:
            if math.hypot(q["position"][0] - x, q["position"][2] - z) < MIN_POST_DISTANCE:
                raise DescriptionError(f"{desc['source']}: at /posts/{i}: expected a post at least {MIN_POST_DISTANCE} m "
                                       f"from {q['name']} (the track bends them together)")
        out.append({"name": f"Post{i + 1}", "position": r3([x, 0, z]), "yaw": round(yaw, 3), "spawners": names,
                    "rail": p["rail"], "u": u, "side": side})
    return out


def post_objects(track, placements):
    """Instances of the post prefab; a post on a rail rides a carriage along its curve."""
    out = []
    for p in placements:
        spawners = {"_spawners": [ref(f"Spawners/{s}") for s in p["spawners"]]}
        if not p["rail"]:
            out.append({"prefab": "prefabs/post.json", "name": p["name"], "position": p["position"],
                        "rotation": [0, p["yaw"], 0], "overrides": {"": {"TrapPost": spawners}}})
        else:
            out.append(rail_object(track, p, spawners))
    return out


def rail_object(track, p, spawners):
    """A post on a rail: the rail's control points are [across, along] metres from the post's place
    (across: away from the track), and the post starts at the first of them."""
    rail = p["rail"]
    u, side = p["u"], p["side"]
    rx, rz = track.right(u)
    fx, fz = math.sin(track.heading(u)), math.cos(track.heading(u))
    x0, z0 = p["position"][0], p["position"][2]
    points = [(x0 + side * across * rx + along * fx, z0 + side * across * rz + along * fz) for across, along in rail["points"]]
    name = p["name"]
    rails = f"{name}Rails"
    carriage = {"prefab": "prefabs/post.json", "name": name, "position": r3([points[0][0], 0, points[0][1]]),
                "rotation": [0, p["yaw"], 0], "overrides": {"": {"TrapPost": spawners}}}
    return {"name": rails, "components": [
        {"type": "TrapPostRails", "_trapPost": ref(f"{rails}/{name}"), "_curve": ref(f"{rails}/Curve"),
         "_moveType": "Loop" if rail["move"] == "loop" else "PingPong", "_clockwise": True, "_startMoveDelay": 0.5,
         "_moveDuration": rail["duration"], "_moveDelay": 0.3, "_moveCurve": "easeInOut", "_angle": 25,
         "_rotateDuration": 1.5, "_rotateDelay": 0.2, "_rotateCurve": "easeInOut"}],
        "children": [carriage, {"name": "Curve", "components": [{"type": "BezierCurve", "_bezierSegmentsCount": 30}],
                                "children": [{"name": f"P{i}", "position": r3([x, 0, z]),
                                              "components": [{"type": "BezierPoint"}]}
                                             for i, (x, z) in enumerate(points)]}]}


def scenery_objects(track, desc):
    """Ground to the horizon around the track and the shredder's pit, and props scattered over it."""
    t = THEMES[desc["theme"]]
    half = TRACK_WIDTH / 2 + 0.5
    far = 400.0
    pit_from, pit_to = TRACK_END_Z - 1.0, TRACK_END_Z + 4.6
    # Four slabs leave the pit open: far and near of it across the whole width, beside it to the sides.
    slabs = [
        ("GroundFar", [0, GROUND_TOP - 0.5, (pit_from - far) / 2], [2 * far, 1, far + pit_from]),
        ("GroundNear", [0, GROUND_TOP - 0.5, (pit_to + far) / 2], [2 * far, 1, far - pit_to]),
        ("GroundLeft", [-(half + far) / 2, GROUND_TOP - 0.5, (pit_from + pit_to) / 2], [far - half, 1, pit_to - pit_from]),
        ("GroundRight", [(half + far) / 2, GROUND_TOP - 0.5, (pit_from + pit_to) / 2], [far - half, 1, pit_to - pit_from]),
    ]
    objects = [{"name": "Ground", "children": [box(n, p, s, t["ground"]) for n, p, s in slabs]}]

    rng = random.Random(desc["level"] * 7919)
    props = []
    kinds = t["props"]
    tries = 0
    while len(props) < desc["scenery"]["props"] and tries < desc["scenery"]["props"] * 40:
        tries += 1
        x, z = rng.uniform(-26, 26), rng.uniform(-34, 46)
        if z > TRACK_END_Z - 4 and abs(x) < 13:
            continue  # the shredder end, right under the camera
        if near_track(track, x, z, PROP_CLEARANCE):
            continue
        if any((x - p[0]) ** 2 + (z - p[1]) ** 2 < 2.2 ** 2 for p in props):
            continue
        props.append((x, z, rng.choice(kinds), rng.uniform(0.75, 1.3), rng.uniform(0, 360)))
    children = [prop(f"Prop{i + 1}", kind, x, z, s, yaw, desc["theme"]) for i, (x, z, kind, s, yaw) in enumerate(props)]
    if desc["scenery"]["fences"]:
        children += fence_objects(track, desc["theme"])
    objects.append({"name": "Scenery", "children": children})
    return objects


def near_track(track, x, z, clearance):
    for i in range(0, 101):
        u = i / 100
        cx, cz = track.centre(u)
        if (x - cx) ** 2 + (z - cz) ** 2 < (track.width(u) / 2 + clearance) ** 2:
            return True
    return False


def unit(shape):
    return {"box": {"shape": "box", "size": [1, 1, 1]}, "sphere": {"shape": "sphere", "radius": 0.5},
            "cylinder": {"shape": "cylinder", "radius": 0.5, "height": 1}, "cone": {"shape": "cone", "radius": 0.5, "height": 1},
            "capsule": {"shape": "capsule", "radius": 0.5, "height": 2}}[shape]


def part(name, shape, pos, scale, colour, emission=None):
    """A unit mesh scaled into place: all props of a shape share one mesh and draw instanced."""
    return {"name": name, "position": r3(pos), "scale": r3(scale),
            "components": [mesh_renderer(unit(shape), colour, emission=emission)]}


def prop_parts(kind, s, t):
    if kind == "tree":
        parts = [part("Trunk", "cylinder", [0, 0.7 * s, 0], [0.35 * s, 1.4 * s, 0.35 * s], t["trunk"]),
                 part("Crown", "sphere", [0, 2.0 * s, 0], [1.9 * s, 1.7 * s, 1.9 * s], t["crown"])]
    elif kind == "pine":
        parts = [part("Trunk", "cylinder", [0, 0.5 * s, 0], [0.3 * s, 1.0 * s, 0.3 * s], t["trunk"]),
                 part("Crown", "cone", [0, 1.0 * s, 0], [1.8 * s, 2.8 * s, 1.8 * s], t["crown"]),
                 part("Snow", "cone", [0, 2.6 * s, 0], [0.8 * s, 1.2 * s, 0.8 * s], [0.96, 0.98, 1, 1])]
    elif kind == "bush":
        parts = [part("Leaves", "sphere", [0, 0.4 * s, 0], [1.4 * s, 0.9 * s, 1.2 * s], t["crown"])]
    elif kind == "rock":
        parts = [part("Stone", "sphere", [0, 0.25 * s, 0], [1.5 * s, 0.9 * s, 1.1 * s], t["rock"])]
    elif kind == "cactus":
        parts = [part("Stem", "capsule", [0, 1.0 * s, 0], [0.45 * s, 0.6 * s, 0.45 * s], t["crown"]),
                 part("Arm", "capsule", [0.35 * s, 1.1 * s, 0], [0.25 * s, 0.25 * s, 0.25 * s], t["crown"])]
    elif kind == "crate":
        parts = [part("Box", "box", [0, 0.45 * s, 0], [0.9 * s, 0.9 * s, 0.9 * s], t["wood"]),
                 part("Lid", "box", [0, 0.92 * s, 0], [0.95 * s, 0.06 * s, 0.95 * s], [0.4, 0.28, 0.18, 1])]
    elif kind == "barrel":
        parts = [part("Drum", "cylinder", [0, 0.5 * s, 0], [0.7 * s, 1.0 * s, 0.7 * s], [0.7, 0.32, 0.2, 1])]
    elif kind == "lamp":
        parts = [part("Pole", "cylinder", [0, 1.5 * s, 0], [0.12, 3.0 * s, 0.12], [0.2, 0.2, 0.24, 1]),
                 part("Bulb", "sphere", [0, 3.05 * s, 0], [0.45, 0.45, 0.45], [1, 0.9, 0.6, 1], emission=[1, 0.8, 0.4, 1])]
    else:
        raise DescriptionError(f"unknown prop kind {kind}")
    return parts


def prop_prefab_path(theme, kind):
    return f"prefabs/scenery/{kind}_{theme}.json"


def prop(name, kind, x, z, s, yaw, theme):
    """A prop: an instance of its kind's prefab in the level's theme, placed and turned, its parts
    sized for `s` (each part's place and size as prop_parts gives them for it)."""
    parts = prop_parts(kind, s, THEMES[theme])
    return {"prefab": prop_prefab_path(theme, kind), "name": name, "position": r3([x, GROUND_TOP, z]),
            "rotation": [0, round(yaw, 1), 0],
            "overrides": {p["name"]: {"position": p["position"], "scale": p["scale"]} for p in parts}}


def fence(t):
    """One fence panel: a post and two rails running on from it along the track."""
    return [part("Post", "box", [0, 0.5, 0], [0.15, 1.0, 0.15], t["wood"]),
            part("RailHigh", "box", [0, 0.75, 1.0], [0.08, 0.1, 2.0], t["wood"]),
            part("RailLow", "box", [0, 0.4, 1.0], [0.08, 0.1, 2.0], t["wood"])]


def fence_prefab_path(theme):
    return f"prefabs/scenery/fence_{theme}.json"


def fence_objects(track, theme):
    """Fences along both sides of the track's far half, a little beyond the posts."""
    out = []
    for sign in (-1, 1):
        u = 0.04
        n = 0
        while u < 0.7:
            offset = sign * (track.width(u) / 2 + PROP_CLEARANCE - 0.8)
            x, z = track.point(u, offset)
            yaw = math.degrees(track.heading(u))
            n += 1
            out.append({"prefab": fence_prefab_path(theme), "name": f"Fence{'L' if sign < 0 else 'R'}{n}",
                        "position": r3([x, GROUND_TOP, z]), "rotation": [0, round(yaw, 2), 0]})
            u += 2.0 / (TRACK_END_Z - TRACK_START_Z)
    return out


def scenery_prefabs():
    """The scenery the levels instance, by file: a fence panel in each theme's wood and each prop
    kind a theme scatters, in its colours (at size 1; every instance sizes the parts)."""
    out = {fence_prefab_path(theme): {"#": f"A fence panel of the {theme} levels, written by tools/make_level.py.",
                                      "name": "Fence", "children": fence(t)}
           for theme, t in THEMES.items()}
    for theme, t in THEMES.items():
        for kind in sorted(set(t["props"])):
            out[prop_prefab_path(theme, kind)] = {"#": f"A {kind} of the {theme} levels, written by tools/make_level.py.",
                                                  "name": kind.capitalize(), "children": prop_parts(kind, 1.0, t)}
    return out


# ---------------------------------------------------------------------------------------------
# Putting a layout into a scene written by make_level.level()

# What make_level.level() writes of a track (straight or bent: "Track2", "KerbLeft3", ...) and
# of a previous layout; all of it gives way to the description's.
REPLACED_PREFIXES = ("Track", "Kerb", "Field", "Stripe", "Island", "Ground", "Scenery", "Obstacle")


def layout(desc):
    """Everything a description decides: objects to add, spawn points, posts, sky and light."""
    track = Track(desc)
    spawners = spawner_objects(track)
    placements = post_placements(track, desc, len(spawners))
    return {"track": track,
            "objects": track_objects(track, desc["theme"]) + obstacle_objects(track, desc) + scenery_objects(track, desc),
            "spawners": spawners, "posts": placements, "theme": THEMES[desc["theme"]]}


def apply_layout(scene, desc):
    """Puts the described layout into `scene` (make_level's output, changed in place) and returns it."""
    lay = layout(desc)
    objects = scene["objects"]
    kept = [o for o in objects if not str(o.get("name", "")).startswith(REPLACED_PREFIXES) and not is_post(o)
            and not str(o.get("name", "")).endswith("Rails")]
    at = next((i for i, o in enumerate(kept) if o.get("name") in ("PitFloor", "Spawners")), len(kept))
    kept[at:at] = lay["objects"]
    for o in kept:
        if o.get("name") == "Spawners":
            o["children"] = lay["spawners"]
        elif o.get("name") == "Camera":
            for c in o.get("components", []):
                if c.get("type") == "Camera":
                    c["_skyTop"], c["_skyHorizon"], c["_skyBottom"] = lay["theme"]["sky"]
        elif o.get("name") == "Light":
            for c in o.get("components", []):
                if c.get("type") == "DirectionalLight":
                    c["_color"], c["_intensity"], c["_ambient"] = lay["theme"]["light"], lay["theme"]["intensity"], lay["theme"]["ambient"]
    finish = next((i for i, o in enumerate(kept) if o.get("name") == "Finish"), len(kept))
    kept[finish:finish] = post_objects(lay["track"], lay["posts"])
    scene["objects"] = kept
    scene["#"] = f"Level {desc['level']}, written by tools/make_level.py from {desc['source']}."
    return scene


def is_post(o):
    return o.get("prefab") == "prefabs/post.json" or (isinstance(o.get("name"), str) and o["name"].startswith("Post")
                                                       and o.get("prefab"))
