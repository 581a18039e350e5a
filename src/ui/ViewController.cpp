/*
 * Runs a display's hooks on behalf of the stack and carries out its delayed deletion. Each wrapper
 * guards the hook and then calls the continuation, so a throwing hook can't stall a transition.
 */
#include "ui/ViewController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/serialize/FieldVisitor.h"
#include "ui/Guarded.h"
#include "ui/ViewControllerNav.h"

namespace game {

ViewControllerNav* ViewController::parentNav() const {
    // Passing true includes inactive objects, so a switched-off stack is still found.
    return gameObject() ? gameObject()->GetComponentInParent<ViewControllerNav>(true) : nullptr;
}

void ViewController::RemoveFromNav() {
    if (ViewControllerNav* nav = parentNav()) nav->Remove(this);
}

void ViewController::WillLoadView(const std::function<void(ViewController*)>& onEnd) {
    GuardedHook([this] { WillLoadView(); });
    if (onEnd) onEnd(this);
}

void ViewController::OnDidLoadView(const std::function<void()>& initEnd) {
    timer = 0;
    GuardedHook([this] { DidLoadView(); });
    if (initEnd) initEnd();
}

void ViewController::OnDidHideView(const std::function<void()>& onEnd) {
    GuardedHook([this] { DidHideView(); });
    if (onEnd) onEnd();
}

void ViewController::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("deletePreView", deletePreView);
    v.Field("deleteDelayTime", deleteDelayTime);
}

void ViewController::Update() {
    // The timer advances only while the display is marked.
    if (!m_ToDelete) return;
    timer += engine::Time::deltaTime();
    if (timer > deleteDelayTime) {
        // Mark and timer are cleared before the hook, so it runs once per mark, even if it throws.
        timer = 0;
        m_ToDelete = false;
        GuardedHook([this] { OnViewDelete(); });
    }
}

}  // namespace game
