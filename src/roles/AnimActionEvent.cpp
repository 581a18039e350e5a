/*
 * Looks up the owning player once, on Start, and keeps it.
 */
#include "roles/AnimActionEvent.h"

#include "engine/core/GameObject.h"
#include "roles/Player.h"

namespace game {

void AnimActionEvent::Start() {
    m_Player = GetComponentInParent<Player>();
}

}  // namespace game
