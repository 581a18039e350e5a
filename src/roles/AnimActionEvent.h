#pragma once
// Receiver of animation events on a character's model: it knows the player it belongs to.
#include "engine/core/Behaviour.h"

namespace game {

class Player;

class AnimActionEvent : public engine::Behaviour {
    LS_COMPONENT(AnimActionEvent, engine::Behaviour)
public:
    // The player among the parents, found before the first frame.
    Player* player() const { return m_Player.get(); }

    void Start() override;

private:
    engine::Ref<Player> m_Player;
};

}  // namespace game
