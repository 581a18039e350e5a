/*
 * Keeps each object either in the handed-out list or on the stack of returned ones. Gen moves an
 * object to the first list and Recycle moves it back, so callers must return objects here rather
 * than just deactivate them.
 */
#include "base/Pool.h"

#include <algorithm>

#include "base/GameDebug.h"
#include "engine/core/Instantiate.h"
#include "engine/serialize/FieldVisitor.h"

namespace game {

using engine::GameObject;

void Pool::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("template", m_Template);
}

GameObject* Pool::Gen() {
    GameObject* go = nullptr;
    while (!go && !inactiveStack.empty()) {
        go = inactiveStack.back().get();  // a returned object destroyed since is skipped
        inactiveStack.pop_back();
    }
    if (!go) {
        if (!m_Template) {
            GameDebug::LogError("Pool " + gameObject()->name() + ": no template");
            return nullptr;
        }
        go = engine::Instantiate(m_Template.get(), transform());
        if (!go) return nullptr;
        // Only a new instance is placed; a reused one keeps the transform it was returned with.
        go->transform()->SetLocalPosition(engine::Vector3{0, 0, 0});
    }
    go->SetActive(true);
    activeSet.emplace_back(go);
    return go;
}

void Pool::Recycle(GameObject* go) {
    // The null test keeps a null argument from matching an entry whose object has been destroyed.
    auto it =
        std::find_if(activeSet.begin(), activeSet.end(), [go](const auto& r) { return go && r.get() == go; });
    if (it == activeSet.end()) {
        GameDebug::LogError("Pool " + gameObject()->name() +
                            ": recycled an object it did not hand out: " + GameDebug::ToText(go));
        return;
    }
    activeSet.erase(it);
    inactiveStack.emplace_back(go);
    go->SetActive(false);
}

void Pool::Clear() {
    for (auto& r : activeSet)
        if (r) engine::Object::Destroy(r.get());
    activeSet.clear();
}

}  // namespace game
