#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

// A whole file seen read-only in memory, mapped rather than copied: a large file that is parsed once
// (a data table) costs no copy and no fresh buffer. Empty when the file cannot be mapped (missing, empty,
// not a regular file); the caller then reads it the ordinary way.
class MappedFile {
public:
    MappedFile() = default;
    explicit MappedFile(const std::string& path);
    ~MappedFile();
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    bool isOpen() const { return m_data != nullptr; }
    const uint8_t* data() const { return m_data; }
    size_t size() const { return m_size; }

private:
    void unmap();
    const uint8_t* m_data = nullptr;
    size_t m_size = 0;
};

}  // namespace engine
