"""The settings screen: Scene/Home/UI/SettingPanel/SettingPanel."""
from ui import *

ROWS = [("Music", "settings_music", ICON_MUSIC, 380), ("Sound", "settings_sound", ICON_SOUND, 220),
        ("Vibration", "settings_vibration", ICON_VIBRATION, 60)]
LANGUAGES = [("CN", "简体中文"), ("EN", "English"), ("TC", "繁體中文")]


def switch_row(name, key, code, y):
    sw = f"{name}Row/Switch"
    return node(f"{name}Row", (0, y), (800, 130), children=[
        icon("Icon", code, (-340, 0), (100, 100), 76, BLUE),
        node("Label", (-60, 0), (440, 120), [text_comp(name, 56, DARK, 3), {"type": "LocalizationText", "key": key}]),
        node("Switch", (290, 0), (200, 96), [
            image(GREEN, 1, True), {"type": "Toggle", "isOn": True}, {"type": "ButtonSFX"},
            {"type": "SettingPanelToggle", "handle": f"{sw}/Knob", "track": sw, "onPos": 52, "offPos": -52}], [
            node("Knob", (52, 0), (80, 80), [image(WHITE, 2)])]),
    ])


def language_row():
    toggles = []
    for i, (code, title) in enumerate(LANGUAGES):
        toggles.append(node(code, (-265 + 265 * i, -90), (245, 110), [
            image("#E4E9F0", 1, True),
            {"type": "Toggle", "group": "LanguageRow", "graphic": f"LanguageRow/{code}/On"},
            {"type": "ButtonSFX"}], [
            node("On", stretch=True, components=[image(BLUE)]),
            fill_label("Label", title, 44, DARK)]))
    return node("LanguageRow", (0, -140), (800, 300), [{"type": "ToggleGroup"}], [
        icon("Icon", ICON_LANGUAGE, (-340, 60), (100, 100), 76, BLUE),
        node("Label", (-60, 60), (440, 120), [text_comp("Language", 56, DARK, 3),
                                             {"type": "LocalizationText", "key": "settings_language"}]),
    ] + toggles)


def template():
    children = [
        node("Card", (0, 0), (900, 1180), [image(PANEL)]),
        node("Title", (0, 520), (900, 150), [image(BLUE)], [fill_label("Label", "Settings", 72, WHITE, "settings_title")]),
        button("CloseBtn", (380, 520), (120, 120), "#FFFFFF00", None, None, 90, ICON_CLOSE),
    ] + [switch_row(*r) for r in ROWS] + [
        language_row(),
        label("NoticeText", "", (0, -470), (800, 80), 36, GREY),
    ]
    return panel_root("SettingPanel", {
        "type": "SettingPanel", "backgroundAlpha": 0.6, "settingNoticeText": "NoticeText",
        "musicPanelToggle": "MusicRow/Switch", "soundPanelToggle": "SoundRow/Switch",
        "vibrationToggle": "VibrationRow/Switch",
        "languageToggles": [f"LanguageRow/{c}" for c, _ in LANGUAGES], "closeBtn": "CloseBtn"}, children)


if __name__ == "__main__":
    write("Scene/Home/UI/SettingPanel/SettingPanel", template())
