"""The pieces every generator of scenes and prefabs writes (references, materials, mesh renderers,
interface rects, images, texts, the appear controllers) and the one way their files are written.
The generators (tools/make_*.py, tools/level_shapes.py) import it; none imports another.
"""
import json
import os

# The outline round interface texts, unless a generator asks for another.
TEXT_OUTLINE = (0.1, 0.1, 0.15, 1)


def ref(path):
    """A reference to an object: a path from the scene's roots, or inside a prefab from its root
    ("." is the root itself)."""
    return {"ref": path}


def asset(path):
    return {"asset": path}


def mat(color, shader="Lit", emission=None, **extra):
    m = {"shader": shader, "_Color": color}
    if emission:
        m["_Emission"] = emission
    m.update(extra)
    return m


def mesh_renderer(mesh, color, **material):
    return {"type": "MeshRenderer", "_mesh": mesh, "_materials": [mat(color, **material)]}


def ui_rect(anchor_min=(0.5, 0.5), anchor_max=(0.5, 0.5), pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "UiRect", "_anchorMin": list(anchor_min), "_anchorMax": list(anchor_max),
            "_anchoredPosition": list(pos), "_sizeDelta": list(size), "_pivot": list(pivot)}


def image(color, sprite="", fill=None, raycast=False, amount=0.0, **extra):
    c = {"type": "Image", "_color": color, "_sprite": sprite, "_raycastTarget": raycast}
    if fill:
        c["_fillMethod"] = fill
        c["_fillAmount"] = amount
    c.update(extra)
    return c


def text(value, size, color=(1, 1, 1, 1), outline=6, outline_color=TEXT_OUTLINE):
    return {"type": "Text", "_text": value, "_fontSize": size, "_color": list(color),
            "_outlineColor": list(outline_color), "_outlineWidth": outline, "_raycastTarget": False}


def scaler(duration=0.3, appearing="easeInOut", disappearing="easeInOut", timescale="Unscaled", **extra):
    """A ScaleController: the object grows in and shrinks out over `duration` seconds."""
    c = {"type": "ScaleController", "TimescaleType": timescale, "_appearingCurve": appearing,
         "_disappearingCurve": disappearing, "_appearingDuration": duration, "_disappearingDuration": duration}
    c.update(extra)
    return c


def fader(group, duration=0.3):
    """A CanvasAlphaController fading the GroupOpacity of `group` (a path) in and out."""
    return {"type": "CanvasAlphaController", "_canvasGroup": ref(group), "TimescaleType": "Unscaled",
            "_appearingCurve": "easeInOut", "_disappearingCurve": "easeInOut",
            "_appearingDuration": duration, "_disappearingDuration": duration}


def instance(prefab, name=None, overrides=None, **properties):
    """An instance of a prefab: {"prefab": ..., "name": ..., <position, rotation, ...>, "overrides": ...}."""
    o = {"prefab": prefab}
    if name is not None:
        o["name"] = name
    o.update(properties)
    if overrides:
        o["overrides"] = overrides
    return o


def write(path, data, indent=1):
    """Writes a data file as every generated asset is written: JSON indented by one, a final newline."""
    folder = os.path.dirname(path)
    if folder:
        os.makedirs(folder, exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=indent)
        f.write("\n")
