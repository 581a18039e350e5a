#pragma once
// The result screen's display: it opens when a battle ends, credits a watched multiplier
// video, and leads on to the next level (an interstitial every few times), the same level
// again, a revive at the lost round, or back to the selected level.
#include <optional>

#include "screens/IResultSceneUI.h"
#include "screens/PersonalResultPanelData.h"
#include "ui/ViewController.h"

namespace game {

class ResultSceneUI;

class ResultUIViewController : public ViewController, public IResultSceneUI {
    LS_COMPONENT(ResultUIViewController, ViewController)

    static constexpr float loadNextPanelTime = 4.0f;
    static constexpr const char* WinSound = "sound_win";
    static constexpr const char* LoseSound = "sound_lose";

    void Init(const PersonalResultPanelData& data);
    const std::optional<PersonalResultPanelData>& data() const { return m_Data; }
    ResultSceneUI* panel() const { return m_PersonalResultPanel.get(); }
    bool adMultied() const { return m_AdMultied; }
    // A way on was taken: the level scene is being replaced and no button counts any more.
    bool leaving() const { return m_Leaving; }

    void OnClickAgain() override;
    void OnClickSkip() override;
    void OnClickAdMulti() override;
    void OnClickNext() override;
    void OnProgressAnimEnd() override;
    void OnClickGoBack() override;

    // The button's multiplier: the user's multiplier level + 3.
    void OnAdMulti();
    // Pays the score (multi - 1) more times; a result pays one multiplier at most.
    void OnAdMulti(int multi);

    void WillLoadView() override;
    void OnLoadedViewEnd() override;
    void OnViewDelete() override;
    void OnDestroy() override;

private:
    void OnProcessAd(std::function<void()> onEnd);
    // Marks the way out as taken; false when one was taken already.
    bool Leave();

    std::optional<PersonalResultPanelData> m_Data;
    engine::Ref<ResultSceneUI> m_PersonalResultPanel;
    bool m_AdMultied = false;
    bool m_Multiplied = false;
    bool m_Leaving = false;
};

}  // namespace game
