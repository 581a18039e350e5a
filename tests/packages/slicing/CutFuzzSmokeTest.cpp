// The cutter's fuzz entry on a few thousand random inputs, so that it keeps building and the
// cases it finds stay fixed (it aborts on a malformed piece).
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "CutFuzzEntry.h"

TEST(CutFuzzSmoke, RandomMeshesAndPlanes) {
    std::mt19937 rng(11);
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 3000; ++i) {
        bytes.resize(rng() % 2048);
        for (uint8_t& b : bytes) b = uint8_t(rng());
        fuzz::CutMeshBytes(bytes.data(), bytes.size());
    }
}
