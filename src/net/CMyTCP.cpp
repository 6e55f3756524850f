#include "net/CMyTCP.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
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
    std::memset(m_RecvBuffer, 0, sizeof(m_RecvBuffer));
    std::memset(m_SendBuffer, 0, sizeof(m_SendBuffer));
}

CMyTCP::~CMyTCP() {
    CloseSocket();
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
    if (m_Socket >= 0) ::close(m_Socket);
    m_Socket = -1;
}

// A failed attempt: the socket goes and the next server is tried later.
bool CMyTCP::Fail() {
    CloseSocket();
    ++m_Failures;
    SetReConnect();
    return false;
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
    // An address that does not fit the host field is refused like one that did not resolve.
    if (info.host.size() >= sizeof(m_Host) || info.host.empty() || info.port == 0) {
        m_Host[0] = '\0';
        m_Port = 0;
        return Fail();
    }
    std::memcpy(m_Host, info.host.c_str(), info.host.size() + 1);
    m_Port = info.port;
    if (m_bConnected) return true;

    CloseSocket();
    m_Socket = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_Socket < 0) return Fail();
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(m_Port);
    if (inet_pton(AF_INET, m_Host, &addr.sin_addr) != 1) return Fail();
    int flags = fcntl(m_Socket, F_GETFL, 0);
    if (flags < 0 || fcntl(m_Socket, F_SETFL, flags | O_NONBLOCK) < 0) return Fail();
    if (::connect(m_Socket, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0) {
        OnConnected();
        return true;
    }
    if (errno != EINPROGRESS) return Fail();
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
        Fail();
        return;
    }
    if (n > 0) {
        int error = 0;
        socklen_t length = sizeof(error);
        if (getsockopt(m_Socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
            Fail();
            return;
        }
        OnConnected();
        return;
    }
    if (m_ConnectingTime >= kConnectTimeoutSeconds) Fail();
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
            // Framing is lost: everything held goes, and framing starts again with the next bytes.
            m_RecvLen = 0;
            return;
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
    if (m_SendLen > 0) {
        // Behind a packet that is still going out: queued whole, or dropped whole when there is no room.
        if (length <= kChatBufferSize - m_SendLen) {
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
            g_pNChatInfo->m_CurChannel = ChatReadInt(payload);
            if (NUiGameChat* chat = ChatScreen()) chat->UpdateChannel();
            if (g_pNGuildInfo->IsInGuild()) SendChangeGuild(g_pNGuildInfo->m_MyGuild.nGuildID);
            break;
        case eCHAT_PACKET_CHANNEL_CHANGED:
            g_pNChatInfo->m_CurChannel = ChatReadInt(payload);
            if (NUiGameChat* chat = ChatScreen()) chat->UpdateChannel();
            break;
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
