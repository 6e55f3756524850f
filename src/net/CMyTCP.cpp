#include "net/CMyTCP.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <lzf.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "app/startup/NSettings.h"
#include "battle/NStage.h"
#include "engine/base/MainQueue.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameChat.h"
#include "model/NGuildInfo.h"
#include "net/NChatInfo.h"

CMyTCP* g_Tcp = NSingleton<CMyTCP>::GetInstance();

namespace {

std::atomic<unsigned> s_generations{0};

bool IsDottedIPv4(const std::string& text) {
    in_addr addr{};
    return inet_pton(AF_INET, text.c_str(), &addr) == 1;
}

// The last IPv4 address of the look-up, as the system lists them; empty when the name does not resolve.
std::string LookUp(const std::string& name) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* result = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &result) != 0) return "";
    std::string address;
    for (addrinfo* a = result; a; a = a->ai_next) {
        if (a->ai_family != AF_INET) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
        if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof(text))) address = text;
    }
    freeaddrinfo(result);
    return address;
}

}  // namespace

CMyTCP::CMyTCP() : m_Generation(++s_generations) {
    const stJvCipherSettings& s = GetJvCipherSettings();
    m_Cipher.SetKeyWords(s.tcpKeyWords[0], s.tcpKeyWords[1], s.tcpKeyWords[2], s.tcpKeyWords[3]);
    std::memset(m_RecvBuffer, 0, sizeof(m_RecvBuffer));
    std::memset(m_SendBuffer, 0, sizeof(m_SendBuffer));
    std::memset(m_ThreadBuffer, 0, sizeof(m_ThreadBuffer));
}

CMyTCP::~CMyTCP() {
    End();
    CloseSocket();
    for (int& fd : m_WakePipe)
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
}

void CMyTCP::AddServerInfo(const char* host, uint16_t port) {
    stServerInfo info;
    info.name = host ? host : "";
    info.port = port;
    if (IsDottedIPv4(info.name)) {
        info.host = info.name;
    } else if (!info.name.empty()) {
        // The system's look-up may wait on the network: it runs on a thread of its own and its answer is
        // handed to the rendering thread.
        info.resolving = true;
        size_t index = m_ServerList.size();
        unsigned generation = m_Generation;
        std::thread([name = info.name, generation, index] {
            std::string address = LookUp(name);
            engine::MainQueue::getInstance().post(
                [generation, index, address] { g_Tcp->OnLookupDone(generation, index, address); });
        }).detach();
    }
    m_ServerList.push_back(std::move(info));
}

void CMyTCP::OnLookupDone(unsigned generation, size_t index, const std::string& address) {
    if (generation != m_Generation || index >= m_ServerList.size()) return;
    stServerInfo& info = m_ServerList[index];
    info.resolving = false;
    info.host = address;
    // An attempt that waited for this answer is made at once.
    if (!address.empty() && m_bReConnect && !m_bConnected && !m_bConnecting) m_ReConnectTime = 0.0f;
}

void CMyTCP::ClearServerInfo() {
    m_ServerList.clear();
    m_ServerIdx = -1;
    m_Generation = ++s_generations;
}

const stServerInfo* CMyTCP::GetServerInfo(int i) const {
    if (i < 0 || i >= GetServerCount()) return nullptr;
    return &m_ServerList[size_t(i)];
}

void CMyTCP::CloseSocket() {
    m_bConnected = false;
    m_bConnecting = false;
    const bool threaded = IsRun();
    {
        CMutexHold hold(*this, threaded);
        if (m_Socket >= 0) {
            // The thread reads a copy of the descriptor: the connection itself must end now.
            if (threaded) ::shutdown(m_Socket, SHUT_RDWR);
            ::close(m_Socket);
        }
        m_Socket = -1;
        m_Published = -1;
        ++m_SocketGen;
        m_ThreadLen = 0;
        m_ThreadEvent = eTHREAD_NONE;
    }
    if (threaded) WakeThread();
}

// A failed attempt: the socket goes and the next server is tried later.
bool CMyTCP::Fail() {
    CloseSocket();
    ++m_Failures;
    SetReConnect();
    return false;
}

bool CMyTCP::Refuse(bool retry) {
    if (retry) return Fail();
    CloseSocket();
    return false;
}

// Copies the address into the host and port in use; false when it cannot be used (an address that does
// not fit the host field is refused like one that did not resolve).
bool CMyTCP::SetAddress(const std::string& host, uint16_t port) {
    if (host.size() >= sizeof(m_Host) || host.empty() || port == 0) {
        m_Host[0] = '\0';
        m_Port = 0;
        return false;
    }
    std::memcpy(m_Host, host.c_str(), host.size() + 1);
    m_Port = port;
    return true;
}

void CMyTCP::OnConnected() {
    m_bConnecting = false;
    m_bConnected = true;
    m_Failures = 0;
}

bool CMyTCP::Init() {
    if (m_ServerList.empty()) return false;
    m_ServerIdx = (m_ServerIdx + 1) % GetServerCount();
    const stServerInfo& info = m_ServerList[size_t(m_ServerIdx)];
    return Open(info.host, info.port, true);
}

bool CMyTCP::Init(const char* host, uint16_t port) {
    return Open(host ? host : "", port, false);
}

bool CMyTCP::Connect(const char* host, uint16_t port) {
    if (!SetAddress(host ? host : "", port)) return Refuse(false);
    if (m_bConnected) return true;
    if (!Open(m_Host, m_Port, false)) return false;
    // Waits here for the outcome instead of over the next frames.
    const auto end =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(int(kConnectTimeoutSeconds * 1000));
    while (m_bConnecting) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return Refuse(false);
        pollfd p{m_Socket, POLLOUT, 0};
        int n = ::poll(&p, 1, int(left.count()));
        if (n < 0 && errno != EINTR) return Refuse(false);
        if (n <= 0) continue;
        int error = 0;
        socklen_t length = sizeof(error);
        if (getsockopt(m_Socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
            return Refuse(false);
        OnConnected();
    }
    return m_bConnected;
}

bool CMyTCP::Open(const std::string& host, uint16_t port, bool retry) {
    m_bRetry = retry;
    if (!SetAddress(host, port)) return Refuse(retry);
    if (m_bConnected) return true;

    CloseSocket();
    m_Socket = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_Socket < 0) return Refuse(retry);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(m_Port);
    if (inet_pton(AF_INET, m_Host, &addr.sin_addr) != 1) return Refuse(retry);
    int flags = fcntl(m_Socket, F_GETFL, 0);
    if (flags < 0 || fcntl(m_Socket, F_SETFL, flags | O_NONBLOCK) < 0) return Refuse(retry);
    if (::connect(m_Socket, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0) {
        OnConnected();
        return true;
    }
    if (errno != EINPROGRESS) return Refuse(retry);
    // Still being made: it counts as connected only once the socket reports the outcome.
    m_bConnecting = true;
    m_ConnectingTime = 0.0f;
    CheckConnecting(0.0f);
    return m_Socket >= 0;
}

void CMyTCP::CheckConnecting(float dt) {
    if (!m_bConnecting) return;
    m_ConnectingTime += dt;
    pollfd p{m_Socket, POLLOUT, 0};
    int n = ::poll(&p, 1, 0);
    if (n < 0 && errno != EINTR) {
        Refuse(m_bRetry);
        return;
    }
    if (n > 0) {
        int error = 0;
        socklen_t length = sizeof(error);
        if (getsockopt(m_Socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
            Refuse(m_bRetry);
            return;
        }
        OnConnected();
        return;
    }
    if (m_ConnectingTime >= kConnectTimeoutSeconds) Refuse(m_bRetry);
}

void CMyTCP::Update(float dt) {
    CheckConnecting(dt);
    FlushSendBuffer();
    Recv();
    if (!m_bReConnect) return;
    m_ReConnectTime -= dt;
    if (m_ReConnectTime > 0.0f) return;
    if (m_bConnected) DisConnect();
    m_bReConnect = false;
    // A failed attempt schedules the next one itself.
    Init();
}

void CMyTCP::Recv() {
    // What a thread that has ended left behind is taken first.
    if (IsRun() || m_ThreadLen > 0 || m_ThreadEvent != eTHREAD_NONE) {
        RecvFromThread();
        if (IsRun()) return;
    }
    if (m_Socket < 0 || m_bConnecting) return;
    pollfd p{m_Socket, POLLIN, 0};
    int n = ::poll(&p, 1, 0);
    if (n < 0) {
        if (errno == EINTR) return;
        CloseSocket();
        SetReConnect();
        return;
    }
    if (n == 0) return;
    ssize_t got = ::recv(m_Socket, m_RecvBuffer + m_RecvLen, size_t(kChatBufferSize - m_RecvLen), 0);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
    if (got <= 0) {
        m_bConnected = false;
        SetReConnect();
        return;
    }
    m_RecvLen += int(got);
    ConsumeFrames();
}

void CMyTCP::RecvFromThread() {
    int took = 0;
    int event = eTHREAD_NONE;
    bool published = false;
    const bool threaded = IsRun();
    {
        CMutexHold hold(*this, threaded);
        if (threaded && !hold.IsHeld()) return;
        const int usable = m_bConnecting ? -1 : m_Socket;
        if (usable != m_Published) {
            published = true;
            m_Published = usable;
            ++m_SocketGen;
            m_ThreadLen = 0;
            m_ThreadEvent = eTHREAD_NONE;
        }
        took = std::min(m_ThreadLen, kChatBufferSize - m_RecvLen);
        if (took > 0) {
            std::memcpy(m_RecvBuffer + m_RecvLen, m_ThreadBuffer, size_t(took));
            std::memmove(m_ThreadBuffer, m_ThreadBuffer + took, size_t(m_ThreadLen - took));
            m_ThreadLen -= took;
        }
        // A failure is told once everything received before it has been handed over.
        if (m_ThreadLen == 0) {
            event = m_ThreadEvent;
            m_ThreadEvent = eTHREAD_NONE;
        }
    }
    if (threaded && (published || took > 0 || event != eTHREAD_NONE)) WakeThread();
    if (took > 0) {
        m_RecvLen += took;
        ConsumeFrames();
    }
    if (event == eTHREAD_WAIT_FAILED) {
        CloseSocket();
        SetReConnect();
    } else if (event == eTHREAD_CLOSED) {
        m_bConnected = false;
        SetReConnect();
    }
}

bool CMyTCP::Begin() {
    if (IsRun()) return true;
    if (m_WakePipe[0] < 0 && ::pipe2(m_WakePipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        m_WakePipe[0] = m_WakePipe[1] = -1;
        return false;
    }
    m_bLoop.store(true);
    if (!CThread::Begin()) {
        m_bLoop.store(false);
        return false;
    }
    return true;
}

void CMyTCP::End() {
    m_bLoop.store(false);
    CThread::End();
}

void CMyTCP::WakeThread() {
    if (m_WakePipe[1] < 0) return;
    const char byte = 1;
    // A full pipe already wakes the thread.
    [[maybe_unused]] ssize_t n = ::write(m_WakePipe[1], &byte, 1);
}

void CMyTCP::WaitForWake(int ms) {
    pollfd p{m_WakePipe[0], POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0) return;
    char bytes[64];
    while (::read(m_WakePipe[0], bytes, sizeof(bytes)) > 0) {
    }
}

void CMyTCP::ThreadProc() {
    // The thread reads its own copy of the descriptor, so a socket closed and reopened by the frame under
    // the same number is never read by mistake.
    int fd = -1;
    unsigned gen = 0;
    char bytes[16384];
    while (m_bLoop.load()) {
        int room = 0;
        {
            CMutexHold hold(*this);
            if (!hold.IsHeld()) break;
            if (gen != m_SocketGen || (fd < 0 && m_Published >= 0)) {
                if (fd >= 0) ::close(fd);
                fd = m_Published >= 0 ? fcntl(m_Published, F_DUPFD_CLOEXEC, 0) : -1;
                gen = m_SocketGen;
            }
            room = m_ThreadEvent == eTHREAD_NONE ? kChatBufferSize - m_ThreadLen : 0;
        }
        if (fd < 0) {
            // Not connected: look again after a second, or at once when woken.
            WaitForWake(kThreadWaitMs);
            continue;
        }
        if (room <= 0) {
            // The frame has not taken what is held yet; it wakes the thread when it has.
            WaitForWake(kThreadWaitMs);
            continue;
        }
        pollfd p[2] = {{fd, POLLIN, 0}, {m_WakePipe[0], POLLIN, 0}};
        const int n = ::poll(p, 2, kThreadWaitMs);
        if (n < 0 && errno == EINTR) continue;
        if (n > 0 && p[1].revents) {
            char drain[64];
            while (::read(m_WakePipe[0], drain, sizeof(drain)) > 0) {
            }
        }
        int event = eTHREAD_NONE;
        ssize_t got = 0;
        if (n < 0) {
            event = eTHREAD_WAIT_FAILED;
        } else if (n > 0 && p[0].revents) {
            got = ::recv(fd, bytes, std::min(sizeof(bytes), size_t(room)), MSG_DONTWAIT);
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
                event = eTHREAD_CLOSED;
        }
        if (event == eTHREAD_NONE && got <= 0) continue;
        CMutexHold hold(*this);
        if (!hold.IsHeld()) break;
        // The socket went while this was read: what came from it goes too.
        if (gen != m_SocketGen) continue;
        if (event != eTHREAD_NONE) {
            m_ThreadEvent = event;
            ::close(fd);
            fd = -1;
        } else {
            std::memcpy(m_ThreadBuffer + m_ThreadLen, bytes, size_t(got));
            m_ThreadLen += int(got);
        }
    }
    if (fd >= 0) ::close(fd);
}

void CMyTCP::OnRecvBytes(const char* bytes, int length) {
    while (length > 0) {
        int take = std::min(length, kChatBufferSize - m_RecvLen);
        std::memcpy(m_RecvBuffer + m_RecvLen, bytes, size_t(take));
        m_RecvLen += take;
        bytes += take;
        length -= take;
        ConsumeFrames();
    }
}

void CMyTCP::ConsumeFrames() {
    // Every frame fits the buffer (its size is 16 bits), so a full buffer always starts with a whole one.
    int offset = 0;
    while (m_RecvLen - offset >= kChatHeaderSize) {
        int type = 0;
        size_t size = 0;
        eChatFrame scan = ChatFrameScan(m_RecvBuffer + offset, size_t(m_RecvLen - offset), type, size);
        if (scan == eChatFrame::Partial) break;
        if (scan == eChatFrame::Bad) {
            // Only the bad frame goes; the frames behind it are read as usual.
            const size_t drop = ChatFrameDrop(m_RecvBuffer + offset, size_t(m_RecvLen - offset));
            if (drop == 0) break;
            offset += int(drop);
            continue;
        }
        Parse(type, m_RecvBuffer + offset);
        // Parse may have closed the connection and emptied the buffer.
        if (m_RecvLen == 0) return;
        offset += int(size);
    }
    if (offset > 0) {
        std::memmove(m_RecvBuffer, m_RecvBuffer + offset, size_t(m_RecvLen - offset));
        m_RecvLen -= offset;
    }
}

void CMyTCP::Send(const char* bytes, int length) {
    if (!m_bConnected || m_Socket < 0 || !bytes || length <= 0) return;
    // What a blocked socket leaves of a packet must fit the send buffer, or the server would see half a
    // packet: a larger one is refused whole.
    if (length > kSendBufferLimit) return;
    if (m_SendLen > 0) {
        // Behind a packet that is still going out: queued whole, or dropped whole when there is no room.
        if (length <= kSendBufferLimit - m_SendLen) {
            std::memcpy(m_SendBuffer + m_SendLen, bytes, size_t(length));
            m_SendLen += length;
        }
        FlushSendBuffer();
        return;
    }
    int sent = 0;
    while (sent < length) {
        ssize_t n = ::send(m_Socket, bytes + sent, size_t(length - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += int(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The rest goes out on the next frames, so the server never sees half a packet.
            std::memcpy(m_SendBuffer, bytes + sent, size_t(length - sent));
            m_SendLen = length - sent;
            return;
        }
        // A broken connection: a half-sent packet would corrupt the stream, so start over.
        m_bConnected = false;
        SetReConnect();
        return;
    }
}

void CMyTCP::FlushSendBuffer() {
    if (m_SendLen <= 0 || !m_bConnected || m_Socket < 0) return;
    int sent = 0;
    while (sent < m_SendLen) {
        ssize_t n = ::send(m_Socket, m_SendBuffer + sent, size_t(m_SendLen - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += int(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        m_bConnected = false;
        SetReConnect();
        return;
    }
    std::memmove(m_SendBuffer, m_SendBuffer + sent, size_t(m_SendLen - sent));
    m_SendLen -= sent;
}

void CMyTCP::SendChat(int chatType, const char* text) {
    if (!m_bConnected) return;
    std::string packet = ChatPacketLine(chatType, text, GetChatFixedWord());
    Send(packet.data(), int(packet.size()));
}

void CMyTCP::SendLogin(int value) {
    if (!m_bConnected) return;
    std::string packet = ChatPacketInt(eCHAT_PACKET_LOGIN, value, GetChatFixedWord());
    Send(packet.data(), int(packet.size()));
}

bool CMyTCP::AddSendBuffer(const char* bytes, int length) {
    if (!bytes || length <= 0 || length > kSendBufferLimit - m_SendLen) return false;
    std::memcpy(m_SendBuffer + m_SendLen, bytes, size_t(length));
    m_SendLen += length;
    return true;
}

std::string CMyTCP::SendZip(const char* bytes, int length) {
    if (!bytes || length <= 0 || length > kChatBufferSize) return {};
    // Room for bytes that do not compress, and for the 4-byte trailer behind them.
    std::string out(size_t(length) + size_t(length) / 16 + 64 + 4, '\0');
    const unsigned packed = lzf_compress(bytes, unsigned(length), out.data(), unsigned(out.size() - 4));
    if (packed == 0) return {};
    out.resize(packed + 4);
    auto* data = reinterpret_cast<uint8_t*>(out.data());
    m_Cipher.JvEncryptionWithCRC32(int(out.size()), data, data);
    return out;
}

void CMyTCP::SendChangeChannel(int channel) {
    if (!m_bConnected) return;
    std::string packet = ChatPacketInt(eCHAT_PACKET_CHANGE_CHANNEL, channel, GetChatFixedWord());
    Send(packet.data(), int(packet.size()));
}

void CMyTCP::SendChangeGuild(int guildId) {
    if (!m_bConnected) return;
    std::string packet = ChatPacketInt(eCHAT_PACKET_CHANGE_GUILD, guildId, GetChatFixedWord());
    Send(packet.data(), int(packet.size()));
}

void CMyTCP::DisConnect() {
    std::memset(m_RecvBuffer, 0, size_t(m_RecvLen));
    std::memset(m_SendBuffer, 0, size_t(m_SendLen));
    m_RecvLen = 0;
    m_SendLen = 0;
    CloseSocket();
}

void CMyTCP::SetReConnect() {
    if (m_bReConnect) return;
    DisConnect();
    m_bReConnect = true;
    // The first round through the list waits 5 seconds per attempt; each further round waits twice as
    // long, up to a minute, so an unreachable server is not hammered.
    int rounds = std::max(0, m_Failures - 1) / std::max(1, GetServerCount());
    m_ReConnectTime = std::min(kReConnectMaxSeconds, kReConnectSeconds * float(1 << std::min(rounds, 4)));
}

namespace {

NUiGameChat* ChatScreen() {
    if (g_pNStage->GetSceneType() != eSCENE_TYPE_LOBBY) return nullptr;
    return g_pNLobby->GetUiGameLobbyMgr()->getUiGameChat();
}

}  // namespace

void CMyTCP::Parse(int type, const char* packet) {
    const char* payload = packet + kChatHeaderSize;
    switch (type) {
        case eCHAT_PACKET_CONNECT:
        case eCHAT_PACKET_CHANNEL_CHANGED: {
            // A channel no server hands out is not shown; the connection itself still counts.
            const int32_t channel = ChatReadInt(payload);
            if (ChatChannelValid(channel)) {
                g_pNChatInfo->m_CurChannel = channel;
                if (NUiGameChat* chat = ChatScreen()) chat->UpdateChannel();
            }
            if (type == eCHAT_PACKET_CONNECT && g_pNGuildInfo->IsInGuild())
                SendChangeGuild(g_pNGuildInfo->m_MyGuild.nGuildID);
            break;
        }
        case eCHAT_PACKET_CHAT: {
            stChatInfo info;
            info.nChatType = ChatReadInt(payload);
            info.szText = ChatFieldText(payload + 4);
            g_pNChatInfo->AddChat(info);
            break;
        }
        default:
            break;
    }
}
