#!/usr/bin/env python3
"""Writes the prefabs of the shop and the tutorial (assets/prefabs/shop.json, tutorial.json and
card_pointer.json), which tools/make_level.py instances under every level's Canvas. Run from the
repository root: python3 tools/make_shop_prefabs.py
"""
import prefab_writer
from prefab_writer import image, ref, scaler, ui_rect, write

CARD_W, CARD_H = 360, 540
CARD_Y = 90          # card centre above the carousel's middle
BUTTON_Y = -445      # upgrade button centre, from the card centre (below the enlarged card)


# The shop's texts keep a bluer outline than the level's.
OUTLINE = (0.08, 0.09, 0.15, 1)


def rect(pos=(0, 0), size=(100, 100), anchor_min=(0.5, 0.5), anchor_max=(0.5, 0.5), pivot=(0.5, 0.5)):
    return ui_rect(anchor_min, anchor_max, pos, size, pivot)


def stretch(inset=0):
    return rect(size=(-inset, -inset), anchor_min=(0, 0), anchor_max=(1, 1))


def text(value, size, color=(1, 1, 1, 1), outline=5):
    return prefab_writer.text(value, size, color, outline, OUTLINE)


def shop_card(path):
    """The card template; ShopMenu copies it once per trap kind under the carousel's content."""
    s = path + "/Scalable"
    star = {"name": "Star", "active": False, "components": [
        rect(size=(64, 64)),
        {"type": "Icon", "_fullIcon": ref(s + "/Stars/Star/Full"), "_emptyIcon": ref(s + "/Stars/Star/Empty"),
         "_fullStarAppearer": ref(s + "/Stars/Star/Full")}], "children": [
        {"name": "Empty", "components": [stretch(), image((0.32, 0.34, 0.44, 1), "star")]},
        {"name": "Full", "active": False, "components": [
            stretch(), image((1, 0.8, 0.22, 1), "star"), scaler(0.3, _disappearedScale=[0.2, 0.2, 1]),
            {"type": "UIElement", "_appearers": [ref(s + "/Stars/Star/Full")]}]}]}
    scalable = {"name": "Scalable", "components": [stretch()], "children": [
        {"name": "Rim", "components": [stretch(), image((0.93, 0.48, 0.13, 1), "panel_rounded", raycast=True)]},
        {"name": "Face", "components": [stretch(16), image((0.97, 0.95, 0.9, 1), "panel_rounded")]},
        {"name": "IconBG", "components": [rect((0, 80), (230, 230)), image((0.8, 0.88, 1.0, 1), "circle")]},
        {"name": "Icon", "components": [
            rect((0, 80), (180, 180)), image((1, 1, 1, 1), "", _fillMethod="Vertical", _fillAmount=1.0)]},
        {"name": "Percents", "active": False, "components": [rect((0, 80), (300, 110)), text("0%", 72)]},
        {"name": "NameBG", "components": [rect((0, -82), (310, 80)), image((0.22, 0.46, 0.92, 1), "panel_rounded")],
         "children": [{"name": "Name", "components": [stretch(12), text("", 28, outline=4)]}]},
        {"name": "Stars", "active": False, "components": [rect((0, -160), (300, 64)), {"type": "RowLayout", "_spacing": 10}],
         "children": [star]},
        {"name": "LockCover", "active": False, "components": [stretch(), image((0.1, 0.11, 0.16, 0.62), "panel_rounded")]},
        {"name": "Lock", "active": False, "components": [rect((0, 80), (150, 150)), image((1, 1, 1, 1), "lock")]},
        # When the trap unlocks, or what the stars left buy; over the lock's cover.
        {"name": "Line", "active": False, "components": [rect((0, -228), (330, 70)), text("", 26, outline=4)]},
    ]}
    button = {"name": "Button", "components": [
        rect((0, BUTTON_Y), (300, 110)), image((0.3, 0.78, 0.35, 1), "panel_rounded", raycast=True),
        scaler(0.2, _disappearedScale=[0.01, 0.01, 1]),
        {"type": "CustomButton", "_useScaling": True, "_pressingScale": [0.92, 0.92, 1],
         "_pointerClick": [{"target": ref(path), "component": "ShopCard", "method": "OnUpgradeTrap"}]}], "children": [
        {"name": "Coin", "components": [rect((-92, 0), (70, 70)), image((1, 1, 1, 1), "coin")]},
        {"name": "Price", "components": [rect((30, 0), (190, 90)), text("0", 48)]},
        {"name": "Cover", "active": False, "components": [stretch(), image((0.35, 0.36, 0.42, 0.8), "panel_rounded")]},
    ]}
    return {"name": "Card", "active": False, "components": [
        rect((0, CARD_Y), (CARD_W, CARD_H)),
        {"type": "CustomButton", "_useScaling": False, "_pressingDepth": 0,
         "_pointerClick": [{"target": ref(path), "component": "ShopCard", "method": "OnCardClicked"}]},
        {"type": "ShopCard", "_scalableElement": ref(s), "_lockIcon": ref(s + "/Lock"), "_lockCover": ref(s + "/LockCover"),
         "_cardBG": ref(s + "/Face"), "_nameBG": ref(s + "/NameBG"), "_iconBG": ref(s + "/IconBG"), "_icon": ref(s + "/Icon"),
         "_orangeNameBackSprite": "panel_rounded", "_nameText": ref(s + "/NameBG/Name"),
         "_percentsText": ref(s + "/Percents"), "_lineText": ref(s + "/Line"), "_starTemplate": ref(s + "/Stars/Star"), "_starsParent": ref(s + "/Stars"),
         "_buttonLockCover": ref(path + "/Button/Cover"), "_buttonAppearer": ref(path + "/Button"),
         "_button": ref(path + "/Button"), "_buttonPriceText": ref(path + "/Button/Price")}],
        "children": [scalable, button]}


def arrow(name, sprite, x, method):
    return {"name": name, "components": [
        rect((x, 560), (110, 110)), image((1, 1, 1, 0.95), sprite, raycast=True), scaler(0.2),
        {"type": "CustomButton", "_useScaling": True, "_pressingScale": [0.9, 0.9, 1],
         "_pointerClick": [{"target": ref("Carousel"), "component": "SwipeSelector", "method": method}]}]}


def shop():
    """The shop: a see-through tap area that closes it, the title, the carousel and its arrows.
    The level sets `_wallet` and `_cardsSelector` (objects outside the prefab)."""
    return {"#": "The shop shown at level start, written by tools/make_shop_prefabs.py.",
            "name": "Shop", "components": [
        stretch(),
        {"type": "ShopMenu", "_swipeSelector": ref("Carousel"), "_preset": {"asset": "data/traps.json"},
         "_template": ref("Templates/Card"), "_contentParent": ref("Carousel/Content"), "_tapCatcher": ref("TapArea")}],
        "children": [
        {"name": "TapArea", "components": [
            rect(size=(0, 0), anchor_min=(0, 0), anchor_max=(1, 1)), image((0.05, 0.06, 0.1, 0.35), "", raycast=True),
            {"type": "TapCatcher", "_onTapped": [{"target": ref(""), "component": "ShopMenu", "method": "Hide"}]}]},
        {"name": "Carousel", "components": [
            rect((0, -20), (1080, 1300)), image((1, 1, 1, 0), "", raycast=True),
            {"type": "SwipeSelector", "_scrollRect": ref("Carousel"), "_appearer": ref("Carousel"),
             "_leftArrow": ref("Carousel/LeftArrow"), "_rightArrow": ref("Carousel/RightArrow"),
             "_normalAlignCurve": "easeInOut", "_fastAlignCurve": "linear", "_upscalingCurve": "easeInOut",
             "_unscalingCurve": "easeInOut", "_cardSpacing": 90},
            {"type": "ScrollView", "_content": ref("Carousel/Content")},
            scaler(0.3, timescale="Unscaled", _disappearedScale=[0.6, 0.6, 1])], "children": [
            {"name": "Content", "components": [rect(size=(1080, 1300))]},
            {"name": "Title", "components": [rect((0, 560), (560, 120)), text("SHOP", 90, (1, 0.86, 0.3, 1), 7)]},
            arrow("LeftArrow", "arrow_left", -380, "SelectPrevious"),
            arrow("RightArrow", "arrow_right", 380, "SelectNext")]},
        {"name": "Templates", "active": False, "children": [shop_card("Templates/Card")]},
    ]}


def hand_keys():
    """One tap: the hand comes in from above, presses (shrinks onto the point), releases, fades."""
    return [{"Time": 0.0, "Offset": [30, 70], "Scale": 1.1, "Alpha": 0.0},
            {"Time": 0.25, "Offset": [10, 20], "Scale": 1.0, "Alpha": 1.0},
            {"Time": 0.45, "Offset": [0, 0], "Scale": 0.82, "Alpha": 1.0},
            {"Time": 0.65, "Offset": [0, 0], "Scale": 0.82, "Alpha": 1.0},
            {"Time": 0.85, "Offset": [10, 20], "Scale": 1.0, "Alpha": 1.0},
            {"Time": 1.1, "Offset": [30, 70], "Scale": 1.05, "Alpha": 0.0}]


def hand(name, path, loop=False, active=False, pos=(0, 0)):
    # The fingertip is the sprite's pivot, so the hand's position is the point it taps.
    return {"name": name, "active": active, "components": [
        rect(pos, (0, 0)),
        {"type": "TutorialHand", "_sprite": ref(path + "/Sprite"), "_graphic": ref(path + "/Sprite"),
         "_keys": hand_keys(), "_pressTime": 0.45, "_releaseTime": 0.65, "_loop": loop}],
        "children": [{"name": "Sprite", "components": [
            rect(size=(190, 190), pivot=(0.44, 0.89)), image((1, 1, 1, 1), "hand")]}]}


def tutorial():
    """The tutorial's rectangle (the whole screen) with the pointing hand and the start hint."""
    return {"#": "The tutorial's hand and start hint, written by tools/make_shop_prefabs.py.",
            "name": "Tutorial", "components": [
        stretch(),
        dict({"type": "Tutorial", "_pointerAnim": ref("Hand"), "_hintTextAppearer": ref("HintText"),
              "_hintTextFlicker": ref("HintText")}, **guided_step_fields())],
        "children": [
        {"name": "HintText", "components": [
            rect((0, -760), (1000, 110)), text("TAP A POST TO PLACE A TRAP", 58),
            {"type": "GraphicAlphaController", "_graphics": [ref("HintText")], "TimescaleType": "Unscaled",
             "_appearingDuration": 0.4, "_disappearingDuration": 0.4},
            {"type": "GraphicFlickering", "_graphic": ref("HintText"), "_cycleDuration": 1.6, "_targetAlpha": 0.35,
             "_curve": "easeInOut"}]},
        hand("Hand", "Hand"),
    ] + guided_step_objects()}


def guided_step_fields():
    return {"_stepText": ref("StepLine"), "_pushHand": ref("PushHand"), "_pushSlowScale": 0.2}


def guided_step_objects():
    """The guided level's short line of each step, and the hand that taps beside the first
    stickman with the words of the push."""
    line = {"name": "StepLine", "active": False, "components": [
        rect((0, 560), (1000, 110)), text("", 64, (1, 0.92, 0.4, 1), 7)]}
    push = hand("PushHand", "PushHand", loop=True)
    push["children"].append({"name": "Words", "components": [
        rect((0, -260), (760, 120)), text("TAP TO PUSH!", 84, (1, 0.92, 0.4, 1), 8)]})
    return [line, push]


def card_pointer():
    """The pointer over the card panel; it shares the panel's parent, which copies its position."""
    p = hand("CardPointer", "", loop=True)
    p["#"] = "The tutorial's pointer over the card panel, written by tools/make_shop_prefabs.py."
    p["components"][1]["_sprite"] = ref("Sprite")
    p["components"][1]["_graphic"] = ref("Sprite")
    # Over the middle card of the offer, below its centre.
    p["children"][0]["components"][0]["_anchoredPosition"] = [40, -120]
    return p


def main():
    for name, prefab in (("shop", shop()), ("tutorial", tutorial()), ("card_pointer", card_pointer())):
        write(f"assets/prefabs/{name}.json", prefab)


if __name__ == "__main__":
    main()
