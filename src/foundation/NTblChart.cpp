#include "foundation/NTblChart.h"

#include <endian.h>

#include <algorithm>
#include <cstring>

#include "engine/base/FileUtils.h"
#include "foundation/NTblSettings.h"
#include "foundation/NTblText.h"
#include "foundation/TblRecords.h"
#include "model/NGameConfig.h"

namespace {

constexpr size_t kMaxColumnName = 64;

// Reads of a body that may still be scrambled: every byte is combined with the body key (0 for a plain
// body), so a scrambled file is read where it lies, without an unscrambled copy.
int32_t ReadI32(const uint8_t* p, uint8_t key) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return static_cast<int32_t>(v ^ (0x01010101u * key));
}
size_t ReadU16(const uint8_t* p, uint8_t key) {
    // One load: the text lengths of a row are read one after the other, each from where the last ends.
    uint16_t v;
    std::memcpy(&v, p, 2);
    return static_cast<size_t>(le16toh(v) ^ (0x0101u * key));
}

// Copies n bytes, combining each with the key. Cells are short: whole 16-byte words, the last one
// overlapping, rather than a call to memcpy for every run of cells.
void CopyKeyed(unsigned char* dst, const uint8_t* src, size_t n, uint8_t key) {
    using V16 = uint8_t __attribute__((vector_size(16)));
    if (n >= 16) {
        const V16 k16 = {key, key, key, key, key, key, key, key, key, key, key, key, key, key, key, key};
        V16 w;
        for (size_t i = 0; i + 16 <= n; i += 16) {
            std::memcpy(&w, src + i, 16);
            w ^= k16;
            std::memcpy(dst + i, &w, 16);
        }
        std::memcpy(&w, src + n - 16, 16);
        w ^= k16;
        std::memcpy(dst + n - 16, &w, 16);
    } else if (n >= 8) {
        const uint64_t k8 = 0x0101010101010101ull * key;
        uint64_t a, b;
        std::memcpy(&a, src, 8);
        std::memcpy(&b, src + n - 8, 8);
        a ^= k8;
        b ^= k8;
        std::memcpy(dst, &a, 8);
        std::memcpy(dst + n - 8, &b, 8);
    } else if (n >= 4) {
        const uint32_t k4 = 0x01010101u * key;
        uint32_t a, b;
        std::memcpy(&a, src, 4);
        std::memcpy(&b, src + n - 4, 4);
        a ^= k4;
        b ^= k4;
        std::memcpy(dst, &a, 4);
        std::memcpy(dst + n - 4, &b, 4);
    } else {
        for (size_t i = 0; i < n; ++i) dst[i] = static_cast<unsigned char>(src[i] ^ key);
    }
}

}  // namespace

int NTblBodyReader::ColumnWidth(int32_t type) {
    static constexpr int kWidths[20] = {0, 1, 1, 2, 2, 4, 4, 4, 4, 8, 8, -1, 4, 1, 1, 2, 2, 4, 4, 4};
    if (type < 0 || type >= 20) return -1;
    return kWidths[type];
}

bool NTblBodyReader::Open(const uint8_t* data, size_t size, const NTblRowLayout& layout, int language,
                          uint8_t key) {
    m_Key = key;
    m_Steps.clear();
    m_nRows = 0;
    m_RowSize = layout.rowSize;
    if (!data || size < sizeof(TB_HEADER_S) + 4) return false;
    [[maybe_unused]] TB_HEADER_S header;
    std::memcpy(&header, data, sizeof header);
    const uint8_t* p = data + sizeof header;
    const uint8_t* end = data + size;

    int32_t columns = ReadI32(p, key);
    p += 4;
    if (columns < 1 || static_cast<size_t>(columns) > static_cast<size_t>(end - p) / 4) return false;
    std::vector<int32_t> types(static_cast<size_t>(columns));
    uint64_t widthSum = 0;
    for (int32_t c = 0; c < columns; ++c, p += 4) {
        types[c] = ReadI32(p, key);
        int w = ColumnWidth(types[c]);
        if (w < 0) return false;
        widthSum += static_cast<uint64_t>(w);
    }
    if (ColumnWidth(types[0]) > 4) return false;
    m_KeyWidth = ColumnWidth(types[0]);
    m_KeyMask = m_KeyWidth >= 4 ? UINT32_MAX : (1u << (8 * m_KeyWidth)) - 1;
    if (widthSum < layout.rowSize) return false;

    if (end - p < 4) return false;
    int32_t rows = ReadI32(p, key);
    p += 4;
    if (rows < 0) return false;

    for (int32_t c = 0; c < columns; ++c) {
        if (end - p < 2) return false;
        size_t n = ReadU16(p, key);
        p += 2;
        if (n > kMaxColumnName || static_cast<size_t>(end - p) < n) return false;
        p += n;  // names are read past; nothing keeps them
    }

    // Plan one row: where each cell goes, by the running-position rule.
    const int keep = NTblLanguageCell(language);
    auto isTextField = [&](size_t pos) {
        return std::find(layout.textOffsets, layout.textOffsets + layout.textCount, pos) !=
               layout.textOffsets + layout.textCount;
    };
    auto overlapsText = [&](size_t pos, size_t w) {
        for (size_t i = 0; i < layout.textCount; ++i) {
            size_t o = layout.textOffsets[i];
            if (pos < o + 4 && o < pos + w) return true;
        }
        return false;
    };
    size_t pos = 0;
    uint64_t minRowBytes = 0;
    for (int32_t c = 0; c < columns; ++c) {
        const size_t w = static_cast<size_t>(ColumnWidth(types[c]));
        const bool text = IsTextColumn(types[c]);
        const bool stored = pos + w <= layout.rowSize;
        minRowBytes += text ? 2 : w;
        if (text) {
            bool kept = false;
            size_t dst = pos;
            if (stored) {
                if (!isTextField(pos)) return false;
                kept = true;
                // Only the text of the selected language is kept, in the run's current cell; that is what
                // the language switch would leave, without making the other texts first.
                for (size_t r = 0; r < layout.runCount; ++r) {
                    size_t run = layout.langRuns[r];
                    if (pos < run || pos >= run + 24) continue;
                    kept = (pos - run) / 4 == static_cast<size_t>(keep);
                    dst = run;
                }
            }
            AddText(kept, static_cast<uint32_t>(dst));
        } else if (w > 0) {
            if (stored && overlapsText(pos, w)) return false;
            AddFixed(static_cast<uint32_t>(w), stored ? static_cast<uint32_t>(pos) : Step::kNone);
        }
        pos += w;
    }
    // A count that cannot fit in the bytes left is refused before anything is allocated for it.
    if (minRowBytes == 0 || static_cast<uint64_t>(rows) > static_cast<uint64_t>(end - p) / minRowBytes)
        return false;

    m_nRows = rows;
    m_pCur = p;
    m_pEnd = end;
    return true;
}

void NTblBodyReader::AddText(bool kept, uint32_t dst) {
    // A text starts a new stretch once the last one has its text or its number cells.
    if (m_Steps.empty() || m_Steps.back().textDst != Step::kNone || m_Steps.back().fixedLen)
        m_Steps.emplace_back();
    if (kept)
        m_Steps.back().textDst = dst;
    else
        ++m_Steps.back().skipTexts;
}

void NTblBodyReader::AddFixed(uint32_t len, uint32_t dst) {
    Step* last = m_Steps.empty() ? nullptr : &m_Steps.back();
    if (last && last->fixedLen == 0) {
        last->fixedLen = len;
        last->fixedDst = dst;
    } else if (last && (last->fixedDst == Step::kNone) == (dst == Step::kNone) &&
               (dst == Step::kNone || last->fixedDst + last->fixedLen == dst)) {
        last->fixedLen += len;
    } else {
        m_Steps.push_back({0, Step::kNone, len, dst});
    }
}

// How far ahead of the rows the body is asked for: enough lines in flight to hide a miss to memory.
constexpr ptrdiff_t kAhead = 4096;

bool NTblBodyReader::ReadRows(unsigned char* rows, int32_t* keys, size_t keyStride,
                              void (*makeRow)(unsigned char*)) {
    NTblTextPool& pool = NTblTextPool::Instance();
    const uint8_t* p = m_pCur;
    const uint8_t* const end = m_pEnd;
    const uint8_t key = m_Key;
    const uint32_t key4 = 0x01010101u * key;
    const uint8_t textKey = NTblSettings::kTextKey ^ key;
    const Step* const steps = m_Steps.data();
    const Step* const stepsEnd = steps + m_Steps.size();
    m_nMade = 0;
    const uint8_t* ahead = p;
    for (int32_t r = 0; r < m_nRows; ++r) {
        unsigned char* row = rows + static_cast<size_t>(r) * m_RowSize;
        makeRow(row);
        m_nMade = static_cast<size_t>(r) + 1;
        // The body streams through once: ask for every line the next rows read.
        const uint8_t* const want = end - p > kAhead ? p + kAhead : end;
        while (ahead < want) {
            __builtin_prefetch(ahead);
            ahead += 64;
        }
        if (end - p < m_KeyWidth) return false;
        uint32_t id = 0;
        if (end - p >= 4) {
            std::memcpy(&id, p, 4);
            id = (le32toh(id) ^ key4) & m_KeyMask;
        } else {
            for (int i = 0; i < m_KeyWidth; ++i) id |= static_cast<uint32_t>(p[i] ^ key) << (8 * i);
        }
        const int32_t k = static_cast<int32_t>(id);
        std::memcpy(reinterpret_cast<unsigned char*>(keys) + static_cast<size_t>(r) * keyStride, &k,
                    sizeof k);
        for (const Step* s = steps; s != stepsEnd; ++s) {
            // Each length is read from where the last text ends: the one chain of loads in a row.
            for (uint32_t i = 0; i < s->skipTexts; ++i) {
                if (end - p < 2) return false;
                const size_t n = ReadU16(p, key);
                if (static_cast<size_t>(end - p) - 2 < n) return false;
                p += 2 + n;
            }
            if (s->textDst != Step::kNone) {
                if (end - p < 2) return false;
                const size_t n = ReadU16(p, key);
                if (static_cast<size_t>(end - p) - 2 < n) return false;
                const uint32_t h = pool.AddUnscrambled(p + 2, n, textKey);
                std::memcpy(row + s->textDst, &h, sizeof h);
                p += 2 + n;
            }
            if (s->fixedLen) {
                if (static_cast<size_t>(end - p) < s->fixedLen) return false;
                if (s->fixedDst != Step::kNone) CopyKeyed(row + s->fixedDst, p, s->fixedLen, key);
                p += s->fixedLen;
            }
        }
    }
    m_pCur = p;
    return true;
}

int NTblCryptDecrypt(char* text, int length) {
    if (!text || length <= 0) return 1;
    for (int i = 0; i < length; ++i) text[i] = static_cast<char>(text[i] ^ NTblSettings::kTextKey);
    std::reverse(text, text + length);
    return 1;
}

bool NTblHasMarker(const uint8_t* data, size_t size) {
    char block[NTblSettings::kMarkerBlockSize + 1] = {};
    if (!data || size == 0) return false;  // an empty buffer may come with a null pointer
    std::memcpy(block, data, std::min(size, NTblSettings::kMarkerBlockSize));
    NTblCryptDecrypt(block, static_cast<int>(std::strlen(block)));
    return std::strcmp(block, NTblSettings::kMarker) == 0;
}

constexpr size_t kReadBelow = 2u << 20;

bool NTblOpenFile(const char* name, NTblFileView& out) {
    if (!name || !*name) return false;
    auto& fu = engine::FileUtils::getInstance();
    std::string path = fu.fullPathForFilename(name);
    if (path.empty()) return false;
    // Up to about the size of a core's caches a table is read: at a megabyte, mapping and unmapping its
    // pages took longer than the copy (0.20 against 0.18 ms for a 5,000-row load); at ten megabytes the
    // mapping was faster (1.7 against 2.2 ms).
    out.mapped = engine::MappedFile(path, kReadBelow);
    if (out.mapped.isOpen()) return true;
    return fu.getFileData(path, out.read) && out.read.size > 0;
}

size_t NTblBodyStart(const uint8_t* data, size_t size, uint8_t& key) {
    key = 0;
    if (!data || !NTblHasMarker(data, size)) return 0;
    key = NTblSettings::kBodyKey;
    return std::min(size, NTblSettings::kMarkerBlockSize);
}

void NTblFreeRowTexts(unsigned char* rows, size_t count, size_t rowSize, const uint16_t* offsets,
                      size_t offsetCount) {
    // The block is dropped right after, so the cells are not zeroed.
    NTblTextPool& pool = NTblTextPool::Instance();
    for (size_t r = 0; r < count; ++r) {
        unsigned char* row = rows + r * rowSize;
        for (size_t i = 0; i < offsetCount; ++i) {
            uint32_t h;
            std::memcpy(&h, row + offsets[i], sizeof h);
            if (!h) continue;
            pool.Free(h);
        }
    }
}

std::string NTblTempPath(const char* name) {
    std::string base = name ? name : "";
    if (size_t slash = base.find_last_of('/'); slash != std::string::npos) base.erase(0, slash + 1);
    if (base.size() >= 4) base.resize(base.size() - 4);
    return engine::FileUtils::getInstance().getWritableCachePath() + base + ".enc";
}

bool NTblAfterLoad(const char* name, bool scrambled, bool ok, const uint8_t* body, size_t size, uint8_t key) {
    auto& fu = engine::FileUtils::getInstance();
    std::string temp = NTblTempPath(name);
    if (ok) {
        if (fu.isFileExist(temp)) fu.removeFile(temp);
    } else if (scrambled) {
        // Kept for a look at what failed; the next good load of the table removes it.
        if (!key) return fu.writeFileAtomic(temp, body, size);
        std::vector<uint8_t> plain(body, body + size);
        for (uint8_t& c : plain) c ^= key;
        return fu.writeFileAtomic(temp, plain.data(), plain.size());
    }
    return true;
}

int NTblCurrentLanguage() {
    return NGameConfig::GetInstance()->GetLanguage();
}

int NTblLanguageCell(int language) {
    switch (language) {
        case eLANGUAGE_TYPE_KR:
            return 1;
        case eLANGUAGE_TYPE_JP:
            return 3;
        case eLANGUAGE_TYPE_CHNTRD:
            return 4;
        case eLANGUAGE_TYPE_CHNSIM:
            return 5;
        default:
            return 2;
    }
}

void NTblSwitchLanguage(unsigned char* run) {
    NTblText cells[6];
    std::memcpy(static_cast<void*>(cells), run, sizeof cells);
    bool any = false;
    for (int i = 1; i < 6; ++i) any = any || cells[i].IsSet();
    if (any) {
        const int keep = NTblLanguageCell(NTblCurrentLanguage());
        cells[0].Free();
        cells[0] = cells[keep];
        cells[keep].h = 0;
        // A missing text of the language still leaves a usable (empty) current text.
        if (!cells[0].IsSet()) cells[0].Set("", 0);
        for (int i = 1; i < 6; ++i) cells[i].Free();
    }
    std::memcpy(run, static_cast<const void*>(cells), sizeof cells);
}
