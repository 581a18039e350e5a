#pragma once
// The splash panel: each launch image fades in, grows slowly, fades out, then the next; at the
// end it reports once. Times are real time, so slow motion never holds it up.
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "screens/LaunchImage.h"

namespace engine {
class Image;
}

namespace game {

class SplashPanel : public engine::Behaviour {
    LS_COMPONENT(SplashPanel, engine::Behaviour)

    static constexpr int BeginIndex = -1;
    static constexpr float FadeTime = 0.2f;
    static constexpr float EndScale = 1.2f;

    engine::Ref<engine::Image> splashImg;
    std::vector<LaunchImage> launchImages;

    void Init(std::function<void()> onEnd);
    // Starts again from the first image of `images` when there is one.
    void ShowLaunchImg(std::vector<LaunchImage> images, int index);
    bool inAnim() const { return m_InAnim; }
    int curIndex() const { return m_CurIndex; }

    void VisitFields(engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override { m_AnimEnd = nullptr; }

private:
    void BeginImage(int index);
    void EndImage(int index);
    void Finish();
    engine::GameObject* shownObject(int index) const;

    struct Alphas {
        std::vector<float> img, txt, raw;
    };
    std::vector<Alphas> m_Alphas;
    bool m_InAnim = false;
    int m_CurIndex = BeginIndex;
    double m_LastBeginShowTime = 0;
    bool m_ImageHasShowedEnd = false;
    std::function<void()> m_AnimEnd;
};

}  // namespace game
