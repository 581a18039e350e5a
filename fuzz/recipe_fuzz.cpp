// Sound recipes: parsed and rendered to samples, as the audio clip loader does.
#include "FuzzSupport.h"
#include "engine/audio/AudioClip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto clip = engine::AudioClip::FromRecipe(fuzz::Text(data, size), "fuzz.sound", &error);
    (void)clip;
    return 0;
}
