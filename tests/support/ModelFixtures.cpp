/*
 * Lets model tests run without a network or the shipped tables. A recorder takes over the HTTP
 * transport, decodes what is posted and can later complete a request by calling its handler
 * directly. The table loaders turn short rows into full records and pass them through the real
 * table parser. ResetModelState drops the singletons and tables that would carry over between
 * tests.
 */
#include "support/ModelFixtures.h"

#include <cstdlib>

#include "app/bridge/NInApp.h"
#include "app/bridge/NIndicator.h"
#include "app/startup/NSettings.h"
#include "battle/NStage.h"
#include "foundation/NHelper.h"
#include "foundation/NTbl.h"
#include "lobby/NLobby.h"
#include "model/NGuildInfo.h"
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"
#include "net/NHttpTransport.h"
#include "net/NPacketCodec.h"
#include "popup/NUiGamePopUpMgr.h"
#include "tools/lib/AnswerWriter.h"

namespace testsupport {

// Reads numbers sent as text: "12" gives 12, while a missing key or a JSON number 12 gives -9999.
int RecordedRequests::Request::Int(const char* key) const {
    if (!body.isObject() || !body.isMember(key) || !body[key].isString()) return -9999;
    return std::atoi(body[key].asCString());
}

RecordedRequests::RecordedRequests() {
    NHttpTransportReplace([this](engine::HttpRequest* request) {
        const std::vector<char>& data = request->getRequestData();
        std::string body(data.begin(), data.end());
        // Protocol stays -1 when the body can't be decoded, and the request is still recorded.
        // Holding the request here lets a test complete it later.
        Request r{-1, NJson::Value(), request};
        if (request->getTag() == "POST LogMsg") {
            // "param=" and the envelope in clear; the record is a text inside it.
            NJson::Value envelope;
            if (body.rfind("param=", 0) == 0 && NJsonParse(body.substr(6), envelope) && envelope.isObject()) {
                r.body = envelope;
                // Read before the next line, which replaces the envelope in r.body with the record
                // inside it.
                r.protocol = r.Int("protocol");
                if (envelope["Log"].isString()) NJsonParse(envelope["Log"].asString(), r.body);
            }
            logs.push_back(r);
            return;
        }
        std::string text;
        if (NPacketCodec::DecodeRequestBody(body, GetPacketKey(), text) && NJsonParse(text, r.body))
            r.protocol = r.Int("protocol");
        requests.push_back(r);
    });
}

// The installed hook captures this recorder, so it must be removed before the recorder goes.
RecordedRequests::~RecordedRequests() {
    NHttpTransportReplace(nullptr);
}

// Searches from the newest request back and completes the first match; without one nothing
// happens. The request stays in the list, so a second call completes the same one again.
void RecordedRequests::CompleteLast(int protocol, const std::vector<char>& body, bool ok) {
    for (auto it = requests.rbegin(); it != requests.rend(); ++it) {
        if (it->protocol != protocol || !it->request) continue;
        // An own reference, because the handler may post again or clear the list, and either can
        // invalidate the iterator.
        engine::RefPtr<engine::HttpRequest> request = it->request;
        auto* response = new engine::HttpResponse(request.get());
        response->setSucceed(ok);
        response->setResponseCode(ok ? 200 : 0);
        response->setResponseData(body);
        if (request->getTarget() && request->getSelector())
            (request->getTarget()->*request->getSelector())(nullptr, response);
        response->release();
        return;
    }
}

void RecordedRequests::AnswerLast(int protocol, const NJson::Value& result) {
    // An answer carries the number after its request's: request 100 is answered as 101.
    CompleteLast(protocol, AnswerWriter::Answer(protocol + 1, result));
}

int RecordedRequests::Count(int protocol) const {
    return static_cast<int>(std::count_if(requests.begin(), requests.end(),
                                          [protocol](const Request& r) { return r.protocol == protocol; }));
}

std::vector<RecordedRequests::Request> RecordedRequests::Of(int protocol) const {
    std::vector<Request> out;
    for (const auto& r : requests)
        if (r.protocol == protocol) out.push_back(r);
    return out;
}

bool LoadCharTable(std::initializer_list<CharRow> rows) {
    // The key column is 4 bytes wide here and 2 in the string table.
    TblFixture<TblChar> t(4);
    for (const CharRow& c : rows) {
        TblChar& r = t.Add();
        r.nID = c.id;
        r.szName.Set(c.name);
        r.nGrade = static_cast<uint8_t>(c.grade);
        r.eAttribute = static_cast<uint8_t>(c.attribute);
        // The 16-bit fields wrap above 65535, so an hp of 70000 would load as 4464.
        r.nHP = static_cast<uint16_t>(c.hp);
        r.nHPPerLevel = static_cast<uint16_t>(c.hpPer);
        r.nOffence = static_cast<uint16_t>(c.off);
        r.nOffencePerLevel = static_cast<uint16_t>(c.offPer);
        r.nMoveDist = c.moveDist;
        r.nSellPrice = c.sell;
        r.nSellPricePerLevel = static_cast<uint16_t>(c.sellPer);
        r.nEnhanceHP = static_cast<uint16_t>(c.enhHp);
        r.nEnhanceOffence = static_cast<uint16_t>(c.enhOff);
        r.nEnhanceMove = c.enhMove;
        r.nEnhancePrice = c.enhPrice;
        r.nEnhancePricePer = c.enhPricePer;
    }
    // The table is cleared before the new rows are parsed, so a refused load does not bring the
    // old rows back.
    return t.LoadInto(*g_pNTblChar);
}

bool LoadStringTable(std::initializer_list<std::pair<int, const char*>> rows) {
    TblFixture<TblString> t(2);
    for (auto& [id, text] : rows) {
        TblString& r = t.Add();
        // String ids are 16-bit, so test ids must stay within 0 to 65535.
        r.nID = static_cast<uint16_t>(id);
        r.szString.Set(text);
    }
    return t.LoadInto(*g_pNTblString);
}

void ResetModelState() {
    // The connector (its held receipts, the confirmations on their way, the retry list) and the store go
    // with the account: no test sees what an earlier one left.
    CSingleton<NHttpConnector>::ResetInstance();
    // The busy count that the dropped requests raised goes with them: left raised, it keeps the next
    // test's touches and back key from the director.
    NSingleton<NIndicator>::ResetInstance();
    NSingleton<NInApp>::ResetInstance();
    NMyInfo::ResetInstance();
    NGuildInfo::ResetInstance();
    NLobby::ResetInstance();
    NSingleton<NUiGamePopUpMgr>::ResetInstance();
    // The stage object itself is kept; just its scene type goes back to the title.
    g_pNStage->SetSceneType(eSCENE_TYPE_TITLE);
    // This empties the tables, so a test loads its rows after the reset, not before.
    NTblClearAll();
    NHelper::ResetFilePathCache();
}

}  // namespace testsupport
