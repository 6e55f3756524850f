#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// A whole file seen read-only in memory, mapped rather than copied: a large file that is parsed once
// (a data table) costs no copy and no fresh buffer. A file smaller than `readBelow` bytes is read into a
// buffer instead: for a small file, setting up and tearing down the mapping of its pages costs more than
// copying them. Empty when the file cannot be mapped (missing, empty, not a regular file) or its read
// fails; the caller then reads it the ordinary way.
class MappedFile {
public:
    MappedFile() = default;
    explicit MappedFile(const std::string& path, size_t readBelow = 0);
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
    std::unique_ptr<uint8_t[]> m_read;  // holds the bytes of a file that was read, not mapped
};

}  // namespace engine
