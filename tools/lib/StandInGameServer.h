#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "net/NJsonText.h"
#include "tools/lib/LoopbackHttpServer.h"
#include "tools/lib/StandInWorld.h"

namespace testsupport {

// A stand-in for the game server on 127.0.0.1: decodes each "param=" request (base64, cipher) and answers
// it framed as the real server frames them. Fixed answers come first: set in code, or a folder of
// per-answer result files (<folder>/<answer number>.json holds the "result" object). With a state opened,
// every other request is answered from the player's account, which the request changes and which is kept
// in the state file between runs. Requests it cannot decode get 400. It also takes usage-log records on
// "/vxklog.aspx" when a log file is set.
class StandInGameServer {
public:
    StandInGameServer(std::string answerFolder, std::string packetKey);
    ~StandInGameServer();

    bool start(uint16_t port = 0);
    void stop();
    std::string hostAndPort() const { return m_http.hostAndPort(); }
    uint16_t port() const { return m_http.port(); }

    // A result text for an answer number, ahead of the folder's file.
    void setAnswer(int answerNumber, const std::string& resultText);
    // The raw body for an answer number, sent as it stands (tests of odd answers).
    void setRawAnswer(int answerNumber, const std::vector<char>& body);
    // One line per received log record ("Log" envelope written on one line); empty: logs are refused.
    void setLogFile(const std::string& path) { m_logFile = path; }

    // Answers from a stateful account kept in statePath (empty: in memory only), built from the table
    // sources in tablesFolder. False when the tables cannot be read or the state cannot be written.
    bool openState(const std::string& statePath, const std::string& tablesFolder);
    // Runs f on the account under the server's lock (tests look at it or move its clock); nothing happens
    // when no state is open. A change f makes is written to the state file.
    void withWorld(const std::function<void(StandInWorld&)>& f);

    // The decoded request objects, in arrival order (the recent ones only).
    std::vector<NJson::Value> requests() const;
    // How many decodable requests came in all, and how many with this protocol number; never capped.
    size_t requestCount() const;
    size_t requestCount(int protocol) const;
    bool waitForRequests(size_t count, int timeoutMs) const {
        return m_http.waitForRequests(count, timeoutMs);
    }

    // The answer for a decoded request object; false when the request holds no usable "protocol".
    bool Answer(const NJson::Value& request, std::vector<char>& body);

private:
    LoopbackHttpServer::Response HandleMain(const LoopbackHttpServer::Request& request);

    LoopbackHttpServer m_http;
    std::string m_folder;
    std::string m_key;
    std::string m_logFile;
    mutable std::mutex m_mutex;
    std::map<int, std::string> m_answers;
    std::map<int, std::vector<char>> m_raw;
    std::vector<NJson::Value> m_requests;  // the recent ones
    size_t m_requestCount = 0;
    std::map<std::string, size_t> m_protocolCounts;  // by the request's "protocol" text
    std::mutex m_worldMutex;
    std::unique_ptr<StandInWorld> m_world;
};

// A stand-in for the log server: each record it receives on "/vxklog.aspx" becomes one line of a file.
class StandInLogServer {
public:
    explicit StandInLogServer(std::string file);
    bool start(uint16_t port = 0);
    void stop() { m_http.stop(); }
    std::string hostAndPort() const { return m_http.hostAndPort(); }
    uint16_t port() const { return m_http.port(); }
    bool waitForRequests(size_t count, int timeoutMs) const {
        return m_http.waitForRequests(count, timeoutMs);
    }

private:
    LoopbackHttpServer m_http;
    std::string m_file;
};

// The "param=" body of a log record written as one line; false when it is not a log envelope.
bool LogRecordLine(const std::string& body, std::string& line);
// The account's answer to one request in wire form ("{}" for a request without a handler); the state file
// is written only when the request changed the account, and an account found damaged is kept aside and
// made afresh.
std::string StandInAnswer(StandInWorld& world, int number, const NJson::Value& request);
// Appends one line to the file (whole line, under a process-wide lock).
bool AppendLine(const std::string& file, const std::string& line);

}  // namespace testsupport
