/*
 * Narrows a GameUser pointer to MGameUser, giving up ownership only once the cast succeeds.
 */
#include "app/root/GameData.h"

namespace game {

void MGameData::SetGameUser(std::unique_ptr<GameUser> user) {
    if (auto* m = dynamic_cast<MGameUser*>(user.get())) {
        user.release();
        m_User.reset(m);
    } else {
        m_User.reset();
    }
}

}  // namespace game
