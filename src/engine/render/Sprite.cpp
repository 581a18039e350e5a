/*
 * Turns sprite rectangles into texture coordinates, draws the built-in white shapes in code and
 * loads sprites from PNG files. Each built-in shape is made on its first request by MakeShape,
 * which asks a coverage function for the alpha of every pixel, and is then kept in a static
 * pointer. The loader starts from a sprite over the whole texture and lets an optional JSON file
 * beside the image override parts of it.
 */
#include "engine/render/Sprite.h"

#include <array>
#include <cmath>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.h"
#include "engine/core/Debug.h"
#include "engine/core/JsonInput.h"
#include "engine/math/Mathf.h"
#include "engine/resources/Resources.h"

namespace engine {

Rect Sprite::uvRect() const {
    const Texture2D* t = texture.get();
    // Without a usable texture the full range is returned, which also avoids dividing by zero.
    // Otherwise a rect of {32, 0, 64, 64} in a 128×64 texture gives {0.25, 0, 0.5, 1}.
    if (!t || t->width() == 0 || t->height() == 0) return {0, 0, 1, 1};
    const float w = float(t->width()), h = float(t->height());
    return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

namespace {

// Coverage of a pixel by a rounded box, anti-aliased over one pixel.
float RoundedCoverage(float px, float py, float w, float h, float r) {
    // The nearest point of the box shrunk by r on each side; its distance to the pixel is compared
    // with r. In a 64-pixel box with r = 24, the left edge pixel (0.5, 32) has distance 23.5 and
    // coverage 1, while the corner pixel (0.5, 0.5) is about 33 away and gets 0. r must not exceed
    // half of either side.
    const float cx = Mathf::Clamp(px, r, w - r), cy = Mathf::Clamp(py, r, h - r);
    const float d = std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy));
    return Mathf::Clamp01(r - d + 0.5f);
}

template <class Coverage>
Sprite* MakeShape(const char* name, int size, float borderPixels, Coverage coverage) {
    // Pixels are visited row by row from the bottom, and `coverage` gets their centres. Star()
    // relies on that order.
    auto* tex = new Texture2D(size, size);
    tex->SetName(name);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            tex->SetPixel(x, y, Color{1, 1, 1, coverage(float(x) + 0.5f, float(y) + 0.5f)});
    tex->Apply();
    auto* s = new Sprite();
    s->SetName(name);
    s->texture = tex;
    s->rect = {0, 0, float(size), float(size)};
    s->border = {borderPixels, borderPixels, borderPixels, borderPixels};
    return s;
}

Sprite* MakeRounded(const char* name, int size, float radius, float borderPixels) {
    return MakeShape(name, size, borderPixels, [=](float px, float py) {
        // Radius 0 needs its own case: the formula would give every pixel a coverage of 0.5
        // instead of 1.
        return radius > 0 ? RoundedCoverage(px, py, float(size), float(size), radius) : 1.0f;
    });
}

// A five-pointed star, point up, 4×4 samples a pixel for a soft edge.
struct StarOutline {
    static constexpr int kPoints = 10;
    float vx[kPoints], vy[kPoints];
    StarOutline() {
        for (int i = 0; i < kPoints; ++i) {
            // Starts straight up and turns 36° a step. Even corners are the tips at radius 0.5,
            // odd ones the notches at 0.2, all around the centre of a unit square.
            const float a = Mathf::PI / 2 + float(i) * Mathf::PI / 5;
            const float r = (i % 2 == 0) ? 0.5f : 0.2f;
            vx[i] = 0.5f + r * std::cos(a);
            vy[i] = 0.5f + r * std::sin(a);
        }
    }
    // Where the outline crosses the line at `y`: a point of the line is inside when an odd number
    // of crossings lie to its right.
    struct Row {
        float x[kPoints];
        int count = 0;
        bool Contains(float px) const {
            bool inside = false;
            for (int k = 0; k < count; ++k)
                if (px < x[k]) inside = !inside;
            return inside;
        }
    };
    Row At(float y) const {
        Row row;
        // `j` trails `i` and starts at the last corner, which closes the outline. Since one end
        // must lie above `y` and the other not, a corner exactly on the line is not counted twice,
        // and a horizontal edge is skipped before it could divide by zero. Each edge adds at most
        // one crossing, so the array cannot overflow.
        for (int i = 0, j = kPoints - 1; i < kPoints; j = i++)
            if ((vy[i] > y) != (vy[j] > y))
                row.x[row.count++] = (vx[j] - vx[i]) * (y - vy[i]) / (vy[j] - vy[i]) + vx[i];
        return row;
    }
};

}  // namespace

Sprite* Sprite::RoundedRect() {
    // The border of 28 exceeds the radius of 24, so the curved corners lie wholly in the
    // unstretched parts, leaving 8 pixels in the middle to stretch.
    static Sprite* s = MakeRounded("RoundedRect", 64, 24.0f, 28.0f);
    return s;
}

Sprite* Sprite::Circle() {
    // A radius of half the size shrinks the inner box to the centre point, which makes the shape a
    // circle.
    static Sprite* s = MakeRounded("Circle", 128, 64.0f, 0.0f);
    return s;
}

Sprite* Sprite::White() {
    static Sprite* s = MakeRounded("White", 4, 0.0f, 0.0f);
    return s;
}

Sprite* Sprite::Ring() {
    // A band a sixth of the radius thick.
    static Sprite* s = MakeShape("Ring", 128, 0.0f, [](float px, float py) {
        const float d = std::sqrt((px - 64) * (px - 64) + (py - 64) * (py - 64));
        // The first factor fades out beyond radius 64, the second inside 53. At distance 58 both
        // are 1; at the centre the second is 0.
        return Mathf::Clamp01(64.0f - d + 0.5f) * Mathf::Clamp01(d - 53.0f + 0.5f);
    });
    return s;
}

Sprite* Sprite::Star() {
    // The outline once and its crossings once a sample row, not once a sample: the shape is made
    // the first time a star shows.
    static const StarOutline star;
    static Sprite* s =
        MakeShape("Star", 128, 0.0f,
                  [rowsAt = -1.0f, rows = std::array<StarOutline::Row, 4>{}](float px, float py) mutable {
                      // Crossings are recomputed only when the row changes. The start value -1
                      // matches no row, as the first centre is at 0.5.
                      if (py != rowsAt) {
                          // Four sample heights within the pixel row: for py = 0.5 they are 0.125,
                          // 0.375, 0.625 and 0.875, then scaled to the unit square.
                          for (int sy = 0; sy < 4; ++sy)
                              rows[size_t(sy)] = star.At((py - 0.5f + (float(sy) + 0.5f) / 4) / 128);
                          rowsAt = py;
                      }
                      int hits = 0;
                      for (int sy = 0; sy < 4; ++sy)
                          for (int sx = 0; sx < 4; ++sx)
                              hits += rows[size_t(sy)].Contains((px - 0.5f + (float(sx) + 0.5f) / 4) / 128);
                      return float(hits) / 16.0f;
                  });
    return s;
}

Sprite* Sprite::Gradient() {
    // Opaque at the top, clear at the bottom; tint it for skies and fades.
    static Sprite* s = MakeShape("Gradient", 64, 0.0f, [](float, float py) { return py / 64.0f; });
    return s;
}

void RegisterSpriteLoader() {
    Resources::RegisterLoader<Sprite>({".png"}, [](const AssetSource& src) -> std::unique_ptr<Asset> {
        Texture2D* tex = Resources::Load<Texture2D>(src.resourcePath);
        if (!tex) return nullptr;  // the texture loader said why
        auto s = std::make_unique<Sprite>();
        s->texture = tex;
        s->rect = {0, 0, float(tex->width()), float(tex->height())};
        std::filesystem::path meta = src.filePath;
        // "button.png" looks for "button.sprite" in the same folder.
        meta.replace_extension(".sprite");
        std::error_code ec;
        // Having no description is the normal case. The error_code overload reports trouble
        // without throwing.
        if (!std::filesystem::exists(meta, ec)) return s;
        std::string err;
        auto text = ReadFile(meta.string(), &err);
        nlohmann::json doc;
        JsonError parseError;
        if (text && !ParseJsonText(*text, doc, &parseError))
            Debug::LogErrorFormat("{}: not valid JSON: {}", meta.string(), parseError.Describe());
        // Also reached when the file could not be read, as `doc` is then still null. The
        // whole-texture sprite is returned all the same.
        if (!doc.is_object()) {
            Debug::LogErrorFormat("{}: not a sprite description (expected a JSON object)", meta.string());
            return s;
        }
        // Copies nothing until the length and every element are checked, so a bad array never
        // applies halfway. A missing key silently leaves `out` as it was.
        auto floats = [&](const char* key, float* out, size_t n) {
            if (!doc.contains(key)) return;
            const auto& v = doc[key];
            bool ok = v.is_array() && v.size() == n;
            for (size_t i = 0; ok && i < n; ++i) ok = v[i].is_number();
            if (!ok) {
                Debug::LogErrorFormat("{}: '{}' must be an array of {} numbers", meta.string(), key, n);
                return;
            }
            for (size_t i = 0; i < n; ++i) out[i] = v[i].get<float>();
        };
        // Filled with the current rect first, so that a missing or malformed "rect" keeps the
        // whole texture.
        float r[4] = {s->rect.x, s->rect.y, s->rect.width, s->rect.height};
        floats("rect", r, 4);
        s->rect = {r[0], r[1], r[2], r[3]};
        float b[4] = {0, 0, 0, 0};
        floats("border", b, 4);
        s->border = {b[0], b[1], b[2], b[3]};
        float p[2] = {0.5f, 0.5f};
        floats("pivot", p, 2);
        s->pivot = {p[0], p[1]};
        if (doc.contains("pixelsPerUnit")) {
            // The type is tested first because get<float>() throws on a value such as a string.
            // Zero and negative values are reported and the default stays.
            if (doc["pixelsPerUnit"].is_number() && doc["pixelsPerUnit"].get<float>() > 0)
                s->pixelsPerUnit = doc["pixelsPerUnit"].get<float>();
            else
                Debug::LogErrorFormat("{}: 'pixelsPerUnit' must be a positive number", meta.string());
        }
        return s;
    });
}

}  // namespace engine
