"""The result screen: Scene/Result/UI/ResultPanel/ResultPanel."""
from ui import *

STEPS = 3
BAR_W = 800


def bar_segments():
    # Multipliers along the bar for Steps = 3: 2 | 3 | 4 | 3 | 2 (the middle counts double).
    edges = [0, 1 / 6, 2 / 6, 4 / 6, 5 / 6, 1]
    values = [2, 3, 4, 3, 2]
    colors = {2: BLUE, 3: GREEN, 4: ORANGE}
    segs = []
    for i, v in enumerate(values):
        x0, x1 = edges[i] * BAR_W - BAR_W / 2, edges[i + 1] * BAR_W - BAR_W / 2
        segs.append(node(f"Seg{i}", ((x0 + x1) / 2, 0), (x1 - x0 - 6, 90), [image(colors[v])],
                         [fill_label("Label", f"x{v}", 44)]))
    return segs


def template():
    tap = node("TapTiming", (0, 0), (900, 420), [{
        "type": "TapTimingView", "DefaultButtonDock": "TapTiming/DefaultButtonDock",
        "TapTimingButtonDock": "TapTiming/TapTimingButtonDock",
        "ClaimButton": "TapTiming/TapTimingButtonDock/ClaimButton",
        "Arrow": "TapTiming/TapTimingButtonDock/ArrowTrack/Arrow", "MinPos": -BAR_W / 2, "MaxPos": BAR_W / 2,
        "Steps": STEPS, "Text": "TapTiming/TapTimingButtonDock/ClaimButton/Label",
        "defaultMultiText": "TapTiming/DefaultButtonDock/AdMultiBtn/Label"}], [
        node("TapTimingButtonDock", stretch=True, active=False, children=[
            node("Bar", (0, -20), (BAR_W + 20, 110), [image(DARK)], bar_segments()),
            node("ArrowTrack", (0, 62), (BAR_W, 10), children=[
                icon("Arrow", ICON_ARROW_DOWN, (0, 0), (110, 110), 130, ORANGE)]),
            button("ClaimButton", (0, -170), (640, 150), ORANGE, "Claim x2", None, 60, ICON_VIDEO),
        ]),
        node("DefaultButtonDock", stretch=True, children=[
            button("AdMultiBtn", (0, -170), (640, 150), ORANGE, "Claim x3", None, 60, ICON_VIDEO),
        ]),
    ])
    star_pref = node("StarPref", (0, 0), (180, 180), [image("#D6DCE4", 4), {"type": "Star", "starIcon": "StarPref/Icon"}],
                     [node("Icon", stretch=True, components=[image(GOLD, 4)])], active=False)
    stars = node("StarParent", (0, -180), (720, 200), [{
        "type": "HorizontalLayoutGroup", "spacing": 40, "childAlignment": 4, "childControlWidth": False,
        "childControlHeight": False, "childForceExpandWidth": False, "childForceExpandHeight": False}])
    win = node("WinGo", (0, 500), (900, 150), [image(GOLD)], [
        fill_label("Title", "Level complete!", 76, WHITE, "result_win"), stars])
    lose = node("LoseGo", (0, 500), (900, 150), [image(RED)], [
        fill_label("Title", "Defeated", 76, WHITE, "result_lose"),
        icon("Heart", ICON_HEART, (0, -180), (200, 200), 170, "#E5484D"),
        button("SkipBtn", (0, -1220), (640, 150), GREEN, "Revive", "revive", 60, ICON_VIDEO),
    ])
    coins = node("Coins", (0, 160), (700, 130), children=[
        node("CoinIcon", (-170, 0), (120, 120), [image(GOLD, 2)], [icon("Mark", "\ue227", (0, 0), (100, 100), 80, "#B8860B")]),
        node("AddScoreText", (60, 0), (360, 130), [text_comp("0", 100, DARK)]),
    ])
    children = [
        node("Fx", (0, 0), (900, 900), [image("#FFC70033", 3)]),
        node("Card", (0, -50), (980, 1540), [image(PANEL)]),
        label("LevelText", "level1", (0, 640), (700, 100), 60, GREY),
        win, lose, coins, tap,
        button("NextBtn", (0, -360), (640, 150), ORANGE, "Next", "next", 60, ICON_NEXT),
        button("LoseItBtn", (0, -360), (520, 120), "#FFFFFF00", "No, thanks", "no_thanks", 50, None,
               active=False, caption_color=GREY),
        button("AgainBtn", (0, -540), (560, 140), BLUE, "Play again", "play_again", 54, ICON_REPLAY),
        button("BackBtn", (110, -110), (140, 140), BLUE, None, None, 80, ICON_HOME),
        star_pref,
    ]
    # The home button sits in the top left corner.
    children[-2]["components"][0].update({"anchorMin": [0, 1], "anchorMax": [0, 1]})
    return panel_root("ResultPanel", {
        "type": "MResultSceneUI", "backgroundAlpha": 0.6,
        "addScoreText": "Coins/AddScoreText", "levelText": "LevelText", "winGo": "WinGo", "loseGo": "LoseGo",
        "againBtn": "AgainBtn", "adMultiBtn": "TapTiming/DefaultButtonDock/AdMultiBtn", "nextBtn": "NextBtn",
        "loseItBtn": "LoseItBtn", "skipBtn": "LoseGo/SkipBtn", "backBtn": "BackBtn",
        "starParent": "WinGo/StarParent", "starPref": "StarPref", "fx": "Fx",
        "delayShowObjs": ["AgainBtn", "BackBtn"], "tapTimingView": "TapTiming"}, children)


if __name__ == "__main__":
    write("Scene/Result/UI/ResultPanel/ResultPanel", template())
