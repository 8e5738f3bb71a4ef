#!/usr/bin/env python3
"""Writes the stickman and lower-half prefabs from the skeleton prefab.

The bodies are capsules and a sphere that follow the skeleton's nodes (PartsRenderer parts), so the
animation clips move them. Run from the repository root: python3 tools/make_stickman.py

Detail fits the level camera, where a stickman stands about 60 pixels tall and a limb is a few
pixels wide: limbs are 8-sided capsules with 2 bands per cap (64 triangles each), the torso 12 x 3
(144), the head 16 x 8 (224) and the pelvis 10 x 4 (60); a whole body is 940 triangles. A crowd
of 300 is then about 280,000 triangles instead of the 3.4 million the shapes' default detail gives.
Their animators may write far and off-screen poses less often (_thinWhenFar), and keep their poses
for the renderer, writing the nodes only when something reads them (_nodesOnDemand).
"""
import copy
import json

from prefab_writer import write

SKELETON = "assets/prefabs/stickman_skeleton.json"
BODY = {"shader": "Lit", "_Color": [0.93, 0.27, 0.22, 1.0], "_Emission": [0, 0, 0, 1]}


def part(node, shape, pos, **size):
    mesh = {"shape": shape}
    mesh.update(size)
    return {"node": node, "mesh": mesh, "material": 0, "position": pos}


LIMB = {"segments": 8, "rings": 2}
HEAD = [part("Hips/Spine/Chest/Neck/Head", "sphere", [0, 0.02, 0], radius=0.15, segments=16, rings=8)]
TORSO = [part("Hips/Spine", "capsule", [0, 0.16, 0], radius=0.11, height=0.5, segments=12, rings=3)]
ARMS = [
    part("Hips/Spine/Chest/ShoulderL/ArmL", "capsule", [0, -0.14, 0], radius=0.05, height=0.32, **LIMB),
    part("Hips/Spine/Chest/ShoulderL/ArmL/ForearmL", "capsule", [0, -0.13, 0], radius=0.045, height=0.3, **LIMB),
    part("Hips/Spine/Chest/ShoulderR/ArmR", "capsule", [0, -0.14, 0], radius=0.05, height=0.32, **LIMB),
    part("Hips/Spine/Chest/ShoulderR/ArmR/ForearmR", "capsule", [0, -0.13, 0], radius=0.045, height=0.3, **LIMB),
]
LEGS = [
    part("Hips/ThighL", "capsule", [0, -0.22, 0], radius=0.065, height=0.48, **LIMB),
    part("Hips/ThighL/ShinL", "capsule", [0, -0.22, 0], radius=0.055, height=0.46, **LIMB),
    part("Hips/ThighR", "capsule", [0, -0.22, 0], radius=0.065, height=0.48, **LIMB),
    part("Hips/ThighR/ShinR", "capsule", [0, -0.22, 0], radius=0.055, height=0.46, **LIMB),
]
PELVIS = [part("Hips", "sphere", [0, -0.02, 0], radius=0.11, segments=10, rings=4)]


def renderer(name, parts, active=True):
    return {"name": name, "active": active, "components": [
        {"type": "PartsRenderer", "_root": {"ref": ""}, "_materials": [BODY], "_parts": parts}]}


def stickman(skeleton):
    s = copy.deepcopy(skeleton)
    s["#"] = "A pooled stickman: runs on its agent, falls under physics when thrown or killed."
    s["layer"] = "Enemy"
    s["components"] = [
        {"type": "CapsuleCollider", "_radius": 0.28, "_height": 1.8, "_center": [0, 0.9, 0]},
        {"type": "PhysicsBody", "_mass": 1, "_isKinematic": True, "_useGravity": True},
        {"type": "NavAgent", "_speed": 2.6, "_radius": 0.3, "_height": 1.8, "_acceleration": 12},
        {"type": "Animator", "_controller": {"asset": "anim/stickman.controller.json"}, "_thinWhenFar": True,
         "_nodesOnDemand": True},
        {"type": "MoveAndAnimSpeedRatio", "_movementSpeedRatio": 2.6},
        {"type": "BlobShadow", "_radius": 0.45, "_opacity": 0.35},
        {"type": "Enemy",
         "_animator": {"ref": ""}, "_collider": {"ref": ""}, "_rigidbody": {"ref": ""}, "_navMesh": {"ref": ""},
         "_speedRatio": {"ref": ""},
         "_fullBody": {"ref": "FullBody"}, "_upperBody": {"ref": "UpperBody"},
         "_greyscaleID": "Stickman", "_whiteMult": 1.2,
         "_burnedColor": [0.1, 0.08, 0.07, 1],
         "_disappearCurve": "linear", "_scatterCurve": "linear",
         "_headPoint": {"ref": "Hips/Spine/Chest/Neck/Head/HeadPoint"},
         "_scatterEffectPoint": {"ref": "Hips/Spine/Chest/ScatterPoint"},
         "_splashEffectPoint": {"ref": "Hips/SplashPoint"}},
    ]
    s["children"].append(renderer("FullBody", HEAD + TORSO + ARMS + LEGS + PELVIS))
    s["children"].append(renderer("UpperBody", HEAD + TORSO + ARMS, active=False))
    return s


def half(skeleton):
    hips = copy.deepcopy(next(c for c in skeleton["children"] if c["name"] == "Hips"))
    hips["children"] = [c for c in hips["children"] if c["name"].startswith("Thigh")]
    return {
        "#": "The lower half a slice leaves behind: runs on, collapses, fades, goes back to its pool.",
        "name": "StickmanHalf",
        "layer": "DeadEnemy",
        "components": [
            {"type": "Animator", "_controller": {"asset": "anim/stickman_half.controller.json"}, "_thinWhenFar": True,
             "_nodesOnDemand": True},
            {"type": "EnemyHalfBody", "_animator": {"ref": ""}, "_renderer": {"ref": "Body"},
             "_dieAnimFramesCount": 18, "_greyscaleID": "StickmanHalf", "_whiteMult": 1.2, "_alphaCurve": "linear"},
        ],
        "children": [hips, renderer("Body", LEGS + PELVIS)],
    }


def main():
    skeleton = json.load(open(SKELETON))
    for path, doc in (("assets/prefabs/stickman.json", stickman(skeleton)),
                      ("assets/prefabs/stickman_half.json", half(skeleton))):
        write(path, doc)


if __name__ == "__main__":
    main()
