#pragma once
// This game's part of the user record: the skin in use and the bought skins.
#include <vector>

#include "app/user/GameUser.h"

namespace game {

class MGameUser : public GameUser {
public:
    int curRoleId() const { return m_CurRoleId; }
    const std::vector<int>& skins() const { return m_Skins; }

    // The default skin is owned without being listed.
    bool IsSkinUnlock(int skinId) const;
    // Buys a skin with coins; false (nothing changed) when owned, unknown or too dear.
    bool AddSkin(int id);
    void UpdateCurSkinId(int skinId);

    std::unique_ptr<LocalUserData> GetLocalUserData() const override;

protected:
    void _Init(const LocalUserData& data) override;

private:
    int m_CurRoleId = 0;
    std::vector<int> m_Skins;
};

}  // namespace game
