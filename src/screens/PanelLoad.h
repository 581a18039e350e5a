#pragma once
// A display's panel from its template: the clone under `parent` and its panel component, or
// null after an error line (a clone without the component is removed again).
#include <fmt/format.h>

#include "base/GameDebug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "ui/UITemplate.h"

namespace game {

template <class T>
T* InstantiatePanel(const char* path, engine::Transform* parent) {
    engine::GameObject* go = InstantiateUI(path, parent);
    if (!go) return nullptr;
    if (T* panel = go->GetComponent<T>()) return panel;
    GameDebug::LogError(fmt::format("{}: no {} on its root", path, T::StaticTypeName()));
    engine::Object::Destroy(go);
    return nullptr;
}

}  // namespace game
