#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <lzf.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/startup/NSettings.h"
#include "battle/NStage.h"
#include "engine/base/MainQueue.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameChat.h"
#include "lobby/NUiGameLobby.h"
#include "model/NGuildInfo.h"
#include "model/NMyInfo.h"
#include "net/CMyTCP.h"
#include "net/NChatInfo.h"
#include "net/NChatPacket.h"
#include "support/ModelFixtures.h"
#include "support/NetTestFixture.h"
#include "support/RecordingScreens.h"
#include "tools/lib/StandInChatServer.h"

namespace {

const unsigned kWord = GetChatFixedWord();

std::string Bytes(std::initializer_list<int> bytes) {
    std::string out;
    for (int b : bytes) out.push_back(static_cast<char>(b));
    return out;
}

// A frame with a header written by hand, so that bad sizes, types and checks can be made.
std::string RawFrame(int size, int type, unsigned check, size_t bytes) {
    std::string out(bytes, '\0');
    out[0] = char(size & 0xFF);
    out[1] = char(size >> 8);
    out[2] = char(type & 0xFF);
    out[3] = char(type >> 8);
    ChatWriteInt(&out[4], int32_t(kWord));
    ChatWriteInt(&out[8], int32_t(check));
    return out;
}

// The other end of a chat connection, written plainly: a listener that the game connects to, or a second
// client of the stand-in server.
class Peer {
public:
    ~Peer() {
        if (fd >= 0) ::close(fd);
        if (listenFd >= 0) ::close(listenFd);
    }
    uint16_t Listen() {
        listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = Loopback(0);
        socklen_t n = sizeof(a);
        ::bind(listenFd, reinterpret_cast<sockaddr*>(&a), sizeof(a));
        ::listen(listenFd, 4);
        getsockname(listenFd, reinterpret_cast<sockaddr*>(&a), &n);
        return ntohs(a.sin_port);
    }
    bool Accept() {
        pollfd p{listenFd, POLLIN, 0};
        if (::poll(&p, 1, 2000) != 1) return false;
        fd = ::accept(listenFd, nullptr, nullptr);
        return fd >= 0;
    }
    bool Connect(uint16_t port) {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = Loopback(port);
        return ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0;
    }
    void Send(const std::string& bytes) {
        ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
    }
    // Reads what is there within the wait into `in`.
    void Read(int waitMs) {
        pollfd p{fd, POLLIN, 0};
        while (::poll(&p, 1, waitMs) == 1) {
            char b[65536];
            ssize_t n = ::recv(fd, b, sizeof(b), 0);
            if (n <= 0) return;
            in.append(b, size_t(n));
            waitMs = 0;
        }
    }
    // Takes the whole frames received so far; false when one cannot be read.
    bool Frames(std::vector<std::string>& out) {
        size_t offset = 0;
        for (;;) {
            int type = 0;
            size_t size = 0;
            eChatFrame scan = ChatFrameScan(in.data() + offset, in.size() - offset, type, size);
            if (scan == eChatFrame::Bad) return false;
            if (scan == eChatFrame::Partial) break;
            out.push_back(in.substr(offset, size));
            offset += size;
        }
        in.erase(0, offset);
        return true;
    }
    static sockaddr_in Loopback(uint16_t port) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port);
        return a;
    }

    int listenFd = -1;
    int fd = -1;
    std::string in;
};

int TypeOf(const std::string& frame) {
    return (unsigned char)frame[2] | ((unsigned char)frame[3] << 8);
}

class Chat : public testsupport::NetTestFixture {
protected:
    void SetUp() override {
        NetTestFixture::SetUp();
        testsupport::ResetModelState();
        Reset();
    }
    void TearDown() override {
        Reset();
        NetTestFixture::TearDown();
    }
    static void Reset() {
        NSingleton<CMyTCP>::ResetInstance();
        NSingleton<NChatInfo>::ResetInstance();
        engine::MainQueue::getInstance().clear();
    }
    // Services the socket as the scenes do, until the condition holds; false on time-out.
    static bool Pump(const std::function<bool()>& done, int timeoutMs = 2000) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            engine::MainQueue::getInstance().drain();
            g_Tcp->Update(0.0f);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    // A game connected to a peer that plays the server.
    void ConnectTo(Peer& peer) {
        g_Tcp->AddServerInfo("127.0.0.1", peer.Listen());
        ASSERT_TRUE(g_Tcp->Init());
        ASSERT_TRUE(peer.Accept());
        ASSERT_TRUE(Pump([] { return g_Tcp->IsConnected(); }));
    }
    static std::string Line(int chatType, const char* text) { return ChatPacketLine(chatType, text, kWord); }
    static std::string Channel(int channel) {
        return ChatPacketInt(eCHAT_PACKET_CHANNEL_CHANGED, channel, kWord);
    }
};

TEST(ChatPacket, EncodesAgainstByteVectors) {
    EXPECT_EQ(ChatPacketInt(5, 42, 0x11223344u),
              Bytes({16, 0, 5, 0, 0x44, 0x33, 0x22, 0x11, 0x59, 0x33, 0x22, 0x11, 42, 0, 0, 0}));
    EXPECT_EQ(ChatPacketInt(7, -1, 0x01020304u),
              Bytes({16, 0, 7, 0, 4, 3, 2, 1, 0x1B, 3, 2, 1, 0xFF, 0xFF, 0xFF, 0xFF}));
    // The check wraps in 32 bits instead of overflowing a signed sum.
    EXPECT_EQ(ChatPacketCheck(16, 3, 0xFFFFFFF0u), 3u);
    std::string line = ChatPacketLine(eCHAT_TYPE_GUILD, "hi", 0x11223344u);
    ASSERT_EQ(line.size(), size_t(kChatLinePacketSize));
    EXPECT_EQ(line.substr(0, 18), Bytes({0x10, 0x02, 3, 0, 0x44, 0x33, 0x22, 0x11, 0x57, 0x35, 0x22, 0x11, 2,
                                         0, 0, 0, 'h', 'i'}));
    EXPECT_EQ(line.find_first_not_of('\0', 18), std::string::npos);
}

TEST(ChatPacket, TextIsBoundedAndCutAtACharacterBoundary) {
    struct Case {
        std::string text;
        size_t kept;
    };
    const std::string e = "\xC3\xA9";  // two bytes
    const Case cases[] = {{std::string(600, 'a'), 511},
                          {std::string(510, 'a') + e, 510},
                          {std::string(509, 'a') + e, 511},
                          {std::string(509, 'a') + "\xE2\x82\xAC", 509},
                          {"", 0}};
    for (const Case& c : cases) {
        std::string line = ChatPacketLine(1, c.text.c_str(), kWord);
        std::string text = ChatFieldText(line.data() + 16);
        EXPECT_EQ(text, c.text.substr(0, c.kept));
        EXPECT_EQ(line[16 + 511], '\0');
    }
    // A received field without any zero byte is read within its 512 bytes.
    std::string full(kChatTextSize, 'x');
    EXPECT_EQ(ChatFieldText(full.data()), std::string(511, 'x'));
}

TEST_F(Chat, SplitAndMergedReadsDispatchEveryFrameInOrder) {
    std::string a = Channel(3), b = Line(eCHAT_TYPE_CHANNEL, "one"), c = Line(eCHAT_TYPE_GUILD, "two");
    std::string all = a + b + c;
    // One byte at a time, then everything in one read.
    for (char byte : all) g_Tcp->OnRecvBytes(&byte, 1);
    g_Tcp->OnRecvBytes(all.data(), int(all.size()));
    EXPECT_EQ(g_pNChatInfo->m_CurChannel, 3);
    ASSERT_EQ(g_pNChatInfo->GetChannelChatCount(), 2);
    EXPECT_EQ(g_pNChatInfo->GetChannelChat(1)->szText, "one");
    ASSERT_EQ(g_pNChatInfo->GetGuildChatCount(), 2);
    EXPECT_EQ(g_pNChatInfo->GetGuildChat(0)->szText, "two");
    EXPECT_EQ(g_pNChatInfo->GetGuildChat(2), nullptr);
    EXPECT_EQ(g_pNChatInfo->GetGuildChat(-1), nullptr);
}

TEST_F(Chat, ABadFrameIsDroppedAloneAndTheFramesAroundItAreRead) {
    struct Case {
        const char* what;
        std::string frame;
    };
    const Case cases[] = {
        {"type 0", RawFrame(16, 0, 16 + kWord, 16)},
        {"type 8", RawFrame(16, 8, 24 + kWord, 16)},
        {"type 8 with a long body", RawFrame(600, 8, 608 + kWord, 600)},
        {"wrong check", RawFrame(16, 6, 23 + kWord, 16)},
        {"wrong check over a long size", RawFrame(600, 6, 7 + kWord, 16)},
        {"size 0", RawFrame(0, 6, 6 + kWord, 16)},
        {"size under the header", RawFrame(11, 4, 15 + kWord, 16)},
        {"size under the channel payload", RawFrame(12, 6, 18 + kWord, 16)},
        {"chat line shorter than its text field", RawFrame(100, 3, 103 + kWord, 100)},
        {"stray bytes", std::string("\x01\x02\x03\xFF\x00\x00\x09", 7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        // The frames in front of and behind the bad one arrive, whether the bytes come at once or one by one.
        std::string bytes = Channel(5) + c.frame + Line(eCHAT_TYPE_CHANNEL, "after") + Channel(9);
        for (bool oneByOne : {false, true}) {
            Reset();
            if (oneByOne)
                for (char byte : bytes) g_Tcp->OnRecvBytes(&byte, 1);
            else
                g_Tcp->OnRecvBytes(bytes.data(), int(bytes.size()));
            EXPECT_EQ(g_pNChatInfo->m_CurChannel, 9);
            ASSERT_EQ(g_pNChatInfo->GetChannelChatCount(), 1);
            EXPECT_EQ(g_pNChatInfo->GetChannelChat(0)->szText, "after");
        }
    }
    // A buffer full of noise never stalls: the next frame behind it is read.
    Reset();
    std::string noise(70000, '\x5A');
    g_Tcp->OnRecvBytes(noise.data(), int(noise.size()));
    std::string next = Channel(4);
    g_Tcp->OnRecvBytes(next.data(), int(next.size()));
    EXPECT_EQ(g_pNChatInfo->m_CurChannel, 4);
    // Types 2, 4, 5 and 7 are framed and ignored; the largest frame fits the buffer.
    Reset();
    std::string ignored = RawFrame(12, 4, 16 + kWord, 12) + ChatPacketInt(5, 8, kWord) +
                          RawFrame(65535, 4, 65539 + kWord, 65535) + Channel(2);
    g_Tcp->OnRecvBytes(ignored.data(), int(ignored.size()));
    EXPECT_EQ(g_pNChatInfo->m_CurChannel, 2);
}

TEST_F(Chat, AChannelNoServerHandsOutIsRefused) {
    g_pNStage->SetSceneType(eSCENE_TYPE_LOBBY);
    auto* chat = testsupport::RecordingUiGameChat::create();
    g_pNLobby->GetUiGameLobbyMgr()->setUiGameChat(chat);
    for (int32_t bad : {-1, kChatMaxChannel + 1, INT32_MIN}) {
        std::string bytes = Channel(3) + Channel(bad) + ChatPacketInt(eCHAT_PACKET_CONNECT, bad, kWord);
        g_Tcp->OnRecvBytes(bytes.data(), int(bytes.size()));
        EXPECT_EQ(g_pNChatInfo->m_CurChannel, 3) << bad;
    }
    EXPECT_EQ(chat->channelUpdates, 3);
    std::string edge = Channel(kChatMaxChannel);
    g_Tcp->OnRecvBytes(edge.data(), int(edge.size()));
    EXPECT_EQ(g_pNChatInfo->m_CurChannel, kChatMaxChannel);
}

TEST_F(Chat, LinesAreFiledByTypeAndKeepTheLastThirty) {
    for (int i = 0; i < 31; ++i) {
        std::string frame = Line(eCHAT_TYPE_NOTICE, ("n" + std::to_string(i)).c_str());
        g_Tcp->OnRecvBytes(frame.data(), int(frame.size()));
    }
    std::string other = Line(9, "nowhere");
    g_Tcp->OnRecvBytes(other.data(), int(other.size()));
    ASSERT_EQ(g_pNChatInfo->GetChannelChatCount(), 30);
    ASSERT_EQ(g_pNChatInfo->GetGuildChatCount(), 30);
    EXPECT_EQ(g_pNChatInfo->GetChannelChat(0)->szText, "n1");
    EXPECT_EQ(g_pNChatInfo->GetGuildChat(29)->szText, "n30");
}

TEST_F(Chat, TheLobbyHearsOfLinesOnlyWhenTheChatScreenExists) {
    g_pNStage->SetSceneType(eSCENE_TYPE_LOBBY);
    auto* lobby = testsupport::RecordingUiGameLobby::create();
    g_pNLobby->GetUiGameLobbyMgr()->setUiGameLobby(lobby);
    std::string frame = Line(eCHAT_TYPE_CHANNEL, "`color;255;0;0;red` plain");
    g_Tcp->OnRecvBytes(frame.data(), int(frame.size()));
    EXPECT_EQ(g_pNChatInfo->GetChannelChatCount(), 1);
    EXPECT_EQ(lobby->chatMsg, "");

    auto* chat = testsupport::RecordingUiGameChat::create();
    g_pNLobby->GetUiGameLobbyMgr()->setUiGameChat(chat);
    std::string both = frame + Channel(5);
    g_Tcp->OnRecvBytes(both.data(), int(both.size()));
    EXPECT_EQ(chat->refreshes, 1);
    EXPECT_EQ(chat->channelUpdates, 1);
    EXPECT_EQ(lobby->chatMsg, "`color;255;0;0;red` plain");
}

TEST_F(Chat, OutgoingLinesAreFormattedByRankAndTab) {
    ASSERT_TRUE(testsupport::LoadStringTable(
        {{1550, "[%s] %s"}, {1554, "<%s> %s"}, {1552, "%s drew %d* %s"}, {1551, "%s %d %s %s"}}));
    ASSERT_TRUE(testsupport::LoadCharTable({{.id = 7, .grade = 2, .name = "Quirb"}}));
    g_pNMyInfo->m_NickName = "Ann";
    Peer server;
    ConnectTo(server);

    g_pNMyInfo->m_PvPRank = 3;
    g_pNChatInfo->SendChatMsg("hello", eCHAT_TYPE_CHANNEL);
    g_pNChatInfo->SendChatMsg("guys", eCHAT_TYPE_GUILD);
    g_pNMyInfo->m_PvPRank = 11;
    g_pNChatInfo->SendChatMsg("plain", eCHAT_TYPE_CHANNEL);
    g_pNChatInfo->SendChatMsg("", eCHAT_TYPE_CHANNEL);
    g_pNChatInfo->SendGotchaMsg(7);
    g_pNChatInfo->SendGotchaMsg(8);     // no such monster
    g_pNChatInfo->SendEvolutionMsg(7);  // its format does not fit: the plain form goes out
    std::string longText(600, 'z');
    g_pNChatInfo->SendChatMsg(longText.c_str(), 5);  // another type: an empty line

    std::vector<std::string> frames;
    ASSERT_TRUE(Pump([&] {
        server.Read(0);
        server.Frames(frames);
        return frames.size() >= 6;
    }));
    std::vector<std::pair<int, std::string>> got;
    for (const std::string& f : frames)
        got.emplace_back(ChatReadInt(f.data() + 12), ChatFieldText(f.data() + 16));
    std::vector<std::pair<int, std::string>> want = {
        {1, "`color;255;217;140;Ann` : `color;255;212;0;hello`"},
        {2, "<Ann> guys"},
        {1, "[Ann] plain"},
        {3, "Ann drew 3* Quirb"},
        {3, "Ann : Quirb"},
        {5, ""},
    };
    EXPECT_EQ(got, want);
}

TEST_F(Chat, ConnectionAnswerJoinsTheGuildChat) {
    for (int guild : {42, 0}) {
        SCOPED_TRACE(guild);
        Reset();
        g_pNGuildInfo->m_MyGuild.nGuildID = guild;
        Peer server;
        ConnectTo(server);
        server.Send(ChatPacketInt(eCHAT_PACKET_CONNECT, 6, kWord));
        ASSERT_TRUE(Pump([] { return g_pNChatInfo->m_CurChannel == 6; }));
        server.Read(100);
        std::vector<std::string> frames;
        ASSERT_TRUE(server.Frames(frames));
        if (guild == 0) {
            EXPECT_TRUE(frames.empty());
        } else {
            ASSERT_EQ(frames.size(), 1u);
            EXPECT_EQ(frames[0], ChatPacketInt(eCHAT_PACKET_CHANGE_GUILD, 42, kWord));
        }
    }
}

TEST_F(Chat, NothingIsSentWhileNotConnected) {
    g_Tcp->SendChat(1, "x");
    g_Tcp->SendChangeChannel(2);
    Peer server;
    ConnectTo(server);
    g_Tcp->SendClose();
    g_Tcp->SendChangeGuild(3);
    server.Read(50);
    EXPECT_TRUE(server.in.empty());
}

// A peer that does not read fills the socket: what a send cannot take goes out later, whole.
TEST_F(Chat, PartialSendsCompleteTheirPackets) {
    Peer server;
    ConnectTo(server);
    for (int i = 0; i < 6000; ++i) g_Tcp->SendChat(1, std::to_string(i).c_str());
    std::vector<std::string> frames;
    bool readable = true;
    int idle = 0;
    while (idle < 20) {
        g_Tcp->Update(0.0f);
        size_t before = server.in.size();
        server.Read(5);
        readable = server.Frames(frames);
        ASSERT_TRUE(readable);
        idle = server.in.size() == before && frames.size() > 0 ? idle + 1 : 0;
    }
    EXPECT_TRUE(server.in.empty());
    ASSERT_GT(frames.size(), 100u);
    // Packets are dropped whole when the queue is full, never cut.
    for (size_t i = 1; i < frames.size(); ++i)
        ASSERT_LT(std::stoi(ChatFieldText(frames[i - 1].data() + 16)),
                  std::stoi(ChatFieldText(frames[i].data() + 16)));
    EXPECT_TRUE(g_Tcp->IsConnected());
}

TEST_F(Chat, ServerListComesFromTheAnswerOnly) {
    NJson::Value answer(NJson::objectValue);
    answer["ip"] = "0";
    g_Http->RecvGetServerListAck(answer);
    EXPECT_EQ(g_Tcp->GetServerCount(), 0);
    Peer server;
    answer["ip"] = "127.0.0.1";
    answer["port"] = std::to_string(server.Listen());
    g_Http->RecvGetServerListAck(answer);
    ASSERT_EQ(g_Tcp->GetServerCount(), 1);
    ASSERT_TRUE(server.Accept());
    ASSERT_TRUE(Pump([] { return g_Tcp->IsConnected(); }));
    // A line that names another address changes nothing about where the socket goes.
    server.Send(Line(1, "connect to 10.0.0.1:9999"));
    ASSERT_TRUE(Pump([] { return g_pNChatInfo->GetChannelChatCount() == 1; }));
    EXPECT_EQ(g_Tcp->GetServerCount(), 1);
    EXPECT_STREQ(g_Tcp->GetHost(), "127.0.0.1");
}

TEST_F(Chat, HostNamesAreLookedUpOffTheRenderingThread) {
    Peer server;
    uint16_t port = server.Listen();
    g_Tcp->AddServerInfo("localhost", port);
    ASSERT_NE(g_Tcp->GetServerInfo(0), nullptr);
    // The entry waits for its answer: an attempt now goes to the reconnect path instead of blocking.
    if (g_Tcp->GetServerInfo(0)->resolving) {
        EXPECT_FALSE(g_Tcp->Init());
        EXPECT_TRUE(g_Tcp->IsReConnect());
    }
    ASSERT_TRUE(Pump([] { return !g_Tcp->GetServerInfo(0)->resolving; }));
    EXPECT_EQ(g_Tcp->GetServerInfo(0)->host, "127.0.0.1");
    // The answer makes the waiting attempt come at once.
    ASSERT_TRUE(Pump([] { return g_Tcp->IsConnected(); }));
    EXPECT_TRUE(server.Accept());
}

TEST_F(Chat, UnusableServersAreRetriedInTurnWithGrowingWaits) {
    // Ports that refuse: bound, then closed again.
    std::vector<uint16_t> ports;
    for (int i = 0; i < 2; ++i) {
        Peer p;
        ports.push_back(p.Listen());
    }
    g_Tcp->AddServerInfo("127.0.0.1", ports[0]);
    g_Tcp->AddServerInfo("", 5000);  // a name that did not resolve
    g_Tcp->AddServerInfo("127.0.0.1", ports[1]);
    g_Tcp->Init();
    std::vector<int> tried;
    std::vector<float> waits;
    for (int attempt = 0; attempt < 6; ++attempt) {
        ASSERT_TRUE(Pump([] { return g_Tcp->IsReConnect(); }));
        tried.push_back(g_Tcp->GetServerIndex());
        waits.push_back(g_Tcp->GetReConnectTime());
        g_Tcp->Update(waits.back() - 0.01f);
        EXPECT_EQ(g_Tcp->GetServerIndex(), tried.back());
        g_Tcp->Update(0.02f);
    }
    EXPECT_EQ(tried, (std::vector<int>{0, 1, 2, 0, 1, 2}));
    EXPECT_EQ(waits, (std::vector<float>{5, 5, 5, 10, 10, 10}));
}

TEST_F(Chat, TwoClientsChatThroughTheStandInServerAndReconnectAfterADrop) {
    testsupport::StandInChatServer server;
    ASSERT_TRUE(server.start());
    g_pNGuildInfo->m_MyGuild.nGuildID = 42;
    g_Tcp->AddServerInfo("127.0.0.1", server.port());
    ASSERT_TRUE(g_Tcp->Init());
    Peer other;
    ASSERT_TRUE(other.Connect(server.port()));
    ASSERT_TRUE(server.waitForClients(2, 2000));
    ASSERT_TRUE(Pump([] { return g_pNChatInfo->m_CurChannel == 1; }));
    other.Send(ChatPacketInt(eCHAT_PACKET_CHANGE_GUILD, 42, kWord));

    // A line from the other client, and one from the game, reach both.
    other.Send(Line(eCHAT_TYPE_CHANNEL, "hi from B"));
    ASSERT_TRUE(Pump([] { return g_pNChatInfo->GetChannelChatCount() == 1; }));
    g_pNChatInfo->SendMsg("hi from A", eCHAT_TYPE_GUILD);
    ASSERT_TRUE(Pump([] { return g_pNChatInfo->GetGuildChatCount() == 1; }));
    EXPECT_EQ(g_pNChatInfo->GetChannelChat(0)->szText, "hi from B");
    EXPECT_EQ(g_pNChatInfo->GetGuildChat(0)->szText, "hi from A");
    std::vector<std::string> frames;
    for (int i = 0; i < 50 && frames.size() < 3; ++i) {
        other.Read(20);
        ASSERT_TRUE(other.Frames(frames));
    }
    ASSERT_EQ(frames.size(), 3u);  // connection answer, its own line, the game's guild line
    EXPECT_EQ(ChatFieldText(frames[2].data() + 16), "hi from A");

    // Another channel: the other client's channel lines no longer arrive.
    g_Tcp->SendChangeChannel(7);
    ASSERT_TRUE(Pump([] { return g_pNChatInfo->m_CurChannel == 7; }));
    other.Send(Line(eCHAT_TYPE_CHANNEL, "not for A"));
    other.Send(Line(eCHAT_TYPE_NOTICE, "for all"));
    ASSERT_TRUE(Pump([] { return g_pNChatInfo->GetChannelChatCount() == 2; }));
    EXPECT_EQ(g_pNChatInfo->GetChannelChat(1)->szText, "for all");

    // The server drops everyone: the game comes back after the wait and gets a new connection answer.
    server.dropClients();
    ASSERT_TRUE(Pump([] { return g_Tcp->IsReConnect(); }));
    EXPECT_FALSE(g_Tcp->IsConnected());
    g_Tcp->Update(CMyTCP::kReConnectSeconds);
    ASSERT_TRUE(Pump([] { return g_pNChatInfo->m_CurChannel == 1; }));
    EXPECT_TRUE(g_Tcp->IsConnected());
    EXPECT_FALSE(g_Tcp->IsReConnect());
    EXPECT_TRUE(server.waitForClients(1, 2000));
}

TEST_F(Chat, TheSendBufferHoldsUpTo65534BytesAndKeepsWhatASendLeft) {
    // Not connected: bytes are held, nothing goes.
    std::string big(CMyTCP::kSendBufferLimit - 10, 'a');
    EXPECT_TRUE(g_Tcp->AddSendBuffer(big.data(), int(big.size())));
    EXPECT_FALSE(g_Tcp->AddSendBuffer("01234567890", 11));  // one byte too many: refused whole
    EXPECT_EQ(g_Tcp->GetSendBufferLength(), CMyTCP::kSendBufferLimit - 10);
    EXPECT_TRUE(g_Tcp->AddSendBuffer("0123456789", 10));
    EXPECT_FALSE(g_Tcp->AddSendBuffer("x", 1));
    EXPECT_FALSE(g_Tcp->AddSendBuffer(nullptr, 1));
    g_Tcp->FlushSendBuffer();
    EXPECT_EQ(g_Tcp->GetSendBufferLength(), CMyTCP::kSendBufferLimit);

    // Connected to a peer that does not read: what the socket cannot take stays for the next flush.
    g_Tcp->DisConnect();
    EXPECT_EQ(g_Tcp->GetSendBufferLength(), 0);
    Peer server;
    ConnectTo(server);
    std::string pattern;
    for (int i = 0; i < CMyTCP::kSendBufferLimit; ++i) pattern.push_back(char('A' + i % 26));
    std::string sent;
    for (int round = 0; round < 400; ++round) {
        ASSERT_TRUE(
            g_Tcp->AddSendBuffer(pattern.data(), CMyTCP::kSendBufferLimit - g_Tcp->GetSendBufferLength()));
        g_Tcp->FlushSendBuffer();
        if (g_Tcp->GetSendBufferLength() > 0) break;
    }
    ASSERT_GT(g_Tcp->GetSendBufferLength(), 0);
    // Reading drains it; every byte arrives once and in order.
    for (int i = 0; i < 2000 && g_Tcp->GetSendBufferLength() > 0; ++i) {
        server.Read(1);
        g_Tcp->FlushSendBuffer();
    }
    server.Read(50);
    EXPECT_EQ(g_Tcp->GetSendBufferLength(), 0);
    ASSERT_GT(server.in.size(), size_t(CMyTCP::kSendBufferLimit));
    for (size_t i = 0; i < server.in.size(); i += 997)
        ASSERT_EQ(server.in[i], pattern[i % pattern.size()]) << i;
}

// A packet larger than the send buffer to a peer that does not read: refused whole, never written past the
// buffer nor sent in half; packets that fit still go out whole afterwards.
TEST_F(Chat, APacketLargerThanTheSendBufferIsRefusedWhole) {
    Peer server;
    ConnectTo(server);
    std::string huge(size_t(CMyTCP::kSendBufferLimit) * 4, 'h');
    for (int i = 0; i < 8; ++i) g_Tcp->Send(huge.data(), int(huge.size()));
    EXPECT_EQ(g_Tcp->GetSendBufferLength(), 0);
    server.Read(20);
    EXPECT_TRUE(server.in.empty());
    g_Tcp->SendChat(1, "after");
    std::vector<std::string> frames;
    for (int i = 0; i < 50 && frames.empty(); ++i) {
        g_Tcp->Update(0.0f);
        server.Read(2);
        ASSERT_TRUE(server.Frames(frames));
    }
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(ChatFieldText(frames[0].data() + 16), "after");
    EXPECT_TRUE(g_Tcp->IsConnected());
}

TEST_F(Chat, LogInFrameAndPackedBytes) {
    Peer server;
    ConnectTo(server);
    g_Tcp->SendLogin(77);
    server.Read(200);
    EXPECT_EQ(server.in, ChatPacketInt(eCHAT_PACKET_LOGIN, 77, kWord));

    // Packed: compressed, enciphered, CRC trailer; never sent.
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "line " + std::to_string(i % 7) + ";";
    std::string packed = g_Tcp->SendZip(text.data(), int(text.size()));
    ASSERT_GE(packed.size(), 5u);
    EXPECT_LT(packed.size(), text.size());
    std::vector<uint8_t> plain(packed.size());
    const auto* in = reinterpret_cast<const uint8_t*>(packed.data());
    const int n = g_Tcp->GetCipher().JvDecryptionWithCRC32(int(packed.size()), in, plain.data());
    ASSERT_EQ(n, int(packed.size()) - 4);
    std::string back(text.size(), '\0');
    EXPECT_EQ(lzf_decompress(plain.data(), unsigned(n), back.data(), unsigned(back.size())), text.size());
    EXPECT_EQ(back, text);
    packed[packed.size() / 2] ^= 1;
    EXPECT_EQ(g_Tcp->GetCipher().JvDecryptionWithCRC32(int(packed.size()), in, plain.data()), -1);
    std::string tooLong(65536, 'a');
    EXPECT_EQ(g_Tcp->SendZip(tooLong.data(), int(tooLong.size())), "");
    server.Read(50);
    EXPECT_EQ(server.in.size(), size_t(kChatIntPacketSize));
}

TEST_F(Chat, AGivenAddressIsTriedOnceWithoutRetry) {
    uint16_t refused = 0;
    {
        Peer closed;
        refused = closed.Listen();
    }
    // The blocking connect knows its outcome when it returns.
    EXPECT_FALSE(g_Tcp->Connect("127.0.0.1", refused));
    EXPECT_FALSE(g_Tcp->Connect("not an address", 80));
    EXPECT_FALSE(g_Tcp->Connect("127.0.0.1", 0));
    EXPECT_FALSE(g_Tcp->IsReConnect());
    EXPECT_FALSE(g_Tcp->IsConnected());

    // The frame-serviced one: a refusal seen later schedules nothing either.
    EXPECT_FALSE(g_Tcp->Init("", 5000));
    if (g_Tcp->Init("127.0.0.1", refused)) Pump([] { return !g_Tcp->IsConnecting(); });
    EXPECT_FALSE(g_Tcp->IsConnected());
    EXPECT_FALSE(g_Tcp->IsReConnect());
    EXPECT_EQ(g_Tcp->GetServerCount(), 0);

    Peer server;
    const uint16_t port = server.Listen();
    ASSERT_TRUE(g_Tcp->Connect("127.0.0.1", port));
    EXPECT_TRUE(g_Tcp->IsConnected());
    ASSERT_TRUE(server.Accept());
    server.Send(Channel(8));
    ASSERT_TRUE(Pump([] { return g_pNChatInfo->m_CurChannel == 8; }));
    EXPECT_STREQ(g_Tcp->GetHost(), "127.0.0.1");
    EXPECT_EQ(g_Tcp->GetPort(), port);

    g_Tcp->DisConnect();
    Peer second;
    ASSERT_TRUE(g_Tcp->Init("127.0.0.1", second.Listen()));
    ASSERT_TRUE(second.Accept());
    ASSERT_TRUE(Pump([] { return g_Tcp->IsConnected(); }));
}

// With the receive thread running, the socket is read off the frame and the frame dispatches what it got.
TEST_F(Chat, TheReceiveThreadReadsAndTheFrameDispatches) {
    ASSERT_TRUE(g_Tcp->Begin());
    EXPECT_TRUE(g_Tcp->IsRun());
    EXPECT_TRUE(g_Tcp->Begin());  // already running
    Peer server;
    ConnectTo(server);

    // Many frames, split anywhere.
    std::string all;
    for (int i = 0; i < 300; ++i) all += Line(eCHAT_TYPE_CHANNEL, ("t" + std::to_string(i)).c_str());
    for (size_t at = 0; at < all.size(); at += 777) server.Send(all.substr(at, 777));
    ASSERT_TRUE(Pump([] {
        return g_pNChatInfo->GetChannelChatCount() == 30 &&
               g_pNChatInfo->GetChannelChat(29)->szText == "t299";
    }));

    // The server goes: the frame hears of it from the thread and reconnects later, to a new connection
    // that the thread reads as well.
    ::close(server.fd);
    server.fd = -1;
    ASSERT_TRUE(Pump([] { return g_Tcp->IsReConnect(); }));
    EXPECT_FALSE(g_Tcp->IsConnected());
    g_Tcp->Update(CMyTCP::kReConnectSeconds);
    ASSERT_TRUE(server.Accept());
    ASSERT_TRUE(Pump([] { return g_Tcp->IsConnected(); }));
    server.Send(Channel(12));
    ASSERT_TRUE(Pump([] { return g_pNChatInfo->m_CurChannel == 12; }));

    // Stopped, the frame reads the socket itself again.
    g_Tcp->End();
    EXPECT_FALSE(g_Tcp->IsRun());
    server.Send(Channel(13));
    ASSERT_TRUE(Pump([] { return g_pNChatInfo->m_CurChannel == 13; }));
}

// A thread that waits for a socket the frame closes, or for nothing, still stops at once.
TEST_F(Chat, TheReceiveThreadStopsWhileWaiting) {
    for (bool connected : {false, true}) {
        SCOPED_TRACE(connected);
        Reset();
        Peer server;
        if (connected) ConnectTo(server);
        ASSERT_TRUE(g_Tcp->Begin());
        g_Tcp->Update(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (connected) g_Tcp->DisConnect();
        const auto start = std::chrono::steady_clock::now();
        g_Tcp->End();
        EXPECT_FALSE(g_Tcp->IsRun());
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(CMyTCP::kThreadWaitMs));
    }
    // Destroyed while running: the thread is stopped first.
    ASSERT_TRUE(g_Tcp->Begin());
    Reset();
    EXPECT_FALSE(g_Tcp->IsRun());
}

}  // namespace
