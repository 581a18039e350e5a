/*
 * Splits a number into tens and units and puts the matching digit sprites on whichever renderers
 * and images are set. SetNum stores the number before drawing it, so num() returns the new value
 * even when it cannot be drawn.
 */
#include "ui/SpriteNum.h"

#include <string>

#include <fmt/format.h>

#include "base/GameDebug.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/serialize/FieldVisitor.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void SpriteNum::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("numsSprite", numsSprite);
    v.Field("numText", numText);
    v.Field("unitSR", unitSR);
    v.Field("decadeSR", decadeSR);
    v.Field("unitImg", unitImg);
    v.Field("decadeImg", decadeImg);
    v.Field("testShowNum", testShowNum);
}

void SpriteNum::ShowValue(int value) {
    // A text takes over completely: it has no two-digit limit, and the sprites are left untouched.
    if (engine::Text* t = numText.get()) {
        t->text = std::to_string(value);
        return;
    }
    // 42 gives 4 and 2; 7 gives 0 and 7, so the tens place shows the zero sprite. Both parts need
    // the negative check below, as -5 gives 0 and -5 while -10 gives -1 and 0.
    const int decade = value / 10;
    const int unit = value % 10;
    const int count = static_cast<int>(numsSprite.size());
    // A negative value has no digit sprite either.
    if (decade >= count || unit >= count || decade < 0 || unit < 0) {
        GameDebug::LogError(fmt::format("decade>= numsSprite.Length   decade:{0}  unit:{1}", decade, unit));
        // The digits drawn before stay in place.
        return;
    }
    engine::Sprite* tens = numsSprite[static_cast<size_t>(decade)].get();
    engine::Sprite* units = numsSprite[static_cast<size_t>(unit)].get();
    if (engine::SpriteRenderer* sr = decadeSR.get()) sr->SetSprite(tens);
    if (engine::Image* img = decadeImg.get()) img->sprite = tens;
    if (engine::SpriteRenderer* sr = unitSR.get()) sr->SetSprite(units);
    if (engine::Image* img = unitImg.get()) img->sprite = units;
}

}  // namespace game
