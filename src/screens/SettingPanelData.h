#pragma once
// What the settings screen shows.
#include "base/Localization.h"

namespace game {

struct SettingPanelData {
    bool musicOn = true;
    bool soundOn = true;
    bool vibrationOn = true;
    bool TestingMode = true;
    LanguageType languageType = LanguageType::EN;
};

}  // namespace game
