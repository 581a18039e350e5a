#pragma once
// An engine harness and the analytics file of its data folder, one JSON value per line.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "harness/Harness.h"
#include "packages/analytics/Analytics.h"

namespace analyticstest {

class AnalyticsTest : public ::testing::Test {
protected:
    void TearDown() override { analytics::Analytics::Shutdown(); }

    std::vector<nlohmann::json> Lines() const {
        std::ifstream in(harness.dataDir() + "/analytics.jsonl");
        std::vector<nlohmann::json> out;
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }

    engine::test::Harness harness;
};

}  // namespace analyticstest
