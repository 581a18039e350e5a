/*
 * Gives each object a slot in the global table and an instance id, and recycles the slot when the
 * object dies. Destruction goes through the virtual DestroyNow, either at once or when the engine
 * gets to it.
 */
#include "engine/core/Object.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"

namespace engine {
namespace detail {
std::vector<ObjectSlot> g_ObjectSlots(1);  // slot 0 is never handed out
namespace {
std::vector<uint32_t> g_FreeSlots;
int g_NextInstanceId = 1;
}  // namespace
}  // namespace detail

Object::Object() {
    using namespace detail;
    if (!g_FreeSlots.empty()) {
        m_SlotIndex = g_FreeSlots.back();
        g_FreeSlots.pop_back();
    } else {
        m_SlotIndex = static_cast<uint32_t>(g_ObjectSlots.size());
        g_ObjectSlots.push_back({});
    }
    // Goes by index, since push_back may have moved the table.
    g_ObjectSlots[m_SlotIndex].object = this;
    m_InstanceId = g_NextInstanceId++;
}

Object::~Object() {
    using namespace detail;
    ObjectSlot& s = g_ObjectSlots[m_SlotIndex];
    s.object = nullptr;
    // A Ref taken at generation 1 no longer matches 2, even once a new object has the slot.
    ++s.generation;
    if (s.generation == 0) s.generation = 1;  // 0 is the null Ref's generation
    g_FreeSlots.push_back(m_SlotIndex);
}

void Object::DestroyNow() {
    delete this;
}

void Object::Destroy(Object* object, float delaySeconds) {
    if (!object) return;
    // Without an engine there is nothing to defer to, so the delay is ignored.
    if (Engine::Exists()) {
        Engine::Get().ScheduleDestroy(object, delaySeconds);
    } else {
        DestroyImmediate(object);
    }
}

void Object::DestroyImmediate(Object* object) {
    if (!object) return;
    object->DestroyNow();
}

}  // namespace engine
