#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/platform/HttpClient.h"
#include "foundation/NTblChart.h"
#include "foundation/NTblSettings.h"
#include "foundation/NTblText.h"
#include "net/NJsonText.h"

namespace testsupport {

// Builds a plain table body (no marker block) from records filled in code, and loads it into a table.
// The key column is keyWidth bytes wide; every other fixed byte becomes a 1-byte column and every text
// cell a text column, so the row image is exactly the record as filled. A language run's current text is
// copied into its five language cells, so the rows read the same in every language.
template <typename T>
class TblFixture {
public:
    explicit TblFixture(int keyWidth) : m_KeyWidth(keyWidth) {}

    T& Add() {
        m_Rows.push_back(std::make_unique<T>());
        return *m_Rows.back();
    }

    std::vector<uint8_t> Body() const {
        std::vector<uint8_t> out(32, 0);  // header, read and not used
        std::vector<int32_t> types;
        std::vector<uint16_t> textAt;
        types.push_back(m_KeyWidth == 4 ? 5 : (m_KeyWidth == 2 ? 3 : 1));
        for (size_t off = static_cast<size_t>(m_KeyWidth); off < sizeof(T);) {
            if (IsText(off)) {
                types.push_back(7);
                off += 4;
            } else {
                types.push_back(1);
                off += 1;
            }
        }
        PutInt(out, static_cast<int32_t>(types.size()));
        for (int32_t t : types) PutInt(out, t);
        PutInt(out, static_cast<int32_t>(m_Rows.size()));
        for (size_t i = 0; i < types.size(); ++i) PutU16(out, 0);  // empty column names
        for (const auto& row : m_Rows) {
            const auto* bytes = reinterpret_cast<const uint8_t*>(row.get());
            out.insert(out.end(), bytes, bytes + m_KeyWidth);
            for (size_t off = static_cast<size_t>(m_KeyWidth); off < sizeof(T);) {
                if (IsText(off)) {
                    PutText(out, TextAt(*row, off));
                    off += 4;
                } else {
                    out.push_back(bytes[off]);
                    off += 1;
                }
            }
        }
        return out;
    }

    template <typename Table>
    bool LoadInto(Table& table) const {
        table.Clear();
        std::vector<uint8_t> body = Body();
        return table.LoadTblBody(body.data(), body.size());
    }

private:
    static bool IsText(size_t off) {
        return std::find(T::kTextOffsets.begin(), T::kTextOffsets.end(), off) != T::kTextOffsets.end();
    }
    static std::string TextAt(const T& row, size_t off) {
        const auto* base = reinterpret_cast<const unsigned char*>(&row);
        std::string text = reinterpret_cast<const NTblText*>(base + off)->str();
        if (!text.empty()) return text;
        for (uint16_t run : T::kLangRuns)
            if (off > run && off < static_cast<size_t>(run) + 24u)
                return reinterpret_cast<const NTblText*>(base + run)->str();
        return text;
    }
    static void PutInt(std::vector<uint8_t>& out, int32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    }
    static void PutU16(std::vector<uint8_t>& out, uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    }
    static void PutText(std::vector<uint8_t>& out, const std::string& text) {
        PutU16(out, static_cast<uint16_t>(text.size()));
        // The table text step: exclusive-or with the text key, bytes reversed.
        for (auto it = text.rbegin(); it != text.rend(); ++it)
            out.push_back(static_cast<uint8_t>(*it) ^ NTblSettings::kTextKey);
    }

    int m_KeyWidth;
    std::vector<std::unique_ptr<T>> m_Rows;
};

// Captures every request the connector and the usage log post, decoded back to their objects. Installed
// for the life of the recorder.
class RecordedRequests {
public:
    struct Request {
        int protocol;
        NJson::Value body;
        int Int(const char* key) const;
        engine::RefPtr<engine::HttpRequest> request;  // to complete it as the transfer client would
    };

    RecordedRequests();
    ~RecordedRequests();
    RecordedRequests(const RecordedRequests&) = delete;
    RecordedRequests& operator=(const RecordedRequests&) = delete;

    std::vector<Request> requests;  // to the game server
    // Usage-log records to the log server: protocol is the log kind, body the record.
    std::vector<Request> logs;
    int Count(int protocol) const;
    std::vector<Request> Of(int protocol) const;
    void Clear() {
        requests.clear();
        logs.clear();
    }
    // Completes the last request of a number with these bytes, or as a failed transfer.
    void CompleteLast(int protocol, const std::vector<char>& body, bool ok = true);
    // Its answer arrives, made of this object as the server would send it.
    void AnswerLast(int protocol, const NJson::Value& result);
};

// A species row with the fields the account model reads; unnamed fields stay 0.
struct CharRow {
    int id = 0;
    int grade = 0;
    int attribute = 0;
    int hp = 1, hpPer = 0;
    int off = 1, offPer = 0;
    unsigned moveDist = 0;  // hundredths
    int sell = 0, sellPer = 0;
    unsigned enhHp = 0, enhOff = 0, enhMove = 0;
    int enhPrice = 0, enhPricePer = 0;
    const char* name = "";
};
// Replaces the species table (g_pNTblChar) with these rows; false when the table refuses them.
bool LoadCharTable(std::initializer_list<CharRow> rows);
// Replaces the string table with these texts.
bool LoadStringTable(std::initializer_list<std::pair<int, const char*>> rows);

// Puts the account model, the guild model, the lobby, the popup record and the tables back to their
// start, so that each test starts from a fresh account.
void ResetModelState();

}  // namespace testsupport
