/*
 * Opens a file and offers its bytes through one span, backed by a private read-only mapping or
 * else by a vector filled through ReadFile. The mapping is tried first, and the destructor
 * releases it if there is one.
 */
#include "engine/core/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

#include "engine/core/AtomicFile.h"

namespace engine {

std::unique_ptr<MappedFile> MappedFile::Open(const std::string& path, std::string* error) {
    std::unique_ptr<MappedFile> file(new MappedFile());
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = fmt::format("cannot open '{}': {}", path, std::strerror(errno));
        return nullptr;
    }
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // mmap refuses a length of zero, so an empty file has to skip it.
    if (regular && st.st_size > 0 && static_cast<unsigned long long>(st.st_size) <= kMaxReadFileBytes) {
        void* map = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (map != MAP_FAILED) {
            // The mapping outlives the descriptor, which is closed below in either case.
            file->m_Map = map;
            file->m_MapLength = size_t(st.st_size);
            file->m_Bytes = {static_cast<const uint8_t*>(map), file->m_MapLength};
        }
    }
    ::close(fd);
    if (file->m_Map) return file;
    // Not mappable here (an empty file, a file system without mappings): read it, with
    // ReadFile's checks and messages.
    auto text = ReadFile(path, error);
    if (!text) return nullptr;
    file->m_Read.assign(text->begin(), text->end());
    // Taken only once the vector is filled: resizing it afterwards could leave the span dangling.
    file->m_Bytes = file->m_Read;
    return file;
}

MappedFile::~MappedFile() {
    if (m_Map) ::munmap(m_Map, m_MapLength);
}

}  // namespace engine
