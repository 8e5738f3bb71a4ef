#!/usr/bin/env python3
"""Writes the level scenes (assets/scenes/levelN.json) and the prefabs they share. A scene holds
what makes it that level: its managers, camera, light, track, spawn points, posts and scenery.
What every level has alike is a prefab written here and instanced by name: the finish strip, the
shredder, the pools and their templates, the navigation settings and the Canvas with the HUD
(assets/prefabs/level/), and the scenery's props and fence panels, one per kind and theme
(assets/prefabs/scenery/, from level_shapes.py). Posts and traps join it from their own prefab, the
menus, the wallet, the card panel and the finish screen from theirs (tools/make_menus.py writes
those; tools/regen runs every generator). Run from the repository root: python3 tools/make_level.py
"""
import math

from prefab_writer import fader, image, instance, mesh_renderer, ref, scaler, text, ui_rect, write

# The pools of the trap kinds' bubbles, bolts and effects (prefabs/trap_pools.json, written by
# tools/make_trap_models.py): PoolManager field -> pool object.
TRAP_POOL_FIELDS = {"_bubbleProjectilesPool": "Bubbles", "_lightningEffectsPool": "Bolts",
                    "_bubbleExplosionsPool": "BubbleBursts", "_pooEffectsPool": "PooSplats",
                    "_hammerEffectsPool": "HammerHits", "_lightningDischargeEffectPool": "Discharges",
                    "_lightningHitEffectPool": "LightningHits"}
TRACK_LENGTH = 40.0   # spawn at z = 0, finish strip at z = TRACK_LENGTH - 1.5
TRACK_WIDTH = 8.0
CROWD_STEPPING = "Staggered"
# Staggered: more groups once one would hold more stickmen than this, so a crowd far bigger than
# a wave costs about what three groups of this many do (a wave of up to 450 keeps three groups).
CROWD_AGENTS_PER_STEP = 150


def box(name, pos, size, color, layer=None, collider=None, children=None, rotation=None):
    o = {"name": name, "position": pos, "components": [
        mesh_renderer({"shape": "box", "size": size}, color)]}
    if rotation:
        o["rotation"] = rotation
    if layer:
        o["layer"] = layer
    if collider is not None:
        c = {"type": "BoxCollider", "_size": size}
        c.update(collider)
        o["components"].append(c)
    if children:
        o["children"] = children
    return o


# The HUD across the top of the screen, in reference units from the top edge: the level number, the
# two bars each with its word on the left, and the row of post icons below them (make_menus.py lays
# out the number and the row). The camera frames every level below HUD_BOTTOM.
HUD_BAR_WIDTH = 480
HUD_BAR_X = 90          # the bars' centre right of the middle, leaving room for their words
HUD_WAVE_BAR_Y = -112
HUD_TOTAL_BAR_Y = -172
HUD_BAR_HEIGHT = 52
HUD_BOTTOM = 270        # the post icons' row ends here (make_menus.POST_ROW_Y)


def bar(name, y, label, color, word):
    """A progress bar: a dark rounded back, a fill line, a label inside it and a word on its left
    saying what it counts; fades in and out."""
    return {"name": name, "active": False, "components": [
        ui_rect((0.5, 1), (0.5, 1), (HUD_BAR_X, y), (HUD_BAR_WIDTH, HUD_BAR_HEIGHT)),
        {"type": "GroupOpacity"},
        fader(name, 0.3),
    ], "children": [
        {"name": "Back", "components": [ui_rect((0, 0), (1, 1)), image([0.08, 0.09, 0.14, 0.75], "panel_rounded")]},
        {"name": "Line", "components": [ui_rect((0, 0), (1, 1), size=(-12, -12)),
                                        image(color, "panel_rounded", fill="Horizontal")]},
        {"name": "Label", "components": [ui_rect((0, 0), (1, 1)), text(label, 36, outline=5)]},
        {"name": "Word", "components": [ui_rect((0, 0.5), (0, 0.5), (-112, 0), (210, HUD_BAR_HEIGHT)),
                                        dict(text(word, 32, outline=5), _alignment="Right")]},
    ]}


def star(name, x):
    return {"name": name, "components": [ui_rect((0.5, 0.5), (0.5, 0.5), (x, 0), (110, 110))], "children": [
        {"name": "Empty", "components": [ui_rect((0, 0), (1, 1)), image([0.2, 0.2, 0.25, 0.8], "star")]},
        {"name": "Full", "components": [ui_rect((0, 0), (1, 1)), image([1, 0.82, 0.2, 1], "star", fill="Vertical", amount=1.0),
                                        {"type": "FinishStar", "_fullStar": ref(f"Stars/{name}/Full")}]},
    ]}


# The camera every level is seen through, framed so that at 9:16 the spawn end stands below the HUD
# and every post, rail and the shredder's pit are on screen; narrower screens keep its width.
CAMERA_POSITION = [0, 43, TRACK_LENGTH + 34]
CAMERA_PITCH = 40
CAMERA_FIELD_OF_VIEW = 32
FIT_WIDTH_ASPECT = 9 / 16


def screen_y(point, viewport=(1080, 1920)):
    """Where the level camera draws a world point, in reference units from the top of a 9:16 screen."""
    x, y, z = (point[i] - CAMERA_POSITION[i] for i in range(3))
    pitch = math.radians(CAMERA_PITCH)
    # The camera looks along -z, tilted down by its pitch.
    depth = -z * math.cos(pitch) - y * math.sin(pitch)
    up = y * math.cos(pitch) - z * math.sin(pitch)
    tan_half = math.tan(math.radians(CAMERA_FIELD_OF_VIEW) / 2)
    return (1 - up / (depth * tan_half)) / 2 * viewport[1]


def shredder_stars(finish_z):
    """The three star gauges over the finish strip and, under them, a heart for every star point
    left. Anchored at the screen's middle, as the framing is, so they stay on the strip on a taller
    screen too."""
    over_strip = 1920 / 2 - screen_y((0, 0, finish_z)) + 40
    return {"name": "Stars", "active": False, "components": [
        ui_rect((0.5, 0.5), (0.5, 0.5), (0, over_strip), (480, 130)),
        scaler(0.3),
        {"type": "UIElement", "_appearers": [ref("Stars")]},
        {"type": "ShredderStars", "Star1": ref("Stars/Star1/Full"), "Star2": ref("Stars/Star2/Full"),
         "Star3": ref("Stars/Star3/Full"), "_shredderStarsAppearer": ref("Stars"), "_pointsText": ref("Stars/Hearts")}],
     "children": [star("Star1", -140), star("Star2", 0), star("Star3", 140),
                  {"name": "Hearts", "components": [ui_rect((0.5, 0.5), (0.5, 0.5), (0, -96), (720, 70)),
                                                    text("", 50, color=(1, 0.3, 0.35, 1), outline=5)]}]}


ARSENAL_LEVEL = 21  # the level that shows every trap kind, after the twenty described ones

# Each level's layout: the track's centre line from the spawn end to the finish (None: level 1's
# straight track), and the posts as (name, side, point on the centre line, spawners it may open).
LAYOUTS = {
    1: {"path": None,
        "posts": [("Post1", -1, (0.0, 11.0), ["Spawner1", "Spawner2"]), ("Post2", 1, (0.0, 11.0), ["Spawner3", "Spawner2"]),
                  ("Post3", -1, (0.0, 25.0), ["Spawner1", "Spawner2"]), ("Post4", 1, (0.0, 25.0), ["Spawner3", "Spawner2"])]},
    # A bend to the right half way down.
    2: {"path": [(-6.0, -2.0), (-6.0, 12.0), (0.0, 24.0), (0.0, TRACK_LENGTH)],
        "posts": [("Post1", -1, (-6.0, 5.0), ["Spawner1", "Spawner2"]), ("Post2", 1, (-6.0, 8.0), ["Spawner3", "Spawner2"]),
                  ("Post3", -1, (0.0, 29.0), ["Spawner1", "Spawner3"]), ("Post4", 1, (0.0, 27.0), ["Spawner2", "Spawner3"])]},
    # An S: out to the left, back to the middle.
    3: {"path": [(5.0, -2.0), (5.0, 7.0), (-4.0, 19.0), (-4.0, 23.0), (0.0, 30.0), (0.0, TRACK_LENGTH)],
        "posts": [("Post1", 1, (5.0, 3.0), ["Spawner1", "Spawner2"]), ("Post2", -1, (-4.0, 21.0), ["Spawner3", "Spawner2"]),
                  ("Post3", 1, (-4.0, 21.0), ["Spawner1", "Spawner3"]), ("Post4", -1, (0.0, 33.0), ["Spawner2", "Spawner1"]),
                  ("Post5", 1, (0.0, 33.0), ["Spawner3", "Spawner2"])]},
    # The arsenal, after the twenty campaign levels: a post for every trap kind, all of which may
    # carry one (its own post count), two of them travelling on rails (back and forth, and
    # looping). The posts keep below the HUD and clear of each other, as on every level.
    ARSENAL_LEVEL: {"path": None, "postsCount": "data/posts_count_arsenal.json",
        "posts": [(f"Post{i + 1}", side, (0.0, z), ["Spawner1", "Spawner2"] if side < 0 else ["Spawner3", "Spawner2"])
                  for i, (side, z) in enumerate([(-1, 11.5), (1, 11.5), (-1, 17.0), (1, 17.0), (-1, 22.5),
                                                 (1, 22.5), (-1, 28.0), (1, 28.0)])],
        # (name, side, control points (x, z), how it travels, clockwise); a loop's rail is closed.
        # Their rails run out to the side, clear of the posts in front of them.
        "rails": [("Post9", -1, [(-5.3, 33.5), (-6.3, 34.1), (-7.3, 33.5)], "PingPong", True),
                  ("Post10", 1, [(5.3, 33.5), (6.6, 32.6), (7.6, 34.0), (5.3, 33.5)], "Loop", True)]},
}


def railed_post(name, side, points, move_type, clockwise, spawns):
    """A post on a carriage that carries it along a rail once a trap is on it."""
    rails = f"{name}Rails"
    carriage = {"prefab": "prefabs/post.json", "name": name, "position": [points[0][0], 0, points[0][1]],
                "rotation": [0, -90 * side, 0],
                "overrides": {"": {"TrapPost": {"_spawners": [ref(f"Spawners/{s}") for s in spawns]}}}}
    return {"name": rails, "components": [
        {"type": "TrapPostRails", "_trapPost": ref(f"{rails}/{name}"), "_curve": ref(f"{rails}/Curve"),
         "_moveType": move_type, "_clockwise": clockwise, "_startMoveDelay": 0.5, "_moveDuration": 4.0,
         "_moveDelay": 0.3, "_moveCurve": "easeInOut", "_angle": 25, "_rotateDuration": 1.5, "_rotateDelay": 0.2,
         "_rotateCurve": "easeInOut"}],
        "children": [carriage, {"name": "Curve", "components": [{"type": "BezierCurve", "_bezierSegmentsCount": 30}],
                                "children": [{"name": f"P{i}", "position": [x, 0, z],
                                              "components": [{"type": "BezierPoint"}]}
                                             for i, (x, z) in enumerate(points)]}]}


def bent_track(path, finish_z):
    """Ground, kerbs and stripes along a centre line of straight pieces. Each piece of ground runs
    on past its ends far enough to fill the outside of a bend; the kerbs follow the centre line
    offset to both sides, mitred at the bends, so they meet without gaps."""
    path = path[:-1] + [(path[-1][0], finish_z + 3.5)]
    dirs = []
    for (x0, z0), (x1, z1) in zip(path, path[1:]):
        length = math.hypot(x1 - x0, z1 - z0)
        dirs.append(((x1 - x0) / length, (z1 - z0) / length))

    def turn(k):  # the half angle of the bend at inner point k of the path
        (ax, az), (bx, bz) = dirs[k - 1], dirs[k]
        return math.acos(max(-1.0, min(1.0, ax * bx + az * bz))) / 2

    def offset(k, distance):  # the point k of the path moved sideways (to the right for distance > 0)
        x, z = path[k]
        if k == 0 or k == len(path) - 1:
            ux, uz = dirs[min(k, len(dirs) - 1)]
            return x + uz * distance, z - ux * distance
        (ax, az), (bx, bz) = dirs[k - 1], dirs[k]
        nx, nz = (az + bz), -(ax + bx)
        n = math.hypot(nx, nz)
        scale = distance / math.cos(turn(k))
        return x + nx / n * scale, z + nz / n * scale

    objects = []
    last = len(dirs) - 1
    for i, (ux, uz) in enumerate(dirs):
        (x0, z0), (x1, z1) = path[i], path[i + 1]
        length = math.hypot(x1 - x0, z1 - z0)
        yaw = math.degrees(math.atan2(ux, uz))
        before = 0.0 if i == 0 else TRACK_WIDTH / 2 * math.tan(turn(i)) + 0.3
        after = 0.0 if i == last else TRACK_WIDTH / 2 * math.tan(turn(i + 1)) + 0.3
        ground = length + before + after
        shift = (after - before) / 2
        cx, cz = (x0 + x1) / 2 + ux * shift, (z0 + z1) / 2 + uz * shift
        piece = box(f"Track{i + 1}", [cx, -0.5, cz], [TRACK_WIDTH, 1, ground], [0.55, 0.72, 0.5, 1],
                    layer="Ground", collider={"_walkable": True}, rotation=[0, yaw, 0])
        piece["children"] = [box(f"Stripe{k}", [0, 0.51, -ground / 2 + 3 + k * 6], [0.25, 0.02, 2.5],
                                 [0.92, 0.95, 0.9, 1]) for k in range(int(ground // 6))]
        objects.append(piece)
        for side, sign in (("Left", -1), ("Right", 1)):
            ax, az = offset(i, sign * (TRACK_WIDTH / 2 + 0.25))
            bx, bz = offset(i + 1, sign * (TRACK_WIDTH / 2 + 0.25))
            kerb = math.hypot(bx - ax, bz - az)
            objects.append(box(f"Kerb{side}{i + 1}", [(ax + bx) / 2, 0.25, (az + bz) / 2], [0.5, 0.5, kerb + 0.5],
                               [0.95, 0.45, 0.3, 1], collider={"_obstacle": True},
                               rotation=[0, math.degrees(math.atan2(bx - ax, bz - az)), 0]))
    # The field: one piece under the bends, and beside the last straight piece as on a straight
    # track, leaving the shredder's pit open.
    split = path[-2][1]
    objects.append(box("Field", [0, -0.56, (split - 25) / 2], [80, 1, split + 25], [0.42, 0.62, 0.38, 1]))
    for side, sign in (("Left", -1), ("Right", 1)):
        objects.append(box(f"Field{side}", [sign * (TRACK_WIDTH / 2 + 0.5 + 18), -0.55, (split + 80) / 2],
                           [36, 1, 80 - split], [0.42, 0.62, 0.38, 1]))
    return objects


# ---- The objects every level shares, each a prefab (assets/prefabs/level/) -----------------

FINISH_Z = TRACK_LENGTH - 1.5      # the finish strip
SHREDDER_Z = TRACK_LENGTH + 1.6    # the shredder's rollers, over the pit
# The level's own pools: (object, pool type, template under the level's Templates).
POOLS = [("Stickmen", "StickmanPool", "Stickman"), ("Halves", "StickmanHalfBodyPool", "StickmanHalf"),
         ("Splashes", "EffectPool", "Splash"), ("Ashes", "EffectPool", "Ash")]


def navigation():
    # The crowd: room for a normal wave at first (it grows when a wave needs more); the stickmen
    # take turns in three groups, each stepped 20 times a second and shown interpolated between
    # (more, and less often, in a crowd past three groups' budget).
    return {"#": "The navigation settings every level uses, written by tools/make_level.py.",
            "name": "Navigation", "components": [
                {"type": "NavigationSettings", "_crowdCapacity": 512, "_crowdStepping": CROWD_STEPPING,
                 "_crowdSlices": 3, "_crowdAgentsPerStep": CROWD_AGENTS_PER_STEP}]}


def finish():
    return {"#": "The finish strip across the track's end, written by tools/make_level.py.",
            "name": "Finish", "position": [0, 0, FINISH_Z], "layer": "Finish", "components": [
                {"type": "EnemyDestination", "_destinationRange": 6, "_fallOutHeight": -15},
                {"type": "BoxCollider", "_isTrigger": True, "_size": [TRACK_WIDTH, 2, 1.0], "_center": [0, 1, 0.6]},
                mesh_renderer({"shape": "box", "size": [TRACK_WIDTH, 0.04, 1.2]}, [1, 1, 1, 1],
                              emission=[0.3, 0.3, 0.3, 1]),
            ]}


def shredder():
    # A roller turns about its own x axis, which is its length: the cylinder inside lies along x.
    roller = lambda name, z: {"name": name, "position": [0, -0.1, z], "children": [
        {"name": "Drum", "rotation": [0, 0, 90], "components": [
            mesh_renderer({"shape": "cylinder", "radius": 0.7, "height": TRACK_WIDTH - 0.4}, [0.55, 0.57, 0.62, 1])],
         "children": [{"name": "Teeth", "components": [
             mesh_renderer({"shape": "box", "size": [1.6, TRACK_WIDTH - 0.6, 0.25]}, [0.35, 0.36, 0.4, 1])]}]}]}
    return {"#": "The shredder in the pit past the finish, written by tools/make_level.py.",
            "name": "Shredder", "position": [0, -1.6, SHREDDER_Z], "layer": "Finish", "components": [
        {"type": "BoxCollider", "_isTrigger": True, "_size": [TRACK_WIDTH + 1, 1.2, 3.2]},
        {"type": "Shredder", "_rotationSpeed": 180, "_part1": ref("Roller1"), "_part2": ref("Roller2"),
         "_brokenPart": ref("Broken"), "_destroyEffect": ref("Destroy"), "_confettiParent": ref("Confetti")},
    ], "children": [
        roller("Roller1", -0.75), roller("Roller2", 0.75),
        box("FrameFront", [0, 0.3, -1.7], [TRACK_WIDTH + 0.8, 0.5, 0.3], [0.25, 0.26, 0.3, 1]),
        box("FrameBack", [0, 0.3, 1.7], [TRACK_WIDTH + 0.8, 0.5, 0.3], [0.25, 0.26, 0.3, 1]),
        box("FrameLeft", [-TRACK_WIDTH / 2 - 0.25, 0.3, 0], [0.3, 0.5, 3.4], [0.25, 0.26, 0.3, 1]),
        box("FrameRight", [TRACK_WIDTH / 2 + 0.25, 0.3, 0], [0.3, 0.5, 3.4], [0.25, 0.26, 0.3, 1]),
        box("Pit", [0, -1.0, 0], [TRACK_WIDTH, 0.2, 3.2], [0.1, 0.1, 0.12, 1]),
        {"name": "Broken", "active": False, "children": [
            box("Shard1", [-1.5, 0.2, 0], [1.2, 0.5, 0.8], [0.4, 0.4, 0.45, 1], rotation=[10, 30, 20]),
            box("Shard2", [1.8, 0.1, 0.5], [1.0, 0.4, 1.0], [0.4, 0.4, 0.45, 1], rotation=[-15, 10, 5])]},
        {"prefab": "prefabs/effects/shredder_destroy.json", "name": "Destroy", "active": False, "position": [0, 1, 0]},
        {"name": "Confetti", "position": [0, 2, 0], "children": [
            {"prefab": "prefabs/effects/confetti.json", "name": "ConfettiL", "active": False, "position": [-2.5, 0, 0]},
            {"prefab": "prefabs/effects/confetti.json", "name": "ConfettiR", "active": False, "position": [2.5, 0, 0]}]},
    ]}


def templates():
    return {"#": "The switched-off templates the level's pools copy, written by tools/make_level.py.",
            "name": "Templates", "active": False, "children": [
                {"prefab": "prefabs/stickman.json", "name": "Stickman"},
                {"prefab": "prefabs/stickman_half.json", "name": "StickmanHalf"},
                {"prefab": "prefabs/effects/splash.json", "name": "Splash"},
                {"prefab": "prefabs/effects/ash.json", "name": "Ash"},
            ]}


def pools():
    return {"#": "The level's pools of stickmen, halves and effects, written by tools/make_level.py. The level "
                 "points each pool at its template and the PoolManager at the trap kinds' pools "
                 "(prefabs/trap_pools.json) through overrides.",
            "name": "Pools", "components": [
                {"type": "PoolManager", "_stickmanPool": ref("Stickmen"), "_stickmanHalfBodyPool": ref("Halves"),
                 "_splashEffectsPool": ref("Splashes"), "_scatteringEffectsPool": ref("Ashes")}],
            "children": [{"name": name, "components": [{"type": kind}]} for name, kind, _ in POOLS]}


def canvas():
    """The HUD and every menu of a level."""
    hud = [
        bar("WaveBar", HUD_WAVE_BAR_Y, "UPGRADE 1", [0.35, 0.85, 0.4, 1], "NEXT CARD"),
        bar("TotalBar", HUD_TOTAL_BAR_Y, "0/0", [0.98, 0.62, 0.2, 1], "KILLS"),
        shredder_stars(FINISH_Z),
    ]
    # The shop starts before the tutorial: closing it on a post tap raises the post selection
    # before the tutorial hears the card selection that ends its hint.
    hud.append({"prefab": "prefabs/shop.json", "overrides": {"": {"ShopMenu": {
        "_cardsSelector": ref("CardsSelector"), "_wallet": ref("Wallet")}}}})
    hud.append({"prefab": "prefabs/card_panel.json"})
    hud.append({"prefab": "prefabs/card_pointer.json"})
    # The tutorial's hint, hands and step lines and the money counter belong to the play under the
    # menus: a panel opened over the level (the pause menu, the campaign's end, the finish screen)
    # covers them too.
    hud.append({"prefab": "prefabs/tutorial.json", "overrides": {"": {"Tutorial": {
        "_cardPanel": ref("CardsSelector"), "_cardPointer": ref("CardPointer")}}}})
    hud.append({"prefab": "prefabs/wallet.json"})
    # The menus and controls, then the finish screen, each from its own prefab.
    hud.append({"prefab": "prefabs/level_menus.json"})
    hud.append({"prefab": "prefabs/finish_screen.json", "overrides": {
        "": {"FinishMenu": {"_wallet": ref("Wallet")}},
        "Money": {"MoneyPuller": {"_wallet": ref("Wallet"), "_canvas": ref("."), "_target": ref("Wallet/Counter/Coin")}}}})
    hud.append({"prefab": "prefabs/edge_flash.json"})
    return {"#": "The level's HUD and menus, written by tools/make_level.py.",
            "name": "Canvas", "components": [{"type": "Canvas"}], "children": hud}


SHARED = {"navigation": navigation, "finish": finish, "shredder": shredder, "templates": templates, "pools": pools,
          "canvas": canvas}


def level(number):
    layout = LAYOUTS.get(number, LAYOUTS[1])
    path = layout["path"]
    finish_z = FINISH_Z
    shredder_z = SHREDDER_Z
    objects = []
    objects.append({"name": "Level", "components": [
        {"type": "GameStatesManager"},
        {"type": "TimescaleManager"},
        {"type": "TestLevelManager", "TestLevel": number},
        {"type": "SDKEvents"},
        {"type": "HapticManager", "_settings": {"asset": "data/haptics.json"}},
        {"type": "TapKiller", "_raycastLayer": ["Ground"], "_enemiesLayer": ["Enemy"],
         "_pushRadius": 1.6, "_pushForce": 9, "_upperMod": 0.6},
        {"type": "TrapsManager", "_sizeUpgradePreset": {"asset": "data/upgrades/size.json"},
         "_postsCountPreset": {"asset": layout.get("postsCount", "data/posts_count.json")},
         "_trapDetecterLayer": ["Tap"]},
    ]})
    objects.append({"name": "Camera", "position": CAMERA_POSITION, "rotation": [CAMERA_PITCH, 180, 0],
                    "components": [{"type": "Camera", "_fieldOfView": CAMERA_FIELD_OF_VIEW,
                                    "_fitWidthAspect": FIT_WIDTH_ASPECT, "_nearClip": 0.3, "_farClip": 200,
                                    "_skyTop": [0.36, 0.62, 0.95, 1], "_skyHorizon": [0.78, 0.9, 1, 1],
                                    "_skyBottom": [0.9, 0.94, 1, 1]}]})
    objects.append(instance("prefabs/level/navigation.json", "Navigation"))
    objects.append({"name": "Light", "rotation": [52, 150, 0], "components": [
        {"type": "DirectionalLight", "_color": [1, 0.97, 0.9, 1], "_intensity": 1.0,
         "_ambient": [0.45, 0.5, 0.6, 1]}]})

    # The track: a walkable ground box the tap rays land on, kerbs on both sides, a pit at the end.
    ground_len = finish_z + 1.5 + 2.0
    if path:
        objects.extend(bent_track(path, finish_z))
    track = None if path else box("Track", [0, -0.5, ground_len / 2 - 2.0], [TRACK_WIDTH, 1, ground_len], [0.55, 0.72, 0.5, 1],
                layer="Ground", collider={"_walkable": True})
    stripes = [] if path else [box(f"Stripe{i}", [0, 0.51, -ground_len / 2 + 3 + i * 6], [0.25, 0.02, 2.5], [0.92, 0.95, 0.9, 1])
               for i in range(int(ground_len // 6))]
    if track:
        track["children"] = stripes
        objects.append(track)
    for side, x in (() if path else (("Left", -TRACK_WIDTH / 2 - 0.25), ("Right", TRACK_WIDTH / 2 + 0.25))):
        objects.append(box(f"Kerb{side}", [x, 0.25, ground_len / 2 - 2.0], [0.5, 0.5, ground_len],
                           [0.95, 0.45, 0.3, 1], collider={"_obstacle": True}))
        sign = -1 if side == "Left" else 1
        objects.append(box(f"Field{side}", [sign * (TRACK_WIDTH / 2 + 0.5 + 7), -0.55, ground_len / 2 - 2.0],
                           [14, 1, ground_len + 30], [0.42, 0.62, 0.38, 1]))
    if not path:
        # The field beyond the spawn end, up to where the camera sees the horizon, and behind the
        # shredder, where a tall screen sees past the pit.
        objects.append(box("FieldFar", [0, -0.56, -2.0 - 30], [TRACK_WIDTH + 29, 1, 60], [0.42, 0.62, 0.38, 1]))
        objects.append(box("FieldNear", [0, -0.56, TRACK_LENGTH + 4.8 + 15], [TRACK_WIDTH + 29, 1, 30],
                           [0.42, 0.62, 0.38, 1]))
    objects.append(box("PitFloor", [0, -4.5, shredder_z], [TRACK_WIDTH + 2, 1, 5], [0.2, 0.2, 0.24, 1],
                       collider={}))
    objects.append(box("BackWall", [0, -1.5, shredder_z + 2.8], [TRACK_WIDTH + 2, 6, 0.6], [0.3, 0.3, 0.36, 1],
                       collider={}))

    spawners = []
    start_x = path[0][0] if path else 0.0
    for i, x in enumerate((-2.6, 0.0, 2.6)):
        spawners.append({"name": f"Spawner{i + 1}", "position": [start_x + x, 0, 0.5],
                         "components": [{"type": "EnemiesSpawner", "_spawnRange": 2.2, "_enemiesPriority": 30 + 20 * i}]})
    objects.append({"name": "Spawners", "components": [
        {"type": "SpawnersManager", "_preset": {"asset": "data/levels.json"},
         "_upgradePreset": {"asset": "data/spawn_upgrades.json"}}], "children": spawners})

    # Posts beside the track, turned so their traps attack across it; each lists the spawn points a
    # trap set on it may open.
    for name, side, (x, z), spawns in layout["posts"]:
        objects.append({"prefab": "prefabs/post.json", "name": name,
                        "position": [x + side * (TRACK_WIDTH / 2 + 1.3), 0, z], "rotation": [0, -90 * side, 0],
                        "overrides": {"": {"TrapPost": {"_spawners": [ref(f"Spawners/{s}") for s in spawns]}}}})
    for name, side, points, move_type, clockwise in layout.get("rails", []):
        objects.append(railed_post(name, side, points, move_type, clockwise,
                                   ["Spawner1", "Spawner2"] if side < 0 else ["Spawner3", "Spawner2"]))

    objects.append(instance("prefabs/level/finish.json", "Finish"))
    objects.append(instance("prefabs/level/shredder.json", "Shredder"))
    # The pools copy the level's templates and hand out the trap kinds' pools (both outside them).
    objects.append(instance("prefabs/level/templates.json", "Templates"))
    objects.append(instance("prefabs/level/pools.json", "Pools", overrides=dict(
        {"": {"PoolManager": {field: ref(f"TrapPools/{pool}") for field, pool in TRAP_POOL_FIELDS.items()}}},
        **{name: {kind: {"_template": ref(f"Templates/{template}")}} for name, kind, template in POOLS})))
    objects.append({"prefab": "prefabs/trap_pools.json"})
    objects.append(instance("prefabs/level/canvas.json", "Canvas"))
    objects.append({"prefab": "prefabs/feedback.json", "overrides": {"": {"FeedbackEffects": {
        "_shredderPoint": ref("Shredder"), "_edgeFlash": ref("Canvas/EdgeFlash")}}}})
    objects[0]["components"].append(
        {"type": "WaveProgress", "_waveBarAppearer": ref("Canvas/WaveBar"), "_waveLine": ref("Canvas/WaveBar/Line"),
         "_waveNumberText": ref("Canvas/WaveBar/Label"), "_totalBarAppearer": ref("Canvas/TotalBar"),
         "_totalLine": ref("Canvas/TotalBar/Line"), "_totalText": ref("Canvas/TotalBar/Label"),
         "_preset": {"asset": "data/levels.json"}})
    return {"#": f"Level {number}, written by tools/make_level.py.", "objects": objects}


def main():
    # A level described in tools/levels/ takes its track, posts, theme and scenery from there (see
    # level_shapes.py); the build list holds the start scene and then the levels in order.
    import level_shapes
    for name, prefab in SHARED.items():
        write(f"assets/prefabs/level/{name}.json", prefab())
    for path, prefab in level_shapes.scenery_prefabs().items():
        write(f"assets/{path}", prefab)
    numbers = sorted(set(LAYOUTS) | set(level_shapes.described_levels("tools/levels")))
    for number in numbers:
        scene = level(number)
        desc = level_shapes.description_of(number, "tools/levels")
        if desc:
            level_shapes.apply_layout(scene, desc)
        write(f"assets/scenes/level{number}.json", scene)
    write("assets/scenes/build.json", {"#": "Scene 0 is the start scene; 1 to N-1 are the levels, in order.",
                                       "scenes": ["scenes/start.json"] + [f"scenes/level{n}.json" for n in numbers]},
          indent=2)


if __name__ == "__main__":
    main()
