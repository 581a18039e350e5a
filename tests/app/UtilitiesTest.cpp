/*
 * Checks the small helpers that the game code shares. Text, number, random, logging and sequence
 * helpers are called directly, mostly against tables of inputs and expected results, with the edge
 * inputs (empty, null, NaN, too large for an int) beside the usual ones. Helpers that touch game
 * objects run in the SceneHelpers fixture, whose harness supplies an engine and a clock that moves
 * when the test steps it. Time scale and frame rate are static engine settings, so a test that
 * changes them affects whatever runs after it.
 */
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/DelayDestroy.h"
#include "base/EngineFunctions.h"
#include "base/FloatExt.h"
#include "base/GameDebug.h"
#include "base/IEnumerableExt.h"
#include "base/MultiKeyDictionary.h"
#include "base/RealRandom.h"
#include "base/Set60Fps.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "harness/Harness.h"

using namespace game;
using engine::GameObject;
using engine::Vector3;

namespace {

TEST(EngineFunctionsText, ClockFormats) {
    struct Case {
        double seconds;
        const char* dhms;
        const char* ms;
    };
    // Fractions of a second are cut off, not rounded: 59.99 shows 59. The day prefix appears from
    // 86400 seconds on. The second format has no hours, so its minutes keep growing: 90061 seconds
    // is 1501 minutes and 1 second.
    const Case cases[] = {
        {0, "00:00:00", "00:00"},
        {59.99, "00:00:59", "00:59"},
        {125, "00:02:05", "02:05"},
        {86399, "23:59:59", "1439:59"},
        {86400 + 3600 + 60 + 1, "1d 01:01:01", "1501:01"},
        {12 * 86400.0, "12d 00:00:00", "17280:00"},
        // Bad input never overflows: negative and NaN count as zero.
        {-5, "00:00:00", "00:00"},
        {std::numeric_limits<double>::quiet_NaN(), "00:00:00", "00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(EngineFunctions::TimeToDHMS(c.seconds), c.dhms);
        EXPECT_EQ(EngineFunctions::TimeToMS(c.seconds), c.ms);
    }
}

TEST(EngineFunctionsText, ShowedNames) {
    struct Case {
        const char* name;
        bool extend;
        const char* shown;
    };
    // Nine characters still fit. A longer name is cut to its first eight, so the result with dots
    // is eleven characters long, and without extend it is just the eight.
    const Case cases[] = {
        {"", true, ""},
        {"ninechars", true, "ninechars"},
        {"twelve_chars", true, "twelve_c..."},
        {"twelve_chars", false, "twelve_c"},
        // Code points, not bytes: a Chinese name is cut between characters.
        {"一二三四五六七八九十", true, "一二三四五六七八..."},
        {"一二三四五六七八九", true, "一二三四五六七八九"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EngineFunctions::GetShowedName(c.name, c.extend), c.shown);
    }
}

TEST(EngineFunctionsMath, FloatRoundTruncatesTowardZeroAtAScale) {
    // 3.14159 * 100 = 314.159, cut to 314, then divided by 100 gives 3.14. The negative case below
    // is cut to -314, where rounding down would give -315.
    EXPECT_FLOAT_EQ(EngineFunctions::FloatRound(3.14159f, 100), 3.14f);
    EXPECT_FLOAT_EQ(EngineFunctions::FloatRound(-3.14159f, 100), -3.14f);
    EXPECT_FLOAT_EQ(EngineFunctions::FloatRound(2.99f, 1), 2.0f);
    EXPECT_FLOAT_EQ(EngineFunctions::FloatRound(1e20f, 100), 1e20f);  // no int overflow
    EXPECT_FLOAT_EQ(EngineFunctions::FloatRound(2.5f, 0), 2.5f);      // no division by zero
}

TEST(EngineFunctionsMath, ClockwiseRotateAroundTurnsAboutTheBackwardAxis) {
    const Vector3 center{1, 1, 5};
    // The offset from the centre is (1, 0, 0). A quarter turn makes it (0, -1, 0), and adding the
    // centre back gives (1, 0, 5). A centre away from the origin shows that the offset is turned
    // and not the point itself.
    const Vector3 r = EngineFunctions::ClockwiseRotateAround(center + Vector3{1, 0, 0}, center, 90);
    // Seen from the front (looking along +z), turning about -z by +90 degrees goes clockwise:
    // right becomes down.
    EXPECT_NEAR(r.x, 1, 1e-5);
    EXPECT_NEAR(r.y, 0, 1e-5);
    EXPECT_NEAR(r.z, 5, 1e-5);
}

TEST(FloatExtTest, ComparesAtDecimalPlaces) {
    EXPECT_TRUE(FloatExt::FloatCompare(1.234f, 1.2341f, 3));
    EXPECT_FALSE(FloatExt::FloatCompare(1.234f, 1.236f, 3));
    EXPECT_TRUE(FloatExt::EqualWith(0.1f + 0.2f, 0.3f));
    // Values whose scaled form does not fit an int stay distinct.
    EXPECT_FALSE(FloatExt::EqualWith(3000.0f, 5000.0f));
    EXPECT_TRUE(FloatExt::EqualWith(5000.0f, 5000.0f));
    EXPECT_FALSE(FloatExt::EqualWith(std::numeric_limits<float>::quiet_NaN(), 1.0f));
}

TEST(RealRandomTest, StaysInsideTheHalfOpenRange) {
    // The shared generator gets no seed here, so the test checks ranges and not exact draws.
    RealRandom& r = RealRandom::shared();
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = r.Random(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    // The range -2 to 2 holds five integers. With 2000 even draws, the chance of missing one of
    // them is negligible.
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(r.Random(4, 4), 4);  // an empty range answers min instead of dividing by zero
    // A reversed range is treated like an empty one and also answers min.
    EXPECT_EQ(r.Random(7, 1), 7);
    // The width of this range is 2^32 - 1, which doesn't fit an int, so the subtraction must be
    // done in a wider or unsigned type.
    const int wide = r.Random(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    EXPECT_LT(wide, std::numeric_limits<int>::max());
}

// A bot's or a replayed game repeats only if the cube pieces and coin showers draw the same.
TEST(RealRandomTest, ARunsSeedRepeatsItsDraws) {
    // Each call starts from a new generator, so the seed is the one thing that differs between two
    // runs.
    const auto draws = [](uint32_t seed) {
        RealRandom r;
        r.FollowSeed(seed);
        std::vector<int> out;
        for (int i = 0; i < 64; ++i) out.push_back(r.Random(0, 100));
        return out;
    };
    EXPECT_EQ(draws(7), draws(7));
    // 64 draws out of 100 values make it practically impossible for two different sequences to
    // agree by chance.
    EXPECT_NE(draws(7), draws(8));
    RealRandom r;
    r.FollowSeed(3);
    // Draws from a seeded generator must keep to the same half-open range as those from the shared
    // one.
    for (int i = 0; i < 500; ++i) {
        const int v = r.Random(2, 8);
        ASSERT_GE(v, 2);
        ASSERT_LT(v, 8);
    }
}

TEST(GameDebugText, ListsGridsAndDictionaries) {
    int seven = 7;
    // Pointer elements print the value they point to, and a null pointer prints as null. Null C
    // strings and empty optionals below follow the same rule.
    std::vector<const int*> withMissing{&seven, nullptr};
    EXPECT_EQ(GameDebug::GetListStr(std::vector<int>{1, 2, 3}), "[1, 2, 3]");
    // The flag replaces the comma and space between items with a line break; the brackets stay.
    EXPECT_EQ(GameDebug::GetListStr(std::vector<int>{1, 2}, true), "[1\n2]");
    EXPECT_EQ(GameDebug::GetListStr(withMissing), "[7, null]");
    EXPECT_EQ(GameDebug::GetListStr(std::vector<const char*>{"a", nullptr}), "[a, null]");
    EXPECT_EQ(GameDebug::GetListStr(std::vector<std::optional<std::string>>{"a", std::nullopt}), "[a, null]");
    EXPECT_EQ(GameDebug::GetListStr(std::vector<int>{}), "[]");
    // Unlike the list format, each number is followed by a comma, also the last in a row, and each
    // row ends with a line break.
    EXPECT_EQ(GameDebug::GetArrStr(std::vector<std::vector<float>>{{1, 2.5f}, {3, 4}}), "1,2.5,\n3,4,\n");
    std::map<std::string, int> dict{{"a", 1}, {"b", 2}};
    EXPECT_EQ(GameDebug::GetDictStr(dict), "[a:1],[b:2]");
    EXPECT_EQ(GameDebug::GetDictStr(dict, true), "[a:1]\n[b:2]");
}

TEST(GameDebugLog, OnlyErrorsAndExceptionsWrite) {
    engine::LogCapture log;
    // Log takes a second argument here and LogError does below. The error text is still exactly
    // the message, so the extra argument doesn't end up in it.
    GameDebug::Log("plain", "battle-1");
    GameDebug::LogShowy("showy");
    GameDebug::LogNotes(42);
    EXPECT_TRUE(log.lines().empty());
    GameDebug::LogError("went wrong", "battle-1");
    GameDebug::LogException(std::runtime_error("thrown"));
    // Both kinds land in the same error list in call order, and the indexing below needs two
    // entries to exist.
    ASSERT_EQ(log.Errors().size(), 2u);
    EXPECT_EQ(log.Errors()[0], "went wrong");
    // A line break must follow the exception's message. The search leaves open what else the entry
    // holds.
    EXPECT_NE(log.Errors()[1].find("thrown\n"), std::string::npos);
}

TEST(Sequences, LazyHelpersAndSearches) {
    std::vector<int> v{3, 1, 4, 1, 5};
    int calls = 0;
    auto mapped = IEnumerableExt::Map(v, [&](int x) {
        ++calls;
        return x * 2;
    });
    EXPECT_EQ(calls, 0);  // nothing runs before the view is walked
    EXPECT_EQ(IEnumerableExt::AsList(mapped), (std::vector<int>{6, 2, 8, 2, 10}));
    EXPECT_EQ(IEnumerableExt::AsList(IEnumerableExt::AllWhere(v, [](int x) { return x > 2; })),
              (std::vector<int>{3, 4, 5}));
    // Bind joins the sequences made from each item: 1 gives {1} and 2 gives {2, 2}, so the result
    // is one flat list.
    EXPECT_EQ(IEnumerableExt::AsList(
                  IEnumerableExt::Bind(std::vector<int>{1, 2}, [](int x) { return std::vector<int>(x, x); })),
              (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(IEnumerableExt::AsList(IEnumerableExt::AsEnumerable(9)), std::vector<int>{9});
    // The cast gives the template a type to deduce from, which a bare nullptr can't do. A null
    // sequence reads as empty.
    EXPECT_TRUE(IEnumerableExt::AsList(static_cast<const std::vector<int>*>(nullptr)).empty());
    // The value 1 is at indexes 1 and 3, and the first one is the answer.
    EXPECT_EQ(IEnumerableExt::IndexOf(v, [](int x) { return x == 1; }), 1);
    EXPECT_EQ(IEnumerableExt::IndexOf(v, [](int x) { return x == 9; }), -1);
    int sum = 0;
    IEnumerableExt::ForEach(v, [&](int x) { sum += x; });
    EXPECT_EQ(sum, 14);
    // The wrapped action still writes through its captured reference: it sets sum from 14 to 2.
    auto asFunc = ActionExt::ToFunc<int>([&](int x) { sum = x; });
    asFunc(2);
    EXPECT_EQ(sum, 2);
}

TEST(Sequences, MinAndMaxAnswerTheFirstBestItem) {
    struct Item {
        std::string id;
        float value;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<Item> items;
        const char* max;
        const char* min;
    };
    // The last two rows rule out simple ways to start the search. Starting from minus infinity
    // with a strict comparison would find no maximum when all values are minus infinity. Starting
    // from the first item would get stuck on a leading NaN, because every comparison with NaN is
    // false.
    const Case cases[] = {
        {"empty", {}, nullptr, nullptr},
        {"ties keep the first", {{"a", 1}, {"b", 3}, {"c", 3}, {"d", 1}}, "b", "a"},
        {"all minus infinity", {{"a", -inf}, {"b", -inf}}, "a", "a"},
        {"NaN never wins", {{"a", nan}, {"b", 2}, {"c", 1}}, "b", "c"},
    };
    auto value = [](const Item& i) { return i.value; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto mx = IEnumerableExt::GetMax(c.items, value);
        auto mn = IEnumerableExt::GetMin(c.items, value);
        // A null max marks the empty row. Skipping the rest keeps the null pointers from being
        // compared as strings.
        if (!c.max) {
            EXPECT_FALSE(mx.has_value());
            EXPECT_FALSE(mn.has_value());
            continue;
        }
        ASSERT_TRUE(mx && mn);
        EXPECT_EQ(mx->id, c.max);
        EXPECT_EQ(mn->id, c.min);
    }
}

TEST(MultiKey, IndexerAddsAndContainsKeyDoesNot) {
    MultiKeyDictionary<int, std::string, float> d;
    EXPECT_FALSE(d.ContainsKey(1, "a"));
    EXPECT_EQ(d.size(), 0u);
    d[1]["a"] = 2.5f;
    EXPECT_TRUE(d.ContainsKey(1, "a"));
    EXPECT_FALSE(d.ContainsKey(1, "b"));
    // Reading d[2] already adds an empty inner dictionary. The size counts first-level keys, so it
    // becomes 2 although just one value was stored.
    EXPECT_TRUE(d[2].empty());
    EXPECT_EQ(d.size(), 2u);
}

// GoogleTest builds a new fixture for each test, so each one gets its own harness, which exists
// before any game object is created.
class SceneHelpers : public ::testing::Test {
protected:
    engine::test::Harness h;
};

TEST_F(SceneHelpers, FindInChildIsDepthFirstAndIncludesItself) {
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("A");
    GameObject* deep = GameObject::Create("Target");
    GameObject* b = GameObject::Create("Target");
    a->transform()->SetParent(root->transform());
    deep->transform()->SetParent(a->transform());
    b->transform()->SetParent(root->transform());
    EXPECT_EQ(EngineFunctions::FindInChild(root->transform(), "Root"), root->transform());
    // Two objects share this name. The one under A is deeper but comes first in depth-first order;
    // a search level by level would answer b.
    EXPECT_EQ(EngineFunctions::FindInChild(root->transform(), "Target"), deep->transform());
    EXPECT_EQ(EngineFunctions::FindInChild(root->transform(), "Missing"), nullptr);
    EXPECT_EQ(EngineFunctions::FindInChild(nullptr, "Root"), nullptr);

    // The layer is set on the root itself and on descendants at both depths.
    EngineFunctions::SetLayerWithChilds(root, 5);
    for (GameObject* go : {root, a, deep, b}) EXPECT_EQ(go->layer(), 5);
}

TEST_F(SceneHelpers, ClearListDestroysPresentEntriesAndEmptiesTheList) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    // The refs turn false once their object is destroyed, so they can be tested afterwards where
    // the raw pointers could not.
    engine::Ref<GameObject> ra = a, rb = b;
    std::vector<engine::Transform*> list{a->transform(), nullptr, b->transform()};
    EngineFunctions::ClearList(&list);
    // A null list is ignored. The cast is there so that the template can deduce the element type.
    EngineFunctions::ClearList(static_cast<std::vector<engine::Transform*>*>(nullptr));
    EXPECT_TRUE(list.empty());
    // Destruction is checked after a step, while the list has to be empty as soon as the call
    // returns.
    h.Step();
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rb);
}

TEST_F(SceneHelpers, DelayDestroyFollowsScaledTime) {
    GameObject* fx = GameObject::Create("FX");
    auto* d = fx->AddComponent<DelayDestroy>();
    d->lifeTime = 0.5f;
    engine::Ref<GameObject> ref = fx;
    // At half speed a lifetime of 0.5 takes a full second on the clock. After 0.9 seconds 0.45 has
    // passed, and after 1.1 seconds 0.55.
    engine::Time::SetTimeScale(0.5f);
    h.StepSeconds(0.9);  // 0.45 scaled seconds
    EXPECT_TRUE(ref);
    h.StepSeconds(0.2);
    EXPECT_FALSE(ref);
    // The scale is static and would slow down later tests. The checks above are EXPECTs, so a
    // failed one still lets this line run.
    engine::Time::SetTimeScale(1);
}

TEST_F(SceneHelpers, Set60FpsSetsTheTargetBeforeTheFirstFrame) {
    // Starts from another value, so the 60 below must come from the component.
    engine::Application::SetTargetFrameRate(30);
    GameObject::Create("Fps")->AddComponent<Set60Fps>();
    h.Step();
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
}

}  // namespace
