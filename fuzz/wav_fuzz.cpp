// WAV files, through the audio clip loader's decoder.
#include "FuzzSupport.h"
#include "engine/audio/AudioClip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error, warning;
    auto clip = engine::AudioClip::FromWav({data, size}, &error, &warning);
    (void)clip;
    return 0;
}
