/*
 * Places the result panel's effect, reveals some objects late, and links the tap-timing bar to a
 * rewarded video. The multiplier goes from the bar to OnMulti, waits in the video's callback, and
 * ends at the result display. The deferred steps do nothing once the panel is gone.
 */
#include "screens/MResultSceneUI.h"

#include <cmath>

#include "base/DoActionDelay.h"
#include "blade/TapTimingView.h"
#include "engine/core/Transform.h"
#include "engine/serialize/FieldVisitor.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "screens/ResultUIViewController.h"
#include "screens/RewardedVideo.h"

namespace game {

void MResultSceneUI::VisitFields(engine::FieldVisitor& v) {
    ResultSceneUI::VisitFields(v);
    v.Field("fx", fx);
    v.Field("delayShowObjs", delayShowObjs);
    v.Field("tapTimingView", tapTimingView);
}

void MResultSceneUI::Start() {
    ResultSceneUI::Start();
    // Half the panel's height in canvas units puts the effect at the top on every screen;
    // half the screen in pixels would misplace it on screens not 1080 wide.
    if (engine::GameObject* effect = fx.get()) {
        // Brings the layout up to date first, as the height read next could otherwise be stale.
        engine::Canvas::ForceUpdateCanvases();
        auto* rt = GetComponent<engine::RectTransform>();
        const float top = rt ? rt->rect().height / 2 : static_cast<float>(defaultUIHeight / 2);
        // A panel 2341 units high gives 1170.5, rounded to 1171. The depth of -19 is set only
        // here, since the anchored position below carries just two coordinates.
        effect->transform()->SetLocalPosition({0, std::round(top), -19});
        if (auto* frt = effect->GetComponent<engine::RectTransform>())
            frt->SetAnchoredPosition({0, std::round(top)});
    }
    for (auto& go : delayShowObjs)
        if (go) go->SetActive(false);
    engine::Ref<MResultSceneUI> self = this;
    // The list is read from the panel again when the delay ends, and empty slots are skipped both
    // times.
    DoActionDelay::DelayAction(DelayShowTime, [self] {
        if (!self) return;
        for (auto& go : self->delayShowObjs)
            if (go) go->SetActive(true);
    });
}

void MResultSceneUI::Init(const PersonalResultPanelData& data) {
    ResultSceneUI::Init(data);
    engine::Ref<MResultSceneUI> self = this;
    if (TapTimingView* bar = tapTimingView.get())
        bar->Show(DefaultTapMulti, [self](int multi) {
            if (self) self->OnMulti(multi);
        });
}

void MResultSceneUI::OnMulti(int multi) {
    engine::Ref<MResultSceneUI> self = this;
    PlayRewardedVideo([self, multi] {
        if (!self) return;
        // The display is looked up after the video, not before, so a panel that has left its
        // display by then claims nothing.
        if (auto* display = self->GetComponentInParent<ResultUIViewController>()) display->OnAdMulti(multi);
    });
}

}  // namespace game
