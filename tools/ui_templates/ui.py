"""Small builders for the screens' UI templates (JSON scene objects under assets/resources).

A node is a dict in the template format: name, layer, components, children. Positions are in
canvas units of the 1080 x 1920 portrait layout; (0, 0) is the parent's centre unless the
anchors say otherwise.
"""
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "resources")

# The palette of the game's look.
ORANGE = "#FF7A1A"
BLUE = "#2D9CDB"
GOLD = "#FFC700"
DARK = "#1F2937"
WHITE = "#FFFFFF"
RED = "#E5484D"
GREEN = "#2EBD6B"
GREY = "#9AA5B1"
PANEL = "#F6F7FB"

# Material icon code points.
ICON_VIDEO = "\ue04b"
ICON_REPLAY = "\ue042"
ICON_HOME = "\ue88a"
ICON_ARROW_DOWN = "\ue5c5"
ICON_NEXT = "\ue5c8"
ICON_LOCK = "\ue897"
ICON_CHECK = "\ue5ca"
ICON_CLOSE = "\ue5cd"
ICON_BACK = "\ue5c4"
ICON_MUSIC = "\ue405"
ICON_SOUND = "\ue050"
ICON_VIBRATION = "\ue62d"
ICON_LANGUAGE = "\ue894"
ICON_HEART = "\ue87d"

MIDDLE = 4


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=(0.5, 0.5), stretch=False):
    if stretch:
        return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def node(name, pos=(0, 0), size=(100, 100), components=(), children=(), active=True, stretch=False,
         anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    n = {"name": name, "layer": "UI",
         "components": [rect(pos, size, anchor, pivot, stretch)] + list(components)}
    if not active:
        n["active"] = False
    if children:
        n["children"] = list(children)
    return n


def image(color, shape=1, raycast=False):
    c = {"type": "Image", "color": color, "raycastTarget": raycast, "shape": shape}
    if shape == 1:
        c["imageType"] = 1
    return c


def text_comp(txt, size=48, color=WHITE, align=MIDDLE):
    return {"type": "Text", "text": txt, "fontSize": size, "color": color, "alignment": align,
            "raycastTarget": False}


def label(name, txt, pos=(0, 0), size=(600, 100), font=48, color=WHITE, key=None, active=True, align=MIDDLE):
    comps = [text_comp(txt, font, color, align)]
    if key:
        comps.append({"type": "LocalizationText", "key": key})
    return node(name, pos, size, comps, active=active)


def fill_label(name, txt, font=48, color=WHITE, key=None):
    comps = [text_comp(txt, font, color)]
    if key:
        comps.append({"type": "LocalizationText", "key": key})
    return node(name, stretch=True, components=comps)


def icon(name, code, pos=(0, 0), size=(100, 100), font=80, color=WHITE):
    return node(name, pos, size, [text_comp(code, font, color)])


def button(name, pos, size, color, caption=None, key=None, font=54, icon_code=None, children=(), active=True,
           caption_color=WHITE):
    kids = []
    if icon_code and caption is not None:
        kids.append(icon("Icon", icon_code, (-size[0] / 2 + 70, 0), (100, 100), 70, caption_color))
        kids.append(node("Label", (35, 0), (size[0] - 140, size[1]),
                         [text_comp(caption, font, caption_color)] +
                         ([{"type": "LocalizationText", "key": key}] if key else [])))
    elif icon_code:
        kids.append(icon("Icon", icon_code, (0, 0), size, font, caption_color))
    elif caption is not None:
        kids.append(fill_label("Label", caption, font, caption_color, key))
    kids.extend(children)
    return node(name, pos, size, [image(color, 1, True), {"type": "Button"}, {"type": "ButtonSFX"}], kids,
                active=active)


def panel_root(name, panel_component, children, sorting=0, background=True):
    comps = [{"type": "Canvas", "sortingOrder": sorting},
             {"type": "CanvasScaler", "matchWidthOrHeight": 0},
             {"type": "GraphicRaycaster"},
             dict(panel_component, showBackground=background)]
    n = node(name, stretch=True, components=comps, children=children)
    n["active"] = False
    return n


def write(path, template):
    out = os.path.join(ROOT, path + ".json")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "w", encoding="utf-8") as f:
        json.dump(template, f, indent=1, ensure_ascii=False)
        f.write("\n")
