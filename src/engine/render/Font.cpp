/*
 * Builds fonts from chains of face files and shows their glyph atlas pages as textures. A chain
 * comes from a ".font" JSON file through the registered loader, or from the built-in list in
 * Default, and both end in FromFaces, which hands the loaded faces to one glyph cache. PageTexture
 * follows that cache: it adds textures as pages appear and applies a page again when its version
 * has moved. It therefore has to be called after the glyphs of a draw are placed.
 */
#include "engine/render/Font.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.h"
#include "engine/core/Debug.h"
#include "engine/core/JsonInput.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"

namespace engine {

// Loaded faces keep the order of the specs, so the fallback order survives a missing file. A
// non-null result can come with a non-empty *error: if two of three faces fail, the font has one
// face and *error holds both messages joined by "; ".
std::unique_ptr<Font> Font::FromFaces(const std::vector<FontFaceSpec>& specs, std::string* error) {
    std::vector<std::unique_ptr<FontFace>> faces;
    std::string problems;
    for (const FontFaceSpec& s : specs) {
        std::string err;
        auto face = FontFace::LoadFile(s.file, s.index, &err);
        if (!face) {
            problems += (problems.empty() ? "" : "; ") + err;
            continue;
        }
        faces.push_back(std::move(face));
    }
    if (error) *error = problems;
    if (faces.empty()) {
        if (error && problems.empty()) *error = "no font faces given";
        return nullptr;
    }
    auto font = std::make_unique<Font>();
    font->m_Cache = std::make_unique<GlyphCache>(std::move(faces));
    return font;
}

Font* Font::Default() {
    // Asked on each call, so a resource font takes over from the built-in one as soon as it can be
    // loaded.
    if (Resources::Exists("Font/Default"))
        if (Font* f = Resources::Load<Font>("Font/Default")) return f;
    static std::unique_ptr<Font> builtIn;
    // Remembers the attempt, not its success, so a failure is neither retried nor logged again on
    // each call.
    static bool tried = false;
    if (!tried) {
        tried = true;
        std::string err;
        builtIn =
            FromFaces({{SystemFonts::kLatin, 0}, {SystemFonts::kCjk, 0}, {SystemFonts::kIcons, 0}}, &err);
        if (!builtIn) {
            Debug::LogErrorFormat("No font for text: {} (scripts/install-deps.sh installs the font packages)",
                                  err);
        } else {
            builtIn->SetName("Default");
            if (!err.empty()) Debug::LogWarningFormat("Default font: {}", err);
        }
    }
    return builtIn.get();
}

const Texture2D* Font::PageTexture(int page) {
    const GlyphAtlas& atlas = m_Cache->atlas();
    if (page < 0 || size_t(page) >= atlas.pageCount()) return nullptr;
    // Textures are appended in page order until they match the atlas, so m_Pages, m_PageVersions
    // and the atlas pages share one index.
    while (m_Pages.size() < atlas.pageCount()) {
        const int size = m_Cache->atlas().pageSize();
        auto t = std::make_unique<Texture2D>(size, size, TextureFormat::Alpha8);
        // The texture reads its page from the atlas when uploaded: no second copy of it.
        const GlyphCache* cache = m_Cache.get();
        // The lambda holds an index rather than a pointer to the page, because the page vector may
        // move its elements as it grows. The cache pointer stays good: the font owns both, and
        // m_Cache is declared before m_Pages, so it is destroyed after the textures.
        const size_t index = m_Pages.size();
        t->SetPixelSource([cache, index]() -> std::span<const uint8_t> {
            const auto& pages = cache->atlas().pages();
            if (index >= pages.size()) return {};
            return pages[index].pixels;
        });
        t->SetName(name() + " atlas " + std::to_string(m_Pages.size()));
        m_Pages.push_back(std::move(t));
        m_PageVersions.push_back(0);
    }
    Texture2D& tex = *m_Pages[size_t(page)];
    RenderSystem* render = RenderSystem::Get();
    // Returns without recording the version, so the page still counts as outdated if pixels are
    // drawn later.
    if (render && !render->device().drawsPixels()) return &tex;
    const auto& pages = atlas.pages();
    if (m_PageVersions[size_t(page)] != pages[size_t(page)].version) {
        tex.Apply();
        m_PageVersions[size_t(page)] = pages[size_t(page)].version;
    }
    return &tex;
}

Material* Font::material() {
    if (!m_Material) {
        // Made on first use and then shared by callers; the font owns it.
        m_Material = std::make_unique<Material>(Shader::Find("Text"));
        m_Material->SetName(name() + " text");
    }
    return m_Material.get();
}

void RegisterFontLoader() {
    Resources::RegisterLoader<Font>({".font"}, [](const AssetSource& src) -> std::unique_ptr<Asset> {
        std::string err;
        auto text = ReadFile(src.filePath, &err);
        if (!text) {
            Debug::LogErrorFormat("{}: {}", src.filePath, err);
            return nullptr;
        }
        nlohmann::json doc;
        if (JsonError e; !ParseJsonText(*text, doc, &e)) {
            Debug::LogErrorFormat("{}: not valid JSON: {}", src.filePath, e.Describe());
            return nullptr;
        }
        if (!doc.is_object() || !doc.contains("faces") || !doc["faces"].is_array()) {
            // Doubled braces are the format string's escape for literal ones.
            Debug::LogErrorFormat("{}: expected {{\"faces\": [{{\"file\": ..., \"index\": 0}}, ...]}}",
                                  src.filePath);
            return nullptr;
        }
        const std::filesystem::path dir = std::filesystem::path(src.filePath).parent_path();
        std::vector<FontFaceSpec> specs;
        // A malformed entry is logged and skipped while the rest still load. If none is left,
        // FromFaces fails with "no font faces given".
        for (const auto& f : doc["faces"]) {
            if (!f.is_object() || !f.contains("file") || !f["file"].is_string()) {
                Debug::LogErrorFormat("{}: a face needs a \"file\"", src.filePath);
                continue;
            }
            FontFaceSpec s;
            std::filesystem::path p = f["file"].get<std::string>();
            // A file "a.ttf" named in "fonts/x.font" becomes "fonts/a.ttf".
            s.file = (p.is_absolute() ? p : dir / p).string();
            if (f.contains("index")) {
                if (!f["index"].is_number_integer()) {
                    Debug::LogErrorFormat("{}: \"index\" must be an integer", src.filePath);
                    continue;
                }
                s.index = f["index"].get<int>();
            }
            specs.push_back(std::move(s));
        }
        auto font = Font::FromFaces(specs, &err);
        if (!font) {
            Debug::LogErrorFormat("{}: {}", src.filePath, err);
            return nullptr;
        }
        // Reached with a usable font: err then lists the faces that were left out.
        if (!err.empty()) Debug::LogErrorFormat("{}: {}", src.filePath, err);
        return font;
    });
}

}  // namespace engine
