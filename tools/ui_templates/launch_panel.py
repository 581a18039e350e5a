"""The splash display's panel: Scene/Launch/LaunchPanel. Its launch images are drawn with the
UI toolkit: the title over a stroke of light, then the studio line."""
from ui import *


def rotated(n, degrees):
    n["components"][0]["type"] = "RectTransform"
    n.setdefault("transform", {})["rotation"] = [0, 0, degrees]
    return n


def blade_art():
    # A stroke of light: a wide soft glow, a brighter band and a white core, at an angle.
    layers = [("Glow", (940, 150), "#3DF2FF22"), ("Halo", (900, 90), "#3DF2FF55"), ("Band", (860, 40), "#3DF2FFC0"), ("Core", (820, 14), "#FFFFFF")]
    return node("Blade", (0, 180), (900, 200), children=[
        rotated(node(name, (0, 0), size, [image(color)]), 18) for name, size, color in layers])


def template():
    title = node("TitleImage", stretch=True, active=False, children=[
        blade_art(),
        label("Title", "Lightstroke", (0, -120), (1000, 200), 140, WHITE, "splash_title"),
    ])
    studio = node("StudioImage", stretch=True, active=False, children=[
        node("Mark", (0, 120), (180, 180), [image("#3DF2FF", 3)]),
        label("Studio", "Made with light by a tiny studio", (0, -60), (1000, 120), 54, "#CFE8FF", "splash_studio"),
    ])
    children = [
        node("Background", stretch=True, components=[image("#0E1A2B", 0, True)]),
        node("SplashImg", (0, 0), (600, 600), [image("#FFFFFF", 0)]),
        title, studio,
    ]
    root = node("LaunchPanel", stretch=True, components=[
        {"type": "Canvas", "sortingOrder": 150}, {"type": "CanvasScaler", "matchWidthOrHeight": 0},
        {"type": "GraphicRaycaster"},
        {"type": "SplashPanel", "splashImg": "SplashImg", "launchImages": [
            {"content": "TitleImage", "showTime": 1.2}, {"content": "StudioImage", "showTime": 1.0}]}],
        children=children)
    root["active"] = False
    return root


if __name__ == "__main__":
    write("Scene/Launch/LaunchPanel", template())
