/*
 * Runs UI tweens as coroutines that add deltaTime to a timer and write an eased value each frame.
 * The public starters check their target, arrange the end callback and start a sequence; fades and
 * tints collect their graphics once, when the sequence begins, so elements added later are not
 * touched. Moves and fades hand the callback to the delay service, while a tint calls it from its
 * own coroutine. The static getters and setters work at once and need no running component.
 */
#include "anim/ZUIAnimTools.h"

#include <optional>
#include <vector>

#include "base/GameDebug.h"
#include "engine/core/Time.h"
#include "engine/serialize/FieldVisitor.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Graphic;
using engine::Ref;
using engine::Vector2;

namespace {

// A null root gives an empty list, so the static getters and setters below need no check of their
// own.
std::vector<Ref<Graphic>> GraphicsUnder(GameObject* root, bool includeChild) {
    std::vector<Ref<Graphic>> out;
    if (!root) return out;
    std::vector<Graphic*> found;
    if (includeChild)
        root->GetComponentsInChildren(found, true);
    else
        root->GetComponents(found);
    for (Graphic* g : found) out.emplace_back(g);
    return out;
}

// Negative and NaN times become 0, which EaseAt treats as already at the end.
float SafeTime(float time) {
    return time > 0 ? time : 0;
}

// The graphics under a root by kind, each in hierarchy order. Raw images are the graphics that
// are neither images nor texts.
struct Kinds {
    std::vector<Ref<Graphic>> images, texts, raws;
};

// The position within each list pairs an element with its target alpha. It also lets the lists
// from GetImgTxtAlpha be passed back to UIAlpha to restore a look, as long as the hierarchy has
// not changed.
Kinds KindsUnder(GameObject* root) {
    Kinds k;
    for (Ref<Graphic>& g : GraphicsUnder(root, true)) {
        if (dynamic_cast<engine::Image*>(g.get()))
            k.images.push_back(g);
        else if (dynamic_cast<engine::Text*>(g.get()))
            k.texts.push_back(g);
        else
            k.raws.push_back(g);
    }
    return k;
}

// Images and texts only: what tints apply to.
std::vector<Ref<Graphic>> ImagesAndTexts(GameObject* root, bool includeChild) {
    std::vector<Ref<Graphic>> out;
    for (Ref<Graphic>& g : GraphicsUnder(root, includeChild))
        if (dynamic_cast<engine::Image*>(g.get()) || dynamic_cast<engine::Text*>(g.get())) out.push_back(g);
    return out;
}

}  // namespace

DoActionDelay* ZUIAnimTools::doActionDelay() {
    if (!m_DoActionDelay) {
        m_DoActionDelay = GetComponent<DoActionDelay>();
        if (!m_DoActionDelay) m_DoActionDelay = gameObject()->AddComponent<DoActionDelay>();
    }
    return m_DoActionDelay.get();
}

void ZUIAnimTools::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("curve", curve);
}

engine::CoroutineHandle ZUIAnimTools::RectMove(engine::RectTransform* rect, Vector2 targetPos, float time) {
    return RectMove(rect, targetPos, time, nullptr, EaseType::Curve);
}

engine::CoroutineHandle ZUIAnimTools::RectMove(engine::RectTransform* rect, Vector2 targetPos, float time,
                                               std::function<void()> callback, EaseType easeType) {
    time = SafeTime(time);
    // Scheduled before the null check, so a missing rectangle still gets its callback, after the
    // full time.
    if (callback) doActionDelay()->DelayDoAction(time, std::move(callback));
    if (!rect) {
        GameDebug::LogError("RectMove: rect == null!");
        return {};
    }
    return StartCoroutine(MoveSequence(rect, targetPos, time, easeType));
}

engine::Coroutine ZUIAnimTools::MoveSequence(Ref<engine::RectTransform> rect, Vector2 target, float time,
                                             EaseType ease) {
    if (!rect) co_return;
    // Every frame is computed from this start, so rounding and position changes made by other code
    // do not pile up.
    const Vector2 start = rect->anchoredPosition();
    float timer = 0;
    while (true) {
        // Fetched again after each wait, since the rectangle can be destroyed between frames.
        engine::RectTransform* r = rect.get();
        if (!r) co_return;
        // Tested before the timer grows: with time 0.1 and frames of 0.04 s the passes ease at
        // 0.04, 0.08 and 0.12, and the fourth lands on the target. A time of 0 lands in the first
        // pass.
        if (timer > time || time <= 0) {
            r->SetAnchoredPosition(target);
            co_return;
        }
        timer += engine::Time::deltaTime();
        r->SetAnchoredPosition(start + (target - start) * EaseAt(ease, timer, time));
        co_await engine::NextFrame{};
    }
}

engine::CoroutineHandle ZUIAnimTools::UIAlpha(GameObject* imgTxt, float targetAlpha, float time,
                                              std::function<void()> callback, EaseType easeType,
                                              SetColorAction setColorAction) {
    // The one alpha goes in as an image target; texts and raw images have empty lists and take it
    // as the default.
    return StartFade(imgTxt, FadeTargets{{targetAlpha}, {}, {}}, time, std::move(callback), easeType,
                     std::move(setColorAction));
}

engine::CoroutineHandle ZUIAnimTools::UIAlpha(GameObject* imgTxt, std::vector<float> imgTargetAlpha,
                                              std::vector<float> txtTargetAlpha,
                                              std::vector<float> rawImgTargetAlpha, float time,
                                              std::function<void()> callback, EaseType easeType,
                                              SetColorAction setColorAction) {
    return StartFade(
        imgTxt,
        FadeTargets{std::move(imgTargetAlpha), std::move(txtTargetAlpha), std::move(rawImgTargetAlpha)}, time,
        std::move(callback), easeType, std::move(setColorAction));
}

// The coroutine counts deltaTime while the callback waits in the delay service, so code in the
// callback must not count on the last alpha having been written.
engine::CoroutineHandle ZUIAnimTools::StartFade(GameObject* imgTxt, FadeTargets targets, float time,
                                                std::function<void()> callback, EaseType ease,
                                                SetColorAction setColor) {
    if (!imgTxt) {
        GameDebug::LogError("imgTxt == null!");
        if (callback) callback();
        return {};
    }
    // An inactive tool object could neither run the fade nor its scheduled callback.
    if (!gameObject()->activeInHierarchy()) {
        if (callback) callback();
        GameDebug::LogError("!gameObject.activeInHierarchy");
        return {};
    }
    time = SafeTime(time);
    if (callback) doActionDelay()->DelayDoAction(time, std::move(callback));
    return StartCoroutine(FadeSequence(imgTxt, std::move(targets), time, ease, std::move(setColor)));
}

engine::Coroutine ZUIAnimTools::FadeSequence(Ref<GameObject> imgTxt, FadeTargets targets, float time,
                                             EaseType ease, SetColorAction setColor) {
    const std::optional<float> fallback = targets.DefaultAlpha();
    // Three empty lists give no alpha to fade to, so nothing changes.
    if (!fallback) co_return;
    Kinds kinds = KindsUnder(imgTxt.get());
    struct Element {
        Ref<Graphic> graphic;
        float from;
        float to;
    };
    std::vector<Element> elements;
    // With image targets {0.2, 0.5} and three images, the third has no entry and takes the
    // default, 0.2.
    auto add = [&](const std::vector<Ref<Graphic>>& list, const std::vector<float>& goals) {
        for (size_t k = 0; k < list.size(); ++k)
            elements.push_back({list[k], list[k]->color.a, FadeTargets::At(goals, k, *fallback)});
    };
    add(kinds.images, targets.images);
    add(kinds.texts, targets.texts);
    add(kinds.raws, targets.rawImages);
    if (elements.empty()) co_return;
    float timer = 0;
    co_await engine::NextFrame{};
    while (true) {
        timer += engine::Time::deltaTime();
        const float f = EaseAt(ease, timer, time);
        for (Element& e : elements) {
            Graphic* g = e.graphic.get();
            // A graphic destroyed during the fade drops out; the others go on.
            if (!g) continue;
            g->color = FadeStep(g->color, e.from, e.to, f);
            if (setColor) setColor(g->color, g->rectTransform());
        }
        // Tested after the writes: with time 0.1 and frames of 0.04 s the last one is eased at
        // 0.12 / 0.1 = 1.2. A time of 0 passes 1 to the easing.
        if (!(timer <= time)) co_return;
        co_await engine::NextFrame{};
    }
}

void ZUIAnimTools::SetImgTxtAlpha(GameObject* imgTxt, float targetAlpha) {
    for (auto& g : GraphicsUnder(imgTxt, true)) g->color.a = targetAlpha;
}

// Clears the outputs first, so they hold only this call's values and end empty for a null target.
void ZUIAnimTools::GetImgTxtAlpha(GameObject* imgTxt, std::vector<float>& imgAlpha,
                                  std::vector<float>& txtAlpha, std::vector<float>& rawAlpha) {
    Kinds k = KindsUnder(imgTxt);
    imgAlpha.clear();
    txtAlpha.clear();
    rawAlpha.clear();
    for (auto& g : k.images) imgAlpha.push_back(g->color.a);
    for (auto& g : k.texts) txtAlpha.push_back(g->color.a);
    for (auto& g : k.raws) rawAlpha.push_back(g->color.a);
}

void ZUIAnimTools::GetImgTxtOringinalColor(GameObject* imgTxt, std::vector<Color>& imgOringinalColors,
                                           std::vector<Color>& txtOringinalColors,
                                           std::vector<Color>& rawOringinalColors) {
    Kinds k = KindsUnder(imgTxt);
    imgOringinalColors.clear();
    txtOringinalColors.clear();
    rawOringinalColors.clear();
    for (auto& g : k.images) imgOringinalColors.push_back(g->color);
    for (auto& g : k.texts) txtOringinalColors.push_back(g->color);
    for (auto& g : k.raws) rawOringinalColors.push_back(g->color);
}

engine::CoroutineHandle ZUIAnimTools::UIColor(GameObject* imgTxt, Color color, float time,
                                              std::function<void()> callback, EaseType easeType,
                                              bool includeChild) {
    if (!imgTxt || !gameObject()->activeInHierarchy()) {
        if (!imgTxt)
            GameDebug::LogError("imgTxt == null!");
        else
            GameDebug::LogError("!gameObject.activeInHierarchy");
        if (callback) callback();
        return {};
    }
    // The callback travels with the coroutine, so unlike a fade's it follows the last colour
    // write, and it does not run when StopAllAnim stops the tint.
    return StartCoroutine(
        TintSequence(imgTxt, color, SafeTime(time), easeType, includeChild, std::move(callback)));
}

engine::Coroutine ZUIAnimTools::TintSequence(Ref<GameObject> imgTxt, Color target, float time, EaseType ease,
                                             bool includeChild, std::function<void()> callback) {
    std::vector<Ref<Graphic>> graphics = ImagesAndTexts(imgTxt.get(), includeChild);
    // Without images or texts the callback runs straight away.
    if (!graphics.empty()) {
        float timer = 0;
        co_await engine::NextFrame{};
        while (true) {
            timer += engine::Time::deltaTime();
            const float f = EaseAt(ease, timer, time);
            // Each step starts from the colour the graphic has now, not from a remembered start,
            // so the exact target is written after the loop.
            for (auto& g : graphics)
                if (g) g->color = TintStep(g->color, target, f);
            if (!(timer <= time)) break;
            co_await engine::NextFrame{};
        }
        for (auto& g : graphics)
            if (g) g->color = target;
    }
    if (callback) callback();
}

// Replaces the alpha as well; raw images keep their colour.
void ZUIAnimTools::SetImgTxtColor(GameObject* imgTxt, Color color) {
    for (auto& g : ImagesAndTexts(imgTxt, true)) g->color = color;
}

}  // namespace game
