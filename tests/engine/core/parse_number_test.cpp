/*
 * Checks that ParseDouble accepts a text only when all of it is a number, answering an empty
 * optional otherwise, whatever the global locale is.
 */
#include <gtest/gtest.h>

#include <locale>
#include <optional>

#include "engine/core/ParseNumber.h"

using engine::ParseDouble;

namespace {

struct Case {
    const char* text;
    std::optional<double> want;
};

TEST(ParseDouble, TakesTheWholeTextOrNothing) {
    const Case cases[] = {
        {"0", 0.0},
        {"-1.5", -1.5},
        {"0.1", 0.1},
        {".5", 0.5},
        {"2e3", 2000.0},
        {"1E-2", 0.01},
        {"3.40282347e+38", 3.40282347e+38},
        {"", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"+1", std::nullopt},
        {"1.5x", std::nullopt},
        {"1,5", std::nullopt},
        {"abc", std::nullopt},
        {"-", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseDouble(c.text), c.want);
    }
}

TEST(ParseDouble, IgnoresTheProcessLocale) {
    struct DecimalComma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    // The locale owns the facet and deletes it with its last user, so the bare new needs no
    // delete.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new DecimalComma));
    EXPECT_EQ(ParseDouble("2.25"), 2.25);
    EXPECT_EQ(ParseDouble("2,25"), std::nullopt);
    // The global locale is shared by the whole process, so later tests need the old one back.
    std::locale::global(previous);
}

}  // namespace
