#pragma once
// The level scene's entry point (generic part): its battle controller and the navigation
// stack of the scene's screens, plus the static music entry point.
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace game {

class BattleController;
class ViewControllerNav;

class BattleSceneController : public engine::Behaviour {
    LS_COMPONENT(BattleSceneController, engine::Behaviour)

    static constexpr const char* NavObjectName = "BattleSceneNav";
    static constexpr const char* NavCoverPath = "Scene/Common/UI/MainSceneUIChangeAnim";
    static constexpr const char* BattleMusicPath = "Music/pw_battle_01";
    static constexpr float MusicVolume = 0.5f;

    // The scene's screen stack, made on first use on a "BattleSceneNav" child, with the
    // transition cover when its template loads.
    ViewControllerNav* battleSceneNav();
    // The scene's battle controller, or null.
    BattleController* battleController() const { return m_Controller.get(); }

    // Stops all music, then loops the clip at `path` as music (nothing plays when it is missing).
    static void PlayMusic(std::string_view path);
    static void PlayBattleMusic() { PlayMusic(BattleMusicPath); }

protected:
    engine::Ref<ViewControllerNav> m_DisplayControllerNav;
    engine::Ref<BattleController> m_Controller;
};

}  // namespace game
