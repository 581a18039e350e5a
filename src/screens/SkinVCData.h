#pragma once
// The skins as the skins screen sees them.
#include <vector>

namespace game {

struct SkinVCData {
    int skinId = 0;
    bool unlock = false;
    int price = 0;
};

struct SkinsListVCData {
    std::vector<SkinVCData> skins;  // in the order of the skin table
    int defaultSkin = 1;
};

}  // namespace game
