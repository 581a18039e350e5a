/*
 * Writes files into a temporary folder, opens them through MappedFile and compares the bytes it
 * exposes with what was written, including after the file's name is gone. Failed opens must return
 * null and put the path in the error.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "engine/core/MappedFile.h"

namespace {

using engine::MappedFile;

class MappedFileTest : public lstest::TempFolderTest {};

TEST_F(MappedFileTest, BytesAreTheFileContentsWhetherMappedOrRead) {
    struct Case {
        const char* what;
        std::string contents;
        bool mapped;
    };
    std::string binary(70000, '\0');
    // Since 7 and 256 share no factor, this runs through all 256 byte values, NUL included.
    for (size_t i = 0; i < binary.size(); ++i) binary[i] = char(i * 7 + 3);
    const std::vector<Case> cases = {
        {"a binary file over several pages", binary, true},
        {"a file shorter than a page", "ttcf", true},
        {"an empty file (nothing to map)", "", false},
    };
    for (const Case& c : cases) {
        const std::string path = File("file.bin");
        lstest::WriteText(path, c.contents);
        std::string error;
        auto file = MappedFile::Open(path, &error);
        ASSERT_NE(file, nullptr) << c.what << ": " << error;
        EXPECT_EQ(file->mapped(), c.mapped) << c.what;
        const auto bytes = file->bytes();
        // The bytes carry no terminating NUL, so the string is built from pointer and length.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()), c.contents)
            << c.what;
    }
}

TEST_F(MappedFileTest, MappedBytesOutliveTheFileName) {
    const std::string path = File("font.ttf");
    lstest::WriteText(path, "glyphs");
    auto file = MappedFile::Open(path);
    ASSERT_NE(file, nullptr);
    // On POSIX systems removing the name leaves an existing mapping readable.
    lstest::fs::remove(path);
    const auto bytes = file->bytes();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()), "glyphs");
}

TEST_F(MappedFileTest, WhatCannotBeOpenedIsNamedInTheError) {
    lstest::fs::create_directory(File("folder"));
    // A folder exists but has no file contents to map, so it must fail like a missing path.
    for (const std::string& path : {File("missing.ttf"), File("folder")}) {
        std::string error;
        EXPECT_EQ(MappedFile::Open(path, &error), nullptr) << path;
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
}

}  // namespace
