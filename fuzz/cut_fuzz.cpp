// libFuzzer target for the mesh cutter: cmake -DLS_FUZZ=ON with clang, then
// build/…/fuzz/fuzz_cut (no corpus needed; every input is a mesh and a plane).
#include "CutFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::CutMeshBytes(data, size);
    return 0;
}
