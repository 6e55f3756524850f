/*
 * Loads a regular file and shows its bytes through one pointer and length, backed by either a heap
 * buffer or a memory mapping. The constructor picks the backing by size and leaves the object
 * empty when the file cannot be opened, read or mapped. unmap() gives back whichever backing is
 * held, and both the destructor and move assignment go through it.
 */
#include "engine/base/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace engine {

namespace {
// All `size` bytes of the file, or null when it ended early or its read failed.
std::unique_ptr<uint8_t[]> ReadAll(int fd, size_t size) {
    auto bytes = std::make_unique_for_overwrite<uint8_t[]>(size);
    size_t got = 0;
    while (got < size) {
        // One read may return fewer bytes than asked for, so the loop carries on from `got`.
        const ssize_t n = ::read(fd, bytes.get() + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return nullptr;
        got += static_cast<size_t>(n);
    }
    return bytes;
}
}  // namespace

MappedFile::MappedFile(const std::string& path, size_t readBelow) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    // Empty files stop here because mmap refuses a length of 0.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        const size_t size = static_cast<size_t>(st.st_size);
        if (size < readBelow) {
            m_read = ReadAll(fd, size);
            if (m_read) {
                m_data = m_read.get();
                m_size = size;
            }
        } else {
            // Populated at once: the whole file is about to be read front to back.
            void* p = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
            // The mapping stays valid after the descriptor is closed below.
            if (p != MAP_FAILED) {
                m_data = static_cast<const uint8_t*>(p);
                m_size = size;
            }
        }
    }
    ::close(fd);
}

MappedFile::~MappedFile() {
    unmap();
}

// Moving m_read leaves its buffer at the same address, so the copied m_data still points into it.
MappedFile::MappedFile(MappedFile&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)),
      m_size(std::exchange(other.m_size, 0)),
      m_read(std::move(other.m_read)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    if (this != &other) {
        unmap();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_read = std::move(other.m_read);
    }
    return *this;
}

void MappedFile::unmap() {
    // A set m_read means m_data points into that buffer and must not reach munmap.
    if (m_read)
        m_read.reset();
    else if (m_data)
        ::munmap(const_cast<uint8_t*>(m_data), m_size);
    m_data = nullptr;
    m_size = 0;
}

}  // namespace engine
