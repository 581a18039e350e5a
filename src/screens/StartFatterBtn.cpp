/*
 * Offers a reward for watching a video: a click pauses the music and plays the ad, and
 * OnVideoSuccess hides the button, shows an effect at the player and calls LongerDraw. The ad's
 * callbacks may come after the button is gone, so the success path checks it first. The battle is
 * reached through the HUD panel and remembered once found.
 */
#include "screens/StartFatterBtn.h"

#include <string>

#include "ads/AdManager.h"
#include "app/audio/AudioController.h"
#include "app/root/Game.h"
#include "base/Localization.h"
#include "base/ResourceManager.h"
#include "battle/MBattleController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "roles/Player.h"
#include "screens/MBattleMainUI.h"

namespace game {

namespace {
void ResumeMusic() {
    if (AudioController* audio = AudioController::existing()) audio->ResumeMusic();
}
}  // namespace

void StartFatterBtn::Awake() {
    engine::Ref<StartFatterBtn> self = this;
    if (auto* button = GetComponent<engine::Button>())
        button->onClick.AddListener([self] {
            if (self) self->OnClick();
        });
}

MBattleController* StartFatterBtn::battleController() {
    // A failed search is not remembered, so the next call looks again.
    if (!m_BattleController)
        if (MBattleMainUI* hud = GetComponentInParent<MBattleMainUI>(true))
            m_BattleController = hud->mBattleController();
    return m_BattleController.get();
}

void StartFatterBtn::OnClick() {
    Game* root = Game::Instance();
    AdManager* ads = root ? root->adManager() : nullptr;
    // Leaves before the music is paused, since without an ad no callback would resume it.
    if (!ads) return;
    if (AudioController* audio = AudioController::existing()) audio->PauseMusic();
    engine::Ref<StartFatterBtn> self = this;
    ads->PlayVideoAd(
        [self] {
            // Each of the three callbacks resumes the music itself, and here that comes before the
            // check on the button, so the music returns even when the button no longer exists.
            ResumeMusic();
            if (self) self->OnVideoSuccess();
        },
        [] { ResumeMusic(); },
        [](const std::string&) {
            ResumeMusic();
            if (Game* g = Game::Instance())
                g->ShowNoticePanel(Localization::instance().GetValue("ad_not_ready"));
        });
}

void StartFatterBtn::OnVideoSuccess() {
    // The offer is withdrawn first, even when no player is found to reward.
    gameObject()->SetActive(false);
    MBattleController* battle = battleController();
    Player* player = battle ? battle->me() : nullptr;
    if (!player) return;
    // The effect is optional: a missing prefab skips it, and the player still gets the longer
    // draw.
    if (auto* pref = ResourceManager::Load<engine::GameObject>(UpgradeFXPath)) {
        engine::GameObject* fx =
            engine::Instantiate(pref, player->transform()->position(), engine::Quaternion::identity, nullptr);
        if (fx) engine::Object::Destroy(fx, UpgradeFXLife);
    }
    player->LongerDraw();
}

}  // namespace game
