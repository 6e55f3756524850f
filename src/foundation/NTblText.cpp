/*
 * Stores table texts in shared chunks and hands out 32-bit handles for them. Adding a text
 * reserves room in a chunk, copies the bytes with a closing zero and records the address in a
 * slot; the handle is the slot index plus one, which leaves 0 for no text. Freeing counts down the
 * chunk's live texts, and the chunk's room is recovered only when that count reaches zero.
 */
#include "foundation/NTblText.h"

#include <cstring>
#include <memory>

NTblTextPool& NTblTextPool::Instance() {
    // Built on first use and never destroyed: rows may give their texts back during static destruction.
    alignas(NTblTextPool) static unsigned char storage[sizeof(NTblTextPool)];
    static NTblTextPool* pool = std::construct_at(reinterpret_cast<NTblTextPool*>(storage));
    return *pool;
}

char* NTblTextPool::Allocate(size_t n, uint32_t& chunk) {
    if (m_Current == UINT32_MAX || m_Chunks[m_Current].size - m_Chunks[m_Current].used < n) {
        // A text longer than a chunk gets a chunk of its own.
        size_t size = n > kChunkSize / 4 ? n : kChunkSize;
        uint32_t index;
        if (!m_FreeChunks.empty()) {
            index = m_FreeChunks.back();
            m_FreeChunks.pop_back();
        } else {
            index = static_cast<uint32_t>(m_Chunks.size());
            m_Chunks.emplace_back();
        }
        Chunk& c = m_Chunks[index];
        c.bytes = std::make_unique_for_overwrite<char[]>(size);
        c.size = size;
        c.used = 0;
        c.live = 0;
        // An oversized text's chunk normally does not become current, so small texts keep filling
        // the old one: with 10000 bytes left, a request for 20000 gets its own chunk and a later
        // 5000 still fits.
        if (size == kChunkSize) {
            // The old current chunk is released once its texts are gone.
            if (m_Current != UINT32_MAX && m_Chunks[m_Current].live == 0) {
                m_Chunks[m_Current] = Chunk();
                m_FreeChunks.push_back(m_Current);
            }
            m_Current = index;
        }
        chunk = index;
    } else {
        chunk = m_Current;
    }
    Chunk& c = m_Chunks[chunk];
    char* p = c.bytes.get() + c.used;
    c.used += n;
    ++c.live;
    return p;
}

uint32_t NTblTextPool::Add(const char* s, size_t n) {
    uint32_t chunk;
    char* p = Allocate(n + 1, chunk);
    if (n) std::memcpy(p, s, n);
    p[n] = 0;
    return Take(p, chunk);
}

void NTblTextPool::Free(uint32_t h) {
    if (h == 0 || h > m_Slots.size() || !m_Slots[h - 1].used) return;
    Slot& slot = m_Slots[h - 1];
    Chunk& c = m_Chunks[slot.chunk];
    if (--c.live == 0) {
        if (slot.chunk == m_Current) {
            c.used = 0;  // empty again: reuse it from the start
        } else {
            // The emptied entry stays in the vector, because slots refer to chunks by index.
            c = Chunk();
            m_FreeChunks.push_back(slot.chunk);
        }
    }
    slot = Slot();
    // The next text added takes this slot, so a leftover copy of the handle would then name that
    // text.
    m_FreeSlots.push_back(h - 1);
    --m_Live;
}

const char* NTblTextPool::Get(uint32_t h) const {
    if (h == 0 || h > m_Slots.size() || !m_Slots[h - 1].used) return nullptr;
    return m_Slots[h - 1].text;
}

const char* NTblText::get() const {
    return NTblTextPool::Instance().Get(h);
}

const char* NTblText::c_str() const {
    const char* s = get();
    return s ? s : "";
}

void NTblText::Set(const char* s) {
    if (!s) {
        Free();
        return;
    }
    Set(s, std::strlen(s));
}

void NTblText::Set(const char* s, size_t n) {
    // Copy before freeing, since s may point into the text being replaced.
    uint32_t next = NTblTextPool::Instance().Add(s, n);
    Free();
    h = next;
}

void NTblText::Free() {
    NTblTextPool::Instance().Free(h);
    h = 0;
}
