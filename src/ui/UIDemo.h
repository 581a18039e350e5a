#pragma once
// A scripted tour of the UI framework for the demo scenes: two screens on a navigation stack
// with and without the cover, a notice with one and with two buttons, a toast, and a scene
// change through the loading screen.
#include <string>

#include "engine/core/Behaviour.h"
#include "ui/PanelCommon.h"
#include "ui/ViewController.h"

namespace game {

class NoticePanel;
class ViewControllerNav;

// The panel of the demo screens: a coloured page with a title and a line of text.
class UIDemoPanel : public PanelCommon {
    LS_COMPONENT(UIDemoPanel, PanelCommon)

    engine::Ref<engine::Text> titleText, bodyText;
    engine::Ref<engine::Image> background;

    void VisitFields(engine::FieldVisitor& v) override;
};

// A demo screen: builds its panel when it is about to appear, fades it on hiding and
// destroys it when deleted.
class UIDemoView : public ViewController {
    LS_COMPONENT(UIDemoView, ViewController)

    static constexpr const char* PanelPath = "Scene/Demo/UI/DemoPanel";

    UIDemoPanel* panel() const { return m_Panel.get(); }

    void WillLoadView() override;
    void WillHideView() override;
    void OnViewDelete() override;

private:
    engine::Ref<UIDemoPanel> m_Panel;
};

class UIDemo : public engine::Behaviour {
    LS_COMPONENT(UIDemo, engine::Behaviour)

    // Scene changed to at the end of the tour; empty: this scene is the end of the tour and
    // only shows its closing screen.
    std::string nextScene;

    void VisitFields(engine::FieldVisitor& v) override;
    void Start() override;

private:
    engine::Coroutine Tour();
    engine::Coroutine Closing();
    void Notice(bool chinese, bool twoButtons);

    engine::Ref<ViewControllerNav> m_Nav;
    engine::Ref<NoticePanel> m_Notice;
};

}  // namespace game
