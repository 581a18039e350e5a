#pragma once
// Blocks of same-sized cells for Bullet objects, so that bodies (and their shapes) made one
// after another lie next to each other in memory: Bullet's narrow phase and solver walk them
// every step, and scattered allocations cost a few percent of a busy step.
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace engine::physics {

template <class T, size_t kPerBlock = 64>
class ObjectPool {
public:
    ObjectPool() = default;
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    template <class... Args>
    T* Make(Args&&... args) {
        void* cell = Take();
        return ::new (cell) T(std::forward<Args>(args)...);
    }

    void Free(T* object) {
        if (!object) return;
        object->~T();
        m_Free.push_back(object);
    }

private:
    struct alignas(alignof(T) > 16 ? alignof(T) : 16) Cell {
        unsigned char bytes[sizeof(T)];
    };

    void* Take() {
        if (!m_Free.empty()) {
            void* cell = m_Free.back();
            m_Free.pop_back();
            return cell;
        }
        if (m_Blocks.empty() || m_UsedInLast == kPerBlock) {
            m_Blocks.push_back(std::make_unique<Cell[]>(kPerBlock));
            m_UsedInLast = 0;
        }
        return &m_Blocks.back()[m_UsedInLast++];
    }

    std::vector<std::unique_ptr<Cell[]>> m_Blocks;
    std::vector<void*> m_Free;
    size_t m_UsedInLast = 0;
};

// Hands a pooled object back when its owner lets go of it.
template <class T>
struct PoolDeleter {
    ObjectPool<T>* pool = nullptr;
    void operator()(T* object) const { pool->Free(object); }
};

template <class T>
using PoolPtr = std::unique_ptr<T, PoolDeleter<T>>;

}  // namespace engine::physics
