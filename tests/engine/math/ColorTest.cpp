/*
 * Checks float colors and their 8-bit counterpart: hex parsing and printing, rounding conversions,
 * arithmetic, and the sRGB and HSV conversions. Conversions with an inverse are also run there and
 * back, using Near with a tolerance that fits the precision lost on the way. Parsing reports
 * success through a bool passed by reference, which the tests preset to the opposite of the
 * expected result.
 */
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "engine/math/Color.h"

using engine::Color;
using engine::Color32;
using mathtest::Near;

TEST(Color, DefaultsToOpaque) {
    EXPECT_EQ((Color{1.0f, 0.0f, 0.0f}), Color::red);
    EXPECT_EQ(Color{}, Color::black);
    EXPECT_EQ(Color::clear.a, 0.0f);
    EXPECT_EQ(Color32{}.a, 255);
}

TEST(Color, FromHexParsesRgbAndRgba) {
    struct Case {
        const char* text;
        Color expected;
    };
    // The leading # is optional, and a fourth pair of digits is the alpha. Each pair is divided by
    // 255: 33 hex is 51, which gives 0.2, and 80 hex is 128, just over one half.
    const Case cases[] = {
        {"#FF0000", Color::red},
        {"#00ff0080", {0.0f, 1.0f, 0.0f, 128.0f / 255.0f}},
        {"0000FF", Color::blue},
        {"#FFFFFF00", {1.0f, 1.0f, 1.0f, 0.0f}},
        {"#336699", {0.2f, 0.4f, 0.6f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        bool ok = false;
        Color got = Color::FromHex(c.text, ok);
        EXPECT_TRUE(ok);
        EXPECT_TRUE(Near(got, c.expected, 1e-6f));
    }
}

TEST(Color, FromHexRejectsBadInput) {
    // Some entries have the wrong number of digits. Others have the right length but hold a space,
    // a sign or a letter that is not a hex digit, which a lenient number parser could let through.
    const char* bad[] = {"",         "#",        "#FFF", "#FFFF",   "#GG0000", "#FF00001", "#FF0000FF00",
                         "# FF0000", "##FF0000", "red",  "#FF00 0", "#-10000"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        bool ok = true;
        Color got = Color::FromHex(text, ok);
        EXPECT_FALSE(ok);
        EXPECT_EQ(got, Color::black);
    }
    // Embedded NULs are not silently cut off.
    bool ok = true;
    Color::FromHex(std::string_view("#FF\0000", 7), ok);
    EXPECT_FALSE(ok);
}

TEST(Color, ToHexRoundTripsAndClamps) {
    EXPECT_EQ(Color::red.ToHex(), "#FF0000FF");
    EXPECT_EQ(Color::red.ToHex(false), "#FF0000");
    // Channels are clamped to 0 and 1 before scaling. 0.5 becomes 127.5, which rounds up to 128,
    // or 80 in hex.
    EXPECT_EQ((Color{2.0f, -1.0f, 0.5f, 0.0f}).ToHex(), "#FF008000");
    bool ok = false;
    Color c{0.2f, 0.4f, 0.6f, 0.8f};
    // Rounding to 8 bits moves a channel by at most half a step of 1/255, which sets the
    // tolerance.
    EXPECT_TRUE(Near(Color::FromHex(c.ToHex(), ok), c, 0.5f / 255.0f));
    EXPECT_TRUE(ok);
}

TEST(Color, Color32ConversionsRoundAndClamp) {
    EXPECT_EQ((Color{1.0f, 0.5f, 0.0f, 1.0f}).ToColor32(), (Color32{255, 128, 0, 255}));
    EXPECT_EQ((Color{1.5f, -0.5f, 0.2f, 0.0f}).ToColor32(), (Color32{255, 0, 51, 0}));
    EXPECT_TRUE(Near((Color32{255, 0, 51, 255}).ToColor(), Color{1.0f, 0.0f, 0.2f, 1.0f}, 1e-6f));
    EXPECT_EQ(Color32::FromColor(Color::white), (Color32{255, 255, 255, 255}));
}

TEST(Color, ArithmeticLerpAndGrayscale) {
    EXPECT_EQ(Color::white * Color::red, Color::red);
    // Addition does not clamp and includes alpha, so the sum has alpha 2; the factor on the right
    // doubles magenta's alpha to match.
    EXPECT_EQ(Color::red + Color::blue, (Color::magenta * Color{1.0f, 1.0f, 1.0f, 2.0f}));
    EXPECT_TRUE(Near(Color::Lerp(Color::black, Color::white, 0.5f), Color{0.5f, 0.5f, 0.5f, 1.0f}));
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 4.0f), Color::white);
    // Twice the way from black to gray is white, and alpha stays 1 because both ends have it.
    EXPECT_TRUE(Near(Color::LerpUnclamped(Color::black, Color::gray, 2.0f), Color{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_FLOAT_EQ(Color::white.grayscale(), 1.0f);
    // Green alone yields its own weight in the grayscale sum.
    EXPECT_FLOAT_EQ(Color::green.grayscale(), 0.587f);
}

TEST(Color, LinearAndGammaFollowTheSrgbCurve) {
    Color g{0.5f, 0.0f, 1.0f, 0.5f};
    Color l = g.linear();
    // On the power part of the curve, ((0.5 + 0.055) / 1.055) to the power 2.4 is about 0.214.
    // Alpha is not converted.
    EXPECT_NEAR(l.r, 0.2140411f, 1e-5f);
    EXPECT_EQ(l.g, 0.0f);
    EXPECT_NEAR(l.b, 1.0f, 1e-6f);
    EXPECT_EQ(l.a, 0.5f);
    EXPECT_NEAR((Color{0.02f, 0.0f, 0.0f}).linear().r, 0.02f / 12.92f, 1e-7f);  // the linear toe
    EXPECT_TRUE(Near(l.gamma(), g, 1e-5f));
}

TEST(Color, HsvRoundTrip) {
    float h, s, v;
    Color::RGBToHSV(Color{1.0f, 0.5f, 0.0f}, h, s, v);
    // Hue is a fraction of a full turn, not degrees: orange sits at 30 of 360, and blue at 240 of
    // 360, or two thirds.
    EXPECT_NEAR(h, 30.0f / 360.0f, 1e-5f);
    EXPECT_FLOAT_EQ(s, 1.0f);
    EXPECT_FLOAT_EQ(v, 1.0f);
    EXPECT_TRUE(Near(Color::HSVToRGB(h, s, v), Color{1.0f, 0.5f, 0.0f}));
    EXPECT_TRUE(Near(Color::HSVToRGB(2.0f / 3.0f, 1.0f, 1.0f), Color::blue));
}

TEST(Color, Prints) {
    std::ostringstream s;
    s << Color::red << ' ' << Color32{1, 2, 3, 4};
    EXPECT_EQ(s.str(), "RGBA(1.000, 0.000, 0.000, 1.000) RGBA(1, 2, 3, 4)");
}
