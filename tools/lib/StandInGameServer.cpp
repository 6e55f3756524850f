#include "tools/lib/StandInGameServer.h"

#include <cstdio>
#include <cstdlib>

#include "engine/base/FileUtils.h"
#include "net/NPacketCodec.h"

namespace testsupport {

namespace {

std::string OneLine(const NJson::Value& value) {
    NJson::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return NJson::writeString(builder, value);
}

// Only the log-in requests, the version and the guest account go without the token of the last log-in.
bool TokenOk(StandInWorld& world, int number, const NJson::Value& request) {
    static const int kOpen[] = {1, 3, 105, 109, 111, 113, 129};
    for (int open : kOpen)
        if (number == open) return true;
    const std::string& token = world.state()["token"].asString();
    return !token.empty() && request["OTP"].isString() && request["OTP"].asString() == token;
}

std::mutex& FileMutex() {
    static std::mutex m;
    return m;
}

}  // namespace

// The handler's answer in wire form; a request without a handler gets an empty result. The state file is
// written only when the request changed the account.
std::string StandInAnswer(StandInWorld& world, int number, const NJson::Value& request) {
    const StandInHandlerTable& handlers = StandInHandlers();
    auto it = handlers.find(number);
    if (it == handlers.end()) return "{}";
    NJson::Value before = world.state();
    NJson::Value answer(NJson::objectValue);
    try {
        it->second(world, request, answer);
    } catch (const NJson::Exception&) {
        // A value of the wrong kind. Requests are read through checked helpers, so it is in the account: a
        // record the opening check cannot see into (a monster, a mail ...). The account is kept aside and a
        // fresh one made, as for a damaged file.
        world.KeepAside();
        if (!world.StartFresh())
            std::fprintf(stderr, "stand-in game server: cannot write %s\n", world.statePath().c_str());
        return "{}";
    }
    if (world.state() != before && !world.Save())
        std::fprintf(stderr, "stand-in game server: cannot write %s\n", world.statePath().c_str());
    return OneLine(WireForm(answer));
}

bool AppendLine(const std::string& file, const std::string& line) {
    std::lock_guard<std::mutex> lock(FileMutex());
    FILE* f = std::fopen(file.c_str(), "ab");
    if (!f) return false;
    std::string text = line + "\n";
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

bool LogRecordLine(const std::string& body, std::string& line) {
    static const std::string kPrefix = "param=";
    if (body.compare(0, kPrefix.size(), kPrefix) != 0) return false;
    NJson::Value envelope;
    if (!NJsonParse(body.substr(kPrefix.size()), envelope) || !envelope.isObject()) return false;
    line = OneLine(envelope);
    return true;
}

StandInGameServer::StandInGameServer(std::string answerFolder, std::string packetKey)
    : m_folder(std::move(answerFolder)), m_key(std::move(packetKey)) {}

StandInGameServer::~StandInGameServer() {
    stop();
}

bool StandInGameServer::start(uint16_t port) {
    m_http.setHandler("/Main.aspx", [this](const LoopbackHttpServer::Request& r) { return HandleMain(r); });
    m_http.setHandler("/vxklog.aspx", [this](const LoopbackHttpServer::Request& r) {
        LoopbackHttpServer::Response response;
        std::string line;
        if (m_logFile.empty() || !LogRecordLine(r.body, line) || !AppendLine(m_logFile, line))
            response.status = 400;
        return response;
    });
    return m_http.start(port);
}

void StandInGameServer::stop() {
    m_http.stop();
}

void StandInGameServer::setAnswer(int answerNumber, const std::string& resultText) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answers[answerNumber] = resultText;
}

void StandInGameServer::setRawAnswer(int answerNumber, const std::vector<char>& body) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_raw[answerNumber] = body;
}

std::vector<NJson::Value> StandInGameServer::requests() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

size_t StandInGameServer::requestCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requestCount;
}

size_t StandInGameServer::requestCount(int protocol) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_protocolCounts.find(std::to_string(protocol));
    return it == m_protocolCounts.end() ? 0 : it->second;
}

bool StandInGameServer::Answer(const NJson::Value& request, std::vector<char>& body) {
    if (!request.isObject() || !request["protocol"].isString()) return false;
    // Any text may arrive here: keep the number in range before adding one.
    long number = std::strtol(request["protocol"].asCString(), nullptr, 10);
    if (number < 1 || number > 100000) return false;
    int answer = int(number) + 1;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (auto it = m_raw.find(answer); it != m_raw.end()) {
            body = it->second;
            return true;
        }
        if (auto it = m_answers.find(answer); it != m_answers.end()) {
            body = NPacketCodec::WrapAnswer(answer, it->second);
            return true;
        }
    }
    // The file name is made from the number alone, so a request cannot name another file.
    std::string result = "{}";
    bool filed = false;
    if (!m_folder.empty()) {
        std::vector<uint8_t> data;
        filed = engine::FileUtils::getInstance().getFileData(
            m_folder + "/" + std::to_string(answer) + ".json", data);
        if (filed) result.assign(data.begin(), data.end());
    }
    if (!filed) {
        std::lock_guard<std::mutex> lock(m_worldMutex);
        if (m_world && !TokenOk(*m_world, int(number), request)) {
            // A token that is not the last one given: the account logged in elsewhere since.
            body = {'-', '6', '6', '6'};
            return true;
        }
        if (m_world) result = StandInAnswer(*m_world, int(number), request);
    }
    body = NPacketCodec::WrapAnswer(answer, result);
    return true;
}

bool StandInGameServer::openState(const std::string& statePath, const std::string& tablesFolder) {
    StandInTables tables;
    if (!tables.Load(tablesFolder)) return false;
    auto world = std::make_unique<StandInWorld>(std::move(tables), statePath);
    if (!world->Open()) return false;
    std::lock_guard<std::mutex> lock(m_worldMutex);
    m_world = std::move(world);
    return true;
}

void StandInGameServer::withWorld(const std::function<void(StandInWorld&)>& f) {
    std::lock_guard<std::mutex> lock(m_worldMutex);
    if (!m_world) return;
    NJson::Value before = m_world->state();
    f(*m_world);
    if (m_world->state() != before) m_world->Save();
}

LoopbackHttpServer::Response StandInGameServer::HandleMain(const LoopbackHttpServer::Request& r) {
    LoopbackHttpServer::Response response;
    std::string text;
    NJson::Value request;
    std::vector<char> body;
    if (!NPacketCodec::DecodeRequestBody(r.body, m_key, text) || !NJsonParse(text, request)) {
        response.status = 400;
        return response;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(request);
        ++m_requestCount;
        if (request.isObject() && request["protocol"].isString())
            ++m_protocolCounts[request["protocol"].asString()];
        // Only the recent ones: a long run must not grow without end.
        if (m_requests.size() > LoopbackHttpServer::kMaxRecorded)
            m_requests.erase(m_requests.begin(),
                             m_requests.begin() + (m_requests.size() - LoopbackHttpServer::kMaxRecorded));
    }
    if (!Answer(request, body)) {
        response.status = 400;
        return response;
    }
    response.body.assign(body.begin(), body.end());
    return response;
}

StandInLogServer::StandInLogServer(std::string file) : m_file(std::move(file)) {}

bool StandInLogServer::start(uint16_t port) {
    m_http.setHandler("/vxklog.aspx", [this](const LoopbackHttpServer::Request& r) {
        LoopbackHttpServer::Response response;
        std::string line;
        if (!LogRecordLine(r.body, line) || !AppendLine(m_file, line)) response.status = 400;
        return response;
    });
    return m_http.start(port);
}

}  // namespace testsupport
