/*
 * Puts a running test ad on screen and keeps it in step with the network's record of the show.
 * Open takes the status, creates a root object that survives scene loads, and lets Build make the
 * widgets once; Refresh then writes the changing values into them. Update polls the status by show
 * id and destroys the overlay once the network no longer knows the show. The buttons don't touch
 * the overlay themselves: they call AdNetwork with the show id, and whatever that changes becomes
 * visible at the next poll.
 */
#include "packages/adsdk/TestAdOverlay.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <tuple>

#include <fmt/format.h>

#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerInputModule.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "packages/adsdk/AdNetwork.h"

namespace adsdk {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::TextAnchor;
using engine::Vector2;

// Material icon glyphs (private use code points of the icon font).
constexpr const char* kIconPlay = "\xee\x80\xb7";   // U+E037
constexpr const char* kIconClose = "\xee\x97\x8d";  // U+E5CD

const Color kNavy{0.10f, 0.13f, 0.32f, 1};
const Color kBlade{0.45f, 0.95f, 1.0f, 1};
const Color kGold{1.0f, 0.80f, 0.22f, 1};
const Color kOrange{1.0f, 0.48f, 0.10f, 1};
const Color kInk{0.20f, 0.22f, 0.30f, 1};
const Color kPaper{0.99f, 0.98f, 1.0f, 1};
const Color kPill{0.0f, 0.0f, 0.0f, 0.55f};

// Where a rectangle is tied to its parent, as fractions of the parent's size. Equal min and max
// pin it to a point; different ones make it stretch with the parent.
struct Anchor {
    Vector2 min, max;
};
constexpr Anchor kCentre{{0.5f, 0.5f}, {0.5f, 0.5f}};
constexpr Anchor kStretch{{0, 0}, {1, 1}};
constexpr Anchor kTop{{0.5f, 1}, {0.5f, 1}};
constexpr Anchor kTopLeft{{0, 1}, {0, 1}};
constexpr Anchor kTopRight{{1, 1}, {1, 1}};

// The pivot is the centre, so `position` is the offset from the anchor to the rectangle's middle,
// not to a corner. At kTopRight, position -150 with width 230 covers 265 to 35 units left of the
// right edge. With kStretch the size is added to the parent's, so {0, 0} fills the parent exactly.
GameObject* Rect(const char* name, engine::Transform* parent, Anchor a, Vector2 position, Vector2 size) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    RectTransform* rt = RectTransform::Of(go);
    rt->SetAnchors(a.min, a.max);
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return go;
}

// Images let touches through unless asked not to; here only the backdrop and the button backs take
// them.
Image* Fill(GameObject* go, Color color, Image::Shape shape = Image::Shape::None, bool takesTouches = false) {
    auto* image = go->AddComponent<Image>();
    image->color = color;
    image->shape = shape;
    // Slicing keeps the rounded corners at their own size when the rectangle is stretched.
    if (shape == Image::Shape::RoundedRect) image->type = Image::Type::Sliced;
    image->raycastTarget = takesTouches;
    return image;
}

Text* Label(GameObject* go, std::string text, float size, Color color,
            TextAnchor alignment = TextAnchor::MiddleCenter) {
    auto* label = go->AddComponent<Text>();
    label->text = std::move(text);
    label->fontSize = size;
    label->color = color;
    label->alignment = alignment;
    // A label that took touches would catch the tap meant for the button under it.
    label->raycastTarget = false;
    return label;
}

// A pill-shaped button with a centred label (handed back through `label` when asked); the tap
// calls `onTap` with the show's id.
GameObject* PillButton(const char* name, engine::Transform* parent, Anchor a, Vector2 position, Vector2 size,
                       Color color, const std::string& text, float textSize, Text** label, bool (*onTap)(int),
                       int showId) {
    GameObject* go = Rect(name, parent, a, position, size);
    Image* back = Fill(go, color, Image::Shape::RoundedRect, true);
    auto* button = go->AddComponent<engine::Button>();
    button->targetGraphic = back;
    // The callback holds only a function pointer and the id, both by value, so it doesn't depend
    // on the overlay object. The bool result is ignored.
    button->onClick.AddListener([onTap, showId] { onTap(showId); });
    Text* shown =
        Label(Rect("Label", go->transform(), kStretch, {0, 0}, {0, 0}), text, textSize, Color::white);
    if (label) *label = shown;
    return go;
}

// Taps land on the overlay even when the scene under it has no event system of its own.
void EnsureEventSystem(engine::Transform* owner) {
    if (engine::FindObjectOfType<engine::EventSystem>(true)) return;
    GameObject* go = GameObject::Create("EventSystem");
    // As a child of the overlay's root, the event system goes away together with the overlay.
    go->transform()->SetParent(owner, false);
    go->AddComponent<engine::EventSystem>();
    go->AddComponent<engine::PointerInputModule>();
}

}  // namespace

TestAdOverlay* TestAdOverlay::Open(int showId) {
    std::optional<ShowStatus> status = AdNetwork::showStatus(showId);
    // Checked before anything is created, so a show that is already gone leaves no object behind.
    if (!status) return nullptr;
    GameObject* root = GameObject::Create("TestAdOverlay");
    engine::Object::DontDestroyOnLoad(root);
    RectTransform::Of(root);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = SortingOrder;
    auto* scaler = root->AddComponent<engine::CanvasScaler>();
    scaler->matchWidthOrHeight = 0.5f;
    root->AddComponent<engine::GraphicRaycaster>();
    auto* overlay = root->AddComponent<TestAdOverlay>();
    // Must be set before Build, which copies the id into each button's callback.
    overlay->m_ShowId = showId;
    overlay->Build(*status);
    EnsureEventSystem(root->transform());
    // Build leaves the count-down and reward texts empty and both video buttons active; this first
    // pass puts them right without waiting for Update.
    overlay->Refresh(*status);
    return overlay;
}

// Runs once per overlay. Which members get set depends on the kind: the count-down, its badge and
// the close button exist only for videos, the reward line only for rewarded ones. Refresh
// therefore checks each reference before use.
void TestAdOverlay::Build(const ShowStatus& s) {
    engine::Transform* root = transform();
    const bool splash = s.kind == AdKind::Splash;
    // A splash fills the screen; a video dims the game it interrupts. Either way the game
    // under it takes no touches.
    Fill(Rect("Backdrop", root, kStretch, {0, 0}, {0, 0}),
         splash ? Color{0.05f, 0.06f, 0.14f, 1} : Color{0, 0, 0, 0.82f}, Image::Shape::None, true);

    GameObject* card = Rect("Card", root, kCentre, {0, -20}, {860, 1260});
    Fill(card, kPaper, Image::Shape::RoundedRect);
    engine::Transform* c = card->transform();

    // The promotion's artwork: a night sky crossed by a blade of light, with stars.
    GameObject* art = Rect("Art", c, kTop, {0, -300}, {820, 560});
    Fill(art, kNavy, Image::Shape::RoundedRect);
    Fill(Rect("Halo", art->transform(), kCentre, {0, -10}, {760, 420}), Color{0.40f, 0.55f, 1.0f, 0.30f},
         Image::Shape::Circle);
    // The first entry spells out std::tuple so that the list's element type can be deduced; the
    // bare braces after it convert to that type.
    for (auto [x, y, size] : {std::tuple{-250.0f, 150.0f, 150.0f},
                              {260.0f, 170.0f, 90.0f},
                              {190.0f, -170.0f, 60.0f},
                              {-300.0f, -160.0f, 50.0f}})
        Fill(Rect("Star", art->transform(), kCentre, {x, y}, {size, size}), kGold, Image::Shape::Star);
    // Three bars on the same centre, from wide and faint to thin and solid, give the blade its
    // glow. The order matters, since later siblings draw over earlier ones.
    for (auto [width, thickness, alpha] :
         {std::tuple{700.0f, 90.0f, 0.18f}, {680.0f, 46.0f, 0.45f}, {660.0f, 16.0f, 1.0f}}) {
        GameObject* blade = Rect("Blade", art->transform(), kCentre, {0, -10}, {width, thickness});
        blade->transform()->SetLocalRotation(engine::Quaternion::Euler(0, 0, 24));
        Color tint = kBlade;
        tint.a = alpha;
        // Only the last bar, with alpha 1, is pure white; the other two use the tint.
        Fill(blade, alpha >= 1 ? Color::white : tint, Image::Shape::RoundedRect);
    }

    Label(Rect("Title", c, kCentre, {0, -110}, {800, 120}), "LIGHTSTROKE", 96, kNavy);
    Label(Rect("Tagline", c, kCentre, {0, -230}, {760, 120}),
          "Draw a blade of light.\nSlice through everything.", 44, kInk);
    if (s.kind == AdKind::RewardedVideo)
        m_RewardLine = Label(Rect("Reward", c, kCentre, {0, -340}, {760, 60}), "", 40, kOrange);

    m_Action =
        PillButton("PlayNow", c, kCentre, {0, -450}, {560, 130}, kOrange,
                   fmt::format("{}  PLAY FREE", kIconPlay), 54, nullptr, &AdNetwork::UserClick, m_ShowId);

    // How far the ad has played.
    GameObject* bar = Rect("Progress", c, {{0.5f, 0}, {0.5f, 0}}, {0, 44}, {740, 14});
    Fill(bar, Color{0.86f, 0.87f, 0.92f, 1}, Image::Shape::RoundedRect);
    m_Progress =
        Fill(Rect("Fill", bar->transform(), kStretch, {0, 0}, {0, 0}), Color{0.18f, 0.56f, 0.86f, 1});
    // The image keeps its full size and Refresh reveals a share of it through fillAmount.
    m_Progress->type = Image::Type::Filled;
    m_Progress->fillMethod = engine::FillMethod::Horizontal;
    m_Progress->fillOrigin = 0;

    // The ad marking: a phone network shows one too.
    GameObject* badge = Rect("AdBadge", root, kTopLeft, {110, -110}, {120, 66});
    Fill(badge, kGold, Image::Shape::RoundedRect);
    Label(Rect("Label", badge->transform(), kStretch, {0, 0}, {0, 0}), "AD", 38, kNavy);
    // Centred at 370 and 360 wide, the box starts at 190, which is 20 units right of the badge's
    // edge at 170.
    Label(Rect("Network", root, kTopLeft, {370, -110}, {360, 66}), "Test network", 34, Color{1, 1, 1, 0.8f},
          TextAnchor::MiddleLeft);

    Text* skipLabel = nullptr;
    if (splash) {
        // The splash's count-down is its skip button.
        m_Skip = PillButton("Skip", root, kTopRight, {-150, -110}, {230, 84}, kPill, "Skip", 38, &skipLabel,
                            &AdNetwork::UserSkip, m_ShowId);
    } else {
        // Same anchor, position and size as the close button below; Refresh shows one of the two
        // at a time.
        GameObject* badgeGo = Rect("Countdown", root, kTopRight, {-100, -110}, {100, 100});
        Fill(badgeGo, kPill, Image::Shape::Circle);
        Fill(Rect("Ring", badgeGo->transform(), kStretch, {0, 0}, {0, 0}), Color{1, 1, 1, 0.85f},
             Image::Shape::Ring);
        m_Countdown =
            Label(Rect("Seconds", badgeGo->transform(), kStretch, {0, 0}, {0, 0}), "", 40, Color::white);
        m_CountdownBadge = badgeGo;
        // Spans 390 to 190 units from the right edge, clear of the count-down and close button,
        // which start at 150.
        m_Skip = PillButton("Skip", root, kTopRight, {-290, -110}, {200, 84}, kPill, "Skip", 38, &skipLabel,
                            &AdNetwork::UserSkip, m_ShowId);
        m_Close = PillButton("Close", root, kTopRight, {-100, -110}, {100, 100}, kPill, kIconClose, 56,
                             nullptr, &AdNetwork::UserClose, m_ShowId);
        // PillButton made a sliced rounded rectangle; a circle needs both the shape and the type
        // changed.
        m_Close->GetComponent<Image>()->shape = Image::Shape::Circle;
        m_Close->GetComponent<Image>()->type = Image::Type::Simple;
    }
    m_SkipLabel = skipLabel;
}

void TestAdOverlay::Refresh(const ShowStatus& s) {
    // Rounded up, so 4.2 seconds left reads 5, and 0 appears only when nothing remains.
    const int seconds = int(std::ceil(s.remaining()));
    const bool endCard = s.phase == ShowPhase::EndCard;
    // Elapsed time past the length is capped: 10 of 8 seconds still gives 1. A length of zero
    // counts as fully played, which avoids the division.
    if (Image* p = m_Progress.get())
        p->fillAmount = s.length > 0 ? std::min(1.0f, float(s.elapsed / s.length)) : 1.0f;
    if (s.kind == AdKind::Splash) {
        // Held at 1 or more, so the splash button doesn't count down to 0. The early return leaves
        // that button active whatever canSkip says.
        if (Text* t = m_SkipLabel.get()) t->text = fmt::format("Skip  {}", std::max(1, seconds));
        return;
    }
    if (Text* t = m_Countdown.get()) t->text = fmt::format("{}", seconds);
    // The end card swaps the count-down for the close button in the same spot.
    if (GameObject* go = m_CountdownBadge.get()) go->SetActive(!endCard);
    if (GameObject* go = m_Close.get()) go->SetActive(endCard);
    if (GameObject* go = m_Skip.get()) go->SetActive(s.canSkip());
    if (Text* t = m_RewardLine.get())
        t->text = endCard ? fmt::format("Reward earned: {} x{}", s.rewardName, s.rewardAmount)
                          : fmt::format("Watch to the end to earn {} x{}", s.rewardName, s.rewardAmount);
}

// The status is fetched anew on each call, so the overlay keeps no copy that could go stale.
void TestAdOverlay::Update() {
    if (std::optional<ShowStatus> status = AdNetwork::showStatus(m_ShowId))
        Refresh(*status);
    else
        Destroy(gameObject());
}

}  // namespace adsdk
