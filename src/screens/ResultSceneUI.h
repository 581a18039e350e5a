#pragma once
// The result panel: win or loss, the stars one after another, the coins earned and the
// level, and the buttons that lead on. The buttons forward to the display.
#include <optional>

#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "screens/PersonalResultPanelData.h"
#include "ui/PanelCommon.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

namespace game {

class IResultSceneUI;
class Star;

class ResultSceneUI : public PanelCommon {
    LS_COMPONENT(ResultSceneUI, PanelCommon)

    static constexpr float StarInterval = 0.3f;
    // On a win, the way on without the multiplier appears this late.
    static constexpr float LoseItDelay = 3.0f;

    engine::Ref<engine::Text> addScoreText;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::GameObject> winGo;
    engine::Ref<engine::GameObject> loseGo;
    engine::Ref<engine::GameObject> againBtn;
    engine::Ref<engine::GameObject> adMultiBtn;
    engine::Ref<engine::GameObject> nextBtn;
    engine::Ref<engine::GameObject> loseItBtn;
    // The revive offer of a lost battle and the way home.
    engine::Ref<engine::GameObject> skipBtn;
    engine::Ref<engine::GameObject> backBtn;
    engine::Ref<engine::Transform> starParent;
    engine::Ref<Star> starPref;

    // The display; read as none once it is gone.
    IResultSceneUI* uiListener() const;
    void SetUiListener(engine::Component* listener) { m_Listener = listener; }

    virtual void Init(const PersonalResultPanelData& data);
    virtual void HideAdMultiBtn();
    void SetAddScore(float coin);
    const std::optional<PersonalResultPanelData>& data() const { return m_Data; }

    // Button handlers.
    void OnClickAnotherGame();
    void OnClickSkip();
    void OnClickAdMulti();
    void OnClicNext();
    void OnClickGoBack();
    void Release() {}

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;

protected:
    std::optional<PersonalResultPanelData> m_Data;

private:
    engine::Coroutine StarSequence(int stars);

    engine::Ref<engine::Component> m_Listener;
};

}  // namespace game
