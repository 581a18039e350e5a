// The skins screen: its items, previewing on the player, buying with coins, choosing an owned
// skin and leaving, and the blade's look per skin.
#include "ScreensFixture.h"
#include "app/user/ConstantData.h"
#include "app/user/LocalUserData.h"
#include "app/user/UserDataFile.h"
#include "base/Localization.h"
#include "base/ResourceManager.h"
#include "blade/BladeSkins.h"
#include "blade/KnifeLightPlayer.h"
#include "blade/SwordsmanCamera.h"
#include "blade/UITouchObject.h"
#include "engine/core/Instantiate.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "roles/Player.h"
#include "screens/MBattleUIViewController.h"
#include "screens/SkinIcons.h"
#include "screens/SkinsItem.h"
#include "screens/SkinsListPanel.h"
#include "screens/SkinsListViewController.h"

namespace {

using game::SkinsItem;
using game::SkinsListViewController;

// Plays through the skins screen in a booted level: listing, previewing, buying, and leaving for
// the HUD. Open must follow BootGame and fills the panel pointer that Item and Leave depend on.
// Two notions of the current skin are kept apart: Worn is what the player shows in battle, while
// the user's curRoleId is the skin in use. Previewing changes the first alone, and leaving brings
// the two together again.
class SkinsTest : public screenstest::ScreensTest {
protected:
    SkinsListViewController* Open() {
        // As the HUD's button opens it: by name, in the HUD's place.
        Nav()->LoadDisplayByName("SkinsListViewController", true, nullptr, true);
        Run(1);
        display = Nav()->FindDisplay<SkinsListViewController>();
        EXPECT_NE(display, nullptr);
        panel = display ? display->panel() : nullptr;
        EXPECT_NE(panel, nullptr);
        return display;
    }
    // Looks up by Id, since Ids start at 1 and positions at 0. Returns null for an unknown Id,
    // which the callers here dereference unchecked, so pass only 1 to 6.
    SkinsItem* Item(int skinId) const {
        for (auto& item : panel->items())
            if (item && item->Id == skinId) return item.get();
        return nullptr;
    }
    // The skin on the player in battle, which during a preview can differ from the user's
    // curRoleId.
    int Worn() const { return SceneController()->mBattleController()->skinId(); }
    // A press on the level leaves at once; a second one in a hurry counts for nothing.
    void Leave() {
        panel->goBack->m_OnPointerDownBegin({540, 1500});
        // Checked with no frame run in between: the press itself must mark the panel for hiding.
        EXPECT_TRUE(panel->toHide());
        panel->goBack->m_OnPointerDownBegin({540, 1500});
        // Time for the screen to close. The display has dropped its panel by then, so the panel
        // pointer must not be used after Leave.
        Run(1.5);
    }

    SkinsListViewController* display = nullptr;
    game::SkinsListPanel* panel = nullptr;
};

TEST_F(SkinsTest, ShowsSixSkinsWithTheirPricesAndSelectsTheOneInUse) {
    BootGame();
    Open();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->items().size(), 6u);
    // Indexed from 0 while Ids start at 1: prices[1], 1500, belongs to skin 2. Skin 1 costs 0, so
    // its badge is hidden although its text still reads 0.
    const int prices[] = {0, 1500, 2000, 3000, 4000, 5000};
    for (int i = 0; i < 6; ++i) {
        SkinsItem* item = panel->items()[static_cast<size_t>(i)].get();
        EXPECT_EQ(item->Id, i + 1);
        EXPECT_EQ(item->unlock(), i == 0);
        EXPECT_EQ(Shown(item->lockImg.get()), i != 0);
        // The badge is the parent object of the price text, so that is what has to be hidden.
        EXPECT_EQ(Shown(item->priceText->transform()->parent()->gameObject()), i != 0)
            << "no badge without a price";
        EXPECT_EQ(item->priceText->text, std::to_string(prices[i]));
        EXPECT_EQ(Shown(item->selectSign.get()), i == 0) << "a new user's skin 1 is selected";
        ASSERT_NE(item->icon->sprite.get(), nullptr);
        // Compares pointers, so SkinIcons::Get has to hand out the same sprite on each call for a
        // skin.
        EXPECT_EQ(item->icon->sprite.get(), game::SkinIcons::Get(i + 1)) << "its own icon";
    }
    EXPECT_FALSE(Shown(panel->buyBtn.get())) << "skin 1 is owned";
}

TEST_F(SkinsTest, EachSkinsIconIsPaintedInItsOwnColours) {
    BootGame();
    for (int skin = 1; skin <= 6; ++skin) {
        engine::Sprite* icon = game::SkinIcons::Get(skin);
        ASSERT_NE(icon, nullptr);
        const engine::Texture2D* tex = icon->textureObject();
        ASSERT_NE(tex, nullptr);
        // The glow around the middle of the stroke has the skin's hue.
        const game::BladeSkinLook& look = game::BladeSkin(skin);
        // Starts at alpha 0 so that the first pixel in the band replaces it. With no pixel in the
        // band it stays black, which fails against a bright glow.
        engine::Color strongest{0, 0, 0, 0};
        for (int x = 0; x < tex->width(); ++x)
            for (int y = 0; y < tex->height(); ++y) {
                engine::Color c = tex->GetPixel(x, y);
                // The band leaves out the nearly clear rim and the more opaque pixels, whose
                // colour need not be the glow's. Of the rest, the most opaque one is compared.
                if (c.a > 0.3f && c.a < 0.6f && c.a > strongest.a) strongest = c;
            }
        EXPECT_NEAR(strongest.r, look.glow.r, 0.15f) << "skin " << skin;
        EXPECT_NEAR(strongest.g, look.glow.g, 0.15f) << "skin " << skin;
        EXPECT_NEAR(strongest.b, look.glow.b, 0.15f) << "skin " << skin;
    }
}

// Here coins is the balance before buying and coinsAfter the one expected afterwards. Skin 2 costs
// 1500, so 1600 leaves 100; skin 6 costs 5000, so 4999 is refused and stays untouched. A balance
// equal to the price is enough.
struct BuyCase {
    const char* name;
    int skin;
    float coins;
    bool bought;
    float coinsAfter;
};

class Buying : public SkinsTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(Buying, PaysThePriceOrSaysTheCoinsAreShort) {
    const BuyCase& c = GetParam();
    BootGame();
    // The balance is set before the screen opens and before the write count is taken, so it is not
    // mistaken for part of the purchase.
    User()->UpdateCoin(c.coins, true);
    Open();
    // A skin need not be owned to be selected: it is previewed on the player and the buy button
    // appears.
    panel->Select(Item(c.skin));
    EXPECT_EQ(Worn(), c.skin) << "the player previews the selection";
    EXPECT_TRUE(Shown(panel->buyBtn.get()));
    // Taken right before OnBuy so that only the purchase counts: one write when it succeeds, none
    // when it is refused.
    writesBefore = game::UserDataFile::writeCount();
    panel->OnBuy();
    Run(0.5);
    EXPECT_FLOAT_EQ(User()->coin(), c.coinsAfter);
    EXPECT_EQ(User()->IsSkinUnlock(c.skin), c.bought);
    EXPECT_EQ(writes(), c.bought ? 1 : 0);
    EXPECT_EQ(Item(c.skin)->unlock(), c.bought);
    EXPECT_EQ(Shown(Item(c.skin)->lockImg.get()), !c.bought);
    EXPECT_EQ(Shown(panel->buyBtn.get()), !c.bought);
    EXPECT_EQ(Notice(), c.bought ? "" : game::Localization::instance().GetValue("coin_not_enough"));
    EXPECT_EQ(panel->coinText->text, std::to_string(static_cast<int>(c.coinsAfter))) << "the counter follows";
    EXPECT_EQ(User()->curRoleId(), 1) << "buying does not put it in use";
}

INSTANTIATE_TEST_SUITE_P(Cases, Buying,
                         ::testing::Values(BuyCase{"ExactlyThePrice", 3, 2000, true, 0},
                                           BuyCase{"MoreThanThePrice", 2, 1600, true, 100},
                                           BuyCase{"OneCoinShort", 6, 4999, false, 4999}),
                         [](const auto& info) { return std::string(info.param.name); });

// Skins in owned come on top of skin 1, which a new user already has. With 4 owned, selecting 4
// puts 4 in use, while selecting 5 is only a preview and leaving returns to 1.
struct LeaveCase {
    const char* name;
    std::vector<int> owned;
    int selected;
    int inUseAfter;
};

class Leaving : public SkinsTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(Leaving, ConfirmsAnOwnedSelectionAndPutsTheSkinInUseBackOtherwise) {
    const LeaveCase& c = GetParam();
    BootGame();
    User()->UpdateCoin(100000, true);
    // Granted before Open, so the screen already finds these skins owned when it is built.
    for (int skin : c.owned) ASSERT_TRUE(User()->AddSkin(skin));
    Open();
    game::SwordsmanCamera* cam = SceneController()->mBattleController()->battleCam();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->state(), game::SwordsmanCamera::State_Skin) << "the camera poses for the preview";
    panel->Select(Item(c.selected));
    EXPECT_EQ(Worn(), c.selected);
    Leave();
    EXPECT_EQ(cam->state(), game::SwordsmanCamera::State_Normal);
    EXPECT_EQ(User()->curRoleId(), c.inUseAfter);
    EXPECT_EQ(Worn(), c.inUseAfter) << "the player wears the skin in use";
    // Loads the save again instead of asking the live user, so a choice kept only in memory would
    // fail. The reference cast throws if the loaded data is of another type.
    EXPECT_EQ(dynamic_cast<game::MLocalUserData&>(*game::MGame::LoadLocalUserData()).curRoleId, c.inUseAfter)
        << "written to the save file";
    // Needed before the next comparison, which would also hold if both sides were null.
    EXPECT_NE(Nav()->GetPeek(), nullptr);
    EXPECT_EQ(Nav()->GetPeek(), Nav()->FindDisplay<game::MBattleUIViewController>()) << "back on the HUD";
    EXPECT_EQ(Nav()->FindDisplay<SkinsListViewController>()->panel(), nullptr) << "its panel is gone";
}

INSTANTIATE_TEST_SUITE_P(Cases, Leaving,
                         ::testing::Values(LeaveCase{"AnOwnedSkin", {4}, 4, 4},
                                           LeaveCase{"AnUnownedPreview", {4}, 5, 1},
                                           LeaveCase{"TheDefaultSkin", {}, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkinsTest, TheBladeAndTheWeaponWearTheSkinsColours) {
    BootGame();
    game::Player* player = SceneController()->mBattleController()->me();
    ASSERT_NE(player, nullptr);
    auto* tpl = game::ResourceManager::Load<engine::GameObject>("Scene/Battle/Widget/KnifeLight");
    ASSERT_NE(tpl, nullptr);
    // Works on a copy, so the colours are not applied to the loaded template itself.
    engine::GameObject* blade = engine::Instantiate(tpl);
    blade->SetActive(true);
    // The colour of the first renderer whose material is (or was) of this kind.
    auto colourOf = [](engine::GameObject* root, const char* shaderOrPath) {
        // A renderer matches by its shader's name or its object's name: the blade's glow is found
        // by shader, the weapon's edge by object. Without a match the result is transparent black,
        // so a missing part shows up as a wrong colour.
        std::vector<engine::Renderer*> rs;
        root->GetComponentsInChildren(rs, true);
        for (engine::Renderer* r : rs) {
            engine::Material* m = r->sharedMaterial();
            if (m && ((m->shader() && m->shader()->name == shaderOrPath) ||
                      r->gameObject()->name() == shaderOrPath))
                return m->color();
        }
        return engine::Color{0, 0, 0, 0};
    };
    // The same blade and player are reused, so each skin must replace the colours of the one
    // before, including the return to skin 1.
    for (int skin : {2, 6, 1}) {
        SCOPED_TRACE(skin);
        game::ApplyBladeSkin(blade, skin);
        EXPECT_EQ(colourOf(blade, "Glow/Additive"), game::BladeSkin(skin).glow);
        player->ShowSkin(skin);
        ASSERT_NE(player->knife.get(), nullptr) << "the weapon is held whatever the skin";
        EXPECT_TRUE(player->knife->gameObject()->activeSelf());
        EXPECT_EQ(colourOf(player->knife->gameObject(), "Edge"), game::BladeSkin(skin).edge);
    }
    // Guards the loop above: if the looks were all alike, it would pass even when applying a skin
    // changed nothing.
    EXPECT_NE(game::BladeSkin(2).glow, game::BladeSkin(6).glow);
    EXPECT_EQ(game::BladeSkin(0).glow, game::BladeSkin(1).glow) << "an unknown skin looks like the first";
}

}  // namespace
