#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "net/NJsonText.h"
#include "tools/lib/LoopbackHttpServer.h"

namespace testsupport {

// A stand-in for the game server on 127.0.0.1: decodes each "param=" request (base64, cipher), answers
// from a folder of per-answer result files (<folder>/<answer number>.json holds the "result" object) or
// from answers set in code, framed as the real server frames them. Requests it cannot decode get 400.
// It also takes usage-log records on "/vxklog.aspx" when a log file is set.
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

    // The decoded request objects, in arrival order.
    std::vector<NJson::Value> requests() const;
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
// Appends one line to the file (whole line, under a process-wide lock).
bool AppendLine(const std::string& file, const std::string& line);

}  // namespace testsupport
