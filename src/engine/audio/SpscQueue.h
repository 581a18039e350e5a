#pragma once
// A bounded single-producer single-consumer queue of plain values: the main thread pushes,
// the audio callback pops, neither waits for the other.
#include <array>
#include <atomic>
#include <cstddef>
#include <type_traits>

namespace engine {

template <class T, size_t Capacity>
class SpscQueue {
    static_assert((Capacity & (Capacity - 1)) == 0, "Capacity must be a power of two");
    static_assert(std::is_trivially_copyable_v<T>);

public:
    // Producer side. False when full.
    bool TryPush(const T& value) {
        const size_t tail = m_Tail.load(std::memory_order_relaxed);
        if (tail - m_Head.load(std::memory_order_acquire) == Capacity) return false;
        m_Items[tail & (Capacity - 1)] = value;
        m_Tail.store(tail + 1, std::memory_order_release);
        return true;
    }

    // Consumer side. False when empty.
    bool TryPop(T& out) {
        const size_t head = m_Head.load(std::memory_order_relaxed);
        if (head == m_Tail.load(std::memory_order_acquire)) return false;
        out = m_Items[head & (Capacity - 1)];
        m_Head.store(head + 1, std::memory_order_release);
        return true;
    }

    size_t SizeApprox() const {
        return m_Tail.load(std::memory_order_acquire) - m_Head.load(std::memory_order_acquire);
    }

private:
    std::array<T, Capacity> m_Items{};
    alignas(64) std::atomic<size_t> m_Head{0};
    alignas(64) std::atomic<size_t> m_Tail{0};
};

}  // namespace engine
