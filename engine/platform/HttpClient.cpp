#include "engine/platform/HttpClient.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/MainQueue.h"

namespace engine {

HttpRequest::~HttpRequest() = default;

void HttpRequest::setResponseCallback(Ref* target, SEL_HttpResponse selector) {
    m_target = target;
    m_selector = selector;
}

HttpResponse::HttpResponse(HttpRequest* request) : m_request(request) {
    if (m_request) m_request->retain();
}

HttpResponse::~HttpResponse() {
    if (m_request) m_request->release();
}

namespace {

constexpr int kDefaultConnectTimeout = 30;
constexpr int kDefaultReadTimeout = 60;
constexpr int kDefaultTotalTimeout = 300;
constexpr size_t kDefaultMaxResponseSize = size_t{256} << 20;

// What the worker needs of a request, copied on the rendering thread: the worker never touches an engine
// object, whose reference counts are not thread-safe.
struct Job {
    uint64_t id = 0;
    HttpRequest::Type type = HttpRequest::Type::UNKNOWN;
    std::string url;
    std::vector<char> body;
    std::vector<std::string> headers;
    long connectTimeout = kDefaultConnectTimeout;
    long readTimeout = kDefaultReadTimeout;
    long totalTimeout = kDefaultTotalTimeout;
    size_t maxResponseSize = kDefaultMaxResponseSize;
    std::string responseFile;
    bool cutAtMax = false;
};

struct Result {
    bool succeed = false;
    bool tooLarge = false;
    long code = 0;
    std::vector<char> body;
    std::string error;
};

struct Sink {
    std::vector<char>* body;
    size_t max;
    bool overflow = false;
    int fd = -1;  // the response file, when the body goes to one
    size_t size = 0;
    bool writeFailed = false;
    bool cutAtMax = false;  // keeps what fits and ends the transfer
};

size_t writeBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    size_t n = size * count;
    if (n > sink->max - std::min(sink->max, sink->size)) {
        sink->overflow = true;
        if (!sink->cutAtMax) return 0;  // aborts the transfer
        n = sink->max - std::min(sink->max, sink->size);
        if (n > 0 && sink->fd < 0) sink->body->insert(sink->body->end(), data, data + n);
        if (n > 0 && sink->fd >= 0 && ::write(sink->fd, data, n) != ssize_t(n)) sink->writeFailed = true;
        sink->size += n;
        return 0;  // ends the transfer with what fits
    }
    if (sink->fd >= 0) {
        for (size_t done = 0; done < n;) {
            ssize_t w = ::write(sink->fd, data + done, n - done);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                sink->writeFailed = true;
                return 0;
            }
            done += size_t(w);
        }
    } else {
        sink->body->insert(sink->body->end(), data, data + n);
    }
    sink->size += n;
    return n;
}

bool isFtpUrl(const std::string& url) {
    return url.size() >= 6 && strncasecmp(url.c_str(), "ftp://", 6) == 0;
}

std::once_flag g_curlInit;

}  // namespace

struct HttpClient::Impl {
    struct InFlight {
        RefPtr<HttpRequest> request;
        RefPtr<Ref> target;
        SEL_HttpResponse selector = nullptr;
    };
    // A transfer on the multi handle (worker thread only).
    struct Active {
        uint64_t id = 0;
        std::string orderedUrl;  // set for a POST: the next POST to that URL waits for this one
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        char errorBuffer[CURL_ERROR_SIZE] = {0};
        size_t maxResponseSize = 0;
        std::string responseFile;
        Result result;
        Sink sink{nullptr, 0};
        // A transfer abandoned or failed leaves no part of its file.
        ~Active() {
            if (sink.fd < 0) return;
            ::close(sink.fd);
            ::unlink(responseFile.c_str());
        }
    };

    explicit Impl(HttpClient* client) : owner(client) {
        std::call_once(g_curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        multi = curl_multi_init();
        worker = std::thread([this] { run(); });
    }

    ~Impl() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stop = true;
        }
        cv.notify_all();
        if (multi) curl_multi_wakeup(multi);
        worker.join();
        if (multi) curl_multi_cleanup(multi);
        // Abandoned transfers: their requests and targets are let go without a call.
        inFlight.clear();
    }

    void run();
    // Sets the transfer up and adds it to the multi handle; false (with the result filled) when it cannot
    // start.
    bool begin(const Job& job, Active& active, Result& failed);
    static void finish(Active& active, CURLcode code);
    void post(uint64_t id, Result result);
    void deliver(uint64_t id, Result& result);

    HttpClient* owner;

    // Rendering thread only.
    std::unordered_map<uint64_t, InFlight> inFlight;
    uint64_t nextId = 1;
    long connectTimeout = kDefaultConnectTimeout;
    long readTimeout = kDefaultReadTimeout;
    long totalTimeout = kDefaultTotalTimeout;
    size_t maxResponseSize = kDefaultMaxResponseSize;
    // Completions already posted to the main queue check this, so none reaches a client that is gone.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
    std::weak_ptr<int> life = alive;

    // Shared with the worker.
    std::mutex mutex;
    std::condition_variable cv;
    std::deque<Job> queue;
    std::atomic<bool> stop{false};
    // Sent and not yet posted to the main queue.
    std::atomic<size_t> unposted{0};
    CURLM* multi = nullptr;
    std::thread worker;
};

void HttpClient::Impl::post(uint64_t id, Result result) {
    // Counted down after the post, so that a caller who sees 0 finds the completion queued.
    struct Posted {
        std::atomic<size_t>& count;
        ~Posted() { --count; }
    } posted{unposted};
    MainQueue::getInstance().post([weak = life, self = this, id, result = std::move(result)]() mutable {
        if (weak.expired()) return;
        self->deliver(id, result);
    });
}

// Transfers run side by side on the multi handle: a slow photo or file download never holds back a
// game-server request queued after it. POSTs to one URL (the game server's page, the log page) still go
// one at a time, in the order they were sent, as the server expects.
void HttpClient::Impl::run() {
    std::unordered_map<CURL*, std::unique_ptr<Active>> active;
    std::deque<Job> waiting;
    std::unordered_set<std::string> postingTo;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex);
            if (active.empty() && waiting.empty())
                cv.wait(lock, [this] { return stop.load() || !queue.empty(); });
            if (stop) break;
            for (Job& job : queue) waiting.push_back(std::move(job));
            queue.clear();
        }
        std::unordered_set<std::string> blocked = postingTo;
        for (auto it = waiting.begin(); it != waiting.end();) {
            bool ordered = it->type == HttpRequest::Type::POST;
            if (ordered && blocked.count(it->url)) {
                ++it;
                continue;
            }
            auto a = std::make_unique<Active>();
            Result failed;
            if (!begin(*it, *a, failed)) {
                post(it->id, std::move(failed));
            } else {
                if (ordered) {
                    a->orderedUrl = it->url;
                    postingTo.insert(it->url);
                    blocked.insert(it->url);
                }
                active.emplace(a->easy, std::move(a));
            }
            it = waiting.erase(it);
        }
        if (active.empty() || !multi) continue;
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = active.find(msg->easy_handle);
            if (it == active.end()) continue;
            Active& done = *it->second;
            finish(done, msg->data.result);
            curl_multi_remove_handle(multi, done.easy);
            curl_slist_free_all(done.headers);
            curl_easy_cleanup(done.easy);
            if (!stop) post(done.id, std::move(done.result));
            if (!done.orderedUrl.empty()) postingTo.erase(done.orderedUrl);
            active.erase(it);
        }
        if (stop) break;
        // Woken early by curl_multi_wakeup when a request is queued or the client stops.
        if (!active.empty()) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    for (auto& [easy, a] : active) {
        curl_multi_remove_handle(multi, easy);
        curl_slist_free_all(a->headers);
        curl_easy_cleanup(easy);
    }
}

bool HttpClient::Impl::begin(const Job& job, Active& a, Result& failed) {
    bool ftp = isFtpUrl(job.url);
    if (job.type == HttpRequest::Type::UNKNOWN || (ftp && job.type != HttpRequest::Type::GET)) {
        failed.error = ftp ? "only downloads are supported over ftp" : "request type not set";
        return false;
    }
    CURL* easy = curl_easy_init();
    if (!easy || !multi) {
        if (easy) curl_easy_cleanup(easy);
        failed.error = "cannot start a transfer";
        return false;
    }
    a.id = job.id;
    a.easy = easy;
    a.maxResponseSize = job.maxResponseSize;
    a.sink = Sink{&a.result.body, job.maxResponseSize};
    a.sink.cutAtMax = job.cutAtMax;
    if (!job.responseFile.empty()) {
        a.sink.fd =
            ::open(job.responseFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (a.sink.fd < 0) {
            curl_easy_cleanup(easy);
            a.easy = nullptr;
            failed.error = "cannot write " + job.responseFile;
            return false;
        }
        a.responseFile = job.responseFile;
    }
    curl_easy_setopt(easy, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, a.errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &a.sink);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, job.connectTimeout);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, job.readTimeout);
    // A server that trickles a byte now and then passes the low-speed limit: the whole transfer is capped.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, job.totalTimeout);
    // URLs come from servers (photos, download host): never let one reach a local file or another protocol.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,ftp");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);

    for (const auto& h : job.headers) a.headers = curl_slist_append(a.headers, h.c_str());
    if (!ftp && job.type == HttpRequest::Type::POST) {
        // No "100 Continue" round trip before larger bodies.
        a.headers = curl_slist_append(a.headers, "Expect:");
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job.body.size()));
        // Copied: the job goes once the transfer is set up.
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, job.body.empty() ? "" : job.body.data());
    } else if (!ftp) {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    if (a.headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, a.headers);

    if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
        curl_slist_free_all(a.headers);
        curl_easy_cleanup(easy);
        failed.error = "cannot start a transfer";
        return false;
    }
    return true;
}

void HttpClient::Impl::finish(Active& a, CURLcode code) {
    Result& result = a.result;
    curl_easy_getinfo(a.easy, CURLINFO_RESPONSE_CODE, &result.code);
    // 226 is FTP's "transfer complete"; any 2xx counts for both.
    result.succeed = code == CURLE_OK && result.code >= 200 && result.code < 300;
    // A body cut at its bound is what was asked for, whatever the server would have sent after it (an FTP
    // transfer stopped there still says 150, "opening data connection"); an error page is no body.
    if (a.sink.overflow && a.sink.cutAtMax) result.succeed = result.code >= 100 && result.code < 400;
    if (a.sink.fd >= 0) {
        const bool closed = ::close(a.sink.fd) == 0;
        a.sink.fd = -1;
        if (!closed) a.sink.writeFailed = true;
        if (a.sink.writeFailed) result.succeed = false;
        if (!result.succeed) ::unlink(a.responseFile.c_str());
    }
    if (a.sink.writeFailed) {
        result.error = "cannot write " + a.responseFile;
    } else if (a.sink.overflow && a.sink.cutAtMax) {
        result.error.clear();
    } else if (a.sink.overflow) {
        result.succeed = false;
        result.tooLarge = true;
        result.error = "response larger than " + std::to_string(a.maxResponseSize) + " bytes";
    } else if (code != CURLE_OK) {
        result.error = a.errorBuffer[0] ? a.errorBuffer : curl_easy_strerror(code);
    } else if (!result.succeed) {
        result.error = "response code " + std::to_string(result.code);
    }
}

void HttpClient::Impl::deliver(uint64_t id, Result& result) {
    auto it = inFlight.find(id);
    if (it == inFlight.end()) return;
    // Taken off the list first: the callback may send again or destroy this client.
    InFlight entry = std::move(it->second);
    inFlight.erase(it);

    auto* response = new HttpResponse(entry.request.get());
    response->setSucceed(result.succeed);
    response->setResponseCode(result.code);
    response->setResponseData(std::move(result.body));
    response->setErrorBuffer(result.error);
    response->setTooLarge(result.tooLarge);
    if (entry.target && entry.selector) (entry.target.get()->*entry.selector)(owner, response);
    response->release();
}

namespace {
HttpClient* s_instance = nullptr;
}

HttpClient* HttpClient::getInstance() {
    if (!s_instance) {
        // The worker stops at exit before any static that was made before the client (the connector that
        // owns it, the main queue) goes: exit handlers run in the reverse order of their registration,
        // interleaved with the statics' destructors.
        static const bool registered = (std::atexit(&HttpClient::destroyInstance), true);
        (void)registered;
        s_instance = new HttpClient();
    }
    return s_instance;
}

void HttpClient::destroyInstance() {
    HttpClient* client = s_instance;
    s_instance = nullptr;
    delete client;
}

HttpClient::HttpClient() : m_impl(std::make_unique<Impl>(this)) {}

size_t HttpClient::getUnansweredCount() const {
    return m_impl->unposted.load();
}

HttpClient::~HttpClient() = default;

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    Impl& impl = *m_impl;
    Job job;
    job.id = impl.nextId++;
    job.type = request->getRequestType();
    job.url = request->getUrl();
    job.body = request->getRequestData();
    job.headers = request->getHeaders();
    job.connectTimeout = impl.connectTimeout;
    job.readTimeout = impl.readTimeout;
    job.totalTimeout = impl.totalTimeout;
    job.maxResponseSize = impl.maxResponseSize;
    job.responseFile = request->getResponseFile();
    job.cutAtMax = request->getCutAtMaxResponseSize();
    // A request may only narrow the client's bounds.
    if (request->getTimeoutForTransfer() > 0)
        job.totalTimeout = std::min<long>(job.totalTimeout, request->getTimeoutForTransfer());
    if (request->getMaxResponseSize() > 0)
        job.maxResponseSize = std::min(job.maxResponseSize, request->getMaxResponseSize());
    impl.inFlight.emplace(job.id, Impl::InFlight{request, request->getTarget(), request->getSelector()});
    ++impl.unposted;
    {
        std::lock_guard<std::mutex> lock(impl.mutex);
        impl.queue.push_back(std::move(job));
    }
    impl.cv.notify_one();
    if (impl.multi) curl_multi_wakeup(impl.multi);
}

void HttpClient::setTimeoutForConnect(int seconds) {
    m_impl->connectTimeout = std::max(1, seconds);
}
int HttpClient::getTimeoutForConnect() const {
    return static_cast<int>(m_impl->connectTimeout);
}
void HttpClient::setTimeoutForRead(int seconds) {
    m_impl->readTimeout = std::max(1, seconds);
}
int HttpClient::getTimeoutForRead() const {
    return static_cast<int>(m_impl->readTimeout);
}
void HttpClient::setTimeoutForTransfer(int seconds) {
    m_impl->totalTimeout = std::max(1, seconds);
}
int HttpClient::getTimeoutForTransfer() const {
    return static_cast<int>(m_impl->totalTimeout);
}
void HttpClient::setMaxResponseSize(size_t bytes) {
    m_impl->maxResponseSize = bytes;
}
size_t HttpClient::getMaxResponseSize() const {
    return m_impl->maxResponseSize;
}
size_t HttpClient::pendingTransfers() const {
    return m_impl->inFlight.size();
}

}  // namespace engine
