/*
 * Feeds byte vectors built in memory to DecodeWav and checks the samples, the warning or the error
 * that comes back. WavBuilder lays out a RIFF file from its fields, and its defaults are valid, so
 * a test changes just the fields it is about. Three outcomes are told apart: decoded cleanly,
 * decoded with a warning when data is cut off, and refused with a reason. The last test goes the
 * other way and decodes what EncodeWav16 wrote.
 */
#include <cstring>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/WavDecoder.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

// Writes a WAV file with any header values, so both good and broken files can be made.
struct WavBuilder {
    // The defaults describe mono 16-bit integer samples at 8000 Hz. Format 1 is integer PCM and 3
    // is floating point.
    uint16_t format = 1, channels = 1;
    uint32_t rate = 8000;
    // Set blockAlign to a value that disagrees with channels and bits to make a header that
    // contradicts itself.
    uint16_t bits = 16, blockAlign = 0;  // 0: channels * bits / 8
    uint16_t subFormat = 0;              // non-zero: write WAVE_FORMAT_EXTENSIBLE around it
    std::vector<uint8_t> data;
    std::vector<uint8_t> extraChunkBeforeData;  // written as a "LIST" chunk
    // Added to the size written in the data chunk's header; the bytes that follow stay as they
    // are. It is signed so the header can claim less as well as more.
    long dataSizeDelta = 0;                     // lie about the data size

    // Low byte first, as RIFF requires, and anything above 16 bits is dropped.
    void U16(std::vector<uint8_t>& o, uint32_t v) const {
        o.push_back(uint8_t(v));
        o.push_back(uint8_t(v >> 8));
    }
    // 8000 is 0x1F40 and is written as 40 1F 00 00.
    void U32(std::vector<uint8_t>& o, uint32_t v) const {
        U16(o, v & 0xFFFF);
        U16(o, v >> 16);
    }
    // Copies exactly four characters without a terminator, so a shorter name must be filled up
    // with spaces, as in "fmt ".
    void Id(std::vector<uint8_t>& o, const char* id) const {
        for (int i = 0; i < 4; ++i) o.push_back(uint8_t(id[i]));
    }

    // Assembles from the inside out: the fmt contents first, then the chunks, then the RIFF
    // header, because each size field comes before the bytes it counts.
    std::vector<uint8_t> Build() const {
        std::vector<uint8_t> fmt;
        // Stereo 16-bit gives 2 * 16 / 8 = 4 bytes per frame.
        const uint16_t align = blockAlign ? blockAlign : uint16_t(channels * bits / 8);
        // With a sub-format set, the extensible tag takes the place of format, whose value is then
        // not written at all.
        U16(fmt, subFormat ? 0xFFFE : format);
        U16(fmt, channels);
        U32(fmt, rate);
        U32(fmt, rate * align);
        U16(fmt, align);
        U16(fmt, bits);
        if (subFormat) {
            // Size of the extension that follows: 2 bytes of valid bits, 4 of channel mask, 2 of
            // sub-format and 14 of tail make 22. The whole fmt chunk grows from 16 to 40 bytes.
            U16(fmt, 22);
            U16(fmt, bits);
            // A mask with one bit per speaker: 3 has two bits set for stereo, 4 has one.
            U32(fmt, channels == 2 ? 3 : 4);
            // These two bytes and the 14 after them form the 16-byte sub-format identifier.
            U16(fmt, subFormat);
            const uint8_t guidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                          0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
            fmt.insert(fmt.end(), guidTail, guidTail + 14);
        }
        std::vector<uint8_t> body;
        Id(body, "WAVE");
        Id(body, "fmt ");
        U32(body, uint32_t(fmt.size()));
        body.insert(body.end(), fmt.begin(), fmt.end());
        if (!extraChunkBeforeData.empty()) {
            Id(body, "LIST");
            U32(body, uint32_t(extraChunkBeforeData.size()));
            body.insert(body.end(), extraChunkBeforeData.begin(), extraChunkBeforeData.end());
            // RIFF chunks start at even offsets. The pad byte is not counted in the size above it,
            // so three bytes of contents say 3 but take up 4.
            if (extraChunkBeforeData.size() & 1) body.push_back(0);
        }
        Id(body, "data");
        U32(body, uint32_t(long(data.size()) + dataSizeDelta));
        body.insert(body.end(), data.begin(), data.end());
        std::vector<uint8_t> out;
        Id(out, "RIFF");
        // Counts the bytes really present after this field, so dataSizeDelta makes the data
        // chunk's size disagree with it.
        U32(out, uint32_t(body.size()));
        out.insert(out.end(), body.begin(), body.end());
        return out;
    }
};

// Takes ints so that tables can mix characters and values above 127 without narrowing errors.
std::vector<uint8_t> Bytes(std::initializer_list<int> b) {
    std::vector<uint8_t> v;
    for (int x : b) v.push_back(uint8_t(x));
    return v;
}

// Copies the values as they lie in memory. That matches the file's byte order only on a
// little-endian host.
template <class T>
std::vector<uint8_t> Raw(std::initializer_list<T> values) {
    std::vector<uint8_t> v(values.size() * sizeof(T));
    std::memcpy(v.data(), values.begin(), v.size());
    return v;
}

TEST(WavDecoder, DecodesEverySampleFormat) {
    // Integer samples are scaled by half their range: 8-bit ones are centred on 128, so 255
    // becomes 127/128, and the 16-bit value 0x4000 becomes 16384/32768 = 0.5. The last 24-bit
    // value, 0x3FFFFF, is one step below 0.5; that is four float steps, just within what
    // EXPECT_FLOAT_EQ accepts.
    const struct {
        const char* name;
        uint16_t format, bits, channels, subFormat;
        std::vector<uint8_t> data;
        std::vector<float> expected;
    } cases[] = {
        {"8-bit unsigned", 1, 8, 1, 0, Bytes({0, 128, 255}), {-1.0f, 0.0f, 127 / 128.0f}},
        {"16-bit", 1, 16, 1, 0, Bytes({0x00, 0x80, 0x00, 0x00, 0x00, 0x40}), {-1.0f, 0.0f, 0.5f}},
        {"24-bit",
         1,
         24,
         1,
         0,
         Bytes({0x00, 0x00, 0x80, 0x00, 0x00, 0xC0, 0xFF, 0xFF, 0x3F}),
         {-1.0f, -0.5f, 0.5f}},
        {"32-bit", 1, 32, 1, 0, Bytes({0, 0, 0, 0x80, 0, 0, 0, 0x40}), {-1.0f, 0.5f}},
        {"float", 3, 32, 1, 0, Raw<float>({0.25f, -0.75f}), {0.25f, -0.75f}},
        {"double", 3, 64, 1, 0, Raw<double>({0.125, -1.0}), {0.125f, -1.0f}},
        {"stereo 16-bit", 1, 16, 2, 0, Bytes({0x00, 0x40, 0x00, 0xC0}), {0.5f, -0.5f}},
        {"extensible 16-bit", 0, 16, 1, 1, Bytes({0x00, 0x40}), {0.5f}},
        {"extensible float stereo", 0, 32, 2, 3, Raw<float>({0.5f, 0.25f}), {0.5f, 0.25f}},
        {"float NaN becomes silence",
         3,
         32,
         1,
         0,
         Raw<float>({std::numeric_limits<float>::quiet_NaN()}),
         {0.0f}},
    };
    for (const auto& c : cases) {
        WavBuilder w;
        w.format = c.format;
        w.bits = c.bits;
        w.channels = c.channels;
        w.subFormat = c.subFormat;
        // Differs from the builder's default of 8000, so the check below shows that the rate was
        // read from the header.
        w.rate = 22050;
        w.data = c.data;
        const WavDecodeResult r = DecodeWav(w.Build());
        ASSERT_TRUE(r.pcm) << c.name << ": " << r.error;
        EXPECT_EQ(r.pcm->channels, c.channels) << c.name;
        EXPECT_EQ(r.pcm->sampleRate, 22050) << c.name;
        ASSERT_EQ(r.pcm->samples.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_FLOAT_EQ(r.pcm->samples[i], c.expected[i]) << c.name << " " << i;
        EXPECT_TRUE(r.warning.empty()) << c.name;
    }
}

TEST(WavDecoder, SkipsOtherChunksWithTheirPadding) {
    WavBuilder w;
    w.extraChunkBeforeData = Bytes({'a', 'b', 'c'});  // odd size: one pad byte follows
    w.data = Bytes({0x00, 0x40});
    // A decoder that ignored the pad byte would look for the next chunk one byte too early and
    // miss "data".
    const WavDecodeResult r = DecodeWav(w.Build());
    ASSERT_TRUE(r.pcm) << r.error;
    ASSERT_EQ(r.pcm->samples.size(), 1u);
    EXPECT_FLOAT_EQ(r.pcm->samples[0], 0.5f);
}

TEST(WavDecoder, ACutOffDataChunkKeepsWhatIsThereAndWarns) {
    WavBuilder w;
    w.channels = 2;
    w.data = Bytes({0x00, 0x40, 0x00, 0x40, 0x00, 0x20});  // one whole frame and half of another
    // The header now claims 1006 bytes where 6 exist. A stereo 16-bit frame takes 4 bytes, so one
    // frame survives and the 2 bytes left over are dropped.
    w.dataSizeDelta = 1000;
    const WavDecodeResult r = DecodeWav(w.Build());
    ASSERT_TRUE(r.pcm) << r.error;
    EXPECT_EQ(r.pcm->frames(), 1u);
    EXPECT_THAT(r.warning, HasSubstr("cut off"));
}

TEST(WavDecoder, RejectsBadFilesWithAReason) {
    // Starts from a valid file of two samples and applies one change, so the refusal can be put
    // down to that change.
    auto with = [](auto change) {
        WavBuilder w;
        w.data = Bytes({0, 0, 0, 0});
        change(w);
        return w.Build();
    };
    std::vector<uint8_t> noData = with([](WavBuilder&) {});
    // 12 bytes of RIFF header, 8 of chunk header and 16 of fmt contents make 36.
    noData.resize(36);  // RIFF header and fmt chunk only
    std::vector<uint8_t> cutFmt = with([](WavBuilder&) {});
    // Leaves 10 of the 16 bytes that the fmt chunk's header promises.
    cutFmt.resize(30);
    std::vector<uint8_t> rifx = with([](WavBuilder&) {});
    std::memcpy(rifx.data(), "RIFX", 4);
    std::vector<uint8_t> noFmt =
        Bytes({'R', 'I', 'F', 'F', 12, 0, 0, 0, 'W', 'A', 'V', 'E', 'd', 'a', 't', 'a', 0, 0, 0, 0});

    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;
    } cases[] = {
        {"empty", {}, "too short"},
        {"text", Bytes({'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'}),
         "no RIFF/WAVE header"},
        {"big-endian", rifx, "big-endian"},
        {"no fmt", noFmt, "no fmt chunk"},
        {"no data", noData, "no data chunk"},
        {"cut-off fmt", cutFmt, "fmt chunk is cut off"},
        {"ADPCM", with([](WavBuilder& w) { w.format = 2; }), "unsupported sample format 2"},
        {"three channels", with([](WavBuilder& w) { w.channels = 3; }), "3 channels"},
        {"zero channels", with([](WavBuilder& w) {
             w.channels = 0;
             // Without this the block size would be computed as 0 * 16 / 8 = 0 and the header
             // would be wrong in two ways.
             w.blockAlign = 2;
         }),
         "0 channels"},
        {"rate 0", with([](WavBuilder& w) { w.rate = 0; }), "sample rate 0"},
        {"odd block", with([](WavBuilder& w) { w.blockAlign = 3; }), "unsupported sample layout"},
        {"12-bit float", with([](WavBuilder& w) {
             // Floating point with 16 bits, unlike the 32 and 64 bits that decode in the test
             // above.
             w.format = 3;
             w.bits = 16;
         }),
         "unsupported sample layout"},
        {"bits over block", with([](WavBuilder& w) {
             // A 24-bit sample needs 3 bytes, but the block has room for 2.
             w.bits = 24;
             w.blockAlign = 2;
         }),
         "unsupported sample layout"},
    };
    for (const auto& c : cases) {
        const WavDecodeResult r = DecodeWav(c.bytes);
        EXPECT_FALSE(r.pcm) << c.name;
        EXPECT_THAT(r.error, HasSubstr(c.message)) << c.name;
    }
}

TEST(WavDecoder, Encode16RoundTrips) {
    PcmBuffer pcm;
    pcm.channels = 2;
    pcm.sampleRate = 44100;
    // Three stereo frames. The last value is out of range on purpose and must be clipped to 1.0
    // rather than wrap round.
    pcm.samples = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.0f};
    const WavDecodeResult r = DecodeWav(EncodeWav16(pcm));
    ASSERT_TRUE(r.pcm) << r.error;
    EXPECT_EQ(r.pcm->sampleRate, 44100);
    ASSERT_EQ(r.pcm->samples.size(), 6u);
    const float expected[] = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 1.0f};  // clipped
    // The margin is one 16-bit step. It is needed because 1.0 has no exact 16-bit form: the
    // largest value, 32767/32768, is one step below it.
    for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(r.pcm->samples[i], expected[i], 1.0 / 32768) << i;
}

}  // namespace
}  // namespace engine
