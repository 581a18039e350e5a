"""The level list: Scene/Battle/UI/MapListPanel."""
from ui import *


def item_template():
    stars = [node(f"Star{i}", (-50 + 50 * i, -62), (44, 44), [image(GOLD, 4)]) for i in range(3)]
    return node("MapListItemPref", (0, 0), (200, 200), [
        image("#FFFFFF00", 1, True), {"type": "Button"}, {"type": "ButtonSFX"},
        {"type": "MapListItem", "lvText": "MapListItemPref/LvText", "activeGo": "MapListItemPref/ActiveGo",
         "disactiveGo": "MapListItemPref/DisactiveGo",
         "stars": ["MapListItemPref/Star0", "MapListItemPref/Star1", "MapListItemPref/Star2"]}], [
        node("ActiveGo", stretch=True, components=[image(ORANGE)]),
        node("DisactiveGo", stretch=True, components=[image(GREY)], active=False, children=[
            icon("Lock", ICON_LOCK, (0, 50), (80, 80), 60, WHITE)]),
        node("LvText", (0, 10), (200, 130), [text_comp("1", 96, WHITE)]),
    ] + stars, active=False)


def template():
    grid = node("ItemParent", (0, -150), (880, 1200), [{
        "type": "GridLayoutGroup", "cellSize": [190, 190], "spacing": [30, 30], "constraint": 1,
        "constraintCount": 4, "childAlignment": 1}])
    children = [
        node("Card", (0, -30), (960, 1480), [image(PANEL)]),
        node("Title", (0, 640), (960, 170), [image(BLUE)], [fill_label("Label", "Levels", 76, WHITE, "level_list_title")]),
        grid,
        button("BackBtn", (400, 640), (120, 120), "#FFFFFF00", None, None, 90, ICON_CLOSE),
        item_template(),
    ]
    return panel_root("MapListPanel", {
        "type": "MapListPanel", "backgroundAlpha": 0.6, "itemParent": "ItemParent",
        "MapListItemPref": "MapListItemPref", "backBtn": "BackBtn"}, children)


if __name__ == "__main__":
    write("Scene/Battle/UI/MapListPanel", template())
