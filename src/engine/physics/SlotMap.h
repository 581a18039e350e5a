#pragma once
// Storage addressed by index + generation, so a stale handle is detected instead of reaching a
// reused slot. Values live on the heap: their addresses stay put while the map grows.
#include <cstdint>
#include <memory>
#include <vector>

namespace engine::physics {

template <class Tag>
struct Handle {
    uint32_t index = 0;  // slot + 1; 0 means "none"
    uint32_t generation = 0;

    explicit operator bool() const { return index != 0; }
    friend bool operator==(Handle, Handle) = default;
};

template <class T, class Tag>
class SlotMap {
public:
    using Id = Handle<Tag>;

    template <class... Args>
    Id Emplace(Args&&... args) {
        uint32_t slot;
        if (!m_Free.empty()) {
            slot = m_Free.back();
            m_Free.pop_back();
        } else {
            slot = static_cast<uint32_t>(m_Slots.size());
            m_Slots.emplace_back();
        }
        Slot& s = m_Slots[slot];
        s.value = std::make_unique<T>(std::forward<Args>(args)...);
        return Id{slot + 1, s.generation};
    }

    void Erase(Id id) {
        if (!Get(id)) return;
        Slot& s = m_Slots[id.index - 1];
        s.value.reset();
        ++s.generation;
        m_Free.push_back(id.index - 1);
    }

    T* Get(Id id) {
        if (id.index == 0 || id.index > m_Slots.size()) return nullptr;
        Slot& s = m_Slots[id.index - 1];
        return (s.generation == id.generation && s.value) ? s.value.get() : nullptr;
    }
    const T* Get(Id id) const { return const_cast<SlotMap*>(this)->Get(id); }

    // Slot access for code that stored the slot number (e.g. in a Bullet user index).
    T* AtSlot(uint32_t slot) {
        return slot < m_Slots.size() && m_Slots[slot].value ? m_Slots[slot].value.get() : nullptr;
    }
    Id IdAtSlot(uint32_t slot) const { return Id{slot + 1, m_Slots[slot].generation}; }
    size_t SlotCount() const { return m_Slots.size(); }
    size_t Count() const { return m_Slots.size() - m_Free.size(); }

    template <class F>
    void ForEach(F&& f) {
        for (uint32_t i = 0; i < m_Slots.size(); ++i)
            if (m_Slots[i].value) f(Id{i + 1, m_Slots[i].generation}, *m_Slots[i].value);
    }

private:
    struct Slot {
        std::unique_ptr<T> value;
        uint32_t generation = 1;
    };
    std::vector<Slot> m_Slots;
    std::vector<uint32_t> m_Free;
};

}  // namespace engine::physics
