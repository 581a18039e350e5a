// Loads every scene and template under assets/ and fails on any report: unknown components,
// fields of the wrong type, broken references.
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/serialize/SceneLoader.h"
#include "harness/GameHarness.h"

namespace {

// Collects the .json files below a folder, runs each scene through engine::CheckContentFile and
// turns its reported errors into test failures. Files under resources go through the same check
// with false as the second argument, after LooksLikeTemplate has sorted out other data. A folder
// that cannot be opened gives an empty list rather than an exception, which is why the test also
// demands at least one scene. Sorting keeps the failures in a stable order.
std::vector<std::string> JsonFiles(const std::string& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto& e : std::filesystem::recursive_directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") out.push_back(e.path().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Tells a template by its keys: a JSON object with "components" or "children" but no "objects".
bool LooksLikeTemplate(const std::string& path) {
    nlohmann::json j;
    std::string err;
    if (!engine::ReadJsonFile(path, j, err)) return true;  // let the checker report it
    return j.is_object() && (j.contains("components") || j.contains("children")) && !j.contains("objects");
}

TEST(Content, EverySceneAndTemplateLoadsWithoutReports) {
    engine::test::Harness h(engine::test::GameHarnessOptions());
    std::string assets = engine::Application::dataPath();
    int checked = 0;
    for (auto& f : JsonFiles(assets + "/scenes")) {
        auto report = engine::CheckContentFile(f, true);
        for (auto& e : report.errors) ADD_FAILURE() << e;
        ++checked;
    }
    for (auto& f : JsonFiles(assets + "/resources")) {
        if (!LooksLikeTemplate(f)) continue;
        auto report = engine::CheckContentFile(f, false);
        for (auto& e : report.errors) ADD_FAILURE() << e;
    }
    EXPECT_GT(checked, 0) << "no scenes found in " << assets;
}

}  // namespace
