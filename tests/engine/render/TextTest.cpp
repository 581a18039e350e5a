// Fonts, the glyph atlas and text layout, with the distribution's fonts (skipped, saying so,
// when they are not installed).
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTestUtil.h"
#include "engine/render/TextMesh.h"
#include "engine/render/text/FontFace.h"
#include "engine/render/text/TextLayout.h"

namespace engine::test {
namespace {

// Lays out real text with a font made of three faces and checks the path from characters to
// glyphs, atlas pages and placed lines. SetUp gives a test its own Font, so pending-glyph counts
// and page versions start fresh and do not depend on which tests ran before. Layout goes through
// that font's glyph cache, so two calls in one test share glyphs, and Lines turns a result back
// into strings that can be compared. The FontFaceTest cases work below this level, on single faces
// loaded from files or from damaged bytes.
class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp and keeps the test body from running, so no test sees the
        // null m_Font that this path leaves behind.
        for (const char* f : {SystemFonts::kLatin, SystemFonts::kCjk, SystemFonts::kIcons})
            if (!std::filesystem::exists(f))
                GTEST_SKIP() << f << " is missing; scripts/install-deps.sh installs the fonts";
        std::string err;
        // The order here is the face number the tests expect in Glyph::face: 0 Latin, 1 Chinese, 2
        // icons. Reordering the list breaks those checks.
        m_Font = Font::FromFaces({{SystemFonts::kLatin}, {SystemFonts::kCjk}, {SystemFonts::kIcons}}, &err);
        ASSERT_TRUE(m_Font) << err;
        // A font that comes back with a message in err fails the set-up as well.
        ASSERT_TRUE(err.empty()) << err;
    }
    // Default settings have no box and no wrapping, and the tests read the resulting widths as em.
    TextLayoutResult Layout(std::string_view text, TextSettings st = {}) {
        TextLayoutResult r;
        LayoutText(m_Font->glyphs(), text, st, r);
        return r;
    }
    // The characters of each line, from the glyphs' byte offsets.
    static std::vector<std::string> Lines(const TextLayoutResult& r, std::string_view text) {
        // Sized by lineCount but filled by index over r.lines, so the two must agree or out[li]
        // runs past the end.
        std::vector<std::string> out(size_t(r.lineCount));
        for (size_t li = 0; li < r.lines.size(); ++li) {
            // first and last form a half-open range over items, not over glyphs, because a space
            // has an item but no quad. The space or newline at which a line breaks is in neither
            // line's range: "one two three" gives "one two" and "three".
            for (uint32_t k = r.lines[li].first; k < r.lines[li].last; ++k) {
                size_t pos = r.items[k].byteOffset;
                const size_t start = pos;
                // DecodeUtf8 moves pos past one character, so start to pos covers its bytes: one
                // for 'a', three for 光.
                DecodeUtf8(text, pos);
                out[li] += std::string(text.substr(start, pos - start));
            }
        }
        return out;
    }
    std::unique_ptr<Font> m_Font;
};

TEST_F(TextTest, LatinComesFromTheMainFaceAndChineseAndIconsFromTheFallbacks) {
    GlyphCache& g = m_Font->glyphs();
    EXPECT_EQ(g.Get('A').face, 0);
    EXPECT_EQ(g.Get(U'光').face, 1);
    EXPECT_EQ(g.Get(U'刃').face, 1);
    EXPECT_EQ(g.Get(U'\ue838').face, 2) << "Material Icons' star";
    // Index 0 is the missing-glyph box, so a face number of 1 alone would not prove that the
    // character was found.
    EXPECT_NE(g.Get(U'光').index, 0);
    // A character no face has falls back to the main face's missing-glyph box.
    const Glyph& none = g.Get(char32_t(0x1D11E));
    EXPECT_EQ(none.face, 0);
    EXPECT_EQ(none.index, 0);
    // Get hands back a usable glyph even for a character that no face has, so HasCharacter is the
    // way to tell a real glyph from the box.
    EXPECT_TRUE(m_Font->HasCharacter(U'切'));
    EXPECT_FALSE(m_Font->HasCharacter(char32_t(0x1D11E)));
    // Ideographs sit in a square em; Latin letters are narrower.
    EXPECT_NEAR(g.Get(U'光').advance, 1.0f, 0.05f);
    // Advances are in em, independent of the size at which the text is later laid out.
    EXPECT_LT(g.Get('l').advance, 0.5f);
}

TEST_F(TextTest, GlyphsAreRasterisedOnceIntoTheAtlas) {
    const auto before = m_Font->glyphs().atlas().pages();
    TextLayoutResult r = Layout("Slice 切开");
    // Five Latin letters and two ideographs make the seven quads.
    ASSERT_EQ(r.glyphs.size(), 7u) << "the space has no quad";
    // Taken after the first layout, so it already includes whatever that layout did to the page.
    // The second text repeats known characters and must leave the number as it is.
    const uint32_t version = m_Font->glyphs().atlas().pages()[0].version;
    Layout("Slice 切开 Slice");
    EXPECT_EQ(m_Font->glyphs().atlas().pages()[0].version, version) << "known glyphs are not drawn again";
    // Asking for the texture is what gets pending glyphs drawn, so it has to come before the
    // pixels are read below.
    const Texture2D* page = m_Font->PageTexture(0);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->format(), TextureFormat::Alpha8);
    // Each glyph's rectangle holds ink (the distance field is above half on the outline).
    for (const auto& gl : r.glyphs) {
        // Texture coordinates are shares of the page. On a page 1024 wide, a u0 of 0.25 would be
        // column 256. The end column and row are exclusive.
        const int x0 = int(gl.u0 * float(page->width())), x1 = int(gl.u1 * float(page->width()));
        const int y0 = int(gl.v0 * float(page->height())), y1 = int(gl.v1 * float(page->height()));
        int inside = 0;
        // Alpha8 is one byte per pixel, so row y starts at y * width. Counting values above 128
        // counts pixels inside the outline; a rectangle pointing at an empty part of the page
        // would count none.
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                inside += page->PixelsForUpload()[size_t(y) * size_t(page->width()) + size_t(x)] > 128;
        EXPECT_GT(inside, 4);
        EXPECT_GT(gl.x1, gl.x0);
        EXPECT_GT(gl.y1, gl.y0);
    }
}

// Glyphs are placed when text is laid out and drawn into their page only when someone reads the
// pages: the texture of a renderer that draws pixels does, a headless one never.
TEST_F(TextTest, GlyphsAreDrawnOnlyWhenTheirPagesAreRead) {
    const GlyphAtlas& atlas = m_Font->glyphs().atlas();
    // Four new glyphs: C, u, t and 刀. The space needs no room in the atlas and is not counted.
    const TextLayoutResult r = Layout("Cut 刀");
    EXPECT_EQ(atlas.pendingGlyphs(), 4u) << "placed, not drawn";
    {
        // The renderer lives just for this block. While it exists PageTexture returns a texture
        // but leaves the four glyphs pending; once it is destroyed, the same call below draws
        // them. Moving that call into the block would change its result.
        RenderSystem headless(CreateNullDevice());
        ASSERT_NE(m_Font->PageTexture(0), nullptr);
        EXPECT_EQ(atlas.pendingGlyphs(), 4u) << "nothing samples the page without pixels";
    }
    const Texture2D* page = m_Font->PageTexture(0);
    EXPECT_EQ(atlas.pendingGlyphs(), 0u);
    ASSERT_NE(page, nullptr);
    const std::span<const uint8_t> uploaded = page->PixelsForUpload();
    // Both ends of both ranges are passed, so a difference in length fails too, instead of reading
    // past the shorter one.
    EXPECT_TRUE(std::equal(uploaded.begin(), uploaded.end(), atlas.pages()[0].pixels.begin(),
                           atlas.pages()[0].pixels.end()));
    EXPECT_TRUE(page->pixels().empty()) << "the page is uploaded from the atlas, not from a copy";
    // Drawing moved nothing the layout had placed.
    const TextLayoutResult again = Layout("Cut 刀");
    ASSERT_EQ(again.glyphs.size(), r.glyphs.size());
    // Compared exactly, not within a tolerance: text laid out before the drawing keeps its old
    // coordinates, and they must still point at the same rectangles.
    for (size_t i = 0; i < r.glyphs.size(); ++i) {
        EXPECT_EQ(again.glyphs[i].x0, r.glyphs[i].x0);
        EXPECT_EQ(again.glyphs[i].y1, r.glyphs[i].y1);
        EXPECT_EQ(again.glyphs[i].u0, r.glyphs[i].u0);
        EXPECT_EQ(again.glyphs[i].v1, r.glyphs[i].v1);
    }
}

TEST_F(TextTest, WrapsLatinAtSpacesAndChineseBetweenCharacters) {
    struct Case {
        const char* text;
        float width;  // in em
        std::vector<std::string> lines;
    };
    // An ideograph is about one em wide, so 3.2 em holds three of them and a fourth, at 4 em,
    // moves to the next line. In the 2.2 em case 刃切 takes 2 em and the comma would need a third,
    // yet it stays on the first line.
    const Case cases[] = {
        {"one two three", 4.5f, {"one two", "three"}},
        {"光之刃切开一切", 3.2f, {"光之刃", "切开一", "切"}},
        {"刃切，开", 2.2f, {"刃切，", "开"}},  // a comma never starts a line: it hangs
        {"Supercalifragilistic", 3.0f, {"Superc", "alifrag", "ilistic"}},  // no space: broken inside
        {"a\nb", 0.0f, {"a", "b"}},                                        // newlines without wrapping
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextSettings st;
        // Width 0 stands for no wrapping. The newline case uses it to show that explicit breaks
        // work without a wrap width.
        st.wrap = c.width > 0;
        st.wrapWidth = c.width;
        TextLayoutResult r = Layout(c.text, st);
        const auto lines = Lines(r, c.text);
        if (std::string(c.text) == "Supercalifragilistic") {
            // Exact break points depend on the face; every line fits and nothing is lost.
            std::string joined;
            // Joining the pieces shows that breaking inside a word drops and repeats no character;
            // the expected pieces in the table are not compared for this case.
            for (const auto& l : lines) joined += l;
            EXPECT_EQ(joined, c.text);
            EXPECT_GT(lines.size(), 1u);
            for (const auto& l : r.lines) EXPECT_LE(l.width, c.width + 1e-3f);
            continue;
        }
        EXPECT_EQ(lines, c.lines);
        // Lines fit, but for punctuation hanging past the end.
        const bool hangs = std::string(c.text).find("，") != std::string::npos;
        // The small allowance covers rounding when advances are added up.
        if (c.width > 0 && !hangs) {
            for (const auto& l : r.lines) EXPECT_LE(l.width, c.width + 1e-3f);
        }
    }
}

TEST_F(TextTest, ALineMayBreakBetweenLatinAndChinese) {
    TextSettings st;
    st.wrap = true;
    // The first layout measures the natural, unwrapped width. The extra 0.05 em absorbs rounding
    // but is far too little for another ideograph of about 1 em, so 之 has to go to the second
    // line.
    st.wrapWidth = Layout("Slice光").width + 0.05f;
    const std::string text = "Slice光之刃";
    EXPECT_EQ(Lines(Layout(text, st), text), (std::vector<std::string>{"Slice光", "之刃"}));
}

TEST_F(TextTest, AlignmentPlacesTheBlockInTheBoxOrAroundThePoint) {
    TextSettings st;
    st.fontSize = 20;
    st.hasBox = true;
    // The box spans x 100 to 400 and y 50 to 250, with y growing upwards.
    st.boxX = 100, st.boxY = 50, st.boxWidth = 300, st.boxHeight = 200;
    struct Case {
        TextAnchor anchor;
        float fx, fy;  // where the block sits in the box: 0 left/bottom, 1 right/top
    };
    const Case cases[] = {{TextAnchor::UpperLeft, 0, 1},
                          {TextAnchor::MiddleCenter, 0.5f, 0.5f},
                          {TextAnchor::LowerRight, 1, 0},
                          {TextAnchor::UpperRight, 1, 1}};
    for (const Case& c : cases) {
        st.anchor = c.anchor;
        TextLayoutResult r = Layout("Play", st);
        // The free space, box size less block size, is shared out by fx and fy. For a block 40
        // wide, MiddleCenter gives 100 + (300 - 40) * 0.5 = 230, and LowerRight gives 360.
        const float left = st.boxX + (st.boxWidth - r.width) * c.fx;
        const float bottom = st.boxY + (st.boxHeight - r.height) * c.fy;
        EXPECT_NEAR(r.blockX, left, 1e-3f) << int(c.anchor);
        EXPECT_NEAR(r.blockY, bottom, 1e-3f) << int(c.anchor);
    }
    // Without a box the anchor is the point of the block at the origin.
    TextSettings point;
    point.anchor = TextAnchor::MiddleCenter;
    TextLayoutResult r = Layout("光之刃", point);
    // blockX is the left edge, so a centred block of width w starts at -w / 2 and the sum is zero.
    EXPECT_NEAR(r.blockX + r.width / 2, 0, 1e-3f);
    EXPECT_NEAR(r.blockY + r.height / 2, 0, 1e-3f);
    // Lines of a centred block are centred on each other.
    point.lineAlignment = 1;
    r = Layout("a\nwide line", point);
    float minX0 = 1e9f, maxX1 = -1e9f;
    for (const auto& g : r.glyphs)
        if (g.line == 0) minX0 = std::min(minX0, g.x0), maxX1 = std::max(maxX1, g.x1);
    // This measures the quad of "a", which need not sit exactly in the middle of its advance,
    // hence the wider tolerance.
    EXPECT_NEAR((minX0 + maxX1) / 2, 0, 0.1f);
}

TEST_F(TextTest, BrokenUtf8BecomesReplacementCharactersAndLosesNothingAfter) {
    // Three kinds of damage: a three-byte sequence cut off after two bytes, a byte that cannot
    // start a character, and an overlong two-byte form.
    const std::string bad = std::string("ok") + "\xE5\x85" + "go" + "\xFF" + "\xC0\x80" + "光";
    std::vector<char32_t> decoded;
    // The loop ends only because DecodeUtf8 moves pos forward on bad bytes too.
    for (size_t pos = 0; pos < bad.size();) decoded.push_back(DecodeUtf8(bad, pos));
    // The cut-off pair and the overlong pair each give one replacement character, not one per
    // byte, and the 'g' that interrupts the first pair is kept.
    EXPECT_EQ(decoded, (std::vector<char32_t>{'o', 'k', 0xFFFD, 'g', 'o', 0xFFFD, 0xFFFD, U'光'}));
    TextLayoutResult r = Layout(bad);
    EXPECT_EQ(r.lineCount, 1);
}

TEST_F(TextTest, WorldTextRebuildsOnlyWhenItChanges) {
    // The recording device is needed because the end of the test reads the frame's draws.
    Harness h(RecordingRender());
    TextMesh* t = GameObject::Create("Label")->AddComponent<TextMesh>();
    t->font = nullptr;  // the default font
    t->text = "Lightstroke 光";
    t->characterSize = 2;
    t->anchor = TextAnchor::MiddleCenter;
    const float width = t->layout().width;
    EXPECT_GT(width, 10.0f) << "about 6.5 em at 2 units an em";
    EXPECT_NEAR(t->bounds().center.x, 0, 0.3f);
    // text is a plain field with no setter to signal a change, so layout() itself has to notice
    // the new value. The longer text must come out wider without any other call.
    t->text = "Lightstroke 光 光";
    EXPECT_GT(t->layout().width, width);
    MakeCamera("Cam", 0, {0, 0, -30});
    // frameDraws holds what a frame drew, so a frame has to run, with a camera in the scene,
    // before it is read.
    h.Step();
    EXPECT_GE(Renderer(h).device().frameDraws().size(), 1u);
}

TEST(FontFaceTest, BadFontDataIsRefusedWithAReason) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int index;
        const char* reason;
    };
    // Twelve bytes are just the header. Nine directory records of 16 bytes each would need 144
    // more.
    std::vector<uint8_t> truncated = {0, 1, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0};  // 9 tables, none present
    // A collection header that announces one face at offset 16, which is the end of the data. The
    // case asks for face 3.
    std::vector<uint8_t> collection = {'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 16};
    const Case cases[] = {
        {"empty", {}, 0, "too short"},
        {"text", std::vector<uint8_t>(64, 'x'), 0, "not a TrueType"},
        {"truncated directory", truncated, 0, "truncated table directory"},
        {"face past the collection", collection, 3, "no face 3"},
        {"negative index", std::vector<uint8_t>(64, 0), -1, "negative"},
    };
    for (const Case& c : cases) {
        std::string err;
        EXPECT_EQ(FontFace::FromMemory(c.bytes, c.index, &err, c.what), nullptr) << c.what;
        // Matching part of the message ties a case to its own check: data refused for some other
        // reason fails here.
        EXPECT_NE(err.find(c.reason), std::string::npos) << c.what << ": " << err;
    }
    std::string err;
    EXPECT_EQ(FontFace::LoadFile("/no/such/font.ttf", 0, &err), nullptr);
    EXPECT_NE(err.find("cannot open"), std::string::npos);
}

// The fuzzing corpus holds the fonts that once read out of bounds (a contour of one point off
// the curve, for one); the sanitizer build of this test keeps them safe.
TEST(FontFaceTest, TheFuzzingCorpusOpensAndDrawsSafely) {
    int opened = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(LS_SOURCE_DIR) + "/fuzz/corpus/font")) {
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses around the first argument keep this from being parsed as a
        // function declaration.
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string why;
        auto face = FontFace::FromMemory(bytes, 0, &why, entry.path().string());
        // Refusing a file is a good outcome here; only opened faces go on to be drawn.
        if (!face) continue;
        ++opened;
        for (char32_t c : {U'A', U'B'})
            (void)face->RasterizeSdf(face->FindGlyph(c), face->ScaleForPixelHeight(32), 4);
    }
    // Without this count the test would pass even if the loader refused the whole corpus and
    // nothing was drawn.
    EXPECT_GT(opened, 0) << "the seed font opens";
}

// Text is placed from the measured field and drawn from the rasterised one: the two must agree
// glyph for glyph, blank ones and ones too small to ink included.
TEST(FontFaceTest, AMeasuredFieldHasTheSizeAndOffsetOfTheDrawnOne) {
    struct Case {
        const char* font;
        char32_t character;
        float pixelHeight;
        int spread;
    };
    // The space has no outline, the full stop at half a pixel is too small to ink, and U+1D11E is
    // missing from the Latin face, so it measures the missing-glyph box.
    const Case cases[] = {
        {SystemFonts::kLatin, U'A', 40, 6},   {SystemFonts::kLatin, U'g', 40, 6},
        {SystemFonts::kLatin, U' ', 40, 6},   {SystemFonts::kLatin, U'.', 0.5f, 6},
        {SystemFonts::kLatin, U'W', 200, 12}, {SystemFonts::kLatin, char32_t(0x1D11E), 40, 6},
        {SystemFonts::kCjk, U'刃', 40, 6},    {SystemFonts::kIcons, U'\ue838', 40, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.font) + " U+" + std::to_string(uint32_t(c.character)));
        // A missing font skips its own cases and leaves the others running.
        if (!std::filesystem::exists(c.font)) continue;
        std::string err;
        auto face = FontFace::LoadFile(c.font, 0, &err);
        ASSERT_TRUE(face) << err;
        const int glyph = face->FindGlyph(c.character);
        const float scale = face->ScaleForPixelHeight(c.pixelHeight);
        const GlyphBitmap measured = face->MeasureSdf(glyph, scale, c.spread);
        const GlyphBitmap drawn = face->RasterizeSdf(glyph, scale, c.spread);
        EXPECT_TRUE(measured.pixels.empty());
        EXPECT_EQ(measured.width, drawn.width);
        EXPECT_EQ(measured.height, drawn.height);
        EXPECT_EQ(measured.xOffset, drawn.xOffset);
        EXPECT_EQ(measured.yOffset, drawn.yOffset);
        // For a blank glyph the pixel list is empty, so this also demands that its width or height
        // is 0.
        EXPECT_EQ(drawn.pixels.size(), size_t(drawn.width) * size_t(drawn.height));
    }
}

// A real font with one field damaged: the face is refused with the reason, or (for one glyph's
// outline) the glyph is drawn empty while the others still draw. Under the sanitizers a read
// past the data fails the test even where the answer looks right.
TEST(FontFaceTest, DamagedTablesAndGlyphsNeverReadPastTheData) {
    if (!std::filesystem::exists(SystemFonts::kLatin)) GTEST_SKIP() << SystemFonts::kLatin << " is missing";
    std::string err;
    auto original = FontFace::LoadFile(SystemFonts::kLatin, 0, &err);
    ASSERT_TRUE(original) << err;
    const std::string path = SystemFonts::kLatin;
    std::vector<uint8_t> font;
    {
        std::ifstream in(path, std::ios::binary);
        font.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Font files are big-endian: the bytes 01 02 read as 258. set16 writes in the same order.
    auto u16 = [](const std::vector<uint8_t>& d, size_t at) { return size_t(d[at] << 8 | d[at + 1]); };
    auto u32 = [&](const std::vector<uint8_t>& d, size_t at) { return u16(d, at) << 16 | u16(d, at + 2); };
    auto set16 = [](std::vector<uint8_t>& d, size_t at, unsigned v) {
        d[at] = uint8_t(v >> 8);
        d[at + 1] = uint8_t(v);
    };
    // The table directory starts at byte 12 with 16 bytes per record: tag, checksum, offset,
    // length. Record 2 is at byte 44 and its offset at 52. An unknown tag fails the test and
    // returns 0.
    auto table = [&](const std::vector<uint8_t>& d, const char* tag) -> size_t {
        for (size_t i = 0; i < u16(d, 4); ++i)
            if (std::memcmp(&d[12 + i * 16], tag, 4) == 0) return u32(d, 12 + i * 16 + 8);
        ADD_FAILURE() << "no table " << tag;
        return 0;
    };
    const int glyphA = original->FindGlyph(U'A');
    ASSERT_GT(glyphA, 0);
    // Where glyph A's outline starts in the file.
    auto glyphAt = [&](const std::vector<uint8_t>& d) {
        const size_t loca = table(d, "loca"), glyf = table(d, "glyf");
        // The format field in 'head' picks the entry size of 'loca': 1 means four-byte offsets,
        // otherwise two-byte entries that store half the offset. For glyph 36 the entry is at loca
        // + 144 or loca + 72, and the short value is doubled.
        const bool longOffsets = u16(d, table(d, "head") + 50) == 1;
        return glyf +
               (longOffsets ? u32(d, loca + size_t(glyphA) * 4) : u16(d, loca + size_t(glyphA) * 2) * 2);
    };
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* reason;  // nullptr: the face opens and glyph A draws empty
    };
    // A damage function changes fields in place and keeps the file length, so the bad value itself
    // must be caught. In the outline cases, offset 0 of the glyph is its contour count, 8 its top
    // edge and 10 the last point of its first contour; 0x8000 reads as -32768, which puts the top
    // below the bottom.
    const Case cases[] = {
        {"cmap record count", [&](auto& d) { set16(d, table(d, "cmap") + 2, 0xFFFF); },
         "cmap encoding records"},
        {"cmap subtable offset",
         [&](auto& d) {
             const size_t cmap = table(d, "cmap");
             // Encoding records are 8 bytes long and end in a four-byte offset. Setting its upper
             // half to 0x7FFF points about 2 GB ahead, and doing so for the whole list leaves no
             // usable subtable.
             for (size_t i = 0; i < u16(d, cmap + 2); ++i) set16(d, cmap + 4 + i * 8 + 4, 0x7FFF);
         },
         "character map"},
        {"metrics count 0", [&](auto& d) { set16(d, table(d, "hhea") + 34, 0); }, "horizontal metrics"},
        {"units per em 0", [&](auto& d) { set16(d, table(d, "head") + 18, 0); }, "'head'"},
        {"glyph count above the metrics", [&](auto& d) { set16(d, table(d, "maxp") + 4, 0xFFFF); }, "'hmtx'"},
        {"pair lookups past the file", [&](auto& d) { set16(d, table(d, "GPOS") + 8, 0xFFF0); }, "'GPOS'"},
        {"no outlines",
         [&](auto& d) {
             // The record is found by its offset, and the last letter of its tag is overwritten,
             // so the outlines are still in the file but can no longer be looked up.
             const size_t glyf = table(d, "glyf");
             for (size_t i = 0; i < u16(d, 4); ++i)
                 if (u32(d, 12 + i * 16 + 8) == glyf) d[12 + i * 16 + 3] = 'X';
         },
         "TrueType outlines"},
        {"points past the outline", [&](auto& d) { set16(d, glyphAt(d) + 10, 0xFFF0); }, nullptr},
        {"box upside down (a negative bitmap size)", [&](auto& d) { set16(d, glyphAt(d) + 8, 0x8000); },
         nullptr},
        {"contours past the outline", [&](auto& d) { set16(d, glyphAt(d), 0x7FFF); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Damage goes into a fresh copy, so cases do not add up.
        std::vector<uint8_t> damaged = font;
        c.damage(damaged);
        std::string why;
        auto face = FontFace::FromMemory(damaged, 0, &why, "damaged.ttf");
        if (c.reason) {
            EXPECT_EQ(face, nullptr);
            EXPECT_NE(why.find(c.reason), std::string::npos) << why;
            continue;
        }
        ASSERT_TRUE(face) << why;
        const float scale = face->ScaleForPixelHeight(32);
        EXPECT_TRUE(face->RasterizeSdf(glyphA, scale, 4).pixels.empty());
        // Glyph B comes from the same damaged face, which shows that one bad outline does not
        // spoil the rest.
        EXPECT_FALSE(face->RasterizeSdf(face->FindGlyph(U'B'), scale, 4).pixels.empty())
            << "other glyphs still draw";
    }
}

}  // namespace
}  // namespace engine::test
