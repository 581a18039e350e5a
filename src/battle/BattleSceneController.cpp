/*
 * Builds the scene's screen stack on demand and passes music requests on to the audio controller.
 * The stack sits on a child object and is cached, so later calls return the same one while it
 * exists.
 */
#include "battle/BattleSceneController.h"

#include "app/audio/AudioController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "ui/MainSceneUIChangeAnim.h"
#include "ui/UITemplate.h"
#include "ui/ViewControllerNav.h"

namespace game {

ViewControllerNav* BattleSceneController::battleSceneNav() {
    if (ViewControllerNav* nav = m_DisplayControllerNav.get()) return nav;
    engine::GameObject* go = engine::GameObject::Create(NavObjectName);
    go->transform()->SetParent(transform(), false);
    auto* nav = go->AddComponent<ViewControllerNav>();
    m_DisplayControllerNav = nav;
    // The cover is optional: without it the stack is still returned, just with no change animation
    // assigned.
    if (engine::GameObject* cover = InstantiateUI(NavCoverPath, go->transform()))
        nav->UIChangeAnimation = cover->GetComponent<MainSceneUIChangeAnim>();
    return nav;
}

void BattleSceneController::PlayMusic(std::string_view path) {
    if (AudioController* audio = AudioController::instance()) audio->PlayMusic(path, MusicVolume);
}

}  // namespace game
