#pragma once
// A font asset: a chain of TrueType faces (the main face, then fallbacks such as the CJK face
// and the icon face) with one glyph atlas, whose pages the renderer samples as textures.
// Loaded from ".font" files: {"faces": [{"file": "/usr/share/fonts/...", "index": 0}, ...]},
// file paths absolute or relative to the .font file.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/render/text/GlyphCache.h"
#include "engine/resources/Asset.h"

namespace engine {

struct FontFaceSpec {
    std::string file;
    int index = 0;
};

// The distribution's fonts the game's look uses.
namespace SystemFonts {
inline constexpr const char* kLatin = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";
inline constexpr const char* kCjk = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
inline constexpr const char* kIcons =
    "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";
}  // namespace SystemFonts

class Font : public Asset {
public:
    static constexpr const char* StaticTypeName() { return "Font"; }
    const char* TypeName() const override { return "Font"; }

    // Faces that fail to load are reported in *error and skipped; null when none loads.
    static std::unique_ptr<Font> FromFaces(const std::vector<FontFaceSpec>& faces, std::string* error);
    // "Font/Default" from the resources when there is one, else the system chain (Latin, CJK,
    // icons). Null (with one error logged) when no font can be read at all.
    static Font* Default();

    GlyphCache& glyphs() { return *m_Cache; }
    bool HasCharacter(char32_t c) const { return m_Cache->HasCharacter(c); }

    // The atlas page as a texture, current with every glyph placed so far; where the renderer
    // draws no pixels its glyphs are not drawn into it, as nothing samples it.
    const Texture2D* PageTexture(int page);
    int pageCount() const { return int(m_Cache->atlas().pageCount()); }
    // Signed-distance text, white; tint per draw.
    Material* material();

private:
    std::unique_ptr<GlyphCache> m_Cache;
    std::vector<std::unique_ptr<Texture2D>> m_Pages;
    std::vector<uint32_t> m_PageVersions;
    std::unique_ptr<Material> m_Material;
};

void RegisterFontLoader();

}  // namespace engine
