/*
 * Builds the skin table once, on the first call of instance(), and finds a skin by a linear search
 * over its six entries.
 */
#include "app/user/ConstantData.h"

namespace game {

ConstantData& ConstantData::instance() {
    static ConstantData data;
    return data;
}

ConstantData::ConstantData()
    : m_Skins{{1, 0, true},    {2, 1500, true}, {3, 2000, true},
              {4, 3000, true}, {5, 4000, true}, {6, 5000, true}} {}

const ConstSkinData* ConstantData::GetSkin(int skinId) const {
    for (auto& s : m_Skins)
        if (s.skinId == skinId) return &s;
    return nullptr;
}

}  // namespace game
