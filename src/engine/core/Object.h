#pragma once
// Base of everything that can be referenced weakly and destroyed: scene objects, components,
// scenes and assets. Every live Object owns a slot in one table; a Ref<T> remembers the slot
// and its generation, so it reads as null as soon as the object is gone.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

namespace detail {
struct ObjectSlot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
// Grows only; freed slots are reused with a new generation.
extern std::vector<ObjectSlot> g_ObjectSlots;
}  // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }

    // Unique while the object lives.
    int GetInstanceID() const { return m_InstanceId; }

    virtual const char* TypeName() const { return "Object"; }
    static constexpr const char* StaticTypeName() { return "Object"; }

    // Deferred to the end of the frame, after `delaySeconds` of scaled time.
    // A GameObject takes its children and components with it.
    static void Destroy(Object* object, float delaySeconds = 0.0f);
    // At once; for engine code, loaders and tests, never inside a callback of the object itself.
    static void DestroyImmediate(Object* object);
    // Moves the object's root to the scene that survives single scene loads.
    static void DontDestroyOnLoad(Object* object);

    // True from Destroy() until the object is actually freed.
    bool IsDestroyPending() const { return m_DestroyPending; }

    uint32_t slotIndex() const { return m_SlotIndex; }
    uint32_t slotGeneration() const { return detail::g_ObjectSlots[m_SlotIndex].generation; }

protected:
    // Called by Destroy/DestroyImmediate: the subclass tears itself down and frees its memory
    // through its owner. The default deletes plain objects that nobody owns.
    virtual void DestroyNow();

private:
    friend class Engine;
    std::string m_Name;
    uint32_t m_SlotIndex = 0;
    int m_InstanceId = 0;
    bool m_DestroyPending = false;
};

// A weak handle. Cheap to copy and to check; never keeps its target alive.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) { Reset(other.get()); }

    T* get() const {
        if (m_Ptr && detail::g_ObjectSlots[m_Slot].generation == m_Generation) return m_Ptr;
        return nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    void Reset(T* target = nullptr) {
        m_Ptr = target;
        if (!target) {
            m_Slot = 0;
            m_Generation = 0;
            return;
        }
        const Object* o = AsObject(target);
        m_Slot = o->slotIndex();
        m_Generation = o->slotGeneration();
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    static const Object* AsObject(T* target) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<const Object*>(target);
        } else {
            // Interfaces implemented by objects (e.g. a component implementing a game interface).
            return dynamic_cast<const Object*>(target);
        }
    }

    T* m_Ptr = nullptr;
    uint32_t m_Slot = 0;
    uint32_t m_Generation = 0;
};

}  // namespace engine
