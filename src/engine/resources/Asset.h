#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"

namespace engine {

// Anything loaded by path or created at run time that is not a scene object: meshes,
// materials, clips, fonts, text …
class Asset : public Object {
public:
    static constexpr const char* StaticTypeName() { return "Asset"; }
    const char* TypeName() const override { return "Asset"; }

    // The path it was loaded from ("" for assets made at run time).
    const std::string& resourcePath() const { return m_ResourcePath; }
    void SetResourcePathInternal(std::string p) { m_ResourcePath = std::move(p); }

protected:
    void DestroyNow() override;

private:
    std::string m_ResourcePath;
};

// Any file's bytes, read as text.
class TextAsset final : public Asset {
public:
    static constexpr const char* StaticTypeName() { return "TextAsset"; }
    const char* TypeName() const override { return "TextAsset"; }
    std::string text;
};

// A parsed JSON data file.
class JsonAsset final : public Asset {
public:
    static constexpr const char* StaticTypeName() { return "JsonAsset"; }
    const char* TypeName() const override { return "JsonAsset"; }
    nlohmann::json data;
};

}  // namespace engine
