/*
 * Small helpers for panels whose templates may lack an object: both accept null, but BindClick
 * logs it while SetShown ignores it.
 */
#include "screens/ScreenButtons.h"

#include <fmt/format.h>

#include "base/GameDebug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace game {

void BindClick(engine::GameObject* go, const char* what, std::function<void()> onClick) {
    engine::Button* button = go ? go->GetComponent<engine::Button>() : nullptr;
    if (!button) {
        GameDebug::LogError(fmt::format("no button for {}", what));
        return;
    }
    button->onClick.AddListener(std::move(onClick));
}

void SetShown(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

}  // namespace game
