/*
 * Converts between WAV bytes in memory and PcmBuffer. DecodeWav first walks the chunks to find the
 * format and the data, then checks the layout, and only then allocates and converts each sample to
 * float. Problems come back as an error text in the result, while a data chunk that is cut short
 * still decodes, with a warning. EncodeWav16 goes the other way and writes a plain 16-bit file
 * with one fmt and one data chunk.
 */
#include "engine/audio/WavDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

namespace engine {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
// Means that the real format tag is stored further on, in the sub-format field.
constexpr uint16_t kFormatExtensible = 0xFFFE;
// Longer clips are surely a mistake for this game, and would take hundreds of megabytes.
constexpr double kMaxSeconds = 600.0;

// Built byte by byte, so `p` needs no alignment and the host's byte order does not matter.
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
    // Widened before shifting: a byte of 128 or more shifted left by 24 would not fit a signed
    // int.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Chunk names are four bytes without a terminator, so the caller must have at least four bytes at
// `p`.
bool Is(const uint8_t* p, const char* id) {
    return std::memcmp(p, id, 4) == 0;
}

// Converts one little-endian sample. DecodeWav has already limited `bytes` to 4 or 8 for float and
// 1 to 4 for integers, and the fall-through cases rely on that.
float Sample(const uint8_t* p, uint16_t format, int bytes) {
    if (format == kFormatFloat) {
        if (bytes == 4) {
            float f;
            std::memcpy(&f, p, 4);  // little-endian host
            // One NaN or infinity would spread through later sums and filters, so it becomes
            // silence.
            return std::isfinite(f) ? f : 0.0f;
        }
        double d;
        std::memcpy(&d, p, 8);
        return std::isfinite(d) ? static_cast<float>(d) : 0.0f;
    }
    switch (bytes) {
        case 1:
            // 8-bit WAV samples are unsigned with silence at 128: 0 gives -1 and 255 gives
            // 127/128.
            return (static_cast<int>(p[0]) - 128) / 128.0f;
        case 2:
            return static_cast<int16_t>(U16(p)) / 32768.0f;
        case 3: {
            // The three bytes go into the top of the word so that shifting back down copies the
            // sign: FF FF FF becomes FFFFFF00, then -1.
            int32_t v =
                static_cast<int32_t>(static_cast<uint32_t>(p[0]) << 8 | static_cast<uint32_t>(p[1]) << 16 |
                                     static_cast<uint32_t>(p[2]) << 24) >>
                8;
            return static_cast<float>(v) / 8388608.0f;
        }
        default:
            // Divided as a double, which holds all 32 bits, so rounding happens once, in the cast
            // to float.
            return static_cast<float>(static_cast<int32_t>(U32(p)) / 2147483648.0);
    }
}

WavDecodeResult Fail(std::string message) {
    WavDecodeResult r;
    r.error = std::move(message);
    return r;
}

}  // namespace

WavDecodeResult DecodeWav(std::span<const uint8_t> bytes) {
    const uint8_t* b = bytes.data();
    const size_t n = bytes.size();
    // Covers the RIFF tag, the size field and the WAVE tag. The size field itself is not used; the
    // walk below trusts the real byte count.
    if (n < 12) return Fail("not a WAV file: too short for a RIFF header");
    if (Is(b, "RIFX") || Is(b, "RF64")) return Fail("big-endian and RF64 WAV files are not supported");
    if (!Is(b, "RIFF") || !Is(b + 8, "WAVE")) return Fail("not a WAV file: no RIFF/WAVE header");

    const uint8_t* fmt = nullptr;
    uint32_t fmtSize = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    bool dataCut = false;
    size_t at = 12;
    // The condition guarantees a whole chunk header and keeps `available` from wrapping below
    // zero.
    while (at + 8 <= n) {
        const uint8_t* chunk = b + at;
        const size_t size = U32(chunk + 4);
        const size_t available = n - at - 8;
        if (Is(chunk, "fmt ")) {
            if (size > available) return Fail("the fmt chunk is cut off");
            fmt = chunk + 8;
            fmtSize = static_cast<uint32_t>(size);
        } else if (Is(chunk, "data") && !data) {
            // The first data chunk wins, and its size is limited to the bytes present, so the
            // sample loop stays inside the input.
            data = chunk + 8;
            dataSize = std::min(size, available);
            dataCut = size > available;
        }
        // Nothing can follow a chunk that overruns the input.
        if (size > available) break;
        at += 8 + size + (size & 1);  // chunks are padded to an even size
    }
    // Checked after the walk, so the order of the two chunks does not matter. 16 bytes cover the
    // fields read below; the extensible form needs its longer size for the tag at offset 24.
    if (!fmt) return Fail("no fmt chunk");
    if (fmtSize < 16) return Fail("the fmt chunk is too short");
    if (!data) return Fail("no data chunk");

    uint16_t format = U16(fmt);
    const int channels = U16(fmt + 2);
    const uint32_t rate = U32(fmt + 4);
    const int blockAlign = U16(fmt + 12);
    const int bits = U16(fmt + 14);
    if (format == kFormatExtensible) {
        if (fmtSize < 40) return Fail("the extensible fmt chunk is too short");
        format = U16(fmt + 24);  // first two bytes of the sub-format GUID
    }
    if (format != kFormatPcm && format != kFormatFloat)
        return Fail(fmt::format("unsupported sample format {}", format));
    if (channels != 1 && channels != 2)
        return Fail(fmt::format("{} channels: only mono and stereo are supported", channels));
    if (rate < 1000 || rate > 384000) return Fail(fmt::format("unsupported sample rate {} Hz", rate));
    // Width from the block size, not the bit count, so 12 bits stored in 2 bytes are accepted.
    const int bytesPerSample = channels > 0 ? blockAlign / channels : 0;
    const bool intOk = format == kFormatPcm && bytesPerSample >= 1 && bytesPerSample <= 4;
    const bool floatOk = format == kFormatFloat && (bytesPerSample == 4 || bytesPerSample == 8);
    // Also refuses blocks that do not split evenly, such as 5 bytes for stereo (2 * 2 = 4), and a
    // block size of 0, which the division below could not take.
    if ((!intOk && !floatOk) || blockAlign != bytesPerSample * channels || (bits + 7) / 8 != bytesPerSample)
        return Fail(
            fmt::format("unsupported sample layout: {} bits in blocks of {} bytes", bits, blockAlign));

    // A partial frame at the end is dropped: 10 bytes in blocks of 4 make 2 frames. The length
    // limit comes before the resize, so it bounds the allocation.
    const size_t frames = dataSize / static_cast<size_t>(blockAlign);
    if (static_cast<double>(frames) / rate > kMaxSeconds)
        return Fail(fmt::format("longer than {} seconds", kMaxSeconds));

    WavDecodeResult r;
    PcmBuffer pcm;
    pcm.channels = channels;
    pcm.sampleRate = static_cast<int>(rate);
    pcm.samples.resize(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < pcm.samples.size(); ++i)
        pcm.samples[i] = Sample(data + i * static_cast<size_t>(bytesPerSample), format, bytesPerSample);
    if (dataCut) r.warning = fmt::format("the data chunk is cut off: {} frames decoded", frames);
    r.pcm = std::move(pcm);
    return r;
}

// Writes the samples alone, so a buffer with just silentFrames becomes a file with no sound data.
std::vector<uint8_t> EncodeWav16(const PcmBuffer& pcm) {
    const uint32_t dataBytes = static_cast<uint32_t>(pcm.samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    auto put = [&](const char* s) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(s[i]));
    };
    auto u16 = [&](uint32_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    put("RIFF");
    // The RIFF size leaves out its own tag and size field: 44 header bytes less 8 is 36.
    u32(36 + dataBytes);
    put("WAVE");
    put("fmt ");
    u32(16);
    u16(kFormatPcm);
    u16(static_cast<uint32_t>(pcm.channels));
    u32(static_cast<uint32_t>(pcm.sampleRate));
    // Bytes per second: 48000 Hz in stereo gives 48000 * 2 * 2 = 192000.
    u32(static_cast<uint32_t>(pcm.sampleRate * pcm.channels * 2));
    u16(static_cast<uint32_t>(pcm.channels * 2));
    u16(16);
    put("data");
    u32(dataBytes);
    for (float s : pcm.samples) {
        // Clamped because a larger value would not fit 16 bits. Scaling by 32767 maps 1 to 32767
        // and -1 to -32767; decoding divides by 32768, so a full-scale sample comes back slightly
        // below 1.
        const float c = std::clamp(s, -1.0f, 1.0f);
        u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767.0f))));
    }
    return out;
}

}  // namespace engine
