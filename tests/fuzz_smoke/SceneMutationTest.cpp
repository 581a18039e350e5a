// The fuzz entry over deterministic mutations of the fixture scenes: whatever the bytes,
// loading reports problems and never crashes (run under the sanitizers in CI).
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "SceneFuzzEntry.h"
#include "TestPaths.h"
#include "engine/core/Random.h"
#include "harness/Harness.h"

namespace {

// Binary mode keeps the bytes exactly as they are on disk.
std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Lists a node before its children, the root included, so a swap can also replace the whole
// document. The pointers lead into `j` and hold only until the tree is changed.
void Collect(nlohmann::json& j, std::vector<nlohmann::json*>& out) {
    out.push_back(&j);
    if (j.is_object() || j.is_array())
        for (auto& v : j) Collect(v, out);
}

class SceneMutations : public ::testing::Test {
protected:
    void SetUp() override {
        o.assetsDir = std::string(LS_TEST_FIXTURES_DIR) + "/assets";
        h = std::make_unique<engine::test::Harness>(o);
        // A fixed seed gives the same run of random numbers each time, which helps to repeat a
        // failure.
        rng.InitState(12345);
    }
    template <class Mutate>
    void ForEveryFixture(int rounds, Mutate mutate) {
        for (auto& entry :
             std::filesystem::directory_iterator(std::string(LS_TEST_FIXTURES_DIR) + "/assets/scenes")) {
            const std::string original = Read(entry.path());
            for (int round = 0; round < rounds; ++round) {
                // Each round starts from the file's original text, so edits do not pile up from
                // round to round.
                std::string s = mutate(original);
                fuzz::LoadSceneBytes(reinterpret_cast<const uint8_t*>(s.data()), s.size());
            }
        }
    }
    engine::test::HarnessOptions o;
    std::unique_ptr<engine::test::Harness> h;
    engine::RandomStream rng;
};

TEST_F(SceneMutations, ByteEditsNeverCrashTheLoader) {
    ForEveryFixture(200, [&](std::string s) {
        // The upper bound of Range is exclusive, so this makes 1 to 3 edits. An erase can empty
        // the string, and then there is no position left to edit.
        for (int e = rng.Range(1, 4); e > 0 && !s.empty(); --e) {
            size_t at = static_cast<size_t>(rng.Range(0, static_cast<int>(s.size())));
            // About half the edits overwrite a byte with a printable character; the others erase 1
            // to 7 bytes, or fewer at the end of the string.
            if (rng.Range(0, 2) == 0)
                s[at] = static_cast<char>(rng.Range(32, 127));
            else
                s.erase(at, static_cast<size_t>(rng.Range(1, 8)));
        }
        return s;
    });
    // Getting here is the check, since a crash would have ended the process.
    SUCCEED();
}

// Valid JSON with one value swapped for something unexpected reaches deep into the loader.
TEST_F(SceneMutations, ValueSwapsNeverCrashTheLoader) {
    // Wrong types, odd references and numbers at the limits: 2147483648 is one more than a 32-bit
    // int holds, and 1e300 is too large for a float. The Range call that picks a token must match
    // the count of 16.
    const char* tokens[] = {"null",
                            "[]",
                            "{}",
                            "\"x\"",
                            "-1",
                            "1e300",
                            "\"Root/Child\"",
                            "{\"$i\": 99}",
                            "{\"$o\": 4294967295, \"$g\": 1}",
                            "{\"template\": \"Templates/Unit\"}",
                            "true",
                            "[[1, 2], [3]]",
                            "{\"resource\": \"../../etc/passwd\"}",
                            "\"..\"",
                            "{\"type\": \"Probe\"}",
                            "2147483648"};
    ForEveryFixture(300, [&](const std::string& original) {
        // With exceptions off, a fixture that does not parse comes back as discarded and is loaded
        // unchanged.
        nlohmann::json doc = nlohmann::json::parse(original, nullptr, false);
        if (doc.is_discarded()) return original;
        for (int e = rng.Range(1, 3); e > 0; --e) {
            // Gathered again for each edit, because the previous swap may have freed nodes the old
            // pointers led to.
            std::vector<nlohmann::json*> nodes;
            Collect(doc, nodes);
            *nodes[static_cast<size_t>(rng.Range(0, static_cast<int>(nodes.size())))] =
                nlohmann::json::parse(tokens[rng.Range(0, 16)]);
        }
        return doc.dump();
    });
    // Every shape is checked explicitly: none may reach the loader's last-resort catch.
    EXPECT_FALSE(h->log().Contains(engine::LogLevel::Error, "json.exception"));
}

}  // namespace
