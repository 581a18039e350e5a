#pragma once
// The fixed skin table with prices in coins.
#include <vector>

namespace game {

struct ConstSkinData {
    int skinId = 0;
    int price = 0;
    bool enabled = true;
};

class ConstantData {
public:
    static constexpr int defaultSkin = 1;

    static ConstantData& instance();

    const std::vector<ConstSkinData>& skins() const { return m_Skins; }
    // The entry, or null when the table has no such skin.
    const ConstSkinData* GetSkin(int skinId) const;

private:
    ConstantData();
    std::vector<ConstSkinData> m_Skins;
};

}  // namespace game
