// Outside JSON: whatever the text, an answer and a message, never a crash or a silent success.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/JsonInput.h"
#include "engine/serialize/SceneLoader.h"

namespace {

std::string Nested(int depth) {
    return std::string(size_t(depth), '[') + std::string(size_t(depth), ']');
}

TEST(JsonInput, RefusesWhatIsNotOneWholeShallowDocument) {
    struct Case {
        const char* what;
        std::string text;
        const char* message;  // nullptr: accepted
        size_t line, column;
    };
    const Case cases[] = {
        {"as deep as allowed", Nested(engine::kMaxJsonDepth), nullptr, 0, 0},
        {"one level deeper", Nested(engine::kMaxJsonDepth + 1), "nested deeper than", 1, 129},
        {"deep enough to overflow a stack", "{\"a\":" + std::string(100000, '['), "nested deeper than", 1,
         133},
        {"brackets inside strings do not nest", "[\"" + std::string(1000, '[') + "\\\"{\"]", nullptr, 0, 0},
        {"a number out of range", "{\"a\": 1e999}", "number overflow", 0, 0},
        {"a syntax error", "{\n  \"a\": [1,\n  }", "syntax error", 3, 3},
        {"NUL bytes after a document", std::string("{\"a\":1}\0\0", 9), "NUL byte", 1, 8},
        {"garbage after a document", "{} x", "syntax error", 1, 4},
        {"nothing", "", "syntax error", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json out;
        engine::JsonError e;
        const bool ok = engine::ParseJsonText(c.text, out, &e);
        if (!c.message) {
            EXPECT_TRUE(ok) << e.Describe();
            continue;
        }
        EXPECT_FALSE(ok);
        EXPECT_NE(e.message.find(c.message), std::string::npos) << e.Describe();
        EXPECT_EQ(e.line, c.line) << e.Describe();
        EXPECT_EQ(e.column, c.column) << e.Describe();
        EXPECT_LT(e.Describe().size(), 200u) << "no outside text is quoted whole";
    }
}

TEST(JsonInput, QuotesOnlyTheStartOfAValue) {
    nlohmann::json big = nlohmann::json::array();
    for (int i = 0; i < 10000; ++i) big.push_back("\xc3\xa9t\xc3\xa9");  // two-byte characters
    const std::string quote = engine::JsonQuote(big);
    EXPECT_LT(quote.size(), 60u);
    EXPECT_NO_THROW((void)nlohmann::json(quote).dump()) << "cut on a character boundary";
    EXPECT_EQ(engine::JsonQuote(nlohmann::json{{"a", 1}}), "{\"a\":1}");
}

// Every scene, template and data asset is read through this one reader.
TEST(JsonInput, TheFileReaderReportsEveryKindOfBadFile) {
    const std::string dir = (std::filesystem::temp_directory_path() / "ls-json-input-test").string();
    std::filesystem::create_directories(dir);
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir + "/" + name, std::ios::binary) << text;
        return dir + "/" + name;
    };
    struct Case {
        std::string path;
        const char* message;
    };
    const Case cases[] = {
        {write("deep.json", "{\"objects\":" + std::string(5000, '[')), "nested deeper than"},
        {write("overflow.json", "{\"objects\": [1e999]}"), "number overflow"},
        {dir + "/absent.json", "absent.json"},
        {"/dev/zero", "not a regular file"},
    };
    for (const Case& c : cases) {
        nlohmann::json doc;
        std::string error;
        EXPECT_FALSE(engine::ReadJsonFile(c.path, doc, error)) << c.path;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
