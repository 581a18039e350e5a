// The built-in white shapes that screens use without artwork.
#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace {

// Takes u and v as fractions of the texture, where 0 is the first texel and 1 the last, hence the
// size minus one. The cast drops the fraction, so 1 never reads past the edge.
float AlphaAt(const engine::Sprite* s, float u, float v) {
    const engine::Texture2D* t = s->textureObject();
    return t->GetPixel(int(u * float(t->width() - 1)), int(v * float(t->height() - 1))).a;
}

TEST(BuiltInShapes, CoverageAtChosenPoints) {
    struct Case {
        const char* name;
        const engine::Sprite* sprite;
        float u, v, alpha;
    };
    const Case cases[] = {
        {"ring hole", engine::Sprite::Ring(), 0.5f, 0.5f, 0.0f},
        {"ring band", engine::Sprite::Ring(), 0.96f, 0.5f, 1.0f},
        {"ring outside", engine::Sprite::Ring(), 0.02f, 0.02f, 0.0f},
        {"star centre", engine::Sprite::Star(), 0.5f, 0.5f, 1.0f},
        {"star top point", engine::Sprite::Star(), 0.5f, 0.95f, 1.0f},
        {"star corner", engine::Sprite::Star(), 0.05f, 0.95f, 0.0f},
        {"star between points", engine::Sprite::Star(), 0.5f, 0.12f, 0.0f},
        {"circle centre", engine::Sprite::Circle(), 0.5f, 0.5f, 1.0f},
        {"circle corner", engine::Sprite::Circle(), 0.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases) EXPECT_NEAR(AlphaAt(c.sprite, c.u, c.v), c.alpha, 0.05f) << c.name;
    // The gradient has no single value to compare with at inner points, so only its ends and its
    // direction are checked: nearly clear at v 0, nearly opaque at v 1, and rising from 0.3 to
    // 0.7.
    const engine::Sprite* g = engine::Sprite::Gradient();
    EXPECT_LT(AlphaAt(g, 0.5f, 0.0f), 0.05f);
    EXPECT_GT(AlphaAt(g, 0.5f, 1.0f), 0.95f);
    EXPECT_LT(AlphaAt(g, 0.5f, 0.3f), AlphaAt(g, 0.5f, 0.7f));
}

}  // namespace
