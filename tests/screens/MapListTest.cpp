// The level list: its entries, how an entry looks, and the launch of the chosen level.
#include "ScreensFixture.h"
#include "battle/records/BattleDataConfig.h"
#include "engine/core/Prefs.h"
#include "screens/MMapListViewController.h"
#include "screens/MapListItem.h"
#include "screens/MapListPanel.h"

namespace {

using game::MapListItem;
using game::MMapListViewController;

class MapListTest : public screenstest::ScreensTest {
protected:
    MMapListViewController* Open() {
        // As the HUD's button opens it: by name, above the HUD.
        Nav()->LoadDisplayByName("MMapListViewController", true, nullptr, false);
        Run(1);
        auto* display = Nav()->FindDisplay<MMapListViewController>();
        // Only EXPECT can be used here, because ASSERT needs a function that returns nothing.
        // Callers therefore assert on the result before using it.
        EXPECT_NE(display, nullptr);
        EXPECT_NE(display ? display->panel() : nullptr, nullptr);
        return display;
    }
    static std::vector<std::string> Numbers(const game::MapListPanel* panel) {
        std::vector<std::string> out;
        // A destroyed entry still held in the list turns into "<gone>", so the comparison fails
        // with a readable message instead of crashing.
        for (auto& item : panel->itemList()) out.push_back(item ? item->lvText->text : "<gone>");
        return out;
    }
};

TEST_F(MapListTest, ListsEveryLevelUpToTheLastDistinctSceneOnceHoweverOftenItOpens) {
    BootGame();
    MMapListViewController* display = Open();
    ASSERT_NE(display, nullptr);
    const std::vector<std::string> levels{"1", "2", "3", "4"};
    EXPECT_EQ(Numbers(display->panel()), levels);
    for (auto& item : display->panel()->itemList()) {
        EXPECT_TRUE(Shown(item->activeGo.get()));
        EXPECT_FALSE(Shown(item->disactiveGo.get()));
        for (auto& star : item->stars) EXPECT_FALSE(Shown(star.get())) << "no level keeps stars";
    }
    // The same display is loaded a second time without closing the first, and the old pointer is
    // used again below: the navigator is expected to refill the screen it has.
    Nav()->LoadDisplayByName("MMapListViewController", true, nullptr, false);
    Run(1);
    EXPECT_EQ(Numbers(display->panel()), levels);
    // Counting the children catches old entries that were dropped from the list but left in the
    // scene.
    EXPECT_EQ(display->panel()->itemParent->childCount(), static_cast<int>(levels.size()))
        << "the old entries are gone";
}

TEST_F(MapListTest, ANewConfigurationWithoutLevelsListsNothing) {
    game::MGame* root = BootGame();
    // Must be changed before Open, because the entries are built from the configuration when the
    // screen opens.
    root->mBattleDataConfig()->loopMaxLevel = 0;
    MMapListViewController* display = Open();
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(display->panel()->itemList().empty());
}

TEST_F(MapListTest, AnEntryShowsItsNumberOrAQuestionMarkAndItsStars) {
    struct Case {
        bool active;
        int star;
        const char* text;
        int starsShown;
    };
    // Activity decides the text and the background, not the stars: an inactive entry still shows
    // them. The count is limited by the three icons, so 5 stars light 3.
    const Case cases[] = {{true, 0, "7", 0}, {true, 2, "7", 2}, {false, 0, "?", 0}, {false, 5, "?", 3}};
    BootGame();
    MMapListViewController* display = Open();
    ASSERT_NE(display, nullptr);
    MapListItem* item = display->panel()->itemList().front().get();
    ASSERT_NE(item, nullptr);
    for (const Case& c : cases) {
        // The same entry is initialised again for each case, so Init must also switch off what the
        // case before had lit. No callback is needed because nothing is clicked.
        item->Init({7, c.active, c.star}, nullptr);
        EXPECT_EQ(item->lvText->text, c.text);
        EXPECT_EQ(Shown(item->activeGo.get()), c.active);
        EXPECT_EQ(Shown(item->disactiveGo.get()), !c.active);
        int shown = 0;
        for (auto& s : item->stars) shown += Shown(s.get()) ? 1 : 0;
        EXPECT_EQ(shown, c.starsShown);
    }
}

TEST_F(MapListTest, ChoosingAnEntrySelectsItsLevelAndLaunchesIt) {
    struct Case {
        size_t entry;
        bool active;
        int level;
        const char* scene;
    };
    // An inactive entry only looks different: it launches too.
    const Case cases[] = {{2, true, 3, "Level3"}, {1, false, 2, "Level2"}};
    BootGame();
    for (const Case& c : cases) {
        // Reopened for each case, since the launch at the end of the previous one has replaced the
        // screen and its entries.
        MMapListViewController* display = Open();
        ASSERT_NE(display, nullptr);
        MapListItem* item = display->panel()->itemList().at(c.entry).get();
        // Gives the entry the case's own level and activity. A click passes the entry to
        // OnSelectItem, which takes the level from it; entry 2 carries level 3 and leads to scene
        // Level3.
        item->Init({c.level, c.active, 0}, [display](MapListItem* chosen) { display->OnSelectItem(chosen); });
        const size_t before = launches();
        item->OnClick();
        Run(2);
        EXPECT_EQ(game::MGame::s_CurLevel(), c.level);
        EXPECT_EQ(launches() - before, 1u);
        EXPECT_EQ(activeScene(), c.scene);
    }
}

TEST_F(MapListTest, TheLastRequestTimeReadsZeroUnlessItIsANumber) {
    BootGame();
    struct Case {
        const char* stored;  // null: absent
        double value;
    };
    const Case cases[] = {{nullptr, 0}, {"12.5", 12.5}, {"abc", 0}, {"", 0}};
    for (const Case& c : cases) {
        // Removed first, so the null case really finds no key and no value carries over from an
        // earlier case.
        engine::Prefs::DeleteKey(game::MapListDisplayController::LastRequestMapListTimeKey);
        if (c.stored)
            engine::Prefs::SetString(game::MapListDisplayController::LastRequestMapListTimeKey, c.stored);
        // The null case may be streamed too: the test library prints a null string as "(null)".
        EXPECT_DOUBLE_EQ(game::MapListDisplayController::lastRequestMapListTime(), c.value) << c.stored;
    }
    // A large number with a fraction shows that storage keeps full double precision. A float of
    // this size moves in steps of 128 and would lose the .25 and more.
    game::MapListDisplayController::SetLastRequestMapListTime(1735100000.25);
    EXPECT_DOUBLE_EQ(game::MapListDisplayController::lastRequestMapListTime(), 1735100000.25);
}

}  // namespace
