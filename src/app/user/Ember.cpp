/*
 * Stores the flag as 1 or 0; an absent key reads as false.
 */
#include "app/user/Ember.h"

#include "engine/core/Prefs.h"

namespace game {

bool Ember::loginNew() {
    return engine::Prefs::GetInt(LoginNewKey, 0) > 0;
}
void Ember::SetLoginNew(bool value) {
    engine::Prefs::SetInt(LoginNewKey, value ? 1 : 0);
}

}  // namespace game
