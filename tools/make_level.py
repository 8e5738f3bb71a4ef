#!/usr/bin/env python3
"""Writes a level scene (assets/scenes/levelN.json): the track, spawn points, finish strip and
shredder, pools, level managers, camera, light and the HUD. Posts and traps join it from their own
prefab. Run from the repository root: python3 tools/make_level.py
"""
import json

# The pools of the trap kinds' bubbles, bolts and effects (prefabs/trap_pools.json, written by
# tools/make_trap_models.py): PoolManager field -> pool object.
TRAP_POOL_FIELDS = {"_bubbleProjectilesPool": "Bubbles", "_lightningEffectsPool": "Bolts",
                    "_bubbleExplosionsPool": "BubbleBursts", "_pooEffectsPool": "PooSplats",
                    "_hammerEffectsPool": "HammerHits", "_lightningDischargeEffectPool": "Discharges",
                    "_lightningHitEffectPool": "LightningHits"}
TRACK_LENGTH = 40.0   # spawn at z = 0, finish strip at z = TRACK_LENGTH - 1.5
TRACK_WIDTH = 8.0


def ref(path):
    return {"ref": path}


def mat(color, shader="Lit", **extra):
    m = {"shader": shader, "_Color": color}
    m.update(extra)
    return m


def box(name, pos, size, color, layer=None, collider=None, children=None, rotation=None):
    o = {"name": name, "position": pos, "components": [
        {"type": "MeshRenderer", "_mesh": {"shape": "box", "size": size}, "_materials": [mat(color)]}]}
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


def ui_rect(anchor_min, anchor_max, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "UiRect", "_anchorMin": list(anchor_min), "_anchorMax": list(anchor_max),
            "_anchoredPosition": list(pos), "_sizeDelta": list(size), "_pivot": list(pivot)}


def image(color, sprite="", fill=None, raycast=False, amount=0.0):
    c = {"type": "Image", "_color": color, "_sprite": sprite, "_raycastTarget": raycast}
    if fill:
        c["_fillMethod"] = fill
        c["_fillAmount"] = amount
    return c


def text(value, size, color=(1, 1, 1, 1), outline=6):
    return {"type": "Text", "_text": value, "_fontSize": size, "_color": list(color),
            "_outlineColor": [0.1, 0.1, 0.15, 1], "_outlineWidth": outline, "_raycastTarget": False}


def bar(name, y, label, color):
    """A progress bar: a dark rounded back, a fill line and a label; fades in and out."""
    return {"name": name, "active": False, "components": [
        ui_rect((0.5, 1), (0.5, 1), (0, y), (760, 64)),
        {"type": "GroupOpacity"},
        {"type": "CanvasAlphaController", "_canvasGroup": ref(f"Canvas/{name}"), "TimescaleType": "Unscaled",
         "_appearingCurve": "easeInOut", "_disappearingCurve": "easeInOut",
         "_appearingDuration": 0.3, "_disappearingDuration": 0.3},
    ], "children": [
        {"name": "Back", "components": [ui_rect((0, 0), (1, 1)), image([0.08, 0.09, 0.14, 0.75], "panel_rounded")]},
        {"name": "Line", "components": [ui_rect((0, 0), (1, 1), size=(-16, -16)),
                                        image(color, "panel_rounded", fill="Horizontal")]},
        {"name": "Label", "components": [ui_rect((0, 0), (1, 1), (0, 62), (0, 0)), text(label, 46)]},
    ]}


def star(name, x):
    return {"name": name, "components": [ui_rect((0.5, 0.5), (0.5, 0.5), (x, 0), (120, 120))], "children": [
        {"name": "Empty", "components": [ui_rect((0, 0), (1, 1)), image([0.2, 0.2, 0.25, 0.8], "star")]},
        {"name": "Full", "components": [ui_rect((0, 0), (1, 1)), image([1, 0.82, 0.2, 1], "star", fill="Vertical", amount=1.0),
                                        {"type": "FinishStar", "_fullStar": ref(f"Canvas/Stars/{name}/Full")}]},
    ]}


# Where the posts of a level stand: (name, side, z, spawn points) beside the track, turned so
# their traps attack across it; each lists the spawn points a trap set on it may open.
LEVEL1_POSTS = [("Post1", -1, 11.0, ["Spawner1", "Spawner2"]), ("Post2", 1, 11.0, ["Spawner3", "Spawner2"]),
                ("Post3", -1, 25.0, ["Spawner1", "Spawner2"]), ("Post4", 1, 25.0, ["Spawner3", "Spawner2"])]

# The arsenal level: ten posts, enough for every trap kind, two of them travelling on rails.
ARSENAL_POSTS = [(f"Post{i + 1}", side, z, ["Spawner1", "Spawner2"] if side < 0 else ["Spawner3", "Spawner2"])
                 for i, (side, z) in enumerate([(-1, 6.0), (1, 6.0), (-1, 12.0), (1, 12.0), (-1, 18.0),
                                                (1, 18.0), (-1, 24.0), (1, 24.0)])]
# Railed posts: (name, side, control points (x, z) beside the track, how it travels, clockwise).
ARSENAL_RAILS = [
    ("Post9", -1, [(-5.3, 27.0), (-6.3, 30.0), (-5.3, 33.0)], "PingPong", True),
    # A closed loop out to the side: first and last control points coincide.
    ("Post10", 1, [(5.3, 27.5), (8.3, 31.0), (4.9, 34.0), (5.3, 27.5)], "Loop", True),
]


def post(name, side, z, spawns, x=None):
    x = side * (TRACK_WIDTH / 2 + 1.3) if x is None else x
    return {"prefab": "prefabs/post.json", "name": name, "position": [x, 0, z], "rotation": [0, -90 * side, 0],
            "overrides": {"": {"TrapPost": {"_spawners": [ref(f"Spawners/{s}") for s in spawns]}}}}


def railed_post(name, side, points, move_type, clockwise, spawns):
    """A post on a carriage that carries it along a rail once a trap is on it."""
    rails = f"{name}Rails"
    carriage = post(name, side, points[0][1], spawns, x=points[0][0])
    return {"name": rails, "components": [
        {"type": "TrapPostRails", "_trapPost": ref(f"{rails}/{name}"), "_curve": ref(f"{rails}/Curve"),
         "_moveType": move_type, "_clockwise": clockwise, "_startMoveDelay": 0.5, "_moveDuration": 4.0,
         "_moveDelay": 0.3, "_moveCurve": "easeInOut", "_angle": 25, "_rotateDuration": 1.5, "_rotateDelay": 0.2,
         "_rotateCurve": "easeInOut"}],
        "children": [carriage, {"name": "Curve", "components": [{"type": "BezierCurve", "_bezierSegmentsCount": 30}],
                                "children": [{"name": f"P{i}", "position": [x, 0, z],
                                              "components": [{"type": "BezierPoint"}]}
                                             for i, (x, z) in enumerate(points)]}]}


def level(number, posts=LEVEL1_POSTS, rails=(), posts_count="data/posts_count.json"):
    finish_z = TRACK_LENGTH - 1.5
    shredder_z = TRACK_LENGTH + 1.6
    objects = []
    objects.append({"name": "Level", "components": [
        {"type": "GameStatesManager"},
        {"type": "TimescaleManager"},
        {"type": "TestLevelManager", "TestLevel": number},
        {"type": "SDKEvents"},
        {"type": "HapticManager", "_settings": {"asset": "data/haptics.json"}},
        {"type": "TapKiller", "_raycastLayer": ["Ground"], "_enemiesLayer": ["Enemy"],
         "_pushRadius": 1.6, "_pushForce": 9, "_upperMod": 0.6},
        {"type": "Tutorial"},
        {"type": "FinishMenu", "_levelsPreset": {"asset": "data/levels.json"}},
        {"type": "TrapsManager", "_sizeUpgradePreset": {"asset": "data/upgrades/size.json"},
         "_postsCountPreset": {"asset": posts_count}, "_trapDetecterLayer": ["Tap"]},
    ]})
    objects.append({"name": "Camera", "position": [0, 19, TRACK_LENGTH + 13], "rotation": [40, 180, 0],
                    "components": [{"type": "Camera", "_fieldOfView": 52, "_nearClip": 0.3, "_farClip": 200,
                                    "_skyTop": [0.36, 0.62, 0.95, 1], "_skyHorizon": [0.78, 0.9, 1, 1],
                                    "_skyBottom": [0.9, 0.94, 1, 1]}]})
    objects.append({"name": "Light", "rotation": [52, 150, 0], "components": [
        {"type": "DirectionalLight", "_color": [1, 0.97, 0.9, 1], "_intensity": 1.0,
         "_ambient": [0.45, 0.5, 0.6, 1]}]})

    # The track: a walkable ground box the tap rays land on, kerbs on both sides, a pit at the end.
    ground_len = finish_z + 1.5 + 2.0
    track = box("Track", [0, -0.5, ground_len / 2 - 2.0], [TRACK_WIDTH, 1, ground_len], [0.55, 0.72, 0.5, 1],
                layer="Ground", collider={"_walkable": True})
    stripes = [box(f"Stripe{i}", [0, 0.51, -ground_len / 2 + 3 + i * 6], [0.25, 0.02, 2.5], [0.92, 0.95, 0.9, 1])
               for i in range(int(ground_len // 6))]
    track["children"] = stripes
    objects.append(track)
    for side, x in (("Left", -TRACK_WIDTH / 2 - 0.25), ("Right", TRACK_WIDTH / 2 + 0.25)):
        objects.append(box(f"Kerb{side}", [x, 0.25, ground_len / 2 - 2.0], [0.5, 0.5, ground_len],
                           [0.95, 0.45, 0.3, 1], collider={"_obstacle": True}))
        sign = -1 if side == "Left" else 1
        objects.append(box(f"Field{side}", [sign * (TRACK_WIDTH / 2 + 0.5 + 7), -0.55, ground_len / 2 - 2.0],
                           [14, 1, ground_len + 30], [0.42, 0.62, 0.38, 1]))
    objects.append(box("PitFloor", [0, -4.5, shredder_z], [TRACK_WIDTH + 2, 1, 5], [0.2, 0.2, 0.24, 1],
                       collider={}))
    objects.append(box("BackWall", [0, -1.5, shredder_z + 2.8], [TRACK_WIDTH + 2, 6, 0.6], [0.3, 0.3, 0.36, 1],
                       collider={}))

    spawners = []
    for i, x in enumerate((-2.6, 0.0, 2.6)):
        spawners.append({"name": f"Spawner{i + 1}", "position": [x, 0, 0.5],
                         "components": [{"type": "EnemiesSpawner", "_spawnRange": 2.2, "_enemiesPriority": 30 + 20 * i}]})
    objects.append({"name": "Spawners", "components": [
        {"type": "SpawnersManager", "_preset": {"asset": "data/levels.json"},
         "_upgradePreset": {"asset": "data/spawn_upgrades.json"}}], "children": spawners})

    for name, side, z, spawns in posts:
        objects.append(post(name, side, z, spawns))
    for name, side, points, move_type, clockwise in rails:
        objects.append(railed_post(name, side, points, move_type, clockwise,
                                   ["Spawner1", "Spawner2"] if side < 0 else ["Spawner3", "Spawner2"]))

    objects.append({"name": "Finish", "position": [0, 0, finish_z], "layer": "Finish", "components": [
        {"type": "EnemyDestination", "_destinationRange": 6, "_fallOutHeight": -15},
        {"type": "BoxCollider", "_isTrigger": True, "_size": [TRACK_WIDTH, 2, 1.0], "_center": [0, 1, 0.6]},
        {"type": "MeshRenderer", "_mesh": {"shape": "box", "size": [TRACK_WIDTH, 0.04, 1.2]},
         "_materials": [mat([1, 1, 1, 1], _Emission=[0.3, 0.3, 0.3, 1])]},
    ]})

    # A roller turns about its own x axis, which is its length: the cylinder inside lies along x.
    roller = lambda name, z: {"name": name, "position": [0, -0.1, z], "children": [
        {"name": "Drum", "rotation": [0, 0, 90], "components": [
            {"type": "MeshRenderer", "_mesh": {"shape": "cylinder", "radius": 0.7, "height": TRACK_WIDTH - 0.4},
             "_materials": [mat([0.55, 0.57, 0.62, 1])]}], "children": [
            {"name": "Teeth", "components": [{"type": "MeshRenderer",
                                              "_mesh": {"shape": "box", "size": [1.6, TRACK_WIDTH - 0.6, 0.25]},
                                              "_materials": [mat([0.35, 0.36, 0.4, 1])]}]}]}]}
    objects.append({"name": "Shredder", "position": [0, -1.6, shredder_z], "layer": "Finish", "components": [
        {"type": "BoxCollider", "_isTrigger": True, "_size": [TRACK_WIDTH + 1, 1.2, 3.2]},
        {"type": "Shredder", "_rotationSpeed": 180, "_part1": ref("Shredder/Roller1"), "_part2": ref("Shredder/Roller2"),
         "_brokenPart": ref("Shredder/Broken"), "_destroyEffect": ref("Shredder/Destroy"),
         "_confettiParent": ref("Shredder/Confetti")},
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
    ]})

    # Pools and the templates they copy; templates stay switched off.
    objects.append({"name": "Templates", "active": False, "children": [
        {"prefab": "prefabs/stickman.json", "name": "Stickman"},
        {"prefab": "prefabs/stickman_half.json", "name": "StickmanHalf"},
        {"prefab": "prefabs/effects/splash.json", "name": "Splash"},
        {"prefab": "prefabs/effects/ash.json", "name": "Ash"},
    ]})
    pool = lambda name, kind, template: {"name": name, "components": [{"type": kind, "_template": ref(f"Templates/{template}")}]}
    objects.append({"name": "Pools", "components": [
        dict({"type": "PoolManager", "_stickmanPool": ref("Pools/Stickmen"), "_stickmanHalfBodyPool": ref("Pools/Halves"),
              "_splashEffectsPool": ref("Pools/Splashes"), "_scatteringEffectsPool": ref("Pools/Ashes")},
             **{field: ref(f"TrapPools/{pool}") for field, pool in TRAP_POOL_FIELDS.items()})],
        "children": [pool("Stickmen", "StickmanPool", "Stickman"), pool("Halves", "StickmanHalfBodyPool", "StickmanHalf"),
                     pool("Splashes", "EffectPool", "Splash"), pool("Ashes", "EffectPool", "Ash")]})

    objects.append({"prefab": "prefabs/trap_pools.json"})

    # The HUD.
    hud = [
        bar("WaveBar", -150, "UPGRADE 1", [0.35, 0.85, 0.4, 1]),
        bar("TotalBar", -290, "0/0", [0.98, 0.62, 0.2, 1]),
        {"name": "Stars", "active": False, "components": [
            ui_rect((0.5, 0), (0.5, 0), (0, 520), (480, 140)),
            {"type": "ScaleController", "TimescaleType": "Unscaled", "_appearingCurve": "easeInOut",
             "_disappearingCurve": "easeInOut", "_appearingDuration": 0.3, "_disappearingDuration": 0.3},
            {"type": "UIElement", "_appearers": [ref("Canvas/Stars")]},
            {"type": "ShredderStars", "Star1": ref("Canvas/Stars/Star1/Full"), "Star2": ref("Canvas/Stars/Star2/Full"),
             "Star3": ref("Canvas/Stars/Star3/Full"), "_shredderStarsAppearer": ref("Canvas/Stars")}],
         "children": [star("Star1", -150), star("Star2", 0), star("Star3", 150)]},
    ]
    # The vibration switch, top right; it hides itself at the first wave.
    hud.append({"name": "HapticButton", "components": [
        ui_rect((1, 1), (1, 1), (-110, -110), (150, 150)),
        image([1, 1, 1, 0.92], "circle", raycast=True),
        {"type": "ScaleController", "TimescaleType": "Unscaled", "_appearingCurve": "easeInOut",
         "_disappearingCurve": "easeInOut", "_appearingDuration": 0.25, "_disappearingDuration": 0.25},
        {"type": "CustomButton", "_useScaling": True, "_pressingScale": [0.9, 0.9, 1],
         "_pointerClick": [{"target": ref("Canvas/HapticButton"), "component": "HapticButton",
                            "method": "SwitchHapticActivity"}]},
        {"type": "HapticButton", "_buttonImage": ref("Canvas/HapticButton/Icon"),
         "_appearer": ref("Canvas/HapticButton"), "_activatedSprite": "check", "_deactivatedSprite": "cross"}],
        "children": [{"name": "Icon", "components": [ui_rect((0, 0), (1, 1), size=(-50, -50)),
                                                      image([0.16, 0.2, 0.32, 1], "check")]}]})
    hud.append({"prefab": "prefabs/card_panel.json"})
    objects.append({"name": "Canvas", "components": [{"type": "Canvas"}], "children": hud})
    objects[0]["components"].append(
        {"type": "WaveProgress", "_waveBarAppearer": ref("Canvas/WaveBar"), "_waveLine": ref("Canvas/WaveBar/Line"),
         "_waveNumberText": ref("Canvas/WaveBar/Label"), "_totalBarAppearer": ref("Canvas/TotalBar"),
         "_totalLine": ref("Canvas/TotalBar/Line"), "_totalText": ref("Canvas/TotalBar/Label"),
         "_preset": {"asset": "data/levels.json"}, "_finishMenu": ref("Level")})
    return {"#": f"Level {number}, written by tools/make_level.py.", "objects": objects}


def main():
    with open("assets/scenes/level1.json", "w") as f:
        json.dump(level(1), f, indent=1)
        f.write("\n")
    # The arsenal: every trap kind has a post, two posts ride on rails (looping and back and forth).
    with open("assets/scenes/level4.json", "w") as f:
        json.dump(level(4, ARSENAL_POSTS, ARSENAL_RAILS, "data/posts_count_arsenal.json"), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
