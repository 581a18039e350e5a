#pragma once
// A display: the controller of one screen on a navigation stack. It builds its panel in its
// hooks; the stack calls the hooks in a fixed order around the transition cover. Deleting a
// display is deferred: it is marked and deletes what it built `deleteDelayTime` seconds later.
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"

namespace game {

class ViewControllerNav;

class ViewController : public engine::Behaviour {
    LS_COMPONENT(ViewController, engine::Behaviour)

    bool deletePreView = true;
    float deleteDelayTime = 0.8f;
    float timer = 0;

    const std::string& viewId() const { return m_ViewId; }
    void SetViewId(std::string id) { m_ViewId = std::move(id); }
    bool toDelete() const { return m_ToDelete; }
    void SetToDelete(bool value) { m_ToDelete = value; }

    // The nearest stack on this object or above it.
    ViewControllerNav* parentNav() const;
    void RemoveFromNav();

    // Hooks for derived displays; each override calls the base first.
    virtual void WillLoadView() {}
    virtual void DidLoadView() {}
    virtual void OnLoadedViewEnd() {}
    virtual void WillHideView() {}
    virtual void DidHideView() {}
    virtual void OnViewDelete() {}

    // Called by the stack: run the hook, then report the end (also when the hook threw).
    void WillLoadView(const std::function<void(ViewController*)>& onEnd);
    void OnDidLoadView(const std::function<void()>& initEnd);
    void OnDidHideView(const std::function<void()>& onEnd);

    void VisitFields(engine::FieldVisitor& v) override;
    void Update() override;

private:
    std::string m_ViewId;
    bool m_ToDelete = false;
};

}  // namespace game
