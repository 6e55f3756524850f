#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/MappedFile.h"

// An index entry of a table: the row's key and the row.
template <typename T>
struct stTblData {
    int32_t nKey = -1;
    T* pData = nullptr;
};

// The 32-byte header at the start of a table body: read and not used.
struct TB_HEADER_S {
    uint8_t block8[8] = {};
    uint8_t block24[24] = {};
};
static_assert(sizeof(TB_HEADER_S) == 32);

// The parts of the table loader that do not depend on the record type.
struct NTblRowLayout {
    size_t rowSize = 0;
    const uint16_t* textOffsets = nullptr;
    size_t textCount = 0;
    const uint16_t* langRuns = nullptr;
    size_t runCount = 0;
};

// Walks a plain table body. Every read is bounded by the body; a body that cannot be a table of the given
// layout (short, counts or lengths past its end, a name over 64 bytes, a type code without a width, a first
// column wider than 4 bytes, widths below the row size, a cell that would land on the wrong kind of field)
// is refused.
class NTblBodyReader {
public:
    // Cell width in the row of a column type code; -1 for codes that have none.
    static int ColumnWidth(int32_t type);
    static bool IsTextColumn(int32_t type) { return type == 7 || type == 12; }

    // Reads the header, the columns and the names. `language` picks which text of each run is kept. A body
    // still scrambled with the body key is read as it lies when `key` is that key (0 for a plain body).
    bool Open(const uint8_t* data, size_t size, const NTblRowLayout& layout, int language, uint8_t key = 0);
    int32_t RowCount() const { return m_nRows; }
    // Fills RowCount() rows of layout.rowSize bytes each, and their keys (one every keyStride bytes, so
    // they can go straight into an index). Each row is first made empty by `makeRow`, just before it is
    // filled, while its bytes are in the cache. False when the data runs out; RowsMade() rows were made
    // and hold the texts made so far, for the caller to free.
    bool ReadRows(unsigned char* rows, int32_t* keys, size_t keyStride, void (*makeRow)(unsigned char*));
    size_t RowsMade() const { return m_nMade; }

private:
    // One stretch of a row, in this order: texts of other languages passed over, the kept text (when
    // textDst is not kNone), then a run of number cells copied to fixedDst (passed over when it is kNone).
    // A row is a few of these rather than one step per cell kind.
    struct Step {
        static constexpr uint32_t kNone = UINT32_MAX;
        uint32_t skipTexts = 0;
        uint32_t textDst = kNone;
        uint32_t fixedLen = 0;
        uint32_t fixedDst = kNone;
    };
    void AddFixed(uint32_t len, uint32_t dst);
    void AddText(bool kept, uint32_t dst);
    const uint8_t* m_pCur = nullptr;
    const uint8_t* m_pEnd = nullptr;
    size_t m_RowSize = 0;
    uint32_t m_KeyMask = 0;  // the key's bytes of the first four, which are read in one load
    int m_KeyWidth = 0;
    int32_t m_nRows = 0;
    size_t m_nMade = 0;
    uint8_t m_Key = 0;
    std::vector<Step> m_Steps;
};

// The text-scrambling step: exclusive-or with the text key, then the bytes reversed. Its own inverse.
int NTblCryptDecrypt(char* text, int length);
// True when the data begins with the scrambled marker block.
bool NTblHasMarker(const uint8_t* data, size_t size);
// A table file seen in memory: mapped when large, read into a buffer when small or when it cannot be mapped.
struct NTblFileView {
    engine::MappedFile mapped;
    engine::FileUtils::FileData read;
    const uint8_t* data() const { return mapped.isOpen() ? mapped.data() : read.bytes.get(); }
    size_t size() const { return mapped.isOpen() ? mapped.size() : read.size; }
};
bool NTblOpenFile(const char* name, NTblFileView& out);
// Where the body of a table file starts (past the marker block of a scrambled file, else 0) and the key
// its bytes are still combined with.
size_t NTblBodyStart(const uint8_t* data, size_t size, uint8_t& key);
// Frees the text cells at `offsets` of `count` rows in one pass over the pool.
void NTblFreeRowTexts(unsigned char* rows, size_t count, size_t rowSize, const uint16_t* offsets,
                      size_t offsetCount);
// The temporary copy of a table file: the cache folder, the name with its last four characters as ".enc".
std::string NTblTempPath(const char* name);
// Keeps the unscrambled body of a failed load as the temporary copy, or removes a stale copy after success.
// False when a copy was to be kept and could not be written.
// A body still combined with `key` is unscrambled for the copy.
bool NTblAfterLoad(const char* name, bool scrambled, bool ok, const uint8_t* body, size_t size,
                   uint8_t key = 0);
// The language the rows are switched to (the stored configuration's).
int NTblCurrentLanguage();

// One table of records T. File mode holds the rows of a table file in one block; server mode holds rows
// added one by one. Lookups are linear, in row order, and answer nothing until the table is loaded.
template <typename T, typename D = stTblData<T>>
class NTblChart {
public:
    NTblChart() = default;
    NTblChart(const NTblChart&) = delete;
    NTblChart& operator=(const NTblChart&) = delete;
    virtual ~NTblChart() { Clear(); }

    bool LoadTbl(const char* name) {
        if (m_bLoadComplete) return true;
        if (!name || !*name) return false;
        NTblFileView file;
        if (!NTblOpenFile(name, file)) return false;
        uint8_t key = 0;
        const size_t start = NTblBodyStart(file.data(), file.size(), key);
        const uint8_t* body = file.data() + start;
        const size_t size = file.size() - start;
        bool ok = LoadTblBody(body, size, key);
        NTblAfterLoad(name, start > 0, ok, body, size, key);
        return ok;
    }

    // Loads a body from memory (a plain one unless `key` says it is still scrambled); no files are touched.
    bool LoadTblBody(const uint8_t* body, size_t size, uint8_t key = 0) {
        if (m_bLoadComplete) return true;
        Clear();
        NTblRowLayout layout{sizeof(T), T::kTextOffsets.data(), T::kTextOffsets.size(), T::kLangRuns.data(),
                             T::kLangRuns.size()};
        NTblBodyReader reader;
        if (!reader.Open(body, size, layout, NTblCurrentLanguage(), key)) return false;
        const size_t n = static_cast<size_t>(reader.RowCount());
        // Into the block and index of the table this load replaces, when they are large enough: a reload
        // then faults in no fresh pages.
        m_Rows.Reserve(n);
        m_Index.resize(n);
        unsigned char* bytes = reinterpret_cast<unsigned char*>(static_cast<void*>(m_Rows.get()));
        const bool read =
            reader.ReadRows(bytes, n ? &m_Index[0].nKey : nullptr, sizeof(D), &RowBlock::MakeRow);
        m_Rows.SetMade(reader.RowsMade());
        if (!read) {
            m_Rows.FreeTexts();
            m_Index.clear();
            return false;
        }
        for (size_t i = 0; i < n; ++i) m_Index[i].pData = m_Rows.get() + i;
        m_nCount = static_cast<int32_t>(n);
        m_bFromFile = true;
        // The reader keeps only the texts of the current language, so there is nothing to switch.
        m_bLoadComplete = true;
        ++m_nGeneration;
        return true;
    }

    // Writes the unscrambled temporary copy of a scrambled table file; false without data or marker, or
    // when the copy cannot be written.
    bool DecryptFile(const char* name) {
        NTblFileView file;
        if (!name || !*name || !NTblOpenFile(name, file) || file.size() == 0) return false;
        uint8_t key = 0;
        const size_t start = NTblBodyStart(file.data(), file.size(), key);
        if (start == 0) return false;
        return NTblAfterLoad(name, true, false, file.data() + start, file.size() - start, key);
    }
    static int CryptDecrypt(char* text, int length) { return NTblCryptDecrypt(text, length); }

    T* GetRecord(int id) const {
        if (id < 0 || m_nCount <= 0 || !m_bLoadComplete) return nullptr;
        for (const D& e : m_Index)
            if (e.nKey == id) return e.pData;
        return nullptr;
    }
    T* GetRecordOrder(int pos) const {
        if (pos < 0 || pos >= m_nCount || !m_bLoadComplete) return nullptr;
        return m_Index[static_cast<size_t>(pos)].pData;
    }

    void SetLoadComplete(bool loaded) {
        m_bLoadComplete = loaded;
        ++m_nGeneration;
        for (int32_t i = 0; i < m_nCount; ++i) m_Index[static_cast<size_t>(i)].pData->UpdateLanguage();
    }

    void Clear() {
        // Rows of a file block give their texts back in one pass; server rows clear themselves. The block
        // and the index keep their storage for the next load.
        m_Rows.FreeTexts();
        m_Index.clear();
        m_ServerRows.clear();
        m_nCount = 0;
        SetLoadComplete(false);
        m_bFromFile = false;
    }

    int GetCount() const { return m_nCount; }
    bool IsLoadComplete() const { return m_bLoadComplete; }
    bool IsFromFile() const { return m_bFromFile; }
    // Changes with every load, clear, addition, deletion and loaded-flag change; caches compare it.
    uint32_t GetGeneration() const { return m_nGeneration; }

protected:
    // Server mode: takes the row; a row whose id (first int32 field) is found is released.
    bool AddRecord(std::unique_ptr<T> row) {
        if (!row) return false;
        int32_t key = row->nID;
        // Duplicates are refused whether or not the table is marked loaded yet.
        for (const D& e : m_Index)
            if (e.nKey == key) return false;
        if (m_bFromFile) Clear();
        D entry{};
        entry.nKey = key;
        entry.pData = row.get();
        m_ServerRows.push_back(std::move(row));
        m_Index.push_back(entry);
        m_nCount = static_cast<int32_t>(m_Index.size());
        m_bFromFile = false;
        ++m_nGeneration;
        return true;
    }
    void DeleteRecord(int id) {
        if (id < 0 || m_bFromFile) return;
        for (size_t i = 0; i < m_Index.size(); ++i) {
            if (m_Index[i].nKey != id) continue;
            m_Index.erase(m_Index.begin() + static_cast<std::ptrdiff_t>(i));
            m_ServerRows.erase(m_ServerRows.begin() + static_cast<std::ptrdiff_t>(i));
            m_nCount = static_cast<int32_t>(m_Index.size());
            ++m_nGeneration;
            return;
        }
    }

private:
    // The rows of a table file in one zeroed block. Rows are made in place and never destroyed one by one:
    // their texts are freed together, and the block is kept for the next load or goes as a whole.
    class RowBlock {
    public:
        // Room for `n` rows, in the storage of the last ones when it is large enough; no row is made yet.
        void Reserve(size_t n) {
            FreeTexts();
            if (n > m_Capacity) {
                m_Bytes.reset(new unsigned char[n * sizeof(T)]);
                m_Capacity = n;
            }
        }
        // Default-initialised: every member of a row has a zero initialiser, so this is the zeroed row,
        // in plain stores (a value-initialised row was a string store per row).
        static void MakeRow(unsigned char* at) { ::new (static_cast<void*>(at)) T; }
        // The first `n` rows were made and hold texts.
        void SetMade(size_t n) { m_Count = n; }
        T* get() const { return reinterpret_cast<T*>(m_Bytes.get()); }
        void FreeTexts() {
            if (m_Count)
                NTblFreeRowTexts(m_Bytes.get(), m_Count, sizeof(T), T::kTextOffsets.data(),
                                 T::kTextOffsets.size());
            m_Count = 0;
        }

    private:
        std::unique_ptr<unsigned char[]> m_Bytes;
        size_t m_Capacity = 0;
        size_t m_Count = 0;  // rows made whose texts are not yet freed
    };
    static_assert(alignof(T) == 1, "rows are packed images placed in a byte block");

    bool m_bFromFile = false;
    bool m_bLoadComplete = false;
    std::vector<D> m_Index;
    RowBlock m_Rows;
    int32_t m_nCount = 0;
    std::vector<std::unique_ptr<T>> m_ServerRows;  // server mode, in the order of m_Index
    uint32_t m_nGeneration = 0;
};
