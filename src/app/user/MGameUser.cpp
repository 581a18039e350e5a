/*
 * Adds the skin in use and the bought skins to the user record. GameUser drives both overrides:
 * Init hands the loaded record to _Init, and UpdateLocalData asks GetLocalUserData for the content
 * to write. A purchase or a change of skin ends in UpdateLocalData, which rewrites the save file.
 */
#include "app/user/MGameUser.h"

#include <algorithm>

#include "app/user/ConstantData.h"
#include "app/user/LocalUserData.h"
#include "engine/core/Debug.h"

namespace game {

void MGameUser::_Init(const LocalUserData& data) {
    auto* m = dynamic_cast<const MLocalUserData*>(&data);
    if (!m) {
        engine::Debug::LogError("user data is not this game's record; skins not loaded");
        return;
    }
    m_CurRoleId = m->curRoleId;
    if (m->skins) m_Skins = *m->skins;
}

std::unique_ptr<LocalUserData> MGameUser::GetLocalUserData() const {
    return std::make_unique<MLocalUserData>(MLocalUserData::User2Data(*this));
}

bool MGameUser::IsSkinUnlock(int skinId) const {
    return skinId == ConstantData::defaultSkin ||
           std::find(m_Skins.begin(), m_Skins.end(), skinId) != m_Skins.end();
}

bool MGameUser::AddSkin(int id) {
    if (IsSkinUnlock(id)) {
        engine::Debug::LogErrorFormat("skin {} is already owned", id);
        return false;
    }
    const ConstSkinData* skin = ConstantData::instance().GetSkin(id);
    if (!skin) return false;
    if (coin() < static_cast<float>(skin->price)) {
        engine::Debug::LogError("coin not enough");
        return false;
    }
    // The false holds back the save inside ReduceCoin, so the single write below stores the lower
    // balance and the new skin together.
    ReduceCoin(skin->price, false);
    m_Skins.push_back(id);
    UpdateLocalData();
    return true;
}

void MGameUser::UpdateCurSkinId(int skinId) {
    if (skinId == m_CurRoleId) return;
    m_CurRoleId = skinId;
    UpdateLocalData();
}

}  // namespace game
