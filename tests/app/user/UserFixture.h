/*
 * Gives a user test its own harness, swaps the day-of-month source for a settable number and
 * counts save-file writes from the end of set-up. A test can put raw text at the save path, call
 * Start to load it into a record, and read the file back to compare. The day source captures the
 * fixture, so tear-down removes it, and clears the static coin and diamond events, before the
 * harness goes away.
 */
#pragma once
// A fresh engine and data folder per test, a fixed "today", and helpers around the save file.
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/user/GameUser.h"
#include "app/user/MGameUser.h"
#include "app/user/UserDataFile.h"
#include "harness/Harness.h"

namespace usertest {

namespace fs = std::filesystem;

class UserTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness = std::make_unique<engine::test::Harness>();
        game::GameUser::SetDayOfMonthSource([this] { return today; });
        // The counter is static, so tests work with the difference from this baseline and not with
        // its absolute value.
        writesAtSetUp = game::UserDataFile::writeCount();
    }
    void TearDown() override {
        game::GameUser::SetDayOfMonthSource(nullptr);
        game::GameUser::onUpdateCoin().Clear();
        game::GameUser::onUpdateDiamond().Clear();
        harness.reset();
    }

    std::string path() const { return game::UserDataFile::Path(); }
    std::string Read(const std::string& p) const {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void WriteRaw(const std::string& text) const {
        std::ofstream out(path(), std::ios::binary | std::ios::trunc);
        out << text;
    }
    // What the root does at start-up: read or create the file, then fill the record.
    std::unique_ptr<game::MGameUser> Start() {
        auto user = std::make_unique<game::MGameUser>();
        user->Init(game::UserDataFile::LoadOrCreate());
        return user;
    }
    std::vector<std::string> CorruptCopies() const {
        std::vector<std::string> out;
        // With a start position of 0, rfind can match only at index 0, so the test below is a
        // prefix check. The order of the results is whatever the directory iteration gives.
        for (auto& e : fs::directory_iterator(harness->dataDir()))
            if (e.path().filename().string().rfind("user_data.data.corrupt-", 0) == 0)
                out.push_back(e.path().string());
        return out;
    }

    int writesSinceSetUp() const { return game::UserDataFile::writeCount() - writesAtSetUp; }

    int today = 14;
    int writesAtSetUp = 0;
    std::unique_ptr<engine::test::Harness> harness;
};

}  // namespace usertest
