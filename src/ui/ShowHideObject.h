#pragma once
// Pieces of UI that appear and disappear; the alpha variant fades everything under it back to
// the alphas it had when it was created.
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"

namespace game {

class ZUIAnimTools;

class ShowHideObject : public engine::Behaviour {
    LS_COMPONENT(ShowHideObject, engine::Behaviour)

    float showAnimTime = 0.2f;
    float hideAnimTime = 0.2f;

    bool isShowing() const { return m_IsShowing; }
    void Show(std::function<void()> onEnd);
    void Hide(std::function<void()> onEnd);

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    virtual void _Show(std::function<void()> onEnd) = 0;
    virtual void _Hide(std::function<void()> onEnd) = 0;

private:
    bool m_IsShowing = false;
};

class AlphaShowHideUI : public ShowHideObject {
    LS_COMPONENT(AlphaShowHideUI, ShowHideObject)

    std::vector<float> imgAlphas, txtAlphas, rawAlphas;

    ZUIAnimTools* MZuiAnimTools();
    void SetAlpha(float alpha);
    void Awake() override;

protected:
    // Without an active object neither fade runs and `onEnd` is not called.
    void _Show(std::function<void()> onEnd) override;
    void _Hide(std::function<void()> onEnd) override;

private:
    engine::Ref<ZUIAnimTools> m_ZuiAnimTools;
};

}  // namespace game
