/*
 * Plays launch images in turn, each fading in, scaling during its show time and fading out, then
 * calls the end callback. Start hides the images and stores their alphas, Init or ShowLaunchImg
 * begins a run, and Update moves it forward by real time. An image is either a content object of
 * its own or a sprite on the shared splashImg, and shownObject hides that difference from the
 * fades.
 */
#include "screens/SplashPanel.h"

#include "anim/ZTransformAnim.h"
#include "anim/ZUIAnimTools.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/serialize/FieldVisitor.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/Guarded.h"

namespace game {

void LaunchImage::VisitFields(engine::FieldVisitor& v) {
    v.Field("sprite", sprite);
    v.Field("content", content);
    v.Field("showTime", showTime);
}

void SplashPanel::VisitFields(engine::FieldVisitor& v) {
    engine::Behaviour::VisitFields(v);
    v.Field("splashImg", splashImg);
    v.Field("launchImages", launchImages);
}

void SplashPanel::Start() {
    // A drawn image fades in to its authored alphas (its glow stays soft).
    m_Alphas.assign(launchImages.size(), {});
    for (size_t i = 0; i < launchImages.size(); ++i)
        if (engine::GameObject* go = launchImages[i].content.get()) {
            // The alphas have to be read before the next line sets them to 0, or the image would
            // later fade in to nothing.
            ZUIAnimTools::GetImgTxtAlpha(go, m_Alphas[i].img, m_Alphas[i].txt, m_Alphas[i].raw);
            ZUIAnimTools::SetImgTxtAlpha(go, 0);
            go->SetActive(false);
        }
    if (!splashImg) splashImg = GetComponentInChildren<engine::Image>(true);
    if (engine::Image* img = splashImg.get()) ZUIAnimTools::SetImgTxtAlpha(img->gameObject(), 0);
}

// With no images the run ends at once, so onEnd is called before Init returns.
void SplashPanel::Init(std::function<void()> onEnd) {
    m_AnimEnd = std::move(onEnd);
    if (launchImages.empty()) {
        Finish();
        return;
    }
    m_InAnim = true;
    // Leaves the first image to the next Update instead of beginning it inside this call.
    m_CurIndex = BeginIndex;
}

// An empty list is ignored and leaves a present run as it is. A callback passed to Init and not
// yet used is called when the new run ends.
void SplashPanel::ShowLaunchImg(std::vector<LaunchImage> images, int /*index*/) {
    if (images.empty()) return;
    launchImages = std::move(images);
    m_InAnim = true;
    m_CurIndex = BeginIndex;
}

// The index must lie within launchImages; Update checks this before it begins or ends an image.
// Null when the image has no content and there is no splashImg.
engine::GameObject* SplashPanel::shownObject(int index) const {
    const LaunchImage& li = launchImages[static_cast<size_t>(index)];
    if (engine::GameObject* go = li.content.get()) return go;
    engine::Image* img = splashImg.get();
    return img ? img->gameObject() : nullptr;
}

void SplashPanel::BeginImage(int index) {
    m_LastBeginShowTime = engine::Time::realtimeSinceStartupAsDouble();
    m_ImageHasShowedEnd = false;
    const LaunchImage& li = launchImages[static_cast<size_t>(index)];
    if (!li.content)
        if (engine::Image* img = splashImg.get()) {
            img->sprite = li.sprite.get();
            // Takes the sprite's own size; without a sprite the size of the previous image
            // remains.
            if (engine::Sprite* s = li.sprite.get())
                if (auto* rt = img->gameObject()->GetComponent<engine::RectTransform>())
                    rt->SetSizeDelta(s->size());
        }
    engine::GameObject* go = shownObject(index);
    if (!go) return;
    go->SetActive(true);
    // The shared splashImg still carries the scale reached by the image before, so each image
    // starts again from 1.
    go->transform()->SetLocalScale({1, 1, 1});
    auto* anim = go->GetComponent<ZUIAnimTools>();
    if (!anim) anim = go->AddComponent<ZUIAnimTools>();
    // Content with stored alphas fades in to those; the shared image, or content beyond the stored
    // entries, fades in to 1.
    if (li.content && static_cast<size_t>(index) < m_Alphas.size()) {
        const Alphas& a = m_Alphas[static_cast<size_t>(index)];
        anim->UIAlpha(go, a.img, a.txt, a.raw, FadeTime);
    } else {
        anim->UIAlpha(go, 1.0f, FadeTime);
    }
    ZTransformAnim::Of(go)->ScaleTo(go->transform(), {EndScale, EndScale, EndScale}, li.showTime, nullptr);
}

void SplashPanel::EndImage(int index) {
    // Update runs many times during the fade, and this flag keeps it from starting the fade again
    // each time.
    m_ImageHasShowedEnd = true;
    engine::GameObject* go = shownObject(index);
    if (!go) return;
    auto* anim = go->GetComponent<ZUIAnimTools>();
    if (!anim) anim = go->AddComponent<ZUIAnimTools>();
    anim->UIAlpha(go, 0.0f, FadeTime);
}

void SplashPanel::Finish() {
    // Cleared before the callback runs, so a receiver that starts a new run from there does not
    // have it stopped afterwards.
    m_InAnim = false;
    // Reported once; a failing receiver is logged and the splash stays ended.
    if (auto end = std::exchange(m_AnimEnd, nullptr)) GuardedHook(end);
}

void SplashPanel::Update() {
    if (!m_InAnim) return;
    const int count = static_cast<int>(launchImages.size());
    if (m_CurIndex == BeginIndex) {
        if (count == 0) {
            Finish();
            return;
        }
        m_CurIndex = 0;
        BeginImage(0);
        return;
    }
    if (m_CurIndex >= count) {
        Finish();
        return;
    }
    const float showTime = launchImages[static_cast<size_t>(m_CurIndex)].showTime;
    const double elapsed = engine::Time::realtimeSinceStartupAsDouble() - m_LastBeginShowTime;
    // The time counts from the start of the fade-in. With a showTime of 2, the image stays up to
    // and including second 2, fades out during the following FadeTime, and then makes way for the
    // next. A frame long enough to jump past that whole span skips the fade-out.
    if (elapsed <= showTime) return;
    if (elapsed <= showTime + FadeTime) {
        if (!m_ImageHasShowedEnd) EndImage(m_CurIndex);
        return;
    }
    // Only content of its own is switched off; the shared splashImg stays active, as the next
    // image may use it.
    if (engine::GameObject* go = launchImages[static_cast<size_t>(m_CurIndex)].content.get())
        go->SetActive(false);
    ++m_CurIndex;
    if (m_CurIndex < count)
        BeginImage(m_CurIndex);
    else
        Finish();
}

}  // namespace game
