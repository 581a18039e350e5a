#pragma once
// A file's bytes, read-only, mapped rather than read: pages come in from the page cache as they
// are touched, so a large file of which little is used (a font with every CJK glyph) costs
// little memory. Where the system cannot map the file, its bytes are read whole instead.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class MappedFile {
public:
    // Null with *error set when the file cannot be opened, is not a regular file or is larger
    // than ReadFile would read.
    static std::unique_ptr<MappedFile> Open(const std::string& path, std::string* error = nullptr);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::span<const uint8_t> bytes() const { return m_Bytes; }
    // False when the bytes were read into memory instead.
    bool mapped() const { return m_Map != nullptr; }

private:
    MappedFile() = default;
    void* m_Map = nullptr;
    size_t m_MapLength = 0;
    std::vector<uint8_t> m_Read;
    std::span<const uint8_t> m_Bytes;
};

}  // namespace engine
