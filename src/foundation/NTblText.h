#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// A text cell of a table row: a 32-bit handle into the process-wide text pool, so that rows keep their
// 4-byte cells on a 64-bit build. The row that holds a handle owns the text; Free gives it back.
// Handle 0 is "no text". Pointers returned stay valid until the text is freed or replaced.
#pragma pack(push, 1)
struct NTblText {
    uint32_t h = 0;

    bool IsSet() const { return h != 0; }
    // Null when unset.
    const char* get() const;
    // Never null: "" when unset.
    const char* c_str() const;
    operator const char*() const { return c_str(); }
    std::string str() const { return c_str(); }

    // Replaces the text with a copy of s (null frees it).
    void Set(const char* s);
    void Set(const char* s, size_t n);
    void Set(const std::string& s) { Set(s.data(), s.size()); }
    void Free();
};
#pragma pack(pop)
static_assert(sizeof(NTblText) == 4 && alignof(NTblText) == 1);

// The pool behind the handles. Rendering thread only.
class NTblTextPool {
public:
    static NTblTextPool& Instance();

    uint32_t Add(const char* s, size_t n);
    // Copies n bytes, combining each with key and reversing their order (the table text step). Inline for
    // the common case (room in the current chunk, a free or new slot): a table load adds one per row.
    uint32_t AddUnscrambled(const uint8_t* s, size_t n, uint8_t key) {
        uint32_t chunk = m_Current;
        char* p;
        if (chunk != UINT32_MAX && m_Chunks[chunk].size - m_Chunks[chunk].used >= n + 1) {
            Chunk& c = m_Chunks[chunk];
            p = c.bytes.get() + c.used;
            c.used += n + 1;
            ++c.live;
        } else {
            p = Allocate(n + 1, chunk);
        }
        ReverseKeyed(p, s, n, key);
        p[n] = 0;
        return Take(p, chunk);
    }
    // Unknown or already freed handles are ignored.
    void Free(uint32_t h);
    // Null for 0, unknown or freed handles.
    const char* Get(uint32_t h) const;
    // Texts alive now; tests use it to find leaks.
    size_t LiveCount() const { return m_Live; }

private:
    // dst[i] = src[n - 1 - i] ^ key, a word at a time: the byte loop was most of a table row's cost.
    static void ReverseKeyed(char* dst, const uint8_t* src, size_t n, uint8_t key) {
        const uint64_t k8 = 0x0101010101010101ull * key;
        if (n >= 8) {
            uint64_t w;
            size_t i = 0;
            for (; i + 8 <= n; i += 8) {
                std::memcpy(&w, src + n - 8 - i, 8);
                w = __builtin_bswap64(w) ^ k8;
                std::memcpy(dst + i, &w, 8);
            }
            if (i < n) {
                std::memcpy(&w, src, 8);
                w = __builtin_bswap64(w) ^ k8;
                std::memcpy(dst + n - 8, &w, 8);
            }
        } else if (n >= 4) {
            const auto k4 = static_cast<uint32_t>(k8);
            uint32_t a, b;
            std::memcpy(&a, src + n - 4, 4);
            std::memcpy(&b, src, 4);
            a = __builtin_bswap32(a) ^ k4;
            b = __builtin_bswap32(b) ^ k4;
            std::memcpy(dst, &a, 4);
            std::memcpy(dst + n - 4, &b, 4);
        } else {
            for (size_t i = 0; i < n; ++i) dst[i] = static_cast<char>(src[n - 1 - i] ^ key);
        }
    }

    // Texts are carved from chunks; a chunk goes when its last text is freed. Addresses never move.
    struct Slot {
        char* text = nullptr;
        uint32_t chunk = 0;
        bool used = false;
    };
    struct Chunk {
        std::unique_ptr<char[]> bytes;
        size_t size = 0;
        size_t used = 0;
        size_t live = 0;
    };
    static constexpr size_t kChunkSize = 64 * 1024;

    char* Allocate(size_t n, uint32_t& chunk);
    uint32_t Take(char* text, uint32_t chunk) {
        ++m_Live;
        uint32_t slot;
        if (!m_FreeSlots.empty()) {
            slot = m_FreeSlots.back();
            m_FreeSlots.pop_back();
            m_Slots[slot] = {text, chunk, true};
        } else {
            slot = static_cast<uint32_t>(m_Slots.size());
            m_Slots.push_back({text, chunk, true});
        }
        return slot + 1;
    }

    std::vector<Slot> m_Slots;
    std::vector<uint32_t> m_FreeSlots;
    std::vector<Chunk> m_Chunks;
    std::vector<uint32_t> m_FreeChunks;
    uint32_t m_Current = UINT32_MAX;  // the chunk new texts go into
    size_t m_Live = 0;
};
