#pragma once
// Same-sized cells in blocks that double as they fill, for what Bullet's fixed pools of
// manifolds and pair algorithms cannot hold. Bullet takes the rest from the heap one by one,
// and a scene of thousands of resting pairs then frees thousands of them on unload, which the
// heap pays for with repeated consolidation. Cells are kept for the next scene, never returned.
#include <LinearMath/btAlignedAllocator.h>

#include <cstddef>
#include <vector>

namespace engine::physics {

class OverflowPool {
public:
    explicit OverflowPool(size_t cellSize) : m_Cell((cellSize + 15) & ~size_t(15)) {}
    ~OverflowPool() {
        for (const Block& b : m_Blocks) btAlignedFree(b.begin);
    }
    OverflowPool(const OverflowPool&) = delete;
    OverflowPool& operator=(const OverflowPool&) = delete;

    size_t cellSize() const { return m_Cell; }

    void* Take() {
        if (m_Free.empty()) Grow();
        void* cell = m_Free.back();
        m_Free.pop_back();
        return cell;
    }
    void Give(void* cell) { m_Free.push_back(cell); }

    bool Owns(const void* p) const {
        auto* c = static_cast<const unsigned char*>(p);
        for (const Block& b : m_Blocks)
            if (c >= b.begin && c < b.begin + b.cells * m_Cell) return true;
        return false;
    }

private:
    struct Block {
        unsigned char* begin;
        size_t cells;
    };

    void Grow() {
        const size_t cells = m_Blocks.empty() ? 64 : m_Blocks.back().cells * 2;
        auto* begin = static_cast<unsigned char*>(btAlignedAlloc(cells * m_Cell, 16));
        m_Blocks.push_back({begin, cells});
        // Handed out from the block's start.
        for (size_t i = cells; i-- > 0;) m_Free.push_back(begin + i * m_Cell);
    }

    size_t m_Cell;
    std::vector<Block> m_Blocks;
    std::vector<void*> m_Free;
};

}  // namespace engine::physics
