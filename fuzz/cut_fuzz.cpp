// The mesh cutter: every input is a small mesh and two planes (see CutFuzzEntry.h).
#include "CutFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::CutMeshBytes(data, size);
    return 0;
}
