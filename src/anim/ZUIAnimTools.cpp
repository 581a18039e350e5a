#include "anim/ZUIAnimTools.h"

#include <vector>

#include "app/GameDebug.h"
#include "engine/core/Time.h"
#include "engine/serialize/FieldVisitor.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Graphic;
using engine::Ref;
using engine::Vector2;

namespace {

std::vector<Ref<Graphic>> GraphicsUnder(GameObject* root, bool includeChild) {
    std::vector<Ref<Graphic>> out;
    if (!root) return out;
    std::vector<Graphic*> found;
    if (includeChild) root->GetComponentsInChildren(found, true);
    else root->GetComponents(found);
    for (Graphic* g : found) out.emplace_back(g);
    return out;
}

float SafeTime(float time) { return time > 0 ? time : 0; }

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
    const Vector2 start = rect->anchoredPosition();
    float timer = 0;
    while (true) {
        engine::RectTransform* r = rect.get();
        if (!r) co_return;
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
    if (!imgTxt) {
        GameDebug::LogError("imgTxt == null!");
        if (callback) callback();
        return {};
    }
    if (!gameObject()->activeInHierarchy()) {
        if (callback) callback();
        GameDebug::LogError("!gameObject.activeInHierarchy");
        return {};
    }
    time = SafeTime(time);
    if (callback) doActionDelay()->DelayDoAction(time, std::move(callback));
    return StartCoroutine(FadeSequence(imgTxt, targetAlpha, time, easeType, std::move(setColorAction)));
}

engine::Coroutine ZUIAnimTools::FadeSequence(Ref<GameObject> imgTxt, float target, float time, EaseType ease,
                                             SetColorAction setColor) {
    std::vector<Ref<Graphic>> graphics = GraphicsUnder(imgTxt.get(), true);
    if (graphics.empty()) co_return;
    std::vector<float> from;
    for (auto& g : graphics) from.push_back(g->color.a);
    float timer = 0;
    co_await engine::NextFrame{};
    while (true) {
        timer += engine::Time::deltaTime();
        const float f = EaseAt(ease, timer, time);
        for (size_t k = 0; k < graphics.size(); ++k) {
            Graphic* g = graphics[k].get();
            if (!g) continue;
            g->color = FadeStep(g->color, from[k], target, f);
            if (setColor) setColor(g->color, g->rectTransform());
        }
        if (!(timer <= time)) co_return;
        co_await engine::NextFrame{};
    }
}

void ZUIAnimTools::SetImgTxtAlpha(GameObject* imgTxt, float targetAlpha) {
    for (auto& g : GraphicsUnder(imgTxt, true)) g->color.a = targetAlpha;
}

engine::CoroutineHandle ZUIAnimTools::UIColor(GameObject* imgTxt, Color color, float time,
                                              std::function<void()> callback, EaseType easeType, bool includeChild) {
    if (!imgTxt || !gameObject()->activeInHierarchy()) {
        if (!imgTxt) GameDebug::LogError("imgTxt == null!");
        else GameDebug::LogError("!gameObject.activeInHierarchy");
        if (callback) callback();
        return {};
    }
    return StartCoroutine(TintSequence(imgTxt, color, SafeTime(time), easeType, includeChild, std::move(callback)));
}

engine::Coroutine ZUIAnimTools::TintSequence(Ref<GameObject> imgTxt, Color target, float time, EaseType ease,
                                             bool includeChild, std::function<void()> callback) {
    std::vector<Ref<Graphic>> graphics = GraphicsUnder(imgTxt.get(), includeChild);
    if (!graphics.empty()) {
        float timer = 0;
        co_await engine::NextFrame{};
        while (true) {
            timer += engine::Time::deltaTime();
            const float f = EaseAt(ease, timer, time);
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

void ZUIAnimTools::SetImgTxtColor(GameObject* imgTxt, Color color) {
    for (auto& g : GraphicsUnder(imgTxt, true)) g->color = color;
}

}  // namespace game
