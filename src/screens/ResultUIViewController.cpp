/*
 * Runs the result screen from a battle's data to the next level load. Init stores the data before
 * the view loads; WillLoadView requests an interstitial early, and OnLoadedViewEnd builds the
 * panel, fills it and plays the sound. The panel's buttons come back through the OnClick methods.
 * Leave() lets one way out through, and m_Multiplied lets one multiplier through. Ads answer
 * later, so their callbacks hold a Ref or copied values instead of a bare this.
 */
#include "screens/ResultUIViewController.h"
#include "screens/PanelLoad.h"

#include <fmt/format.h>

#include "ads/AdManager.h"
#include "ads/InterstitialPacing.h"
#include "app/LoadingSceneController.h"
#include "app/audio/AudioController.h"
#include "app/root/MGame.h"
#include "app/user/LocalUserData.h"
#include "app/user/MGameUser.h"
#include "base/GameDebug.h"
#include "battle/BattleSceneController.h"
#include "battle/BlockRound.h"
#include "battle/MBattleController.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "screens/ResultSceneUI.h"
#include "screens/RewardedVideo.h"
#include "ui/UITemplate.h"
#include "ui/ViewPath.h"

namespace game {

namespace {
AdManager* Ads() {
    Game* root = Game::Instance();
    return root ? root->adManager() : nullptr;
}
}  // namespace

void ResultUIViewController::Init(const PersonalResultPanelData& data) {
    m_Data = data;
}

// Requests an interstitial now so that it can be ready when the player leaves. The request is
// skipped only when the shared flag is already set and an ad reports ready.
void ResultUIViewController::WillLoadView() {
    ViewController::WillLoadView();
    AdManager* ads = Ads();
    if (InterstitialPacing::s_loadedInterstitial && ads && ads->isInterstitialReady()) return;
    InterstitialPacing::s_loadedInterstitial = true;
    if (ads) ads->LoadInterstitialAd();
}

void ResultUIViewController::OnLoadedViewEnd() {
    ViewController::OnLoadedViewEnd();
    // A panel that still exists is reused, and only its data is filled in again.
    if (!m_PersonalResultPanel) {
        m_PersonalResultPanel = InstantiatePanel<ResultSceneUI>(ViewPath::ResultPanel, transform());
        if (ResultSceneUI* panel = m_PersonalResultPanel.get()) {
            // Without the listener the panel's buttons would do nothing.
            panel->SetUiListener(this);
            panel->SetViewController(this);
        }
    }
    ResultSceneUI* panel = m_PersonalResultPanel.get();
    if (panel && m_Data) panel->Init(*m_Data);
    // The result sound is a sound effect: the audio service plays it only with sound on.
    if (m_Data && Game::Instance())
        if (AudioController* audio = AudioController::instance())
            audio->PlayBattleSound(m_Data->win ? WinSound : LoseSound, {0, 0, 0});
}

// Clearing the reference lets a later load build a new panel. m_Data is kept until OnDestroy, so
// that panel can still be filled.
void ResultUIViewController::OnViewDelete() {
    ViewController::OnViewDelete();
    if (ResultSceneUI* panel = m_PersonalResultPanel.get()) engine::Object::Destroy(panel->gameObject());
    m_PersonalResultPanel = nullptr;
}

void ResultUIViewController::OnDestroy() {
    m_Data.reset();
    ViewController::OnDestroy();
}

// A one-way latch: nothing in this class clears m_Leaving, so call it only when the exit really
// follows.
bool ResultUIViewController::Leave() {
    if (m_Leaving) return false;
    m_Leaving = true;
    return true;
}

void ResultUIViewController::OnClickAdMulti() {
    if (m_Multiplied || m_Leaving) return;
    engine::Ref<ResultUIViewController> self = this;
    PlayRewardedVideo([self] {
        if (!self) return;
        // Set only when the reward is paid: a second multiplier is refused.
        const bool paid = !self->m_Multiplied;
        self->OnAdMulti();
        if (paid) self->m_AdMultied = true;
    });
}

void ResultUIViewController::OnAdMulti() {
    MGame* root = MGame::instance();
    MGameUser* user = root ? root->MUser() : nullptr;
    // Level 0 or no user gives 3, level 2 gives 5.
    OnAdMulti((user ? user->multiRewardLv() : 0) + 3);
}

// Adds only the extra share, (multi - 1) times the coins, while the panel shows the full product.
// With 120 coins and multi = 3, the user gains 240 and the panel shows 360.
void ResultUIViewController::OnAdMulti(int multi) {
    if (!m_Data || m_Multiplied || m_Leaving) return;
    // Set before anything is credited, so a repeated call stops at the check above.
    m_Multiplied = true;
    const int coin = m_Data->coin;
    if (Game* root = Game::Instance())
        if (GameUser* user = root->user())
            user->UpdateCoin(user->coin() + static_cast<float>(coin) * static_cast<float>(multi - 1), true);
    if (ResultSceneUI* panel = m_PersonalResultPanel.get()) {
        panel->HideAdMultiBtn();
        panel->SetAddScore(static_cast<float>(multi * coin));
    }
    m_Data->coin = coin * multi;
    GameDebug::Log(fmt::format("ad multi:{0}  coin:{1}", multi, m_Data->coin));
}

// InterstitialPacing decides whether an ad is shown. The music resumes before onEnd runs, since
// onEnd may replace the scene.
void ResultUIViewController::OnProcessAd(std::function<void()> onEnd) {
    PauseMusic();
    InterstitialPacing::OnProcessAd(Ads(), [onEnd] {
        ResumeMusic();
        if (onEnd) onEnd();
    });
}

void ResultUIViewController::OnClickNext() {
    if (!Game::Instance()) {
        if (Leave()) LoadingSceneController::LoadScene("Game");
        return;
    }
    // A double press must not advance twice: the level would end one ahead of the one played.
    if (!Leave()) return;
    // A lost level is played again, never passed.
    if (m_Data && !m_Data->win) {
        Game::Instance()->LoadCurLevelGame();
        return;
    }
    auto next = [] {
        if (Game* root = Game::Instance()) {
            // The level must advance first, because LoadCurLevelGame loads whichever level is
            // current.
            root->NextLevel();
            root->LoadCurLevelGame();
        }
    };
    // A player who has watched the multiplier video is spared the interstitial.
    if (m_AdMultied)
        next();
    else
        OnProcessAd(next);
}

void ResultUIViewController::OnClickAgain() {
    if (!m_Data || !Leave()) return;
    // Copied because the ad can outlast this display, whose OnDestroy clears m_Data.
    const int level = m_Data->level, mapId = m_Data->mapId;
    auto again = [level, mapId] {
        if (Game* root = Game::Instance()) root->LoadGame(level, mapId);
    };
    AdManager* ads = Ads();
    if (!m_AdMultied && ads && ads->isInterstitialReady()) {
        PauseMusic();
        auto end = [again] {
            ResumeMusic();
            again();
        };
        // All three answers of the ad, failure included, lead to the same end, so the level
        // restarts whatever happens to the ad.
        ads->ShowInterstitialAd(end, end, [end](const std::string&) { end(); });
        return;
    }
    again();
}

// The exit is not taken on the press but only when the video pays out. A skipped or failed video
// therefore leaves the other buttons working.
void ResultUIViewController::OnClickSkip() {
    if (!m_Data || m_Leaving) return;
    engine::Ref<ResultUIViewController> self = this;
    PlayRewardedVideo([self] {
        // Leave() is tested last, so the latch is not set when the display or its data is gone. It
        // also fails if another exit was taken while the video played.
        if (!self || !self->m_Data || !self->Leave()) return;
        auto* scene = self->GetComponentInParent<BattleSceneController>();
        // The lost round is stored in a static, which survives the reload, and must be set before
        // LoadGame so that the new battle can find it.
        if (auto* battle = scene ? dynamic_cast<MBattleController*>(scene->battleController()) : nullptr)
            if (BlockRound* round = battle->curRound()) MBattleController::s_InitRound = round->round;
        if (Game* root = Game::Instance()) root->LoadGame(self->m_Data->level, self->m_Data->mapId);
    });
}

void ResultUIViewController::OnClickGoBack() {
    if (!Leave()) return;
    if (Game* root = Game::Instance()) root->LoadCurLevelGame();
}

void ResultUIViewController::OnProgressAnimEnd() {
    GameDebug::Log("OnProgressAnimEnd");
}

}  // namespace game
