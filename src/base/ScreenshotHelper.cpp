/*
 * Builds a numbered file path beside the assets folder, makes the folder if needed and hands the
 * path to the renderer.
 */
#include "base/ScreenshotHelper.h"

#include <filesystem>

#include <fmt/format.h>

#include "base/GameDebug.h"
#include "engine/core/Application.h"
#include "engine/render/Screenshot.h"

namespace game {

namespace fs = std::filesystem;

std::string ScreenshotHelper::BaseName() {
    // The folder that holds the assets folder, whatever the assets folder is called or however
    // short its path is.
    fs::path data = fs::path(engine::Application::dataPath()).lexically_normal();
    // A trailing slash leaves an empty file name, so "/game/assets/" first becomes "/game/assets";
    // otherwise the parent below would be the assets folder itself.
    if (!data.has_filename()) data = data.parent_path();
    return (data.parent_path() / "Screenshots" / "screenshot").string();
}

std::string ScreenshotHelper::Capture() {
    const std::string base = BaseName();
    std::error_code ec;
    fs::create_directories(fs::path(base).parent_path(), ec);
    if (ec) {
        GameDebug::LogError(fmt::format("screenshot folder {} cannot be made: {}",
                                        fs::path(base).parent_path().string(), ec.message()));
        return {};
    }
    std::string path;
    // Takes the lowest free number, so gaps are filled: with 1 and 3 present the next is 2.
    for (int n = 1;; ++n) {
        path = fmt::format("{}_{}.png", base, n);
        if (!fs::exists(path, ec)) break;
    }
    engine::ScreenCapture::CaptureScreenshot(path);
    GameDebug::Log(path);
    return path;
}

}  // namespace game
