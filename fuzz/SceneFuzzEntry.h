#pragma once
// One fuzz input: bytes read as a scene file and as a template file. Shared by the libFuzzer
// target and the deterministic smoke test, so both exercise the same path.
#include <cstddef>
#include <cstdint>

namespace fuzz {
void LoadSceneBytes(const uint8_t* data, size_t size);
}
