#pragma once
// This game's result panel: an effect at the top, objects that appear half a second late, and
// the tap-timing bar that chooses the multiplier of a rewarded video.
#include <vector>

#include "screens/ResultSceneUI.h"

namespace game {

class TapTimingView;

class MResultSceneUI : public ResultSceneUI {
    LS_COMPONENT(MResultSceneUI, ResultSceneUI)

    static constexpr float DelayShowTime = 0.5f;
    static constexpr int DefaultTapMulti = 2;

    engine::Ref<engine::GameObject> fx;
    std::vector<engine::Ref<engine::GameObject>> delayShowObjs;
    engine::Ref<TapTimingView> tapTimingView;

    void Init(const PersonalResultPanelData& data) override;
    // The bar's claim: a rewarded video, then the chosen multiplier.
    void OnMulti(int multi);

    void VisitFields(engine::FieldVisitor& v) override;
    void Start() override;
};

}  // namespace game
