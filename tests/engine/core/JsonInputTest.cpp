// Outside JSON: whatever the text, an answer and a message, never a crash or a silent success.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "TestPaths.h"
#include "engine/core/JsonInput.h"
#include "engine/serialize/SceneLoader.h"

namespace {

// Balanced brackets: Nested(3) is "[[[]]]", so the depth of the document equals the argument.
std::string Nested(int depth) {
    return std::string(size_t(depth), '[') + std::string(size_t(depth), ']');
}

TEST(JsonInput, RefusesWhatIsNotOneWholeShallowDocument) {
    struct Case {
        const char* what;
        std::string text;
        const char* message;  // nullptr: accepted
        // Position counted from 1, and 0, 0 where the error carries no position, as for a number
        // overflow. Accepted rows leave the loop before these are read.
        size_t line, column;
    };
    // The columns follow from the depth limit of 128. In Nested(129) the first bracket too many is
    // the 129th character. After {"a": the object already counts as one level, so the 128th square
    // bracket is too many, at column 5 + 128 = 133. The document with NUL bytes gives its length,
    // 9, because a std::string built from a bare literal would stop at the first NUL; its seven
    // visible characters put the error at column 8.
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
        // An accepted document has no error to compare, so the checks on message and position
        // below are skipped.
        if (!c.message) {
            EXPECT_TRUE(ok) << e.Describe();
            continue;
        }
        EXPECT_FALSE(ok);
        EXPECT_NE(e.message.find(c.message), std::string::npos) << e.Describe();
        EXPECT_EQ(e.line, c.line) << e.Describe();
        EXPECT_EQ(e.column, c.column) << e.Describe();
        // This bound matters most for the row with 100000 brackets, where an error that repeated
        // its input would be huge.
        EXPECT_LT(e.Describe().size(), 200u) << "no outside text is quoted whole";
    }
}

// The same value and the same kind of number in every node: code asks is_number_unsigned().
::testing::AssertionResult SameTree(const nlohmann::json& a, const nlohmann::json& b, const std::string& at) {
    // The kinds are compared first because the library's == treats 1, 1u and 1.0 as equal, which
    // would hide a number stored as another kind.
    if (a.type() != b.type())
        return ::testing::AssertionFailure()
               << at << ": value kinds " << int(a.type()) << " vs " << int(b.type());
    if (a.is_object()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": member counts differ";
        // Both iterators advance together, which is sound because the sizes are equal and the
        // library's default object keeps its keys sorted. The order of keys in the text therefore
        // plays no part.
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
            if (ia.key() != ib.key()) return ::testing::AssertionFailure() << at << ": key " << ia.key();
            // The path grows by one step per level, so a mismatch deep down is reported as
            // something like /a/x/1.
            if (auto r = SameTree(*ia, *ib, at + "/" + ia.key()); !r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": lengths differ";
        for (size_t i = 0; i < a.size(); ++i)
            if (auto r = SameTree(a[i], b[i], at + "/" + std::to_string(i)); !r) return r;
        return ::testing::AssertionSuccess();
    }
    // Floats need their own branch: the plain comparison at the end would take -0.0 and 0.0 for
    // the same value.
    if (a.is_number_float()) {
        // Bit for bit: -0.0 and the last digit of a rounding count.
        const double x = a.get<double>(), y = b.get<double>();
        if (std::memcmp(&x, &y, sizeof x) != 0)
            return ::testing::AssertionFailure() << at << ": " << x << " vs " << y;
        return ::testing::AssertionSuccess();
    }
    // What is left here is null, booleans, strings and integers, for which the library's own
    // comparison is exact once the kinds agree.
    if (a != b) return ::testing::AssertionFailure() << at << ": " << a.dump() << " vs " << b.dump();
    return ::testing::AssertionSuccess();
}

// Whatever the text, the reader answers as the library does: it accepts the same documents with
// the same values, and refuses the same ones.
TEST(JsonInput, ReadsEveryDocumentAsTheLibraryDoes) {
    // The groups only help the reader: no expected answer is stored with a text, since the library
    // is asked about each one at run time. The two integers one step outside the 64-bit ranges are
    // accepted and become floats, while 1e999 is refused because it fits no finite double.
    std::vector<std::string> texts = {
        // numbers of every kind the library tells apart
        "[0, -0, 7, -7, 18446744073709551615, -9223372036854775808, 9223372036854775807]",
        "[0.5, -0.0, 1e3, 1E-3, 2.5e+2, 0.1, 123456789.123456789, 4.9406564584124654e-324, 1e-400]",
        "18446744073709551616",
        "-9223372036854775809",
        "1e999",
        "-1e999",
        // strings: escapes, surrogate pairs, raw UTF-8, embedded NUL by escape
        R"(["a\"b\\c\/d\b\f\n\r\t", "\u00e9\u20AC\ud83d\ude00", "\u0000x"])",
        "[\"\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \xef\xbf\xbf \xf4\x8f\xbf\xbf\"]",
        // objects: the later of two equal keys, keys out of order, empty containers, spacing
        R"({"b": 1, "a": {"x": [1, 2]}, "b": {"c": true}})",
        " \t\r\n{ \"e\" : [ ] , \"o\" : { } , \"n\" : null , \"f\" : false }\n ",
        "\xef\xbb\xbf{\"bom\": 1}",
        "true",
        "\"\"",
        // what the library refuses
        "[1,]",
        "{\"a\" 1}",
        "{\"a\":1,}",
        "{,}",
        "[1 2]",
        "01",
        "1.",
        ".5",
        "+1",
        "-",
        "1e",
        "1e+",
        "tru",
        "nul",
        "[\"\\x\"]",
        "[\"\x01\"]",
        "[\"\\u12\"]",
        "[\"\\uDC00\"]",
        "[\"\\uD800x\"]",
        "[\"\\uD800\\u0041\"]",
        "[\"\xc0\x80\"]",
        "[\"\xed\xa0\x80\"]",
        "[\"\xf4\x90\x80\x80\"]",
        "[\"\xe2\x82\"]",
        "[\"\x80\"]",
        "[\"open",
        "{\"a\":",
        "[1]]",
        "{} {}",
        "// x\n1",
    };
    // Every file the game ships.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(LS_SOURCE_DIR "/assets")) {
        if (entry.path().extension() != ".json") continue;
        // Binary mode keeps the bytes as they are on disk, so both parsers get the same input.
        std::ifstream in(entry.path(), std::ios::binary);
        texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    for (const std::string& text : texts) {
        // Shipped files can be long, so the trace shows at most their first 80 bytes.
        SCOPED_TRACE(text.substr(0, 80));
        nlohmann::json expected;
        bool libraryAccepts = true;
        try {
            // A refusal arrives as an exception, either for bad syntax or for a number out of
            // range; both derive from std::exception.
            expected = nlohmann::json::parse(text);
        } catch (const std::exception&) {
            libraryAccepts = false;
        }
        nlohmann::json out;
        engine::JsonError e;
        // Stops at the first disagreement, because the values are worth comparing only when both
        // sides gave the same verdict.
        ASSERT_EQ(engine::ParseJsonText(text, out, &e), libraryAccepts) << e.Describe();
        if (libraryAccepts) {
            EXPECT_TRUE(SameTree(out, expected, ""));
        } else {
            EXPECT_FALSE(e.message.empty());
        }
    }
}

TEST(JsonInput, QuotesOnlyTheStartOfAValue) {
    nlohmann::json big = nlohmann::json::array();
    // Each element is 5 bytes of text, 7 with its quotes, so the whole array takes about 80 KB
    // when written out.
    for (int i = 0; i < 10000; ++i) big.push_back("\xc3\xa9t\xc3\xa9");  // two-byte characters
    const std::string quote = engine::JsonQuote(big);
    EXPECT_LT(quote.size(), 60u);
    // dump() throws on invalid UTF-8, so a quote cut in the middle of a two-byte character would
    // fail here.
    EXPECT_NO_THROW((void)nlohmann::json(quote).dump()) << "cut on a character boundary";
    // A value that fits is quoted whole, in compact form.
    EXPECT_EQ(engine::JsonQuote(nlohmann::json{{"a", 1}}), "{\"a\":1}");
}

// Every scene, template and data asset is read through this one reader.
TEST(JsonInput, TheFileReaderReportsEveryKindOfBadFile) {
    const std::string dir = (std::filesystem::temp_directory_path() / "ls-json-input-test").string();
    // The folder must exist before the first write, since an ofstream does not create missing
    // directories.
    std::filesystem::create_directories(dir);
    auto write = [&](const std::string& name, const std::string& text) {
        // The stream is a temporary that is destroyed at the end of this statement, so the file is
        // flushed and closed before its path is returned.
        std::ofstream(dir + "/" + name, std::ios::binary) << text;
        return dir + "/" + name;
    };
    struct Case {
        std::string path;
        const char* message;
    };
    // The first two files are written while this table is being built. absent.json is deliberately
    // not written, and its error has to name the file. /dev/zero opens normally but has no end, so
    // a reader that went on until end of file would not return.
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
