/*
 * Builds and takes apart the chat server's frames. ChatPacketInt and ChatPacketLine put a header
 * with a check word before a fixed-size payload. A receiver runs ChatFrameScan on the front of its
 * buffer: it consumes a whole frame, waits for more bytes on Partial, and on Bad asks
 * ChatFrameDrop how many bytes to discard before it scans again. The functions keep no state, so
 * the buffer and the fixed word stay with the caller.
 */
#include "net/NChatPacket.h"

#include <algorithm>
#include <cstring>

#include "foundation/NHelper.h"

namespace {

// Reading single unsigned bytes works at odd addresses and on hosts of either byte order: 10 02
// (hex) gives 0x0210, the 528 bytes of a chat line.
uint16_t ReadU16(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

void WriteU16(char* p, uint16_t v) {
    p[0] = static_cast<char>(v & 0xFF);
    p[1] = static_cast<char>(v >> 8);
}

void WriteHeader(char* p, uint16_t size, uint16_t type, uint32_t word) {
    WriteU16(p, size);
    WriteU16(p + 2, type);
    ChatWriteInt(p + 4, static_cast<int32_t>(word));
    ChatWriteInt(p + 8, static_cast<int32_t>(ChatPacketCheck(size, type, word)));
}

}  // namespace

uint32_t ChatPacketCheck(uint16_t size, uint16_t type, uint32_t word) {
    // Widened before adding, so a size and type that exceed 16 bits together keep their carry.
    return uint32_t(size) + uint32_t(type) + word;
}

int32_t ChatReadInt(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<int32_t>(uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) |
                                (uint32_t(b[3]) << 24));
}

void ChatWriteInt(char* p, int32_t value) {
    // Shifts work on the unsigned value, so -1 goes out as four FF bytes.
    uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::string ChatPacketInt(int type, int32_t value, uint32_t word) {
    std::string out(kChatIntPacketSize, '\0');
    WriteHeader(out.data(), kChatIntPacketSize, static_cast<uint16_t>(type), word);
    ChatWriteInt(out.data() + kChatHeaderSize, value);
    return out;
}

std::string ChatPacketLine(int chatType, const char* text, uint32_t word) {
    std::string out(kChatLinePacketSize, '\0');
    WriteHeader(out.data(), kChatLinePacketSize, eCHAT_PACKET_CHAT, word);
    ChatWriteInt(out.data() + kChatHeaderSize, chatType);
    if (text) {
        // At most 511 of the 512 bytes are filled, so a zero always ends the text.
        size_t length = ChatUtf8Cut(text, std::strlen(text), kChatTextSize - 1);
        std::memcpy(out.data() + kChatHeaderSize + 4, text, length);
    }
    return out;
}

size_t ChatPacketMinSize(int type) {
    switch (type) {
        case eCHAT_PACKET_CHAT:
            return kChatLinePacketSize;
        case eCHAT_PACKET_RESERVED:
            return kChatHeaderSize;
        case eCHAT_PACKET_CONNECT:
        case eCHAT_PACKET_LOGIN:
        case eCHAT_PACKET_CHANGE_CHANNEL:
        case eCHAT_PACKET_CHANNEL_CHANGED:
        case eCHAT_PACKET_CHANGE_GUILD:
            return kChatIntPacketSize;
        default:
            return 0;
    }
}

eChatFrame ChatFrameScan(const char* data, size_t held, int& type, size_t& frameSize) {
    if (held < size_t(kChatHeaderSize)) return eChatFrame::Partial;
    uint16_t size = ReadU16(data);
    uint16_t rawType = ReadU16(data + 2);
    uint32_t fixed = static_cast<uint32_t>(ChatReadInt(data + 4));
    uint32_t check = static_cast<uint32_t>(ChatReadInt(data + 8));
    // The header is judged before the wait for the rest, since a damaged size could otherwise keep
    // the caller waiting for bytes that never come. A size above the minimum passes.
    size_t need = ChatPacketMinSize(rawType);
    // A size under the header would never consume a byte and stall the loop.
    if (need == 0 || check != ChatPacketCheck(size, rawType, fixed) || size < need) return eChatFrame::Bad;
    if (held < size) return eChatFrame::Partial;
    type = rawType;
    frameSize = size;
    return eChatFrame::Frame;
}

namespace {

bool CheckHolds(const char* data) {
    return static_cast<uint32_t>(ChatReadInt(data + 8)) ==
           ChatPacketCheck(ReadU16(data), ReadU16(data + 2), static_cast<uint32_t>(ChatReadInt(data + 4)));
}

}  // namespace

size_t ChatFrameDrop(const char* data, size_t held) {
    if (held < size_t(kChatHeaderSize)) return 0;
    if (CheckHolds(data)) {
        // A size of 5 is raised to 12, so the caller still moves forward.
        const size_t size = std::max<size_t>(ReadU16(data), kChatHeaderSize);
        return held < size ? 0 : size;
    }
    for (size_t at = 1; at + kChatHeaderSize <= held; ++at)
        if (CheckHolds(data + at) && ChatPacketMinSize(ReadU16(data + at + 2)) != 0) return at;
    // The last 11 bytes may begin a header whose end has not come yet: with 40 held, 29 go. With
    // exactly 12 held, 1 goes, so the search does not stall.
    return held - (kChatHeaderSize - 1);
}

bool ChatChannelValid(int32_t channel) {
    return channel >= 0 && channel <= kChatMaxChannel;
}

size_t ChatUtf8Cut(const char* text, size_t length, size_t limit) {
    return NHelper::Utf8CutLength(text, length, limit);
}

std::string ChatFieldText(const char* field) {
    // The caller must supply a full field; one without a zero stops at 512 and is then cut to 511
    // or less.
    size_t length = 0;
    while (length < size_t(kChatTextSize) && field[length] != '\0') ++length;
    return std::string(field, ChatUtf8Cut(field, length, kChatTextSize - 1));
}
