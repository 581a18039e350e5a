#pragma once
// RIFF WAVE files: integer PCM of 8, 16, 24 or 32 bits, 32- or 64-bit float (plain or
// WAVE_FORMAT_EXTENSIBLE), mono or stereo, any rate from 1 kHz to 384 kHz.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/audio/PcmBuffer.h"

namespace engine {

struct WavDecodeResult {
    std::optional<PcmBuffer> pcm;
    std::string error;    // why pcm is empty
    std::string warning;  // decoded, but something was off (a cut-off data chunk)
};

// Samples keep the file's rate; Resample brings them to the mixer's.
WavDecodeResult DecodeWav(std::span<const uint8_t> bytes);

// 16-bit PCM; for tests and tools.
std::vector<uint8_t> EncodeWav16(const PcmBuffer& pcm);

}  // namespace engine
