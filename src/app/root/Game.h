#pragma once
// The game root: created with the scene "Game", it survives every scene change. It owns the
// settings, the user record, the ad manager and the level configuration, decides which level
// and which level scene to play, and launches that scene through the loading screen.
#include <functional>
#include <memory>
#include <string>

#include "app/root/GameData.h"
#include "app/settings/GameSetting.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace game {

class AdManager;
class BattleData;
class BattleDataConfig;
class LocalUserData;
class NoticePanel;

class Game : public engine::Behaviour {
    LS_COMPONENT(Game, engine::Behaviour)

    static constexpr const char* CurLevelKey = "CurLevel";
    static constexpr const char* GuideStepKey = "GuideStep";
    static constexpr int UnsetLevel = -1;
    static constexpr const char* LevelScenePrefix = "Level";

    static inline bool highResolution = true;
    static inline int minLevel = 1;

    Game();
    ~Game() override;

    static Game* Instance() { return _instance.get(); }

    GameSetting* gameSetting() const { return m_GameSetting.get(); }
    AdManager* adManager() const { return m_AdManager.get(); }
    virtual GameData* data() const = 0;
    virtual void SetData(std::unique_ptr<GameData> data) = 0;
    GameUser* user() const;
    // The user's reached level (0 before the record is read).
    int curLevel() const;
    virtual BattleDataConfig* battleDataConfig() const = 0;

    // "CurLevel": the level selected for play; UnsetLevel until the first launch.
    static int s_CurLevel();
    static void SetCurLevel(int level);
    int curGuideStep() const;
    void SetCurGuideStep(int step) const;

    int curLoadLevel = 0;
    static int curMapId() { return m_CurMapId; }
    // An empty "ModelSceneParent" object, made on first use.
    engine::GameObject* modelSceneParent();

    // The selected level with an automatic map.
    void LoadCurLevelGame();
    // Selects the next level and raises the user's level to it when higher.
    void NextLevel();
    void LoadNextLevelGame(bool withFs);
    // A map id of 0 or below asks for the automatic map; levels below minLevel launch minLevel.
    void LoadGame(int level, int mapId);
    virtual std::unique_ptr<BattleData> GetBattleData(int level, int mapId);

    // The shared notice box, made on first use as a child of the root so that it survives
    // scene loads; null (after an error line) when its template is missing.
    NoticePanel* noticePanel();
    // Titled with the localised "prompt", one "OK" button.
    NoticePanel* ShowNoticePanel(const std::string& content, std::function<void()> onConfirm = {});
    // A second button with the localised "cancel".
    NoticePanel* ShowNoticePanelWithTwoBtn(const std::string& content, std::function<void()> onConfirm,
                                           std::function<void()> onCancel);
    // The box's message-only mode.
    void ShowMsg(const std::string& msg);
    void HideMsg();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

protected:
    virtual void PreInit();
    virtual void _Awake() {}
    // The save file's content for the user record at start-up.
    virtual std::unique_ptr<LocalUserData> GetLocalUserData() = 0;
    int LoopMaxLevel() const;

    std::unique_ptr<AdManager> m_AdManager;
    static inline int m_CurMapId = 0;

private:
    static inline engine::Ref<Game> _instance;
    std::unique_ptr<GameSetting> m_GameSetting;
    engine::Ref<engine::GameObject> m_ModelSceneParent;
    engine::Ref<NoticePanel> m_NoticePanel;
};

}  // namespace game
