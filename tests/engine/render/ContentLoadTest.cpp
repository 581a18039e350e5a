// Render content read from files: materials, meshes, fonts, sprites and textures. Bad files get
// an error naming the file and what is wrong, and never a crash.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/MeshLoader.h"
#include "engine/render/RenderTestUtil.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"

namespace engine::test {
namespace {

// One good file is read in full, then a list of files with one fault each. LoadJson returns false
// for each of those but still leaves a shader on the material, so a caller that ignores the result
// has something to draw with.
TEST(ContentLoadTest, MaterialFileSetsItsPropertiesAndReportsWhatItCannotUse) {
    RegisterRenderTypes();
    LogCapture log;
    Material m;
    EXPECT_TRUE(m.LoadJson(R"({"shader": "Glow/Additive", "color": "#3DF2FF", "emission": [1, 1, 1],
                               "floats": {"_CoreWidth": 0.2}, "renderQueue": 3100})",
                           "Blade.mat"));
    EXPECT_EQ(m.shader()->name, "Glow/Additive");
    EXPECT_EQ(m.shader()->blend, BlendMode::Additive);
    // Green is the middle pair of hex digits, F2, which is 242 of 255 or about 0.949.
    EXPECT_NEAR(m.color().g, 0xF2 / 255.0f, 1e-4f);
    EXPECT_FLOAT_EQ(m.GetFloat("_CoreWidth"), 0.2f);
    EXPECT_EQ(m.renderQueue(), 3100);
    EXPECT_TRUE(m.HasProperty("_CoreWidth"));
    EXPECT_FALSE(m.HasProperty("_OutlineWidth"));
    EXPECT_TRUE(log.Errors().empty());

    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {R"({"shader": "Fancy/Unknown"})", "Bad.mat: 'shader': unknown shader"},
        {R"({"color": "#GG0000"})", "Bad.mat: 'color'"},
        {R"({"colour": "#FF0000"})", "Bad.mat: 'colour': unknown key"},
        {R"({"floats": {"_Rim": "high"}})", "Bad.mat: 'floats._Rim': expected a number"},
        {R"({"texture": "No/Such/Texture"})", "no texture at No/Such/Texture"},
        {R"([1, 2])", "Bad.mat: not a material"},
        {R"({"color": )", "Bad.mat: not a material"},
    };
    for (const Case& c : cases) {
        // A new capture for each case makes the count of one error belong to this file alone. The
        // count is an ASSERT because the next check reads the first element.
        LogCapture bad;
        Material b;
        EXPECT_FALSE(b.LoadJson(c.json, "Bad.mat")) << c.json;
        ASSERT_EQ(bad.Errors().size(), 1u) << c.json;
        EXPECT_NE(bad.Errors()[0].find(c.message), std::string::npos) << bad.Errors()[0];
        EXPECT_NE(b.shader(), nullptr) << "a usable material in any case";
    }
}

TEST(ContentLoadTest, MeshFilesGiveShapesOrAClearError) {
    LogCapture log;
    auto cube = LoadMeshJson(R"({"primitive": "Cube"})", "Cube.mesh");
    ASSERT_TRUE(cube);
    // Six faces with four corners each. Corners are not shared between faces, as each face needs
    // its own normals there.
    EXPECT_EQ(cube->vertexCount(), 24);
    auto tri = LoadMeshJson(R"({"vertices": [[0,0,0],[0,1,0],[1,0,0]], "triangles": [0,1,2],
                                "colors": ["#FF0000", "#00FF00", "#0000FF"]})",
                            "Tri.mesh");
    ASSERT_TRUE(tri);
    // The edges from vertex 0 are (0, 1, 0) and (1, 0, 0). Their cross product is (0, 0, -1),
    // which is back, so the triangle faces -Z.
    EXPECT_TRUE(Approximately(tri->normals()[0], Vector3::back)) << "normals computed when absent";
    EXPECT_EQ(tri->colors()[2], Color::blue);
    // Here the indices come as one list for each sub-mesh, in place of a single triangles list.
    auto two = LoadMeshJson(
        R"({"vertices": [[0,0,0],[0,1,0],[1,0,0],[1,1,0]], "submeshes": [[0,1,2],[1,3,2]]})", "Two.mesh");
    ASSERT_TRUE(two);
    EXPECT_EQ(two->subMeshCount(), 2);
    EXPECT_TRUE(log.Errors().empty());

    struct Case {
        const char* json;
        const char* message;
    };
    // Three vertices allow the indices 0 to 2, so the 3 in the second case is the first one out of
    // range. The uv case has one entry for three vertices.
    const Case cases[] = {
        {R"({"primitive": "Teapot"})", "unknown primitive"},
        {R"({"vertices": [[0,0,0],[0,1,0],[1,0,0]], "triangles": [0,1,3]})", "outside the 3 vertices"},
        {R"({"vertices": [[0,0],[0,1]], "triangles": []})", "'vertices' must be"},
        {R"({"vertices": [[0,0,0],[0,1,0],[1,0,0]], "triangles": [0,1,2], "uv": [[0,0]]})", "same size"},
        {R"({"vertices": [[0,0,0]], "triangles": "0 1 2"})", "'triangles' must be"},
        {R"(not json)", "not a mesh"},
    };
    for (const Case& c : cases) {
        LogCapture bad;
        EXPECT_EQ(LoadMeshJson(c.json, "Bad.mesh"), nullptr) << c.json;
        ASSERT_FALSE(bad.Errors().empty()) << c.json;
        // The loader may log more than one error for a file, so the last one is read, and it has
        // to hold both the file name and the reason.
        EXPECT_NE(bad.Errors().back().find("Bad.mesh"), std::string::npos) << bad.Errors().back();
        EXPECT_NE(bad.Errors().back().find(c.message), std::string::npos) << bad.Errors().back();
    }
}

// Writes a small assets folder with good and broken files, then starts a headless harness on it,
// so that the tests load by resource path. Each test gets a folder and a harness of its own.
class ResourceFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Dir = MakeTempDir("ls-render-content-");
        std::filesystem::create_directories(m_Dir + "/resources/UI");
        std::filesystem::create_directories(m_Dir + "/scenes");
        Write("resources/UI/Button.mat",
              R"({"shader": "UI/Default", "color": "#FF7A1A", "texture": "UI/Round"})");
        Write("resources/UI/Broken.png", "not really a png");
        Write("resources/UI/Broken.mat", R"({"texture": "UI/Broken"})");
        Write("resources/Fonts/Missing.font", R"({"faces": [{"file": "nothing-here.ttf"}]})");
        Write("resources/Fonts/Garbage.font", R"({"faces": "Quicksand"})");
        // The first face cannot be found and the second is a system font, so loading has to go on
        // past a failure to get a usable font.
        Write("resources/Fonts/Half.font",
              std::string(R"({"faces": [{"file": "nothing-here.ttf"}, {"file": ")") + SystemFonts::kLatin +
                  R"("}]})");
        // A 2 x 2 PNG, with a sprite description beside it.
        const std::vector<uint8_t> rgba(2 * 2 * 4, 200);
        std::string err;
        // A fatal failure here leaves SetUp before the harness exists. GoogleTest then skips the
        // test body but still runs TearDown, where resetting the empty pointer does nothing.
        ASSERT_TRUE(WritePng(m_Dir + "/resources/UI/Round.png", rgba, 2, 2, &err)) << err;
        Write("resources/UI/Round.sprite",
              R"({"border": [1, 0, 0, 1], "pivot": [0, 1], "pixelsPerUnit": 50})");
        HarnessOptions o = HeadlessRender();
        o.assetsDir = m_Dir;
        m_Harness = std::make_unique<Harness>(o);
    }
    // The harness goes first, then the loaded resources, and the folder they came from last.
    // Unloading keeps one test from being handed objects that an earlier one loaded under the same
    // path.
    void TearDown() override {
        m_Harness.reset();
        Resources::UnloadAll();
        RemoveDir(m_Dir);
    }
    // Takes a path relative to the temporary folder. The parent folders are made first because a
    // file stream does not create them, and binary mode keeps the bytes as given. The unnamed
    // stream closes at the end of its statement, so the file is complete when Write returns.
    void Write(const std::string& rel, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(m_Dir + "/" + rel).parent_path());
        std::ofstream(m_Dir + "/" + rel, std::ios::binary) << text;
    }
    std::string m_Dir;
    std::unique_ptr<Harness> m_Harness;
};

// Paths start below the resources folder and carry no extension; the type asked for decides what
// is read. UI/Round therefore gives a Sprite in one call and a Texture2D in another, and both lead
// to the same texture object.
TEST_F(ResourceFilesTest, MaterialsTexturesAndSpritesLoadByPath) {
    Material* m = Resources::Load<Material>("UI/Button");
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->mainTexture(), nullptr);
    EXPECT_EQ(m->mainTexture()->width(), 2);
    Sprite* s = Resources::Load<Sprite>("UI/Round");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->textureObject(), Resources::Load<Texture2D>("UI/Round"))
        << "sprite and texture share the image";
    EXPECT_EQ(s->border, (Vector4{1, 0, 0, 1}));
    EXPECT_EQ(s->pivot, (Vector2{0, 1}));
    EXPECT_FLOAT_EQ(s->pixelsPerUnit, 50);
    EXPECT_TRUE(m_Harness->log().Errors().empty());
}

// A texture whose pixels live elsewhere uploads them from there, and only when they fit it.
TEST(TextureSourceTest, PixelsFromASourceAreUsedOnlyWhenTheyFitTheTexture) {
    // A 4 x 2 texture needs 8 bytes as Alpha8 and 32 as RGBA32. The third source is one byte
    // short, and the last has the 8 bytes that would do for Alpha8 only.
    const struct {
        TextureFormat format;
        size_t sourceBytes;
        bool used;
    } cases[] = {
        {TextureFormat::Alpha8, 4 * 2, true},
        {TextureFormat::RGBA32, 4 * 2 * 4, true},
        {TextureFormat::Alpha8, 4 * 2 - 1, false},
        {TextureFormat::RGBA32, 4 * 2, false},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> elsewhere(c.sourceBytes, 200);
        Texture2D t(4, 2, c.format);
        // The source hands out a view of the vector, not a copy, so the vector must outlive the
        // texture's use of it. It is declared before the texture and is therefore destroyed after
        // it.
        t.SetPixelSource([&elsewhere] { return std::span<const uint8_t>(elsewhere); });
        EXPECT_TRUE(t.pixels().empty()) << "no copy of its own";
        EXPECT_EQ(t.PixelsForUpload().size(), c.used ? c.sourceBytes : 0u) << c.sourceBytes;
        // Pixel (3, 1) is the last one, so the read reaches the end of the source. Every byte is
        // 200, which gives an alpha of about 0.78; a source that does not fit reads as 0.
        EXPECT_NEAR(t.GetPixel(3, 1).a, c.used ? 200 / 255.0f : 0.0f, 1e-6f) << c.sourceBytes;
        // Even a resize to the same size and format gives the texture pixels of its own. Equal
        // data pointers show that the upload then reads those pixels in place.
        t.Resize(4, 2, c.format);
        EXPECT_EQ(t.PixelsForUpload().data(), t.pixels().data()) << "new pixels of its own end the source";
    }
}

// A fault stops only what cannot do without the broken part. A bad image gives no texture, but the
// material that names it still loads, while a font needs at least one face that loads.
TEST_F(ResourceFilesTest, BrokenFilesAreReportedWithTheirPath) {
    EXPECT_EQ(Resources::Load<Texture2D>("UI/Broken"), nullptr);
    EXPECT_TRUE(m_Harness->log().Contains(LogLevel::Error, "Broken.png: not a readable PNG image"));
    Material* m = Resources::Load<Material>("UI/Broken");
    ASSERT_NE(m, nullptr) << "the material stands without its texture";
    EXPECT_EQ(m->mainTexture(), nullptr);
    EXPECT_EQ(Resources::Load<Font>("Fonts/Missing"), nullptr);
    EXPECT_TRUE(m_Harness->log().Contains(LogLevel::Error, "nothing-here.ttf"));
    EXPECT_EQ(Resources::Load<Font>("Fonts/Garbage"), nullptr);
    EXPECT_TRUE(m_Harness->log().Contains(LogLevel::Error, "Garbage.font: expected"));
    // The system font may be absent on the machine that runs the tests, so this part depends on
    // it. One of the two listed faces loads, hence the count of 1.
    if (std::filesystem::exists(SystemFonts::kLatin)) {
        Font* half = Resources::Load<Font>("Fonts/Half");
        ASSERT_NE(half, nullptr) << "the faces that load make the font";
        EXPECT_EQ(half->glyphs().faceCount(), 1u);
    }
}

}  // namespace
}  // namespace engine::test
