#!/usr/bin/env python3
"""Writes the level's menu prefabs, which every level scene instances under its Canvas:
  assets/prefabs/wallet.json         the money counter (hidden until shown)
  assets/prefabs/level_menus.json    level number, post icons, pause button and pause menu,
                                     the vibration switch, the end-of-level menus
  assets/prefabs/finish_screen.json  the victory and defeat panels and the money flight
  assets/prefabs/home_screen.json    the start scene's home panel (level reached, PLAY)
  assets/prefabs/card_panel.json     the card offer: a trap card per catalogue entry, an upgrade card
                                     per upgrade type
  assets/prefabs/trap_card.json      the trap card and the upgrade card those instance
  assets/prefabs/upgrade_card.json
  assets/prefabs/upgrade_icons/*.json  the picture on each upgrade card
Run from the repository root: python3 tools/make_menus.py
"""
import json

import prefab_writer
from prefab_writer import fader, image, ref, text, ui_rect, write

DARK = [0.12, 0.14, 0.22, 1]
EASE_OUT = [[0, 0, 0, 2], [1, 1, 0, 0]]  # keys: time, value, in tangent, out tangent
EASE_IN = [[0, 0, 0, 0], [1, 1, 2, 0]]


def full_rect():
    return ui_rect((0, 0), (1, 1))


def scaler(duration=0.3, **extra):
    """The menus' pop: eased out as it grows, eased in as it shrinks."""
    return prefab_writer.scaler(duration, EASE_OUT, EASE_IN, **extra)


def call(target, component, method):
    return {"target": ref(target), "component": component, "method": method}


def button(name, pos, size, color, label, clicks, icon=None, active=False):
    """A pressable panel with a label (and an icon on its left); appears by scaling."""
    children = [{"name": "Label", "components": [ui_rect((0, 0), (1, 1), (44 if icon else 0, 0)),
                                                  text(label, 76, outline=5)]}]
    if icon:
        children.insert(0, {"name": "Icon", "components": [ui_rect((0, 0.5), (0, 0.5), (72, 0), (80, 80)),
                                                          image([1, 1, 1, 1], icon)]})
    return {"name": name, "active": active, "components": [
        ui_rect((0.5, 0.5), (0.5, 0.5), pos, size), image(color, "panel_rounded", raycast=True), scaler(0.25),
        {"type": "CustomButton", "_useScaling": True, "_pressingScale": [0.94, 0.94, 1], "_pointerClick": clicks}],
        "children": children}


def element(path, appear, disappear=0.0):
    return {"_appearDelay": appear, "_disappearDelay": disappear, "_appearController": ref(path)}


def star(name, x, y, size):
    return {"name": name, "components": [ui_rect((0.5, 0.5), (0.5, 0.5), (x, y), (size, size))], "children": [
        {"name": "Empty", "components": [ui_rect((0, 0), (1, 1)), image([0.25, 0.26, 0.33, 0.9], "star")]},
        {"name": "Full", "components": [ui_rect((0, 0), (1, 1)),
                                        image([1, 0.82, 0.2, 1], "star", fill="Vertical", amount=1.0),
                                        {"type": "FinishStar", "_fullStar": ref(f"Stars/{name}/Full")}]}]}


def wallet():
    return {"#": "The money counter of the level, written by tools/make_menus.py. Hidden until shown (the "
                 "finish screen shows it when the reward is claimed).",
            "name": "Wallet", "components": [
                full_rect(),
                {"type": "WalletController", "_value": ref("Counter/Value"), "_startMoney": 0,
                 "_changingValueDuration": 0.5, "_appearer": ref("Counter")}],
            "children": [{"name": "Counter", "active": False, "components": [
                ui_rect((0.5, 1), (0.5, 1), (0, -110), (380, 124)),
                image([0.08, 0.09, 0.14, 0.8], "panel_rounded"), scaler(0.25)], "children": [
                {"name": "Coin", "components": [ui_rect((0, 0.5), (0, 0.5), (72, 0), (104, 104)),
                                                image([1, 1, 1, 1], "coin")]},
                {"name": "Value", "components": [ui_rect((0, 0), (1, 1), (50, 0), (-110, 0)), text("0", 76)]}]}]}


def post_icon(i):
    path = f"PostIcons/Row/Post{i}"
    return {"name": f"Post{i}", "active": False, "components": [
        ui_rect((0.5, 0.5), (0.5, 0.5), (0, 0), (POST_ICON_SIZE, POST_ICON_SIZE)),
        {"type": "Icon", "_fullIcon": ref(f"{path}/Full"), "_emptyIcon": ref(f"{path}/Empty"),
         "_fullStarAppearer": ref(f"{path}/Full")}], "children": [
        # A dark disc behind the ring, so an empty post shows on snow as on grass.
        {"name": "Back", "components": [ui_rect((0, 0), (1, 1)), image([0.08, 0.09, 0.14, 0.55], "circle")]},
        {"name": "Empty", "components": [ui_rect((0, 0), (1, 1)), image([1, 1, 1, 0.9], "ring")]},
        {"name": "Full", "active": False, "components": [
            ui_rect((0, 0), (1, 1), size=(-14, -14)), image([1, 0.78, 0.25, 1], "circle"), scaler(0.3),
            {"type": "UIElement", "_appearers": [ref(f"{path}/Full")]}]}]}


POST_ROW_Y = -240     # the post icons' row, below the HUD's bars (make_level.HUD_BOTTOM is its lower edge)
POST_ICON_SIZE = 56


def most_posts():
    """The largest post count any level may use: the row holds an icon for each of them."""
    counts = []
    for name in ("data/posts_count.json", "data/posts_count_arsenal.json"):
        with open(f"assets/{name}") as f:
            counts += [entry["PostCount"] for entry in json.load(f)["Data"]]
    return max(counts)


def post_icon_row(count):
    """The post status row: the word TRAPS, then one icon per post (switched on for the level's
    posts, filled as traps are set)."""
    label = {"name": "Label", "components": [ui_rect((0.5, 0.5), (0.5, 0.5), (0, 0), (150, POST_ICON_SIZE)),
                                             text("TRAPS", 34, outline=5)]}
    return {"name": "PostIcons", "components": [
        full_rect(), {"type": "PostStatusController", "_appearer": ref("PostIcons/Row")}], "children": [
        {"name": "Row", "active": False, "components": [
            ui_rect((0.5, 1), (0.5, 1), (0, POST_ROW_Y), (960, POST_ICON_SIZE)), {"type": "RowLayout", "_spacing": 12},
            scaler(0.3)],
         "children": [label] + [post_icon(i) for i in range(1, count + 1)]}]}


def pause_disc():
    """The pause button: a white disc with a dark rim, so it stands out on a light sky as on a dark one."""
    return {"name": "PauseButton", "components": [
        ui_rect((0, 1), (0, 1), (90, -90), (124, 124)), image([1, 1, 1, 0.92], "circle", raycast=True),
        scaler(0.25),
        {"type": "CustomButton", "_useScaling": True, "_pressingScale": [0.9, 0.9, 1],
         "_pointerClick": [call(".", "GamePause", "Pause")]},
        {"type": "PauseButton", "_pauseButtonAppearer": ref("PauseButton"),
         "_hapticButtonAppearer": ref("HapticButton")}],
        "children": [{"name": "Rim", "components": [ui_rect((0, 0), (1, 1)), image(DARK, "ring")]},
                     {"name": "Icon", "components": [ui_rect((0, 0), (1, 1), size=(-44, -44)),
                                                     image([0.16, 0.2, 0.32, 1], "pause")]}]}


def endgame_menu(name):
    """An end-of-level menu of counted reward and wave number; the finish screen serves the level's
    end, so these stay closed unless something opens them."""
    return {"name": name, "components": [
        full_rect(),
        {"type": "EndgameMenu", "_rewardText": ref(f"{name}/Reward"), "_levelNumber": ref(f"{name}/Wave"),
         "_rewardDelay": 1, "_changingValueDuration": 1, "_changingValueCurve": EASE_OUT}], "children": [
        {"name": "Reward", "active": False, "components": [ui_rect((0.5, 0.5), (0.5, 0.5), (0, 0), (400, 120)),
                                                           text("0", 80)]},
        {"name": "Wave", "active": False, "components": [
            ui_rect((0.5, 0.5), (0.5, 0.5), (0, 160), (600, 120)),
            {"type": "OutlinedText", "_outline": ref(f"{name}/Wave/Outline"), "_text": ref(f"{name}/Wave/Front"),
             "_fontSize": 80}], "children": [
            {"name": "Outline", "components": [ui_rect((0, 0), (1, 1)), text("", 80, color=DARK, outline=8)]},
            {"name": "Front", "components": [ui_rect((0, 0), (1, 1)), text("", 80, outline=0)]}]}]}


def pause_exits():
    """The pause menu's ways out, side by side below the sound switches: the level again from its
    start (no reward), or the start scene with the level reached."""
    return [button("Restart", (-225, -640), (420, 150), [0.95, 0.55, 0.2, 1], "RESTART",
                   [call(".", "GamePause", "Restart")]),
            button("Home", (225, -640), (420, 150), [0.22, 0.46, 0.92, 1], "HOME",
                   [call(".", "GamePause", "Home")])]


def pause_exit_elements():
    return [element("PauseMenu/Restart", 0.25, 0.0), element("PauseMenu/Home", 0.25, 0.0)]


COUNTDOWN_Y = 500  # clear above the pause panel and below the post icons' row (POST_ROW_Y)


def countdown():
    """The 3-2-1 shown after resume, before the game moves again. It starts while the pause menu
    is still closing, so it sits clear of the panel."""
    return {"name": "Countdown", "active": False, "components": [
        ui_rect((0.5, 0.5), (0.5, 0.5), (0, COUNTDOWN_Y), (400, 300)), text("3", 260, outline=12)]}


def countdown_fields():
    return {"_countdownText": ref("Countdown"), "_countdownStep": 0.4}


def home_screen():
    """The start scene's home panel, shown on coming back from a level's pause menu: the level
    reached and a PLAY button."""
    return {"#": "The start scene's home panel, written by tools/make_menus.py.",
            "name": "Home", "components": [
                {"type": "Canvas"},
                {"type": "HomeScreen", "_panel": ref("Panel"), "_levelText": ref("Panel/Level")}],
            "children": [{"name": "Panel", "active": False, "components": [
                full_rect(), image([0.1, 0.13, 0.24, 1])], "children": [
                {"name": "Title", "components": [ui_rect((0.5, 0.5), (0.5, 0.5), (0, 520), (1000, 200)),
                                                 text("TRAPLINE", 150, color=[1, 0.86, 0.3, 1], outline=10)]},
                {"name": "Level", "components": [ui_rect((0.5, 0.5), (0.5, 0.5), (0, 160), (900, 160)),
                                                 text("LEVEL 1", 110, outline=7)]},
                play_button()]}]}


def play_button():
    b = button("Play", (0, -240), (560, 190), [0.3, 0.76, 0.36, 1], "PLAY", [call(".", "HomeScreen", "Play")],
               icon="play", active=True)
    b["components"] = [c for c in b["components"] if c["type"] != "ScaleController"]  # shown with its panel
    return b


def campaign_complete():
    """The one-time panel at the start of the first level past the campaign: what has changed, and
    a reward to claim."""
    path = "CampaignComplete/Panel"
    return {"name": "CampaignComplete", "components": [
        full_rect(),
        {"type": "CampaignCompleteMenu", "_panel": ref(path), "_rewardText": ref(path + "/Card/Reward/Value"),
         "_claimButton": ref(path + "/Claim"), "_reward": 500, "_campaignLevels": 20}], "children": [
        {"name": "Panel", "active": False, "components": [full_rect(), image([0.02, 0.03, 0.06, 0.8], raycast=True)],
         "children": [
            {"name": "Shine", "components": [ui_rect((0.5, 0.5), (0.5, 0.5), (0, 380), (1100, 1100)),
                                             image([1, 0.88, 0.45, 0.2], "rays"),
                                             {"type": "UIRotator", "_rotationSpeed": 0.25}]},
            {"name": "Card", "components": [ui_rect((0.5, 0.5), (0.5, 0.5), (0, 180), (920, 820)),
                                            image([1, 1, 1, 0.97], "panel_rounded")], "children": [
                {"name": "Title", "components": [ui_rect((0, 1), (1, 1), (0, -120), (-40, 150)),
                                                 text("CAMPAIGN COMPLETE", 84, color=[0.95, 0.55, 0.2, 1], outline=0)]},
                {"name": "Line1", "components": [ui_rect((0, 1), (1, 1), (0, -270), (-60, 80)),
                                                 text("ALL 20 LEVELS BEATEN!", 58, color=DARK, outline=0)]},
                {"name": "Line2", "components": [ui_rect((0, 1), (1, 1), (0, -370), (-60, 80)),
                                                 text("THE LEVELS NOW REPEAT", 52, color=DARK, outline=0)]},
                {"name": "Line3", "components": [ui_rect((0, 1), (1, 1), (0, -440), (-60, 80)),
                                                 text("WITH MORE STICKMEN", 52, color=DARK, outline=0)]},
                {"name": "Reward", "components": [ui_rect((0.5, 0), (0.5, 0), (0, 150), (460, 150)),
                                                  image([0.08, 0.09, 0.14, 0.85], "panel_rounded")], "children": [
                    {"name": "Coin", "components": [ui_rect((0, 0.5), (0, 0.5), (90, 0), (110, 110)),
                                                    image([1, 1, 1, 1], "coin")]},
                    {"name": "Value", "components": [ui_rect((0, 0), (1, 1), (55, 0), (-120, 0)),
                                                     text("500", 96)]}]}]},
            dict(button("Claim", (0, -440), (580, 176), [0.3, 0.76, 0.36, 1], "CLAIM",
                        [call("CampaignComplete", "CampaignCompleteMenu", "Claim")], active=True),
                 components=[c for c in button("Claim", (0, -440), (580, 176), [0.3, 0.76, 0.36, 1], "CLAIM",
                                               [call("CampaignComplete", "CampaignCompleteMenu", "Claim")])["components"]
                             if c["type"] != "ScaleController"])]}]}


def level_menus():
    pause_menu = {"name": "PauseMenu", "components": [
        full_rect(),
        {"type": "MenuController", "_generalEnableDelay": 0.0, "_menuElements": [
            element("PauseMenu/Blackout", 0.0, 0.15), element("PauseMenu/Panel", 0.05, 0.05),
            element("PauseMenu/Resume", 0.15, 0.0), element("PauseMenu/SoundSwitches", 0.2, 0.0)]
            + pause_exit_elements()}], "children": [
        {"name": "Blackout", "active": False, "components": [
            full_rect(), image([0.02, 0.03, 0.06, 0.65], raycast=True), {"type": "GroupOpacity"},
            fader("PauseMenu/Blackout", 0.25)]},
        {"name": "Panel", "active": False, "components": [
            ui_rect((0.5, 0.5), (0.5, 0.5), (0, 160), (720, 300)), image([1, 1, 1, 0.96], "panel_rounded"),
            scaler(0.3)], "children": [
            {"name": "Title", "components": [ui_rect((0, 0), (1, 1)), text("PAUSED", 120, color=DARK, outline=0)]}]},
        button("Resume", (0, -180), (520, 170), [0.3, 0.76, 0.36, 1], "RESUME",
               [call(".", "GamePause", "Resume")], icon="play"),
        # The sound and music switches, below the resume button.
        {"prefab": "prefabs/sound_switches.json", "name": "SoundSwitches", "active": False,
         "overrides": {"": {"UiRect": {"_anchoredPosition": [0, -400]}}}},
    ] + pause_exits()}
    # The vibration switch sits above the pause menu's blackout: the pause menu offers it, and before
    # the first wave it shows on its own (it hides itself when the first wave starts).
    haptic = {"name": "HapticButton", "components": [
        ui_rect((1, 1), (1, 1), (-110, -110), (150, 150)),
        image([1, 1, 1, 0.92], "circle", raycast=True), scaler(0.25),
        {"type": "CustomButton", "_useScaling": True, "_pressingScale": [0.9, 0.9, 1],
         "_pointerClick": [call("HapticButton", "HapticButton", "SwitchHapticActivity")]},
        {"type": "HapticButton", "_buttonImage": ref("HapticButton/Icon"), "_appearer": ref("HapticButton"),
         "_activatedSprite": "vibration_on", "_deactivatedSprite": "vibration_off"}],
        "children": [{"name": "Icon", "components": [ui_rect((0, 0), (1, 1), size=(-50, -50)),
                                                      image([0.16, 0.2, 0.32, 1], "vibration_on")]}]}
    pause_button = pause_disc()
    post_icons = post_icon_row(most_posts())
    level_number = {"name": "LevelNumber", "components": [
        ui_rect((0.5, 1), (0.5, 1), (0, -34), (600, 60)), text("LEVEL 1", 44, outline=5),
        {"type": "LevelNumberText", "_text": ref("LevelNumber")}]}
    return {"#": "The level's own menus and controls, written by tools/make_menus.py.",
            "name": "Menus", "components": [
                full_rect(),
                {"type": "MenuManager", "_victoryMenu": ref("VictoryMenu"), "_defeatMenu": ref("DefeatMenu"),
                 "_pauseMenu": ref("PauseMenu"), "_pauseButton": ref("PauseButton")},
                dict({"type": "GamePause", "_menuManager": ref(".")}, **countdown_fields()),
                {"type": "GameplayButtons"}],
            "children": [level_number, post_icons, endgame_menu("VictoryMenu"), endgame_menu("DefeatMenu"),
                         pause_button, pause_menu, haptic, countdown(), campaign_complete()]}


def finish_screen():
    coins = [{"name": f"Coin{i}", "active": False, "components": [
        ui_rect((0, 0), (0, 0), (0, 0), (92, 92)), image([1, 1, 1, 1], "coin"), {"type": "PullableMoney"}]}
        for i in range(1, 13)]
    panel_star_size = {"Star1": 210, "Star2": 250, "Star3": 210}
    return {"#": "The victory and defeat panels and the money flight, written by tools/make_menus.py. The "
                 "level fills in the wallet and the canvas through overrides.",
            "name": "FinishScreen", "components": [
                full_rect(),
                {"type": "FinishMenu", "_levelsPreset": {"asset": "data/levels.json"},
                 "_trapsPreset": {"asset": "data/traps.json"}, "_moneyPuller": ref("Money"),
                 "_claimButtonElement": element("Claim", 0.9, 0.0),
                 "_restartButtonElement": element("Restart", 0.7, 0.0),
                 "_blackoutElement": element("Blackout", 0.0, 0.25),
                 "_titleElement": element("Title", 0.15, 0.05),
                 "_shineElement": element("Shine", 0.3, 0.0),
                 "_cardElement": element("Card", 0.6, 0.0),
                 "_rewardElement": element("Reward", 0.45, 0.0),
                 "_rewardText": ref("Reward/Value"), "_titleImg": ref("Title"),
                 "_title3StarSprite": "title_stars3", "_title2StarSprite": "title_stars2",
                 "_title1StarSprite": "title_stars1", "_titleDefeatSprite": "title_defeat",
                 "_cardPercentsText": ref("Card/Percents"), "_percentsAppearer": ref("Card/Percents"),
                 "_card": ref("Card"), "_cardIconBG": ref("Card/IconBG"), "_cardNameText": ref("Card/Name"), "_cardIcon": ref("Card/Icon"),
                 "_iconIdleScaler": ref("Card/Icon"), "_cardFillDuration": 1.0, "_cardFillCurve": "easeInOut",
                 "_starsDelay": 0.3, "_menuStarsAppearer": ref("Stars"),
                 "_menuStar1": ref("Stars/Star1/Full"), "_menuStar2": ref("Stars/Star2/Full"),
                 "_menuStar3": ref("Stars/Star3/Full")}],
            "children": [
                {"name": "Blackout", "active": False, "components": [
                    full_rect(), image([0.02, 0.03, 0.06, 0.72], raycast=True), {"type": "GroupOpacity"},
                    fader("Blackout", 0.3)]},
                {"name": "Shine", "active": False, "components": [
                    ui_rect((0.5, 0.5), (0.5, 0.5), (0, 420), (1100, 1100)), image([1, 0.88, 0.45, 0.22], "rays"),
                    {"type": "UIRotator", "_rotationSpeed": 0.25}, scaler(0.5)]},
                {"name": "Title", "active": False, "components": [
                    ui_rect((0.5, 0.5), (0.5, 0.5), (0, 720), (860, 301)), image([1, 1, 1, 1], "title_stars3"),
                    scaler(0.35)]},
                {"name": "Stars", "active": False, "components": [
                    ui_rect((0.5, 0.5), (0.5, 0.5), (0, 420), (760, 260)), scaler(0.35),
                    {"type": "UIElement", "_appearers": [ref("Stars")]}],
                 "children": [star(n, x, y, panel_star_size[n])
                              for n, x, y in (("Star1", -250, -10), ("Star2", 0, 20), ("Star3", 250, -10))]},
                {"name": "Reward", "active": False, "components": [
                    ui_rect((0.5, 0.5), (0.5, 0.5), (0, 120), (540, 160)),
                    image([0.08, 0.09, 0.14, 0.7], "panel_rounded"), scaler(0.3)], "children": [
                    {"name": "Coin", "components": [ui_rect((0, 0.5), (0, 0.5), (96, 0), (120, 120)),
                                                    image([1, 1, 1, 1], "coin")]},
                    {"name": "Value", "components": [ui_rect((0, 0), (1, 1), (60, 0), (-130, 0)), text("0", 104)]}]},
                {"name": "Card", "active": False, "components": [
                    ui_rect((0.5, 0.5), (0.5, 0.5), (0, -290), (480, 460)),
                    image([1, 1, 1, 0.96], "panel_rounded"), scaler(0.3)], "children": [
                    {"name": "Label", "components": [ui_rect((0, 1), (1, 1), (0, -46), (0, 70)),
                                                     text("NEW TRAP", 48, color=DARK, outline=0)]},
                    {"name": "Name", "components": [ui_rect((0, 1), (1, 1), (0, -104), (-20, 60)),
                                                    text("", 44, color=[0.93, 0.48, 0.13, 1], outline=0)]},
                    {"name": "IconBG", "components": [ui_rect((0.5, 0.5), (0.5, 0.5), (0, -20), (190, 190)),
                                                      image([0.72, 0.74, 0.8, 1], "circle")]},
                    {"name": "Icon", "components": [
                        ui_rect((0.5, 0.5), (0.5, 0.5), (0, -20), (170, 170)),
                        image([1, 1, 1, 1], "trap_lazer_gun", fill="Vertical", amount=0.0),
                        {"type": "IdleScaler", "enabled": False, "_cycleDuration": 1.2, "_maxScale": [1.12, 1.12, 1],
                         "_curve": "easeInOut"}]},
                    {"name": "Percents", "components": [ui_rect((0, 0), (1, 0), (0, 56), (0, 80)),
                                                        text("0%", 64, color=DARK, outline=0), scaler(0.25)]}]},
                button("Claim", (0, -640), (580, 176), [0.3, 0.76, 0.36, 1], "CLAIM",
                       [call(".", "FinishMenu", "NextLevel")]),
                button("Restart", (0, -640), (580, 176), [0.95, 0.55, 0.2, 1], "RESTART",
                       [call(".", "FinishMenu", "NextLevel")]),
                {"name": "Money", "components": [
                    full_rect(),
                    {"type": "MoneyPuller", "_origin": ref("Reward/Coin"), "_spreadRadiusInPercents": 0.3, "_minDuration": 1.2, "_maxDuration": 1.5,
                     "_moveToTargetCurve": "easeInOut", "_spreadCurve": EASE_OUT,
                     "_gatheringToTargetCurve": EASE_IN}],
                 "children": coins},
            ]}


# ---- The card offer -------------------------------------------------------------------------

CARD_OUTLINE = (0.08, 0.09, 0.15, 1)
CARD_INK = [0.14, 0.16, 0.26, 1]
# The upgrade cards, in the order the offer lists them: (upgrade type, name on the card, icon).
UPGRADES = [("Size", "SIZE", "size"), ("Speed", "SPEED", "speed"), ("Damage", "DAMAGE", "damage"),
            ("EnemyCount", "ENEMIES", "enemies")]


def card_rect(pos=(0, 0), size=(0, 0)):
    """A rect at `pos` from its parent's centre."""
    return {"type": "UiRect", "_anchoredPosition": list(pos), "_sizeDelta": list(size)}


def card_fill(size=(0, 0)):
    """A rect filling its parent, grown (or, negative, shrunk) by `size`."""
    return {"type": "UiRect", "_anchorMin": [0, 0], "_anchorMax": [1, 1], "_sizeDelta": list(size)}


def card_text(value, size, color=(1, 1, 1, 1), outline=4):
    return text(value, size, color, outline, CARD_OUTLINE)


def card(kind, comment, fields, disc, band, name, name_size, over_disc=(), under_band=()):
    """A card of the offer: the frame, the icon disc (`disc` its colour) with `over_disc` on it, the
    name on its band (`band` its colour), `under_band` and the line saying what the pick does; a
    press calls the `kind` component's OnCardClicked."""
    return {"#": comment, "name": kind, "active": False, "components": [
        card_rect(size=(320, 560)),
        {"type": "CustomButton", "_useScaling": True, "_pressingScale": [0.95, 0.95, 1],
         "_pointerClick": [call(".", kind, "OnCardClicked")]},
        dict({"type": kind}, **fields)], "children": [
        {"name": "Rim", "components": [card_fill(), image([0.93, 0.48, 0.13, 1], "panel_rounded", raycast=True)]},
        {"name": "Face", "components": [card_fill((-16, -16)), image([0.97, 0.95, 0.9, 1], "panel_rounded")]},
        {"name": "IconBG", "components": [card_rect((0, 100), (220, 220)), image(disc, "circle")]}, *over_disc,
        {"name": "NameBG", "components": [card_rect((0, -65), (284, 84)), image(band, "panel_rounded")],
         "children": [{"name": "Name", "components": [card_fill((-12, -12)), card_text(name, name_size)]}]},
        *under_band,
        {"name": "Line", "components": [card_rect((0, -240), (296, 80)), card_text("", 26, CARD_INK, 0)]}]}


def trap_card():
    """The trap card: the kind's icon and name from the catalogue entry its _trapIndex picks, and
    a star per shop upgrade bought."""
    star = "Stars/Star"
    icon = {"name": "Icon", "active": False, "components": [card_rect((0, 100), (170, 170)), image([1, 1, 1, 1])]}
    stars = {"name": "Stars", "active": False, "components": [card_rect((0, -155), (284, 64)),
                                                             {"type": "RowLayout", "_spacing": 8}], "children": [
        {"name": "Star", "active": False, "components": [
            card_rect((0, 0), (60, 60)),
            {"type": "Icon", "_fullIcon": ref(f"{star}/Full"), "_emptyIcon": ref(f"{star}/Empty"),
             "_fullStarAppearer": ref(f"{star}/Full")}], "children": [
            {"name": "Empty", "components": [card_fill(), image([0.32, 0.34, 0.44, 1], "star")]},
            {"name": "Full", "active": False, "components": [
                card_fill(), image([1, 0.8, 0.22, 1], "star"), prefab_writer.scaler(0.25),
                {"type": "UIElement", "_appearers": [ref(f"{star}/Full")]}]}]}]}
    return card("TrapCard", "One trap card of the offer, written by tools/make_menus.py; its kind is the "
                            "TrapCard's _trapIndex, set by each instance in prefabs/card_panel.json.",
                {"_trapIndex": 0, "_trapsPreset": {"asset": "data/traps.json"}, "_changeName": False,
                 "_cardBG": ref("Face"), "_nameBG": ref("NameBG"), "_iconBG": ref("IconBG"), "_icon": ref("Icon"),
                 "_orangeNameBackSprite": "panel_frame", "_nameText": ref("NameBG/Name"),
                 "_starTemplate": ref(f"{star}"), "_starsParent": ref("Stars"), "_descriptionText": ref("Line")},
                [0.8, 0.88, 1.0, 1], [0.22, 0.46, 0.92, 1], "", 34, over_disc=[icon], under_band=[stars])


def upgrade_card():
    """The upgrade card: its name, level and what the pick does. Each instance sets its upgrade
    type and name and brings its picture (prefabs/upgrade_icons/)."""
    level = {"name": "Level", "components": [card_rect((0, -155), (284, 64)),
                                             card_text("LEVEL 1", 44, (1, 0.8, 0.22, 1), 5)]}
    return card("UpgradeCard", "One upgrade card of the offer, written by tools/make_menus.py; each instance in "
                               "prefabs/card_panel.json sets the UpgradeCard's _upgradeType and the name, and adds "
                               "its icon.",
                {"_upgradeType": "Size", "_name": ref("NameBG/Name"), "_level": ref("Level"),
                 "_levelTextPrefix": "LEVEL", "_descriptionText": ref("Line")},
                [0.82, 0.95, 0.84, 1], [0.2, 0.66, 0.36, 1], "SIZE", 40, under_band=[level])


def icon_part(name, sprite, pos, size, color=CARD_INK):
    return {"name": name, "components": [card_rect(pos, size), image(color, sprite)]}


def upgrade_icons():
    """Each upgrade card's picture over its icon disc: one image, or a group of them."""
    parts = {
        "size": [icon_part("Icon", "arrow_up", (0, 100), (150, 150))],
        "speed": [icon_part("Arrow1", "arrow_right", (-22, 100), (130, 130)),
                  icon_part("Arrow2", "arrow_right", (30, 100), (130, 130))],
        "damage": [icon_part("Icon", "star", (0, 100), (170, 170), [0.93, 0.36, 0.22, 1])],
        # Three stickmen, the middle one nearer.
        "enemies": [icon_part("Body1", "panel_rounded", (-52, 46.4), (49.6, 67.2)),
                    icon_part("Head1", "circle", (-52, 105.6), (43.2, 43.2)),
                    icon_part("Body2", "panel_rounded", (52, 46.4), (49.6, 67.2)),
                    icon_part("Head2", "circle", (52, 105.6), (43.2, 43.2)),
                    icon_part("Body3", "panel_rounded", (0, 44.0), (62.0, 84.0)),
                    icon_part("Head3", "circle", (0, 118.0), (54.0, 54.0))],
    }
    icons = {}
    for name, pieces in parts.items():
        icon = pieces[0] if len(pieces) == 1 else {"name": "Icon", "components": [card_fill()], "children": pieces}
        icons[name] = dict({"#": f"The picture on the {name} upgrade card, written by tools/make_menus.py."}, **icon)
    return icons


def card_object_name(trap):
    """A trap card's object name: the catalogue name without its spaces ("Baseball Bat" -> BaseballBat)."""
    return "".join(ch for ch in trap["Name"] if ch.isalnum())


def card_panel(traps):
    """The card offer: a full-screen selector with a trap card per catalogue entry (by index, in
    catalogue order) and an upgrade card per upgrade type, all switched off until offered."""
    trap_cards = [{"prefab": "prefabs/trap_card.json", "name": card_object_name(trap),
                   "overrides": {"": {"TrapCard": {"_trapIndex": index}}}} for index, trap in enumerate(traps)]
    upgrade_cards = [{"prefab": "prefabs/upgrade_card.json", "name": kind,
                      "overrides": {"": {"UpgradeCard": {"_upgradeType": kind}}, "NameBG/Name": {"Text": {"_text": label}}},
                      "children": [{"prefab": f"prefabs/upgrade_icons/{icon}.json"}]}
                     for kind, label, icon in UPGRADES]
    return {"#": "The card offer, written by tools/make_menus.py: a full-screen selector under the level's Canvas. "
                 "Cards are authored switched off; the selector switches on the offered ones and the row lays them "
                 "out. One trap card per catalogue entry (data/traps.json, by index) and one upgrade card per "
                 "upgrade type. A test level can point CardsSelectorMenu._upgradeTester at its UpgradesTester "
                 "through an override.",
            "name": "CardsSelector", "components": [
                card_fill(),
                {"type": "CardsSelectorMenu", "_panelAppearer": ref("Panel"), "_panelCG": ref("Panel"),
                 "_cardsPoolSize": 3, "_delayRatio": 0.5, "_alphaCurve": "easeInOut"}],
            "children": [{"name": "Panel", "active": False, "components": [
                card_fill(), {"type": "GroupOpacity", "_alpha": 0},
                prefab_writer.scaler(0.4, _disappearedScale=[0.85, 0.85, 1])], "children": [
                {"name": "Shade", "components": [card_fill((1200, 1200)),
                                                 image([0.03, 0.04, 0.09, 0.62], raycast=True)]},
                {"name": "Title", "components": [card_rect((0, 420), (1000, 120)), card_text("CHOOSE A CARD", 76, outline=6)]},
                {"name": "Cards", "components": [card_rect((0, 0), (1040, 560)), {"type": "RowLayout", "_spacing": 30}],
                 "children": trap_cards + upgrade_cards}]}]}


def main():
    write("assets/prefabs/wallet.json", wallet())
    write("assets/prefabs/level_menus.json", level_menus())
    write("assets/prefabs/finish_screen.json", finish_screen())
    write("assets/prefabs/home_screen.json", home_screen())
    with open("assets/data/traps.json") as f:
        traps = json.load(f)["Traps"]
    write("assets/prefabs/card_panel.json", card_panel(traps))
    write("assets/prefabs/trap_card.json", trap_card())
    write("assets/prefabs/upgrade_card.json", upgrade_card())
    for name, icon in upgrade_icons().items():
        write(f"assets/prefabs/upgrade_icons/{name}.json", icon)


if __name__ == "__main__":
    main()
