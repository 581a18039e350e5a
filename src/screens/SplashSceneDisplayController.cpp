/*
 * Creates the splash panel under this display, starts it with an end callback, and passes that end
 * on to onSplashEnd. Hiding the view destroys the panel, so the panel lives no longer than the
 * view is shown.
 */
#include "screens/SplashSceneDisplayController.h"
#include "screens/PanelLoad.h"

#include <fmt/format.h>

#include "base/GameDebug.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "screens/SplashPanel.h"
#include "ui/UITemplate.h"
#include "ui/ViewPath.h"

namespace game {

void SplashSceneDisplayController::DidLoadView() {
    ViewController::DidLoadView();
    if (m_Panel) return;
    m_Panel = InstantiatePanel<SplashPanel>(ViewPath::LaunchPanel, transform());
    engine::Ref<SplashSceneDisplayController> self = this;
    if (SplashPanel* panel = m_Panel.get())
        panel->Init([self] {
            if (self) self->OnSplashEnd();
        });
}

void SplashSceneDisplayController::OnSplashEnd() {
    // The end is reported, once, to whoever waits for it.
    if (m_Ended) return;
    // Set before the callback runs, so a call that comes back here from onSplashEnd returns at
    // once.
    m_Ended = true;
    if (onSplashEnd) onSplashEnd();
}

void SplashSceneDisplayController::WillHideView() {
    ViewController::WillHideView();
    // The panel's whole object goes, not just the component.
    if (SplashPanel* panel = m_Panel.get()) engine::Object::Destroy(panel->gameObject());
    if (engine::GameObject* go = fakeLoginLoadingAnim.get()) engine::Object::Destroy(go);
    m_Panel = nullptr;
    fakeLoginLoadingAnim = nullptr;
}

}  // namespace game
