#pragma once
// Recycles scene objects made from one template: handed-out objects are tracked, returned
// ones are reused last-in first-out.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace game {

class Pool : public engine::Behaviour {
    LS_COMPONENT(Pool, engine::Behaviour)

    // A returned object, or a new instance of the template under this object at local
    // position zero; active. Null (after an error line) without a template.
    engine::GameObject* Gen();
    // Takes back an object handed out by this pool and deactivates it; anything else is
    // refused with an error line, so that no object is ever handed out twice.
    void Recycle(engine::GameObject* go);
    // Destroys every object handed out; returned objects stay for reuse.
    void Clear();
    void SetTemplate(engine::GameObject* go) { m_Template = go; }
    engine::GameObject* poolTemplate() const { return m_Template.get(); }

    size_t activeCount() const { return activeSet.size(); }
    size_t inactiveCount() const { return inactiveStack.size(); }

    void VisitFields(engine::FieldVisitor& v) override;

private:
    engine::Ref<engine::GameObject> m_Template;
    std::vector<engine::Ref<engine::GameObject>> activeSet;
    std::vector<engine::Ref<engine::GameObject>> inactiveStack;
};

}  // namespace game
