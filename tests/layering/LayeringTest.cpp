// The layers, checked on every include line under src/: the engine knows nothing of packages
// or the game, packages know nothing of the game, the game's low services (base/) know no
// other game folder, and the platform libraries (SDL, GL, EGL, epoxy, Bullet) stay inside the
// engine's backend folders, whose headers stay in the engine.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "TestPaths.h"

namespace {

namespace fs = std::filesystem;

// Judges include lines by their text alone; nothing is compiled or looked up. ParseInclude takes a
// line apart, PlaceOf turns a path into its layer, and Violation compares the including file with
// the included path and gives the broken rule in words, or an empty string. The first test tries
// this chain on made-up lines, the second on every .h and .cpp file under src/. Quoted paths have
// to be written relative to src/, since the layer is read from how they begin.
enum class Area { Engine, Package, Game };

// backend can be true only for the engine and base only for the game. base has a default, so the
// other areas need just two values.
struct Place {
    Area area;
    bool backend;       // below src/engine/<folder>/backend/
    bool base = false;  // below src/base/, the game's low services
};

// Paths relative to src/, as every quoted include is written.
Place PlaceOf(std::string_view path) {
    if (path.starts_with("engine/")) {
        // Position 7 is just past "engine/", so this finds the slash that ends the folder name.
        // For "engine/render/backend/x.h" it is at 13, and the rest starts with "/backend/". The
        // closing slash keeps a folder such as "backendless" from matching.
        const size_t folderEnd = path.find('/', 7);
        const bool backend =
            folderEnd != std::string_view::npos && path.substr(folderEnd).starts_with("/backend/");
        return {Area::Engine, backend};
    }
    if (path.starts_with("packages/")) return {Area::Package, false};
    // Whatever is neither engine nor package belongs to the game, including a header with no
    // folder, such as "RegisterGameTypes.h".
    return {Area::Game, false, path.starts_with("base/")};
}

bool IsPlatformLibraryHeader(std::string_view header) {
    // Entries without a slash match the start of a file or folder name: "SDL" covers both SDL.h
    // and SDL2/SDL_haptic.h, and "bt" covers btBulletDynamicsCommon.h.
    static constexpr std::string_view prefixes[] = {"SDL",    "GL/", "GLES",        "EGL/",   "KHR/",
                                                    "epoxy/", "bt",  "LinearMath/", "Bullet", "bullet/"};
    return std::any_of(std::begin(prefixes), std::end(prefixes),
                       [&](std::string_view p) { return header.starts_with(p); });
}

// path is a copy without its quotes or brackets, so it stays valid after the line it came from is
// overwritten.
struct Include {
    std::string path;
    bool angled;
};

// `#include "x"` or `#include <x>`, with any spacing; nothing for other lines.
std::optional<Include> ParseInclude(std::string_view line) {
    // i moves from mark to mark. In "  #  include <x>" it stands at 2 for the hash, 5 for the word
    // and 13 for the bracket. A line that ends too early gives npos, and nothing is returned.
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string_view::npos || line[i] != '#') return std::nullopt;
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string_view::npos || line.substr(i, 7) != "include") return std::nullopt;
    i = line.find_first_not_of(" \t", i + 7);
    if (i == std::string_view::npos || (line[i] != '"' && line[i] != '<')) return std::nullopt;
    // The closing mark must match the opening one, and it later tells the two kinds apart.
    const char close = line[i] == '"' ? '"' : '>';
    const size_t end = line.find(close, i + 1);
    if (end == std::string_view::npos) return std::nullopt;
    return Include{std::string(line.substr(i + 1, end - i - 1)), close == '>'};
}

// What is wrong with `file` (relative to src/) including `include`; empty when nothing is.
std::string Violation(std::string_view file, const Include& include) {
    const Place from = PlaceOf(file);
    // An angled include is checked only for platform libraries and never reaches the layer rules
    // below, so <vector> is allowed everywhere.
    if (include.angled) {
        if (IsPlatformLibraryHeader(include.path) && !(from.area == Area::Engine && from.backend))
            return "SDL, GL, EGL, epoxy and Bullet headers belong in src/engine/*/backend/";
        return "";
    }
    const Place to = PlaceOf(include.path);
    // From here on the first broken rule is the one reported. The engine is dealt with first,
    // because it may include nothing but itself.
    if (from.area == Area::Engine && to.area != Area::Engine)
        return "the engine includes no package or game header";
    if (from.area == Area::Package && to.area == Area::Game) return "a package includes no game header";
    // Only game targets are refused, so base/ may still use engine and package headers.
    if (from.base && to.area == Area::Game && !to.base) return "base/ sits below every other game folder";
    // Engine files outside a backend folder may include backend headers by quoted path, as the
    // AudioInstall row below shows. Packages and the game may not.
    if (to.backend && from.area != Area::Engine) return "backend headers are the engine's own";
    return "";
}

TEST(Layering, TheRulesCatchWhatTheyShould) {
    struct Case {
        const char* file;
        const char* line;
        bool allowed;
    };
    const Case cases[] = {
        {"engine/core/Scene.cpp", "#include \"engine/math/Vector3.h\"", true},
        {"engine/render/Camera.cpp", "#include \"packages/rope/Rope.h\"", false},
        {"engine/ui/Canvas.cpp", "#include \"app/GameDebug.h\"", false},
        {"engine/core/Engine.cpp", "#include \"RegisterGameTypes.h\"", false},
        {"packages/slicing/Knife.cpp", "#include \"engine/physics/Physics.h\"", true},
        {"packages/slicing/Knife.cpp", "#include \"packages/rope/Rope.h\"", true},
        {"packages/rope/Rope.cpp", "#include \"battle/BattleCtrl.h\"", false},
        {"packages/rope/Rope.cpp", "#include \"engine/physics/backend/WorldImpl.h\"", false},
        {"ui/Panel.cpp", "#include \"engine/render/backend/gles/GlesShaderSources.h\"", false},
        {"engine/audio/AudioInstall.cpp", "#include \"engine/audio/backend/SdlAudioBackend.h\"", true},
        {"engine/platform/backend/SdlWindow.cpp", "#include <SDL.h>", true},
        {"engine/physics/backend/WorldStep.cpp", "  #  include <btBulletDynamicsCommon.h>", true},
        {"engine/physics/Rigidbody.cpp", "#include <btBulletDynamicsCommon.h>", false},
        {"engine/physics/Physics.cpp", "#include <LinearMath/btVector3.h>", false},
        {"engine/render/Mesh.cpp", "#include <epoxy/gl.h>", false},
        {"engine/render/backendless/X.cpp", "#include <GLES3/gl3.h>", false},
        {"app/Pool.cpp", "#include <SDL2/SDL_haptic.h>", false},
        {"packages/haptics/Haptics.cpp", "#include <EGL/egl.h>", false},
        {"app/Pool.cpp", "#include <vector>", true},
        {"base/Pool.cpp", "#include \"base/GameDebug.h\"", true},
        {"base/Pool.cpp", "#include \"engine/core/Instantiate.h\"", true},
        {"base/Pool.cpp", "#include \"packages/adsdk/AdNetwork.h\"", true},
        {"base/Localization.cpp", "#include \"app/root/Game.h\"", false},
        {"base/Localization.cpp", "#include \"RegisterGameTypes.h\"", false},
        {"roles/RoleEntity.cpp", "#include \"base/GameDebug.h\"", true},
    };
    for (const Case& c : cases) {
        const std::optional<Include> inc = ParseInclude(c.line);
        // The next line reads through inc, which is allowed only when it holds a value, so a line
        // that does not parse has to stop the test here.
        ASSERT_TRUE(inc) << c.line;
        EXPECT_EQ(Violation(c.file, *inc).empty(), c.allowed) << c.file << ": " << c.line;
    }
    EXPECT_FALSE(ParseInclude("// #include is how it starts"));
    EXPECT_FALSE(ParseInclude("#define X"));
}

TEST(Layering, EveryIncludeUnderSrcKeepsToItsLayer) {
    const fs::path src = fs::path(LS_SOURCE_DIR) / "src";
    // Without this check, an empty src/ would pass without a single line having been read.
    ASSERT_TRUE(fs::is_directory(src / "engine")) << "no source tree under " << src;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const fs::path& p = entry.path();
        if (!entry.is_regular_file() || (p.extension() != ".h" && p.extension() != ".cpp")) continue;
        // The generic form uses forward slashes on every platform, and PlaceOf looks for just
        // those.
        const std::string rel = fs::relative(p, src).generic_string();
        std::ifstream in(p);
        std::string line;
        // n counts from 1, as editors do. ADD_FAILURE does not stop the test, so one run reports
        // every offending include.
        for (int n = 1; std::getline(in, line); ++n)
            if (const std::optional<Include> inc = ParseInclude(line))
                if (std::string why = Violation(rel, *inc); !why.empty())
                    ADD_FAILURE() << "src/" << rel << ":" << n << ": " << line << " (" << why << ")";
    }
}

}  // namespace
