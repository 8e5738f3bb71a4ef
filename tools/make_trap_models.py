#!/usr/bin/env python3
"""Writes the models of the scripted and newer trap kinds (assets/prefabs/traps/*.json), their
effects, animation clips and controllers, speed curves, and the prefab of the pools they take
objects from (assets/prefabs/trap_pools.json). Run from the repository root:
python3 tools/make_trap_models.py
"""
from prefab_writer import mat, mesh_renderer, ref, write

CATALOGUE = {"data": "data/traps.json"}


def part(name, pos, mesh, color, rotation=None, emission=None, children=None, active=None, extra=None):
    o = {"name": name, "position": pos,
         "components": [mesh_renderer(mesh, color, emission=emission)]}
    if rotation:
        o["rotation"] = rotation
    if children:
        o["children"] = children
    if active is not None:
        o["active"] = active
    if extra:
        o["components"] += extra
    return o


def node(name, pos=(0, 0, 0), children=None, components=None, rotation=None, active=None, layer=None):
    o = {"name": name, "position": list(pos)}
    if rotation:
        o["rotation"] = rotation
    if layer:
        o["layer"] = layer
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    if active is not None:
        o["active"] = active
    return o


def box(size):
    return {"shape": "box", "size": size}


def sphere(r):
    return {"shape": "sphere", "radius": r}


def cyl(r, h, segments=None):
    m = {"shape": "cylinder", "radius": r, "height": h}
    if segments:
        m["segments"] = segments
    return m


def trigger(size, center, handler):
    return [{"type": "BoxCollider", "_isTrigger": True, "_size": size, "_center": center}, handler]


def trap_root(name, kind, index, position, fields, children):
    return {
        "#": f"The {name} trap model of every post: its normal and fully upgraded forms, hidden until placed. "
             "Written by tools/make_trap_models.py.",
        "name": name, "active": False, "position": position,
        "components": [
            {"type": "ScaleController", "_disappearedScale": [0, 0, 0], "TimescaleType": "Unscaled",
             "_appearingDuration": 0.4, "_appearingCurve": "easeInOut", "_disappearingCurve": "linear",
             "_disappearingDuration": 0.3,
             "_onEnabled": [{"target": ref("."), "component": kind, "method": "OnTrapAppeared"}]},
            dict({"type": kind, "_appearer": ref("."), "_trapIndex": index, "_trapsPreset": {"asset": "data/traps.json"},
                  "_nameKey": "Trap"}, **fields)],
        "children": children}


def effect(name, comment, settings, switch_off=True, play=True):
    return {"#": comment, "name": name, "components": [
        {"type": "ParticleEffect", "_playOnActivation": play, "_switchOffWhenDone": switch_off, "_settings": settings}]}


def burst(count, lifetime, speed, size, cmin, cmax, gravity=0.0, radius=0.1, stretched=None, duration=0.6):
    s = {"duration": duration, "looping": False, "emissionRate": 0, "maxParticles": count + 4,
         "bursts": [{"time": 0, "count": count}], "lifetime": lifetime, "startSpeed": speed, "startSize": size,
         "startColor": {"min": cmin, "max": cmax}, "gravityModifier": gravity,
         "colorOverLife": [[0, [1, 1, 1, 1]], [0.6, [1, 1, 1, 1]], [1, [1, 1, 1, 0]]],
         "shape": {"type": "Sphere", "radius": radius}, "simulationSpace": "World"}
    if stretched:
        s["renderMode"] = "StretchedBillboard"
        s["lengthScale"] = stretched
    return s


def clip(name, length, loop, tracks, events, comment):
    return {"#": comment, "name": name, "length": length, "frameRate": 30, "loop": loop, "tracks": tracks,
            "events": [{"time": t, "method": m} for t, m in events]}


def trigger_controller(name, clip_file, clip_name, comment, speed=True):
    state = {"name": "Attack", "clip": clip_name}
    params = [{"name": "Attack", "type": "trigger"}]
    if speed:
        state["speedParameter"] = "Speed"
        params.append({"name": "Speed", "type": "float", "default": 1})
    return {"#": comment, "name": name, "clips": [clip_file], "parameters": params, "entry": "Idle",
            "states": [{"name": "Idle", "transitions": [{"to": "Attack", "conditions": [{"param": "Attack"}]}]}, state]}


ENEMY = ["Enemy"]


def bubble_gun():
    def barrel(name, x):
        return part(name, [x, 0, 0.35], cyl(0.11, 0.5), [0.35, 0.75, 0.95, 1], rotation=[90, 0, 0])
    gun = node("Gun", (0, 0.3, 0), components=[
        {"type": "Animator", "_controller": {"asset": "anim/trap_bubble_gun.controller.json"}},
        {"type": "BubbleGunSingleAnimEvent"}], children=[
        part("Body", [0, 0, 0], sphere(0.3), [0.25, 0.55, 0.9, 1]),
        node("Barrel", children=[barrel("Tube", 0), node("Muzzle", (0, 0, 0.65))])])
    double = node("GunDouble", (0, 0.3, 0), active=False, components=[
        {"type": "Animator", "_controller": {"asset": "anim/trap_bubble_gun_double.controller.json"}},
        {"type": "BubbleGunDoubleAnimEvent"}], children=[
        part("Body", [0, 0, 0], sphere(0.34), [1.0, 0.78, 0.25, 1], emission=[0.2, 0.14, 0.02, 1]),
        node("BarrelLeft", children=[barrel("Tube", -0.18), node("Muzzle", (-0.18, 0, 0.65))]),
        node("BarrelRight", children=[barrel("Tube", 0.18), node("Muzzle", (0.18, 0, 0.65))])])
    return trap_root("BubbleGun", "BubbleGunTrap", 3, [0, 1.06, 0], {
        "_animator": ref("Gun"), "_gun": ref("Gun"), "_launcher": ref("Gun/Barrel/Muzzle"),
        "_startAttackDelay": 0.5, "_attackSpeed": 1, "_projectileSpeed": 5, "_rotateAngle": 35,
        "_rotateDelay": 0, "_rotateDuration": 2, "_rotateCurve": "easeInOut",
        "_animatorDouble": ref("GunDouble"), "_gunDouble": ref("GunDouble"),
        "_launcherLeft": ref("GunDouble/BarrelLeft/Muzzle"), "_launcherRight": ref("GunDouble/BarrelRight/Muzzle")},
        [gun, double])


def bubble():
    return {"#": "A pooled bubble of the bubble gun, flying along its +Z. Written by tools/make_trap_models.py.",
            "name": "Bubble", "layer": "Trap", "components": [
                {"type": "MeshRenderer", "_mesh": sphere(0.28),
                 "_materials": [mat([0.6, 0.85, 1.0, 1], emission=[0.15, 0.3, 0.45, 1])]},
                {"type": "SphereCollider", "_isTrigger": True, "_radius": 0.35},
                {"type": "BubbleProjectile", "_enemyLayer": ENEMY, "_explosionRadius": 1.2, "_hitForce": 10,
                 "_hitUpperMod": 0.8, "_deactivateDuration": 3}]}


def poo():
    def pile(name, scale, color, active=None, controller="anim/trap_poo.controller.json"):
        o = node(name, components=[{"type": "Animator", "_controller": {"asset": controller}}, {"type": "PooAnimEvent"}],
                 active=active, children=[node("Body", children=[
                     part("Low", [0, 0.22 * scale, 0], {"shape": "torus", "radius": 0.45 * scale, "innerRadius": 0.2 * scale}, color),
                     part("Mid", [0, 0.5 * scale, 0], {"shape": "torus", "radius": 0.3 * scale, "innerRadius": 0.16 * scale}, color),
                     part("Top", [0, 0.75 * scale, 0], {"shape": "cone", "radius": 0.22 * scale, "height": 0.35 * scale}, color)])])
        return o
    return trap_root("Poo", "PooTrap", 4, [0, 0, 0], {
        "_hidePostOnEnable": True, "_animator": ref("Pile"), "_startAttackDelay": 0.5, "_attackRadius": 2.6,
        "_attackForce": 6, "_upperModifier": 0.7, "_targetLayer": ENEMY, "_animatorUpgraded": ref("PileUpgraded")},
        [pile("Pile", 1.0, [0.45, 0.28, 0.12, 1]),
         pile("PileUpgraded", 1.35, [0.62, 0.4, 0.1, 1], active=False)])


def glove():
    def fist(name, x, color, active=None):
        return node(name, active=active, children=[
            part("Fist", [x, 0, 0.25], sphere(0.32), color),
            part("Cuff", [x, 0, -0.05], cyl(0.22, 0.25), [0.95, 0.95, 0.95, 1], rotation=[90, 0, 0])])
    return trap_root("Glove", "GloveTrap", 5, [0, 1.06, 0], {
        "_rotatePostOnRails": True, "_glove": ref("Arm/Glove"), "_punchRange": 3.0, "_punchDelay": 0.5, "_punchDuration": 0.3,
        "_punchCurve": "easeInOut", "_returnDelay": 0, "_returnDuration": 0.5, "_returnCurve": "easeInOut",
        "_singleGloveModel": ref("Arm/Glove/Single"), "_doubleGloveModel": ref("Arm/Glove/Double")},
        [node("Arm", (0, 0.35, 0), children=[
            part("Spring", [0, 0, 0.1], cyl(0.1, 0.5), [0.5, 0.5, 0.55, 1], rotation=[90, 0, 0]),
            node("Glove", (0, 0, 0.3), children=[
                fist("Single", 0, [0.85, 0.12, 0.1, 1]),
                node("Double", active=False, children=[fist("Left", -0.3, [0.95, 0.7, 0.15, 1]),
                                                        fist("Right", 0.3, [0.95, 0.7, 0.15, 1])]),
                node("Hit", layer="Trap", components=trigger([1.4, 1.4, 1.0], [0, -0.2, 0.3],
                                                              {"type": "Hitter", "_hitForce": 12, "_hitUpperMod": 0.6}))])])])


def hammer():
    def pivot(name, x, color, active=None):
        return node(name, (x, 0.3, 0), active=active, children=[
            part("Handle", [0, 1.3, 0], cyl(0.08, 2.6), [0.55, 0.38, 0.2, 1]),
            part("Head", [0, 2.7, 0], box([0.9, 0.5, 0.5]), color),
            node("HitPoint", (0, 2.9, 0))])
    return trap_root("Hammer", "HammerTrap", 6, [0, 1.06, 0], {
        "_model": ref("Single"), "_hammer": ref("Single/Pivot"), "_hitPoint": ref("Single/Pivot/HitPoint"),
        "_attackRadius": 1.5, "_attackForce": 6, "_upperModifier": 0.7, "_targetLayer": ENEMY,
        "_attackDelay": 0.5, "_attackDuration": 1, "_normalizedHitTime": 0.75, "_attackCurve": "easeInOut",
        "_leftHammer": ref("LeftPivot"), "_rightHammer": ref("RightPivot"),
        "_leftHitPoint": ref("LeftPivot/HitPoint"), "_rigtHitPoint": ref("RightPivot/HitPoint")},
        [node("Single", children=[pivot("Pivot", 0, [0.4, 0.42, 0.48, 1])]),
         pivot("LeftPivot", -0.55, [1.0, 0.75, 0.2, 1], active=False),
         pivot("RightPivot", 0.55, [1.0, 0.75, 0.2, 1], active=False)])


def saw():
    def blade(name, z, color):
        return node(name, (0, 0, z), children=[
            part("Disc", [0, 0, 0], cyl(0.85, 0.05, 24), color, emission=[0.1, 0.1, 0.12, 1]),
            part("Teeth", [0, 0, 0], {"shape": "torus", "radius": 0.85, "innerRadius": 0.06, "segments": 12},
                 [0.85, 0.87, 0.9, 1]),
            node("Hit", layer="Trap", components=trigger([1.8, 1.4, 1.8], [0, -0.3, 0],
                                                         {"type": "Slicer", "_hitForce": 8, "_hitUpperMod": 0.6}))])
    return trap_root("Saw", "SawTrap", 7, [0, 1.06, 0], {
        "_sawHandle": ref("Handle"), "_sawHandleRotationSpeed": 60, "_sawBlade": ref("Handle/Blade"),
        "_sawBladeRotationSpeed": 720, "_accelerationDuration": 1, "_accelerationCurve": "easeInOut",
        "_extraSaw": ref("Handle/ExtraSaw"), "_extraSawBlade": ref("Handle/ExtraSaw/Blade")},
        [node("Handle", (0, 0.1, 0), children=[
            part("Arm", [0, 0, 1.1], box([0.18, 0.12, 2.2]), [0.95, 0.55, 0.1, 1]),
            blade("Blade", 2.3, [0.55, 0.57, 0.62, 1]),
            node("ExtraSaw", active=False, children=[
                part("Arm", [0, 0, -1.1], box([0.18, 0.12, 2.2]), [1.0, 0.78, 0.2, 1]),
                blade("Blade", -2.3, [0.9, 0.75, 0.3, 1])])])])


def tesla():
    rings = [part(f"Ring{i}", [0, 0.9 + 0.3 * i, 0], {"shape": "torus", "radius": 0.28, "innerRadius": 0.06},
                  [0.75, 0.45, 0.2, 1]) for i in range(5)]
    return trap_root("Tesla", "TeslaTrap", 8, [0, 0, 0], {
        "_hidePostOnEnable": True, "_dischargeController": ref("Coil"), "_reloadingTime": 2,
        "_dischargeRadius": 5, "_chainLength": 4, "_chainRadius": 3, "_chainDelay": 0.1,
        "_upgradeModel": ref("Upgrade"), "_extraChainLength": 2},
        [part("Foot", [0, 0.2, 0], cyl(0.6, 0.4), [0.3, 0.32, 0.36, 1]),
         part("Column", [0, 1.2, 0], cyl(0.14, 1.8), [0.5, 0.52, 0.56, 1]),
         *rings,
         part("Coil", [0, 2.5, 0], sphere(0.38), [0.6, 0.85, 1.0, 1], emission=[0.3, 0.5, 0.9, 1],
              extra=[{"type": "TeslaDischargeController", "_enemyLayer": ENEMY}]),
         node("Upgrade", active=False, children=[
             part("Crown", [0, 2.95, 0], {"shape": "torus", "radius": 0.5, "innerRadius": 0.07},
                  [1.0, 0.8, 0.25, 1], emission=[0.4, 0.3, 0.05, 1]),
             part("Tip", [0, 3.25, 0], sphere(0.14), [0.8, 0.95, 1.0, 1], emission=[0.5, 0.7, 1.0, 1])])])


def lightning_bolt():
    return {"#": "A pooled bolt of the tesla, placed at the struck point facing away from where it came from; "
                 "its trail stretches back over the jump. Written by tools/make_trap_models.py.",
            "name": "LightningBolt", "components": [
                {"type": "ParticleEffect", "_playOnActivation": True, "_switchOffWhenDone": True,
                 "_settings": burst(6, [0.15, 0.25], [0.5, 1.5], [0.1, 0.2], [0.7, 0.85, 1, 1], [1, 1, 1, 1], duration=0.3)},
                {"type": "LightningEffectController", "_ps": ref("."), "_lightningPS": ref("Bolt")}],
            "children": [{"name": "Bolt", "components": [
                {"type": "ParticleEffect", "_playOnActivation": True, "_switchOffWhenDone": False,
                 "_settings": {"duration": 0.3, "looping": False, "emissionRate": 0, "maxParticles": 4,
                               "bursts": [{"time": 0, "count": 2}], "lifetime": 0.25, "startSpeed": 0.01,
                               "startSize": 0.12, "startColor": [0.75, 0.9, 1, 1],
                               "colorOverLife": [[0, [1, 1, 1, 1]], [0.7, [1, 1, 1, 1]], [1, [1, 1, 1, 0]]],
                               "shape": {"type": "Cone", "angle": 0, "radius": 0},
                               "simulationSpace": "World", "renderMode": "StretchedBillboard", "lengthScale": 10}}]}]}


def superman():
    def figure(name, suit, cape, active=None):
        return node(name, active=active, children=[
            part("Legs", [0, 0.55, 0], box([0.5, 1.1, 0.3]), suit),
            part("Torso", [0, 1.5, 0], box([0.75, 0.85, 0.4]), suit),
            part("Belt", [0, 1.1, 0], box([0.78, 0.1, 0.42]), [1.0, 0.85, 0.1, 1]),
            part("Cape", [0, 1.3, -0.25], box([0.8, 1.5, 0.06]), cape)])
    head = node("Head", (0, 2.2, 0), children=[
        part("Face", [0, 0.05, 0], sphere(0.3), [0.95, 0.78, 0.62, 1]),
        part("Hair", [0, 0.22, -0.03], sphere(0.24), [0.1, 0.08, 0.08, 1]),
        part("Eyes", [0, 0.08, 0.26], box([0.32, 0.07, 0.05]), [0.2, 0.2, 0.3, 1], emission=[0, 0, 0, 1]),
        part("EyesUpgraded", [0, 0.08, 0.26], box([0.36, 0.09, 0.06]), [0.95, 0.8, 0.2, 1],
             emission=[0.05, 0.03, 0, 1], active=False),
        node("Gaze", rotation=[14, 0, 0], children=[
            {"prefab": "prefabs/effects/lazer_beam.json", "name": "Beam", "position": [0, 0.08, 0.3],
             "overrides": {"": {"ParticleEffect": {"_playOnActivation": False}}}},
            node("BeamHit", layer="Trap", components=[
                {"type": "BoxCollider", "_isTrigger": True, "_size": [0.8, 1.6, 14], "_center": [0, 0, 7.2]},
                {"type": "LazerBurner", "_controller": ref("Body")}])])])
    body = node("Body", components=[
        {"type": "Animator", "_controller": {"asset": "anim/trap_superman.controller.json"}},
        {"type": "LazersController", "_enemyBurnLimit": 20, "_burnRadius": 20, "_targetLayer": ENEMY, "_trap": ref(".")}],
        children=[figure("Figure", [0.15, 0.3, 0.85, 1], [0.85, 0.1, 0.1, 1]),
                  figure("FigureUpgraded", [0.1, 0.1, 0.15, 1], [1.0, 0.8, 0.15, 1], active=False), head])
    return trap_root("Superman", "SupermanTrap", 9, [0, 0, 0], {
        "_hidePostOnEnable": True, "_animator": ref("Body"), "_effect": ref("Body/Head/Gaze/Beam"),
        "_head": ref("Body/Head"), "_rotateAngle": 45, "_rotateDelay": 0.5, "_rotateDuration": 0.5,
        "_rotateCurve": "easeInOut", "_renderer": ref("Body/Head/Eyes"), "_eyesMaterialIndex": 0,
        "_eyesEmission": [1, 0, 0, 1], "_rendererUpgraded": ref("Body/Head/EyesUpgraded"),
        "_eyesUpgradedMaterialIndex": 0, "_eyesUpgradedEmission": [1, 0.3, 0, 1],
        "_defaultRenderers": [ref("Body/Figure"), ref("Body/Head/Eyes")],
        "_upgradedRenderers": [ref("Body/FigureUpgraded"), ref("Body/Head/EyesUpgraded")]},
        [body])


def pools():
    """The templates and pools of the objects the trap kinds take and give back."""
    templates = [
        {"prefab": "prefabs/traps/bubble.json", "name": "Bubble"},
        {"prefab": "prefabs/traps/lightning_bolt.json", "name": "LightningBolt"},
        {"prefab": "prefabs/effects/bubble_burst.json", "name": "BubbleBurst"},
        {"prefab": "prefabs/effects/poo_splat.json", "name": "PooSplat"},
        {"prefab": "prefabs/effects/hammer_hit.json", "name": "HammerHit"},
        {"prefab": "prefabs/effects/lightning_discharge.json", "name": "LightningDischarge"},
        {"prefab": "prefabs/effects/lightning_hit.json", "name": "LightningHit"},
    ]
    kinds = [("Bubbles", "BubbleProjectilePool", "Bubble"), ("Bolts", "LightningEffectPool", "LightningBolt"),
             ("BubbleBursts", "EffectPool", "BubbleBurst"), ("PooSplats", "EffectPool", "PooSplat"),
             ("HammerHits", "EffectPool", "HammerHit"), ("Discharges", "EffectPool", "LightningDischarge"),
             ("LightningHits", "EffectPool", "LightningHit")]
    return {"#": "Templates (switched off) and pools of the trap kinds' bubbles, bolts and effects; the level's "
                 "PoolManager refers to the pools. Written by tools/make_trap_models.py.",
            "name": "TrapPools", "children": [node("Templates", active=False, children=templates)] + [
                {"name": n, "components": [{"type": k, "_template": ref(f"Templates/{t}")}]} for n, k, t in kinds]}


# The PoolManager fields of a level that instances the pools prefab as "TrapPools".
POOL_FIELDS = {"_bubbleProjectilesPool": "Bubbles", "_lightningEffectsPool": "Bolts",
               "_bubbleExplosionsPool": "BubbleBursts", "_pooEffectsPool": "PooSplats",
               "_hammerEffectsPool": "HammerHits", "_lightningDischargeEffectPool": "Discharges",
               "_lightningHitEffectPool": "LightningHits"}

EFFECTS = {
    "bubble_burst": effect("BubbleBurst", "One-shot pale blue droplets where a bubble bursts.",
                           burst(24, [0.25, 0.45], [2, 4], [0.06, 0.14], [0.55, 0.8, 1, 1], [0.9, 1, 1, 1], 0.3, 0.3)),
    "poo_splat": effect("PooSplat", "One-shot brown splat on the ground around the poo trap.",
                        burst(30, [0.4, 0.7], [1.5, 3.5], [0.1, 0.22], [0.35, 0.2, 0.08, 1], [0.55, 0.35, 0.12, 1], 1.0, 0.4)),
    "hammer_hit": effect("HammerHit", "One-shot dust ring where the hammer strikes.",
                         burst(28, [0.3, 0.6], [2, 4], [0.1, 0.2], [0.6, 0.55, 0.45, 1], [0.85, 0.8, 0.7, 1], 0.6, 0.3)),
    "lightning_discharge": effect("LightningDischarge", "One-shot sparks around the tesla coil as it discharges.",
                                  burst(20, [0.1, 0.25], [3, 6], [0.03, 0.06], [0.6, 0.8, 1, 1], [1, 1, 1, 1], 0, 0.3, 3)),
    "lightning_hit": effect("LightningHit", "One-shot sparks where a bolt strikes a stickman's head.",
                            burst(14, [0.1, 0.25], [2, 4], [0.03, 0.06], [0.6, 0.8, 1, 1], [1, 1, 1, 1], 0.3, 0.1, 3)),
}

CLIPS = {
    "bubble_gun_shoot": clip("BubbleGunShoot", 0.8, True,
                             [{"path": "Barrel", "position": [[0, 0, 0, 0], [0.1, 0, 0, -0.12], [0.4, 0, 0, 0]]}],
                             [(0.1, "OnAttack")],
                             "Loops the single bubble gun's shot: the barrel recoils and OnAttack launches a bubble."),
    "bubble_gun_double_shoot": clip(
        "BubbleGunDoubleShoot", 0.8, True,
        [{"path": "BarrelLeft", "position": [[0, 0, 0, 0], [0.1, 0, 0, -0.12], [0.35, 0, 0, 0]]},
         {"path": "BarrelRight", "position": [[0.4, 0, 0, 0], [0.5, 0, 0, -0.12], [0.75, 0, 0, 0]]}],
        [(0.1, "OnAttackLeft"), (0.5, "OnAttackRight")],
        "Loops the double bubble gun's shots, left then right."),
    "poo_attack": clip("PooAttack", 1.2, True,
                       [{"path": "Body", "scale": [[0, 1, 1, 1], [0.45, 1.15, 0.7, 1.15], [0.55, 0.9, 1.25, 0.9],
                                                    [0.8, 1, 1, 1], [1.2, 1, 1, 1]]}],
                       [(0.55, "OnAttack")], "Loops the poo pile's squash and jump; OnAttack is the splat."),
    "superman_idle": clip("SupermanIdle", 1.0, True,
                          [{"path": "Head", "rotation": [[0, 0, 0, 0], [1.0, 0, 0, 0]]}], [],
                          "The figure at rest; it poses the head each frame so the head's turn stays on top of it."),
    "superman_attack": clip("SupermanAttack", 0.5, True,
                            [{"path": "Head", "rotation": [[0, 0, 0, 0], [0.5, 0, 0, 0]]}],
                            [(0.0, "PrepareAttackData"), (0.49, "ClearAttackData")],
                            "While Attacking: the lasers start (PrepareAttackData) and stop (ClearAttackData)."),
}

CONTROLLERS = {
    "trap_bubble_gun": trigger_controller("TrapBubbleGun", "bubble_gun_shoot.clip.json", "BubbleGunShoot",
                                          "Attack starts the looping shot; Speed scales it."),
    "trap_bubble_gun_double": trigger_controller("TrapBubbleGunDouble", "bubble_gun_double_shoot.clip.json",
                                                 "BubbleGunDoubleShoot", "Attack starts the looping double shot; Speed scales it."),
    "trap_poo": trigger_controller("TrapPoo", "poo_attack.clip.json", "PooAttack",
                                   "Attack starts the looping poo attack; Speed scales it."),
    "trap_superman": {
        "#": "Attacking plays the laser attack clip over and over; clearing it returns to Idle.",
        "name": "TrapSuperman", "clips": ["superman_idle.clip.json", "superman_attack.clip.json"],
        "parameters": [{"name": "Attacking", "type": "bool", "default": False}], "entry": "Idle",
        "states": [
            {"name": "Idle", "clip": "SupermanIdle",
             "transitions": [{"to": "Attack", "conditions": [{"param": "Attacking", "value": True}]}]},
            {"name": "Attack", "clip": "SupermanAttack",
             "transitions": [{"to": "Idle", "conditions": [{"param": "Attacking", "value": False}]}]}]},
}

SPEEDS = {
    "speed_bubble_gun": (1, 2, 0.15, "the attack animation plays 1 + StepPerLevel x level times as fast, up to MaxValue"),
    "speed_poo": (1, 2, 0.1, "each upgrade adds StepPerLevel x level to the animation speed reached so far, up to MaxValue"),
    "speed_glove": (0.4, 1, 0.12, "the waits between punches are multiplied by 1 - StepPerLevel x level, down to MinValue"),
    "speed_hammer": (0.5, 1, 0.1, "the pauses and swings are multiplied by 1 - StepPerLevel x level, down to MinValue"),
    "speed_saw": (1, 2.5, 0.2, "both spin speeds are multiplied by 1 + StepPerLevel x level, up to MaxValue"),
    "speed_tesla": (0.4, 1, 0.12, "the recharge is multiplied by 1 - StepPerLevel x level, down to MinValue"),
    "speed_superman": (0.3, 1, 0.15, "the pauses between sweeps are multiplied by 1 - StepPerLevel x level, down to MinValue"),
}


def main():
    for name, model in [("bubble_gun", bubble_gun()), ("poo", poo()), ("glove", glove()),
                        ("hammer", hammer()), ("saw", saw()), ("tesla", tesla()), ("superman", superman()),
                        ("bubble", bubble()), ("lightning_bolt", lightning_bolt())]:
        write(f"assets/prefabs/traps/{name}.json", model)
    for name, e in EFFECTS.items():
        write(f"assets/prefabs/effects/{name}.json", e)
    for name, c in CLIPS.items():
        write(f"assets/anim/{name}.clip.json", c)
    for name, c in CONTROLLERS.items():
        write(f"assets/anim/{name}.controller.json", c)
    for name, (lo, hi, step, what) in SPEEDS.items():
        write(f"assets/data/upgrades/{name}.json",
              {"#": f"Speed upgrade card for this trap kind: {what}.", "MinValue": lo, "MaxValue": hi, "StepPerLevel": step})
    write("assets/prefabs/trap_pools.json", pools())


if __name__ == "__main__":
    main()
