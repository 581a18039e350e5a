"""The skins screen: Scene/Home/UI/SkinsListPanel. The level above the item card is the
preview stage, and a press there leaves the screen."""
from ui import *

COIN_MARK = "\ue227"


def coin(name, pos, size):
    return node(name, pos, (size, size), [image(GOLD, 2)], [icon("Mark", COIN_MARK, (0, 0), (size, size), size * 0.7, "#B8860B")])


def item_template():
    p = "SkinsItemPref"
    return node(p, (0, 0), (280, 280), [
        image("#FFFFFF00", 1, True), {"type": "Button"}, {"type": "ButtonSFX"},
        {"type": "SkinsItem", "icon": f"{p}/Card/Icon", "lockImg": f"{p}/Card/Lock",
         "priceText": f"{p}/Card/PriceBadge/PriceText", "selectSign": f"{p}/SelectSign",
         "confirmBtn": f"{p}/SelectSign/ConfirmBtn"}], [
        node("Card", (0, 0), (272, 272), [image("#1F2937")], [
            node("Icon", (0, 10), (230, 230), [image(WHITE, 0)]),
            node("Lock", stretch=True, components=[image("#1F2937A0")], children=[
                icon("Mark", ICON_LOCK, (0, 20), (120, 120), 96, WHITE)]),
            node("PriceBadge", (0, -100), (220, 64), [image(GOLD)], [
                coin("Coin", (-72, 0), 46),
                node("PriceText", (20, 0), (150, 64), [text_comp("0", 44, DARK)])]),
        ]),
        # A frame drawn over the card, and the confirm button in its corner.
        node("SelectSign", (0, 0), (300, 300), active=False, children=[
            node("Top", (0, 144), (300, 12), [image(ORANGE, 0)]),
            node("Bottom", (0, -144), (300, 12), [image(ORANGE, 0)]),
            node("Left", (-144, 0), (12, 300), [image(ORANGE, 0)]),
            node("Right", (144, 0), (12, 300), [image(ORANGE, 0)]),
            button("ConfirmBtn", (112, 112), (96, 96), GREEN, None, None, 64, ICON_CHECK)]),
    ], active=False)


def template():
    children = [
        node("GoBack", (0, 280), (1080, 1400), [image("#FFFFFF00", 0, True), {"type": "UITouchObject"}], [
            node("Back", (-440, 580), (130, 130), [image("#FFFFFFD0")], [icon("Icon", ICON_BACK, (0, 0), (130, 130), 84, DARK)]),
        ]),
        node("Title", (0, 860), (420, 110), [image("#1F2937C0")], [fill_label("Label", "Blades", 60, WHITE, "skins_title")]),
        node("Coins", (370, 860), (300, 100), [image("#1F2937C0")], [
            coin("Coin", (-100, 0), 70),
            node("CoinText", (30, 0), (190, 100), [text_comp("0", 54, WHITE)])]),
        node("Card", (0, -590), (1040, 720), [image("#F6F7FBF0")]),
        node("ItemsParent", (0, -590), (920, 600), [{
            "type": "GridLayoutGroup", "cellSize": [280, 280], "spacing": [40, 40], "constraint": 1,
            "constraintCount": 3, "childAlignment": 4}]),
        node("BuyBtn", (0, -150), (620, 150), [image(ORANGE, 1, True), {"type": "Button"}, {"type": "ButtonSFX"}], [
            node("Label", (-120, 0), (240, 150), [text_comp("Buy", 60, WHITE), {"type": "LocalizationText", "key": "skins_buy"}]),
            coin("Coin", (50, 0), 70),
            node("Price", (180, 0), (200, 150), [text_comp("0", 60, WHITE, 3)]),
        ], active=False),
        item_template(),
    ]
    return panel_root("SkinsListPanel", {
        "type": "SkinsListPanel", "goBack": "GoBack", "itemsParent": "ItemsParent",
        "skinsItemPref": "SkinsItemPref", "buyBtn": "BuyBtn", "buyPriceText": "BuyBtn/Price",
        "coinText": "Coins/CoinText"}, children, background=False)


if __name__ == "__main__":
    write("Scene/Home/UI/SkinsListPanel", template())
