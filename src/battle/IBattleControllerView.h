#pragma once
// The battle controller's listener (the battle HUD). Listeners are components.
#include "battle/BattleResult.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace game {

class IBattleControllerView {
public:
    virtual ~IBattleControllerView() = default;

    // The battle started.
    virtual void OnBattleStart() = 0;
    // A floating number shown at a transform.
    virtual void AddNumInfo(int showNum, engine::Transform* refer, engine::Vector3 offset, bool moveUp,
                            engine::Vector3 moveUpTargetUVPos, bool follow) = 0;
    // The battle ended with this result.
    virtual void OnBattleEnd(const BattleResult& battleResult) = 0;
};

}  // namespace game
