#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class HttpClient;
class HttpResponse;

using SEL_HttpResponse = void (Ref::*)(HttpClient* client, HttpResponse* response);
#define httpresponse_selector(SELECTOR) static_cast<engine::SEL_HttpResponse>(&SELECTOR)

// One transfer: HTTP GET or POST, or an FTP download (a "ftp://" URL with type GET).
// The request retains its completion target while it is in flight, so the completion never reaches a
// target that is gone.
class HttpRequest : public Ref {
public:
    enum class Type { GET, POST, UNKNOWN };

    HttpRequest() = default;
    ~HttpRequest() override;

    void setRequestType(Type type) { m_type = type; }
    Type getRequestType() const { return m_type; }
    void setUrl(const std::string& url) { m_url = url; }
    const std::string& getUrl() const { return m_url; }
    void setRequestData(const char* data, size_t size) { m_data.assign(data, data + size); }
    const std::vector<char>& getRequestData() const { return m_data; }
    void setTag(const std::string& tag) { m_tag = tag; }
    const std::string& getTag() const { return m_tag; }
    void setHeaders(const std::vector<std::string>& headers) { m_headers = headers; }
    const std::vector<std::string>& getHeaders() const { return m_headers; }
    // The completion: target (retained until the completion is delivered) and member function.
    void setResponseCallback(Ref* target, SEL_HttpResponse selector);
    Ref* getTarget() const { return m_target; }
    SEL_HttpResponse getSelector() const { return m_selector; }
    void* getUserData() const { return m_userData; }
    void setUserData(void* data) { m_userData = data; }
    // The busy flag byte that the game adds to each request.
    uint8_t getFlag() const { return m_flag; }
    void setFlag(uint8_t flag) { m_flag = flag; }
    // Bounds of this transfer alone, for what its kind may hold or take; 0 keeps the client's.
    void setMaxResponseSize(size_t bytes) { m_maxResponseSize = bytes; }
    size_t getMaxResponseSize() const { return m_maxResponseSize; }
    void setTimeoutForTransfer(int seconds) { m_totalTimeout = seconds; }
    int getTimeoutForTransfer() const { return m_totalTimeout; }
    // A body for a file: the worker writes it to this new file as it arrives (the response's body stays
    // empty), and removes the file when the transfer does not succeed.
    void setResponseFile(const std::string& path) { m_responseFile = path; }
    const std::string& getResponseFile() const { return m_responseFile; }
    // A body past the size bound is cut there and the transfer ends as a success with what came, instead
    // of failing.
    void setCutAtMaxResponseSize(bool cut) { m_cutAtMax = cut; }
    bool getCutAtMaxResponseSize() const { return m_cutAtMax; }

private:
    Type m_type = Type::UNKNOWN;
    std::string m_url;
    std::vector<char> m_data;
    std::string m_tag;
    std::vector<std::string> m_headers;
    Ref* m_target = nullptr;
    SEL_HttpResponse m_selector = nullptr;
    void* m_userData = nullptr;
    uint8_t m_flag = 0;
    size_t m_maxResponseSize = 0;
    int m_totalTimeout = 0;
    std::string m_responseFile;
    bool m_cutAtMax = false;
};

class HttpResponse : public Ref {
public:
    explicit HttpResponse(HttpRequest* request);
    ~HttpResponse() override;

    HttpRequest* getHttpRequest() const { return m_request; }
    // True when the transfer completed and the response code is 2xx (or 226 for FTP).
    bool isSucceed() const { return m_succeed; }
    void setSucceed(bool ok) { m_succeed = ok; }
    long getResponseCode() const { return m_code; }
    void setResponseCode(long code) { m_code = code; }
    std::vector<char>* getResponseData() { return &m_body; }
    const std::vector<char>& getResponseBody() const { return m_body; }
    void setResponseData(std::vector<char> body) { m_body = std::move(body); }
    const std::string& getErrorBuffer() const { return m_error; }
    void setErrorBuffer(const std::string& e) { m_error = e; }
    // The transfer stopped because the body passed its size bound (it is not succeeded).
    bool isTooLarge() const { return m_tooLarge; }
    void setTooLarge(bool tooLarge) { m_tooLarge = tooLarge; }

private:
    HttpRequest* m_request;  // retained
    bool m_succeed = false;
    bool m_tooLarge = false;
    long m_code = 0;
    std::vector<char> m_body;
    std::string m_error;
};

// The transfer client: one worker thread runs every queued transfer side by side, so a slow one holds no
// other back; each completion is handed to the rendering thread (through the main queue) and delivered
// there during the frame.
class HttpClient {
public:
    static HttpClient* getInstance();
    // Stops the worker; transfers in flight are abandoned and their completions are never delivered.
    static void destroyInstance();

    // Queues the request (retained until its completion is delivered). The URL, body and headers are
    // copied here, so the same object may be changed or sent again while it is in flight.
    // A transfer that gets no answer (closed port, time-out) fails with response code 0 and curl's error
    // text.
    void send(HttpRequest* request);
    // Transfers sent whose completion is not yet on the main queue: 0 means the next frame delivers every
    // answer there is (a frame-stepped run waits for it instead of for time).
    size_t getUnansweredCount() const;
    void setTimeoutForConnect(int seconds);
    int getTimeoutForConnect() const;
    // The read time-out is the longest stall without a byte arriving. Both apply to requests sent afterwards.
    void setTimeoutForRead(int seconds);
    int getTimeoutForRead() const;
    // The longest a whole transfer may take, however steadily its bytes trickle in.
    void setTimeoutForTransfer(int seconds);
    int getTimeoutForTransfer() const;
    // A body above this size fails the transfer, so a runaway server cannot exhaust memory.
    void setMaxResponseSize(size_t bytes);
    size_t getMaxResponseSize() const;
    // Transfers sent whose completion has not been delivered yet (rendering thread only): a test that steps
    // frames waits on it for an answer instead of letting simulated time run.
    size_t pendingTransfers() const;

    struct Impl;

private:
    HttpClient();
    ~HttpClient();
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
