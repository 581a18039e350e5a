#pragma once
// Sample-rate conversion with a windowed-sinc filter (band-limited, so going down from 96 kHz
// does not fold high notes back into the audible range).
#include "engine/audio/PcmBuffer.h"

namespace engine {

// A copy at `targetRate`; the length in seconds is kept (to the nearest frame).
PcmBuffer Resample(const PcmBuffer& in, int targetRate);

}  // namespace engine
