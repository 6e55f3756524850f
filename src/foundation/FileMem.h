#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

// Byte sources that the readers of tables, sprite sheets, animations and layouts walk. Reads never go past
// the end (nor before the start) of the data: a short read returns the bytes that are there.
class File {
public:
    enum fileorigin { begin = 0, current = 1, end = 2 };

    virtual ~File() = default;
    virtual int Read(void* dst, int n) = 0;
    virtual void Seek(int pos, fileorigin origin) = 0;
    virtual int Tell() = 0;
    virtual int Length() = 0;
};

class FileMan : public File {
public:
    int Read(void* dst, int n) override {
        if (!dst || n <= 0 || m_Cursor < 0 || m_Cursor >= m_Length) return 0;
        int left = m_Length - m_Cursor;
        if (n > left) n = left;
        ReadMan(dst, n);
        m_Cursor += n;
        return n;
    }
    void Seek(int pos, fileorigin origin) override {
        int64_t target = pos;
        if (origin == current) target += m_Cursor;
        if (origin == end) target += m_Length;
        if (target < INT32_MIN) target = INT32_MIN;
        if (target > INT32_MAX) target = INT32_MAX;
        if (origin == begin) {
            if (m_Cursor == target) return;
            SeekMan(static_cast<int>(target));
        }
        m_Cursor = static_cast<int>(target);
    }
    int Tell() override { return m_Cursor; }
    int Length() override { return m_Length; }

    virtual void ReadMan(void* dst, int n) = 0;
    virtual void SeekMan(int pos) {}

protected:
    int m_Cursor = 0;
    int m_Length = 0;
};

// Reads from a byte buffer in memory, owned or borrowed.
class FileMem : public FileMan {
public:
    FileMem() = default;
    // Over borrowed bytes; they must outlive the reader.
    FileMem(const void* data, size_t size) { Open(data, size); }
    // Over a whole-file buffer that the reader keeps.
    explicit FileMem(std::vector<uint8_t>&& data) { Open(std::move(data)); }

    void Open(const void* data, size_t size) {
        m_Owned.clear();
        m_pBuffer = static_cast<const uint8_t*>(data);
        m_Cursor = 0;
        m_Length = size > static_cast<size_t>(INT32_MAX) ? INT32_MAX : static_cast<int>(size);
    }
    void Open(std::vector<uint8_t>&& data) {
        m_Owned = std::move(data);
        m_pBuffer = m_Owned.data();
        m_Cursor = 0;
        m_Length =
            m_Owned.size() > static_cast<size_t>(INT32_MAX) ? INT32_MAX : static_cast<int>(m_Owned.size());
    }
    bool OwnsBuffer() const { return m_pBuffer && m_pBuffer == m_Owned.data(); }
    const uint8_t* GetBuffer() const { return m_pBuffer; }

    void ReadMan(void* dst, int n) override {
        std::memcpy(dst, m_pBuffer + m_Cursor, static_cast<size_t>(n));
    }

private:
    const uint8_t* m_pBuffer = nullptr;
    std::vector<uint8_t> m_Owned;
};
