/*
 * Checks the user record against its save file: buying and choosing skins, coin and diamond
 * balances, and the skin table. StartWith writes a JSON save and loads it, and only then hooks the
 * coin event and takes the write baseline, so coinCalls and writes() cover just the action under
 * test. The table-driven cases compare the record in memory with the file parsed back from disk.
 */
#include <fmt/format.h>

#include "UserFixture.h"
#include "app/user/ConstantData.h"
#include "app/user/LocalUserData.h"
#include "engine/core/Prefs.h"

namespace {

using game::UserDataFile;
using usertest::UserTest;

class UserRecordTest : public UserTest {
protected:
    // A returning user (no login-day write) with these coins and bought skins.
    std::unique_ptr<game::MGameUser> StartWith(int coins, const std::vector<int>& skins) {
        // Doubled braces are fmt's escape for literal ones, so the two single pairs take the skin
        // list and the coins: {3} and 1500 give "skins":[3] and "coin":1500. An empty list is
        // dumped as [].
        WriteRaw(fmt::format(R"({{"curRoleId":1,"skins":{},"id":1,"coin":{},"level":1}})",
                             nlohmann::json(skins).dump(), coins));
        // Stored before Start, so that the record already finds today's day when it loads.
        engine::Prefs::SetInt(game::GameUser::LastLoginDayKey, today);
        auto user = Start();
        coinCalls.clear();
        // The handler captures this test object; the fixture's TearDown clears the static event
        // before the object dies.
        game::GameUser::onUpdateCoin().Add([this](float total) { coinCalls.push_back(total); });
        writesBefore = UserDataFile::writeCount();
        return user;
    }
    int writes() const { return UserDataFile::writeCount() - writesBefore; }

    std::vector<float> coinCalls;
    int writesBefore = 0;
};

struct PurchaseCase {
    const char* name;
    int coins;
    std::vector<int> owned;
    int skin;
    bool bought;
    float coinsAfter;
    std::vector<int> skinsAfter;
    const char* error;  // a fragment of the error line, or "" for none
};

class SkinPurchase : public UserRecordTest, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(SkinPurchase, ChargesAndSavesOnceOrChangesNothing) {
    const PurchaseCase& c = GetParam();
    auto user = StartWith(c.coins, c.owned);
    // Loading may have logged something, and clearing here makes the later log checks speak of
    // AddSkin alone.
    harness->log().Clear();
    const std::string fileBefore = Read(path());

    EXPECT_EQ(user->AddSkin(c.skin), c.bought);
    EXPECT_FLOAT_EQ(user->coin(), c.coinsAfter);
    EXPECT_EQ(user->skins(), c.skinsAfter);
    if (c.bought) {
        EXPECT_EQ(writes(), 1);
        // One event is expected, and it carries the new total, not the price: 2500 coins less 2000
        // for skin 3 is heard as 500.
        EXPECT_EQ(coinCalls, std::vector<float>{c.coinsAfter});
        auto saved = game::ParseLocalUserData(Read(path()));
        ASSERT_TRUE(saved);
        EXPECT_FLOAT_EQ(saved->coin, c.coinsAfter);
        EXPECT_EQ(saved->skins, c.skinsAfter);
        EXPECT_TRUE(harness->log().Errors().empty());
    } else {
        EXPECT_EQ(writes(), 0);
        EXPECT_TRUE(coinCalls.empty());
        EXPECT_EQ(Read(path()), fileBefore);
        // The log is examined only when the case names a fragment; a refusal without one makes no
        // claim about what was logged.
        if (*c.error) {
            EXPECT_TRUE(harness->log().Contains(engine::LogLevel::Error, c.error));
        }
    }
}

// Skin 2 costs 1500 and skin 3 costs 2000, so 1500 coins buy skin 2 and leave exactly 0, while
// 1999 miss skin 3 by one. Skin 7 lies beyond the six table entries. A bought skin is appended, so
// {3} becomes {3, 2}, not a sorted list.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkinPurchase,
    ::testing::Values(PurchaseCase{"EnoughCoins", 2500, {}, 3, true, 500.0f, {3}, ""},
                      PurchaseCase{"ExactPrice", 1500, {3}, 2, true, 0.0f, {3, 2}, ""},
                      PurchaseCase{"OneCoinShort", 1999, {}, 3, false, 1999.0f, {}, "coin not enough"},
                      PurchaseCase{"DefaultSkinIsOwned", 9000, {}, 1, false, 9000.0f, {}, "already owned"},
                      PurchaseCase{"AlreadyBought", 9000, {4}, 4, false, 9000.0f, {4}, "already owned"},
                      PurchaseCase{"NotInTheTable", 9000, {}, 7, false, 9000.0f, {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserRecordTest, DefaultSkinIsUnlockedWithAnEmptyList) {
    auto user = StartWith(0, {});
    EXPECT_TRUE(user->IsSkinUnlock(1));
    EXPECT_FALSE(user->IsSkinUnlock(2));
}

TEST_F(UserRecordTest, ChoosingTheSkinInUseWritesNothing) {
    auto user = StartWith(0, {2});
    // StartWith writes curRoleId 1, so this asks for the skin already in use; the switch to skin 2
    // below is then the first write.
    user->UpdateCurSkinId(1);
    EXPECT_EQ(writes(), 0);
    user->UpdateCurSkinId(2);
    EXPECT_EQ(writes(), 1);
    EXPECT_EQ(game::ParseLocalUserData(Read(path()))->curRoleId, 2);
}

struct BalanceCase {
    const char* name;
    int start;
    int change;  // added when positive, reduced when negative
    float coinsAfter;
    int diamondsAfter;
};

class Balances : public UserRecordTest, public ::testing::WithParamInterface<BalanceCase> {};

TEST_P(Balances, NeverGoBelowZero) {
    const BalanceCase& c = GetParam();
    auto user = StartWith(c.start, {});
    // The JSON from StartWith has no diamond entry, so the balance is set here to give both
    // currencies the same start.
    user->UpdateDiamond(c.start, false);
    if (c.change >= 0) {
        user->AddCoin(c.change, true);
        user->AddDiamond(c.change);
    } else {
        // The reduce methods take a positive amount: a change of -250 is passed as 250, and with
        // 100 owned both balances stop at 0.
        user->ReduceCoin(-c.change, true);
        user->ReduceDiamond(-c.change);
    }
    EXPECT_FLOAT_EQ(user->coin(), c.coinsAfter);
    EXPECT_EQ(user->diamond(), c.diamondsAfter);
    auto saved = game::ParseLocalUserData(Read(path()));
    ASSERT_TRUE(saved);
    EXPECT_FLOAT_EQ(saved->coin, c.coinsAfter);
    EXPECT_EQ(saved->diamond, c.diamondsAfter);
}

// In the huge case the int diamonds stop at 2147483647, while the float coins go past it. Floats
// of that size are 256 apart, so the literal 2147483747 is held as 2147483648 and the coin check
// is no finer than that.
INSTANTIATE_TEST_SUITE_P(
    Cases, Balances,
    ::testing::Values(BalanceCase{"Add", 100, 50, 150.0f, 150}, BalanceCase{"Reduce", 100, -40, 60.0f, 60},
                      BalanceCase{"ReduceMoreThanOwned", 100, -250, 0.0f, 0},
                      BalanceCase{"HugeRewardDoesNotWrap", 100, 2147483647, 2147483747.0f, 2147483647}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserRecordTest, CoinsWithoutSaveStillTellTheDisplays) {
    auto user = StartWith(10, {});
    // The second argument decides about the file alone: 10 plus 5 is announced as 15 although
    // nothing is written.
    user->AddCoin(5, false);
    EXPECT_EQ(writes(), 0);
    EXPECT_EQ(coinCalls, std::vector<float>{15.0f});
}

TEST_F(UserRecordTest, SkinTableAndStars) {
    const auto& skins = game::ConstantData::instance().skins();
    ASSERT_EQ(skins.size(), 6u);
    const int prices[] = {0, 1500, 2000, 3000, 4000, 5000};
    // Ids follow position starting from 1, so skin 3 sits at index 2 with price 2000. The purchase
    // cases above depend on these figures.
    for (size_t i = 0; i < skins.size(); ++i) {
        EXPECT_EQ(skins[i].skinId, static_cast<int>(i) + 1);
        EXPECT_EQ(skins[i].price, prices[i]);
        EXPECT_TRUE(skins[i].enabled);
    }
    EXPECT_EQ(game::ConstantData::instance().GetSkin(9), nullptr);
    auto user = StartWith(0, {});
    EXPECT_EQ(user->GetStar(3), 0);
}

}  // namespace
