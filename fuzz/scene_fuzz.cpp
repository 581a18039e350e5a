// Scene and template files.
#include "FuzzSupport.h"
#include "SceneFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Engine first: the scenes below are built while it exists.
    fuzz::StartQuietEngine();
    fuzz::LoadSceneBytes(data, size);
    return 0;
}
