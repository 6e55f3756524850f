/*
 * Runs the HTTP client against small loopback servers and checks what reaches the completion
 * callback. Transfers run off the test thread and post their completions to MainQueue, where they
 * wait until someone drains it: pumpUntil does so in a loop, while waitPosted only watches the
 * queue fill. Recorder copies each response into a Got, and the tests judge those copies. Requests
 * and recorders are reference counted; a test gives up its own reference when done, and the client
 * holds others while a transfer is in flight. Each fixture destroys the client on teardown, so
 * limits set on it do not reach the next test.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <thread>

#include "engine/base/MainQueue.h"
#include "engine/platform/HttpClient.h"
#include "support/TestDirs.h"
#include "tools/lib/LoopbackFtpServer.h"
#include "tools/lib/LoopbackHttpServer.h"
#include "tools/lib/OneConnectionServer.h"

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using engine::MainQueue;
using testsupport::LoopbackHttpServer;

namespace {

// Copy of what a completion delivered, taken inside the callback so that a test can look at it
// afterwards.
struct Got {
    bool ok = false;
    long code = 0;
    std::string body;
    std::string error;
    std::string tag;
    uint8_t flag = 0;
    bool tooLarge = false;
    // For comparing addresses only. No reference is taken, so the request may be gone by the time
    // a test looks at this.
    HttpRequest* request = nullptr;
    std::thread::id thread;
};

// Completion target that records what it got and notes its own destruction.
class Recorder : public engine::Ref {
public:
    explicit Recorder(bool* deleted = nullptr) : m_deleted(deleted) {}
    ~Recorder() override {
        // The flag belongs to the test and must outlive the recorder; it is optional here, unlike
        // in TrackedRequest.
        if (m_deleted) *m_deleted = true;
    }
    void onDone(HttpClient* client, HttpResponse* response) {
        Got g;
        g.ok = response->isSucceed();
        g.code = response->getResponseCode();
        g.body.assign(response->getResponseBody().begin(), response->getResponseBody().end());
        g.error = response->getErrorBuffer();
        g.tooLarge = response->isTooLarge();
        g.request = response->getHttpRequest();
        g.tag = g.request->getTag();
        g.flag = g.request->getFlag();
        g.thread = std::this_thread::get_id();
        got.push_back(g);
        // Runs after the copy is stored, so a hook that resends the request or destroys the client
        // does so with this result already recorded.
        if (then) then(client, response);
    }
    std::vector<Got> got;
    std::function<void(HttpClient*, HttpResponse*)> then;

private:
    bool* m_deleted;
};

// Request that notes its own destruction, to show when the client lets go of it. The flag pointer
// must not be null.
class TrackedRequest : public HttpRequest {
public:
    explicit TrackedRequest(bool* deleted) : m_deleted(deleted) {}
    ~TrackedRequest() override { *m_deleted = true; }

private:
    bool* m_deleted;
};

// Returns a request on which the caller owns one reference, to be released after sending. A
// subclass object can be passed in as into, and is then set up instead of a new one.
HttpRequest* makeRequest(HttpRequest::Type type, const std::string& url, Recorder* target,
                         const std::string& tag = "", uint8_t flag = 0, HttpRequest* into = nullptr) {
    HttpRequest* r = into ? into : new HttpRequest();
    r->setRequestType(type);
    r->setUrl(url);
    r->setTag(tag);
    r->setFlag(flag);
    if (target) r->setResponseCallback(target, httpresponse_selector(Recorder::onDone));
    return r;
}

// Drains the main queue as frames would until the condition holds.
bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 15000) {
    // A steady clock, so a change of the system time neither cuts the wait short nor extends it.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        MainQueue::getInstance().drain();
        // Asked after the drain and before the deadline is looked at, so a condition met by the
        // last drain still counts.
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Waits for completions to be posted without running them. Tests of what happens between posting
// and draining need this instead of pumpUntil.
bool waitPosted(size_t count, int timeoutMs = 15000) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (MainQueue::getInstance().pending() < count) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// A port on which nothing listens.
uint16_t closedPort() {
    // Binding with port 0, from the zeroed address, lets the system pick a free port. getsockname
    // then tells which one, and closing the socket leaves it without a listener.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

// Test data that holds all 256 byte values, zero included, once it is long enough. The i / 256
// term shifts each block: byte 0 is 0 and byte 256 is 1792 + 1 = 1 mod 256, so a lost or repeated
// 256-byte block changes the contents.
std::string allBytes(size_t size) {
    std::string s(size, '\0');
    for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    return s;
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The queue is shared by the process: completions left by an earlier test must not count
        // in this one.
        MainQueue::getInstance().clear();
        ASSERT_TRUE(server.start());
    }
    void TearDown() override {
        // The client goes first, so no transfer is left to post. The drain then empties the queue,
        // and only after that is the server stopped.
        HttpClient::destroyInstance();
        MainQueue::getInstance().drain();
        server.stop();
    }
    LoopbackHttpServer server;
};

}  // namespace

TEST_F(HttpClientTest, StatusCodesBodiesTagsAndFlagsComeBack) {
    // The length 6 is given because the body contains zero bytes; without it the string would end
    // after the first letter.
    const std::string zeroBody("a\0b\0\xff\0", 6);
    server.setHandler("/ok", [&](const auto&) { return LoopbackHttpServer::Response{200, zeroBody}; });
    server.setHandler("/created", [](const auto&) { return LoopbackHttpServer::Response{201, ""}; });
    server.setHandler("/err", [](const auto&) { return LoopbackHttpServer::Response{500, "boom"}; });

    struct Case {
        HttpRequest::Type type;
        std::string path;
        bool ok;
        long code;
        std::string body;
    };
    // An error status still brings its body. The UNKNOWN type asks for a path that would answer
    // 200, so code 0 and an empty body show that it was not carried out as a GET.
    const std::vector<Case> cases = {
        {HttpRequest::Type::GET, "/ok", true, 200, zeroBody},
        {HttpRequest::Type::GET, "/created", true, 201, ""},
        {HttpRequest::Type::GET, "/nowhere", false, 404, "not found"},
        {HttpRequest::Type::POST, "/err", false, 500, "boom"},
        {HttpRequest::Type::UNKNOWN, "/ok", false, 0, ""},
    };
    auto* rec = new Recorder();
    for (size_t i = 0; i < cases.size(); ++i) {
        // Tags end in one digit, so sorting them as text gives back the order of the cases. Flags
        // start at 1 and so differ from the default of 0.
        HttpRequest* r = makeRequest(cases[i].type, server.url(cases[i].path), rec, "tag" + std::to_string(i),
                                     static_cast<uint8_t>(i + 1));
        HttpClient::getInstance()->send(r);
        r->release();
    }
    ASSERT_TRUE(pumpUntil([&] { return rec->got.size() == cases.size(); }));
    // Downloads run side by side: they may finish in any order.
    std::sort(rec->got.begin(), rec->got.end(), [](const Got& a, const Got& b) { return a.tag < b.tag; });
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].path);
        const Got& g = rec->got[i];
        EXPECT_EQ(g.tag, "tag" + std::to_string(i));
        EXPECT_EQ(g.flag, i + 1);
        EXPECT_EQ(g.ok, cases[i].ok);
        EXPECT_EQ(g.code, cases[i].code);
        EXPECT_EQ(g.body, cases[i].body);
        // An error text is there exactly when the request failed, also for a 404 or 500 that the
        // server answered in full.
        EXPECT_EQ(g.error.empty(), cases[i].ok);
    }
    rec->release();
}

TEST_F(HttpClientTest, PostBodyAndHeadersArriveIntact) {
    server.setHandler("/Main.aspx", [](const LoopbackHttpServer::Request& r) {
        return LoopbackHttpServer::Response{200, r.body};
    });
    // 6 + 204800 bytes with zero bytes among them: the length has to be carried along, and the
    // body is far too long for a single small write.
    const std::string body = "param=" + allBytes(200 * 1024);
    auto* rec = new Recorder();
    HttpRequest* r = makeRequest(HttpRequest::Type::POST, server.url("/Main.aspx"), rec, "POST");
    r->setRequestData(body.data(), body.size());
    r->setHeaders({"X-Quirbos: 7"});
    HttpClient::getInstance()->send(r);
    r->release();
    ASSERT_TRUE(pumpUntil([&] { return rec->got.size() == 1; }));
    EXPECT_TRUE(rec->got[0].ok);
    EXPECT_EQ(rec->got[0].body, body);

    auto seen = server.requests();
    // Exactly one request reached the server, so the large body was not sent twice.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].path, "/Main.aspx");
    EXPECT_EQ(seen[0].body, body);
    EXPECT_EQ(seen[0].headers["x-quirbos"], "7");
    rec->release();
}

TEST_F(HttpClientTest, ClosedPortFailsWithCodeZeroAndAnErrorText) {
    auto* rec = new Recorder();
    HttpRequest* r = makeRequest(HttpRequest::Type::GET,
                                 "http://127.0.0.1:" + std::to_string(closedPort()) + "/x", rec, "t", 1);
    HttpClient::getInstance()->send(r);
    r->release();
    ASSERT_TRUE(pumpUntil([&] { return rec->got.size() == 1; }));
    EXPECT_FALSE(rec->got[0].ok);
    // Without a connection there is no status to report, so the code stays 0 and only the error
    // text tells of the failure. The flag still comes back.
    EXPECT_EQ(rec->got[0].code, 0);
    EXPECT_FALSE(rec->got[0].error.empty());
    EXPECT_EQ(rec->got[0].flag, 1);
    rec->release();
}

TEST_F(HttpClientTest, CompletionWaitsForTheDrainAndRunsOnTheDrainingThread) {
    server.setHandler("/ok", [](const auto&) { return LoopbackHttpServer::Response{200, "x"}; });
    auto* rec = new Recorder();
    HttpRequest* r = makeRequest(HttpRequest::Type::GET, server.url("/ok"), rec);
    HttpClient::getInstance()->send(r);
    r->release();
    ASSERT_TRUE(waitPosted(1));
    // Time for a completion to run by itself, if it wrongly could. Only a drain may call the
    // recorder.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(rec->got.empty());

    // The test thread waits meanwhile, so the drain thread stands in for the rendering thread.
    std::thread::id drainer;
    // The drain happens on a thread that neither sent the request nor carried it, so a match below
    // can come only from draining there. The join makes reading the thread id safe.
    std::thread frame([&] {
        drainer = std::this_thread::get_id();
        MainQueue::getInstance().drain();
    });
    frame.join();
    ASSERT_EQ(rec->got.size(), 1u);
    EXPECT_EQ(rec->got[0].thread, drainer);
    rec->release();
}

TEST_F(HttpClientTest, TargetAndRequestAreHeldOnlyWhileInFlight) {
    server.setHandler("/ok", [](const auto&) { return LoopbackHttpServer::Response{200, "x"}; });
    bool recDeleted = false, reqDeleted = false;
    auto* rec = new Recorder(&recDeleted);
    HttpRequest* r =
        makeRequest(HttpRequest::Type::GET, server.url("/ok"), rec, "", 0, new TrackedRequest(&reqDeleted));
    HttpClient::getInstance()->send(r);
    // One reference is the test's own, the other is held for the request in flight.
    EXPECT_EQ(rec->getReferenceCount(), 2u);
    // The caller lets go of both at once, as the game does after sending.
    r->release();
    rec->release();
    // With the test's references gone, only the client's keep the two alive.
    EXPECT_FALSE(recDeleted);
    EXPECT_FALSE(reqDeleted);

    bool called = false;
    // Setting the hook after sending is fine, since no completion runs before the pump. It also
    // shows that the recorder is still alive during its own callback.
    rec->then = [&](HttpClient*, HttpResponse*) { called = !recDeleted; };
    // The recorder goes away once the completion has been delivered. From here on rec must not be
    // used.
    ASSERT_TRUE(pumpUntil([&] { return recDeleted; }));
    EXPECT_TRUE(called);
    EXPECT_TRUE(reqDeleted);
}

TEST_F(HttpClientTest, AFailedRequestIsResentAsItIs) {
    int calls = 0;
    // The first call answers 503 and the second 200, so the retry sent from the callback ends the
    // chain.
    server.setHandler("/flaky", [&](const auto&) {
        return LoopbackHttpServer::Response{++calls == 1 ? 503 : 200, "done"};
    });
    auto* rec = new Recorder();
    HttpRequest* r = makeRequest(HttpRequest::Type::POST, server.url("/flaky"), rec, "POST", 1);
    r->setRequestData("param=abc", 9);
    // The player's retry: the same object, sent again from the completion.
    rec->then = [](HttpClient* client, HttpResponse* response) {
        if (!response->isSucceed()) client->send(response->getHttpRequest());
    };
    HttpClient::getInstance()->send(r);
    ASSERT_TRUE(pumpUntil([&] { return rec->got.size() == 2; }));
    EXPECT_FALSE(rec->got[0].ok);
    EXPECT_TRUE(rec->got[1].ok);
    // The second result belongs to the same object, so its body, tag and callback must have
    // outlived the first transfer.
    EXPECT_EQ(rec->got[1].request, r);
    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].body, "param=abc");
    EXPECT_EQ(seen[1].body, "param=abc");
    // Both sends have given back their references; only the one from makeRequest is left.
    EXPECT_EQ(r->getReferenceCount(), 1u);
    r->release();
    rec->release();
}

TEST_F(HttpClientTest, ReadTimeOutEndsAStalledTransfer) {
    auto* client = HttpClient::getInstance();
    // The defaults, 30 for connecting and 60 for reading, are checked before one is changed. A new
    // client has them because the previous one was destroyed on teardown.
    EXPECT_EQ(client->getTimeoutForConnect(), 30);
    EXPECT_EQ(client->getTimeoutForRead(), 60);
    client->setTimeoutForRead(1);
    EXPECT_EQ(client->getTimeoutForRead(), 1);

    // Holds the handler back until the test lets it answer. The future is shared so that the
    // handler can keep its own copy.
    std::promise<void> release;
    auto released = release.get_future().share();
    server.setHandler("/stall", [released](const auto&) {
        released.wait();
        return LoopbackHttpServer::Response{200, "late"};
    });
    auto* rec = new Recorder();
    HttpRequest* r = makeRequest(HttpRequest::Type::GET, server.url("/stall"), rec);
    client->send(r);
    r->release();
    // The outcome is kept aside so that the handler is let go first in either case; the ASSERT
    // would leave the test at once on failure.
    bool done = pumpUntil([&] { return rec->got.size() == 1; });
    release.set_value();
    ASSERT_TRUE(done);
    EXPECT_FALSE(rec->got[0].ok);
    EXPECT_FALSE(rec->got[0].error.empty());
    rec->release();
}

TEST_F(HttpClientTest, OversizedBodyFails) {
    server.setHandler("/big", [](const auto&) {
        return LoopbackHttpServer::Response{200, std::string(4096, 'x')};
    });
    // The body has 4096 bytes, well over this limit. The error text has to name the limit, which
    // the check for "1000" relies on.
    HttpClient::getInstance()->setMaxResponseSize(1000);
    auto* rec = new Recorder();
    HttpRequest* r = makeRequest(HttpRequest::Type::GET, server.url("/big"), rec);
    HttpClient::getInstance()->send(r);
    r->release();
    ASSERT_TRUE(pumpUntil([&] { return rec->got.size() == 1; }));
    EXPECT_FALSE(rec->got[0].ok);
    EXPECT_NE(rec->got[0].error.find("1000"), std::string::npos);
    rec->release();
}

// A body past the bound: it fails and says so by default; a request that asks for a cut gets the first
// bytes as a success, also from a server that never stops; a body for a file goes there as it arrives.
TEST_F(HttpClientTest, ABodyPastItsBoundFailsIsCutOrGoesToItsFile) {
    server.setHandler("/big", [](const auto&) {
        return LoopbackHttpServer::Response{200, std::string(300 * 1024, 'x')};
    });
    // Its body has no end, so a transfer from it can succeed only by being cut at the bound.
    testsupport::EndlessServer endless;
    auto* rec = new Recorder();
    const std::string file = testsupport::FreshTestDir("qb_http_file_") + "body.bin";
    struct Case {
        const char* tag;
        std::string url;
        bool cut;
        std::string file;
    } cases[] = {{"capped", server.url("/big"), false, ""},
                 {"cut", server.url("/big"), true, ""},
                 {"endless cut", endless.url(), true, ""},
                 {"to a file", server.url("/big"), false, file}};
    for (const Case& c : cases) {
        HttpRequest* r = makeRequest(HttpRequest::Type::GET, c.url, rec, c.tag);
        // The body has 307200 bytes: over 65535 for the first three cases, under 1048576 for the
        // file, which therefore arrives whole.
        r->setMaxResponseSize(c.file.empty() ? 65535 : 1024 * 1024);
        r->setCutAtMaxResponseSize(c.cut);
        r->setResponseFile(c.file);
        HttpClient::getInstance()->send(r);
        r->release();
    }
    // Four transfers that may finish in any order, so the results are told apart by tag and not by
    // position.
    ASSERT_TRUE(pumpUntil([&] { return rec->got.size() == 4; }, 10000));
    for (const Got& g : rec->got) {
        SCOPED_TRACE(g.tag);
        if (g.tag == "capped") {
            EXPECT_FALSE(g.ok);
            EXPECT_TRUE(g.tooLarge);
        } else if (g.tag == "to a file") {
            EXPECT_TRUE(g.ok);
            // What went to the file is not also kept in memory.
            EXPECT_TRUE(g.body.empty());
            EXPECT_EQ(std::filesystem::file_size(file), 300u * 1024);
        } else {
            EXPECT_TRUE(g.ok);
            EXPECT_FALSE(g.tooLarge);
            // Cut to exactly the bound, not to the end of the block in which it was reached.
            EXPECT_EQ(g.body.size(), 65535u);
        }
    }
    // A file download that fails leaves no file.
    std::filesystem::remove(file);
    // The old file was removed above, so one found afterwards could come only from this download,
    // which is over its limit of 1000.
    HttpRequest* r = makeRequest(HttpRequest::Type::GET, server.url("/big"), rec, "file capped");
    r->setMaxResponseSize(1000);
    r->setResponseFile(file);
    HttpClient::getInstance()->send(r);
    r->release();
    ASSERT_TRUE(pumpUntil([&] { return rec->got.size() == 5; }));
    EXPECT_FALSE(rec->got[4].ok);
    EXPECT_FALSE(std::filesystem::exists(file));
    rec->release();
}

// A request's own bounds, for what its kind may hold or take: an endless body stops at its cap as the bytes
// arrive, a trickle at its own total time-out; a request may narrow the client's bounds, never widen them.
TEST_F(HttpClientTest, ARequestsOwnCapAndTimeOutEndItsTransfer) {
    auto* client = HttpClient::getInstance();
    testsupport::EndlessServer endless;
    testsupport::TricklingServer slow;
    auto* rec = new Recorder();
    HttpRequest* list = makeRequest(HttpRequest::Type::GET, endless.url(), rec, "endless");
    // 64 * 1024 = 65536, the number looked for in the error text below.
    list->setMaxResponseSize(64 * 1024);
    client->send(list);
    list->release();
    HttpRequest* answer = makeRequest(HttpRequest::Type::GET, slow.url(), rec, "trickle");
    // Far below the client's default of 300 for a whole transfer, so an end within the 10 seconds
    // of the pump comes from the request's own limit.
    answer->setTimeoutForTransfer(1);
    client->send(answer);
    answer->release();
    ASSERT_TRUE(pumpUntil([&] { return rec->got.size() == 2; }, 10000));
    for (const Got& g : rec->got) {
        SCOPED_TRACE(g.tag);
        EXPECT_FALSE(g.ok);
        EXPECT_FALSE(g.error.empty());
        if (g.tag == "endless") EXPECT_NE(g.error.find("65536"), std::string::npos);
    }

    client->setMaxResponseSize(1000);
    server.setHandler("/big", [](const auto&) {
        return LoopbackHttpServer::Response{200, std::string(4096, 'x')};
    });
    HttpRequest* wide = makeRequest(HttpRequest::Type::GET, server.url("/big"), rec, "wide");
    // The client allows 1000 bytes and the request asks for 1 GiB. The smaller bound counts, so
    // the 4096-byte body still fails.
    wide->setMaxResponseSize(size_t{1} << 30);
    client->send(wide);
    wide->release();
    ASSERT_TRUE(pumpUntil([&] { return rec->got.size() == 3; }));
    EXPECT_FALSE(rec->got[2].ok);
    rec->release();
}

TEST_F(HttpClientTest, LocalFilesAndOtherProtocolsAreRefused) {
    auto* rec = new Recorder();
    for (const char* url : {"file:///etc/hostname", "gopher://127.0.0.1/"}) {
        HttpRequest* r = makeRequest(HttpRequest::Type::GET, url, rec);
        HttpClient::getInstance()->send(r);
        r->release();
    }
    // A refusal is delivered like other results, through the callback; a request that was silently
    // dropped would make this wait run out.
    ASSERT_TRUE(pumpUntil([&] { return rec->got.size() == 2; }));
    for (const Got& g : rec->got) {
        EXPECT_FALSE(g.ok);
        // The file named above exists on many Linux systems, so an empty body shows that nothing
        // was read from it.
        EXPECT_TRUE(g.body.empty());
    }
    rec->release();
}

TEST_F(HttpClientTest, DestroyWithTransfersInFlightCallsNobody) {
    std::promise<void> release;
    auto released = release.get_future().share();
    server.setHandler("/stall", [released](const auto&) {
        released.wait();
        return LoopbackHttpServer::Response{200, "late"};
    });
    bool recDeleted = false, reqDeleted = false;
    auto* rec = new Recorder(&recDeleted);
    HttpRequest* stalled = makeRequest(HttpRequest::Type::GET, server.url("/stall"), rec, "", 0,
                                       new TrackedRequest(&reqDeleted));
    HttpClient::getInstance()->send(stalled);
    HttpRequest* queued = makeRequest(HttpRequest::Type::GET, server.url("/stall"), rec);
    HttpClient::getInstance()->send(queued);
    stalled->release();
    queued->release();
    // At least one request has reached the server, so the client is destroyed in the middle of a
    // real transfer.
    ASSERT_TRUE(server.waitForRequests(1, 15000));

    // Called while the handler is still held back: destroying the client must end the transfers
    // without waiting for their answers.
    HttpClient::destroyInstance();
    release.set_value();
    // Anything posted before or during the destruction would run here, and the recorder must still
    // see nothing.
    MainQueue::getInstance().drain();
    EXPECT_TRUE(rec->got.empty());
    EXPECT_TRUE(reqDeleted);
    // The references held for both requests were given back even though their callbacks never ran.
    EXPECT_EQ(rec->getReferenceCount(), 1u);
    rec->release();
    EXPECT_TRUE(recDeleted);
}

TEST_F(HttpClientTest, PostedCompletionsOfADestroyedClientAreDropped) {
    server.setHandler("/ok", [](const auto&) { return LoopbackHttpServer::Response{200, "x"}; });
    auto* rec = new Recorder();
    // Two completions posted; the first one's callback destroys the client, so the second must not arrive.
    rec->then = [](HttpClient*, HttpResponse*) { HttpClient::destroyInstance(); };
    for (int i = 0; i < 2; ++i) {
        HttpRequest* r = makeRequest(HttpRequest::Type::GET, server.url("/ok"), rec);
        HttpClient::getInstance()->send(r);
        r->release();
    }
    // Both have to be in the queue before the drain starts, so that the second is already waiting
    // when the first destroys the client.
    ASSERT_TRUE(waitPosted(2));
    MainQueue::getInstance().drain();
    EXPECT_EQ(rec->got.size(), 1u);
    // The dropped completion has released its hold on the recorder too.
    EXPECT_EQ(rec->getReferenceCount(), 1u);

    // A completion posted before destroyInstance does not reach the next client either.
    rec->then = nullptr;
    HttpRequest* r = makeRequest(HttpRequest::Type::GET, server.url("/ok"), rec);
    HttpClient::getInstance()->send(r);
    ASSERT_TRUE(waitPosted(1));
    HttpClient::destroyInstance();
    // A new client gets the same request while the old client's completion still waits in the
    // queue. One delivery is right, which brings the total from 1 to 2; a third entry would be the
    // stale one.
    HttpClient::getInstance()->send(r);
    r->release();
    ASSERT_TRUE(pumpUntil([&] { return rec->got.size() == 2; }));
    // Gives a stale completion time and one more drain to show up before the final count.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    MainQueue::getInstance().drain();
    EXPECT_EQ(rec->got.size(), 2u);
    rec->release();
}

namespace {

// Serves a temporary tree that holds one 307200-byte archive. The file is written before the
// server starts, and teardown ends the client before the server, with the tree removed last.
class FtpTest : public ::testing::Test {
protected:
    void SetUp() override {
        MainQueue::getInstance().clear();
        root = testsupport::FreshTestDir("qb_ftp_");
        std::filesystem::create_directories(root / "patch_3" / "Zip");
        payload = allBytes(300 * 1024);
        std::ofstream(root / "patch_3" / "Zip" / "patch_3_0.zip", std::ios::binary) << payload;
        ASSERT_TRUE(ftp.start(root.string()));
    }
    void TearDown() override {
        HttpClient::destroyInstance();
        MainQueue::getInstance().drain();
        ftp.stop();
        std::filesystem::remove_all(root);
    }
    std::filesystem::path root;
    std::string payload;
    testsupport::LoopbackFtpServer ftp;
};

}  // namespace

TEST_F(FtpTest, DownloadsAFileAndFailsOnAMissingOne) {
    auto* rec = new Recorder();
    for (const char* path : {"/patch_3/Zip/patch_3_0.zip", "/patch_3/Zip/patch_3_9.zip"}) {
        HttpRequest* r = makeRequest(HttpRequest::Type::GET, ftp.url(path), rec, path);
        HttpClient::getInstance()->send(r);
        r->release();
    }
    ASSERT_TRUE(pumpUntil([&] { return rec->got.size() == 2; }));
    // The tags are the paths, and "_0.zip" sorts before "_9.zip": entry 0 is the file that exists,
    // whichever finished first.
    std::sort(rec->got.begin(), rec->got.end(), [](const Got& a, const Got& b) { return a.tag < b.tag; });
    EXPECT_TRUE(rec->got[0].ok);
    // Over FTP the code is the server's last reply: 226 means that the transfer is complete, where
    // HTTP would give 200.
    EXPECT_EQ(rec->got[0].code, 226);
    EXPECT_EQ(rec->got[0].body, payload);
    EXPECT_FALSE(rec->got[1].ok);
    EXPECT_TRUE(rec->got[1].body.empty());
    EXPECT_FALSE(rec->got[1].error.empty());
    EXPECT_EQ(rec->got[1].tag, "/patch_3/Zip/patch_3_9.zip");

    // Over FTP a body cut at its bound is a success with its first bytes (the information file's read).
    HttpRequest* cut = makeRequest(HttpRequest::Type::GET, ftp.url("/patch_3/Zip/patch_3_0.zip"), rec, "cut");
    // Less than the 307200 bytes of the archive, so the transfer is stopped early, and that must
    // not count as an error.
    cut->setMaxResponseSize(65535);
    cut->setCutAtMaxResponseSize(true);
    HttpClient::getInstance()->send(cut);
    cut->release();
    ASSERT_TRUE(pumpUntil([&] { return rec->got.size() == 3; }));
    EXPECT_TRUE(rec->got[2].ok) << rec->got[2].error;
    EXPECT_EQ(rec->got[2].body, payload.substr(0, 65535));
    rec->release();
}

// The slow download is sent first. If transfers ran one after another, the POST could finish only
// after it, and "photo" would be the first result instead of "ver".
TEST_F(HttpClientTest, ATricklingDownloadHoldsNoRequestBackAndEndsAtTheTotalTimeOut) {
    auto* client = HttpClient::getInstance();
    EXPECT_EQ(client->getTimeoutForTransfer(), 300);
    // Limits the whole transfer. Bytes keep coming in on this connection, so it is the total that
    // has to end it.
    client->setTimeoutForTransfer(2);
    testsupport::TricklingServer slow;
    server.setHandler("/Main.aspx", [](const auto&) { return LoopbackHttpServer::Response{200, "ver"}; });
    auto* rec = new Recorder();
    HttpRequest* photo = makeRequest(HttpRequest::Type::GET, slow.url(), rec, "photo");
    client->send(photo);
    photo->release();
    HttpRequest* ver = makeRequest(HttpRequest::Type::POST, server.url("/Main.aspx"), rec, "ver");
    client->send(ver);
    ver->release();

    ASSERT_TRUE(pumpUntil([&] { return !rec->got.empty(); }));
    EXPECT_EQ(rec->got[0].tag, "ver");
    EXPECT_TRUE(rec->got[0].ok);
    // The shorter wait leaves room for the total time-out set above, but not for a default of 300.
    ASSERT_TRUE(pumpUntil([&] { return rec->got.size() == 2; }, 6000));
    EXPECT_EQ(rec->got[1].tag, "photo");
    EXPECT_FALSE(rec->got[1].ok);
    EXPECT_EQ(rec->got[1].code, 200);  // the head arrived; the body never finished
    EXPECT_FALSE(rec->got[1].error.empty());
    rec->release();
}

TEST_F(HttpClientTest, PostsToOnePageGoOneAtATimeInOrder) {
    // inside counts the handlers running at the moment, most the highest count seen. They are
    // atomic because the server runs handlers off the test thread.
    std::atomic<int> inside{0}, most{0};
    server.setHandler("/Main.aspx", [&](const LoopbackHttpServer::Request& r) {
        int now = ++inside;
        most = std::max(most.load(), now);
        // The first request takes ten times as long as the others. If the three were sent side by
        // side, "1" and "2" would overtake "0" and raise the count above 1.
        std::this_thread::sleep_for(std::chrono::milliseconds(r.body == "0" ? 200 : 20));
        --inside;
        return LoopbackHttpServer::Response{200, r.body};
    });
    auto* rec = new Recorder();
    for (int i = 0; i < 3; ++i) {
        HttpRequest* r =
            makeRequest(HttpRequest::Type::POST, server.url("/Main.aspx"), rec, std::to_string(i));
        // The temporary string ends with this statement, so the request has to keep its own copy
        // of the byte.
        r->setRequestData(std::to_string(i).c_str(), 1);
        HttpClient::getInstance()->send(r);
        r->release();
    }
    ASSERT_TRUE(pumpUntil([&] { return rec->got.size() == 3; }));
    // Not sorted first, unlike the downloads above: for POSTs to one page the order of arrival is
    // what is tested.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rec->got[i].body, std::to_string(i));
    EXPECT_EQ(most.load(), 1);
    rec->release();
}
