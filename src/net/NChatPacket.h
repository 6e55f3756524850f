#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The chat server's frames: a 12-byte header (uint16 size of the whole frame, uint16 type, the fixed word
// shared with the server, and a check word) followed by the payload, all little-endian.
constexpr int kChatHeaderSize = 12;
constexpr int kChatBufferSize = 65535;
constexpr int kChatTextSize = 512;  // the text field of a chat line; at most 511 bytes are used
constexpr int kChatIntPacketSize = 16;
constexpr int kChatLinePacketSize = kChatHeaderSize + 4 + kChatTextSize;

enum eCHAT_PACKET_TYPE {
    eCHAT_PACKET_CONNECT = 1,
    eCHAT_PACKET_LOGIN = 2,
    eCHAT_PACKET_CHAT = 3,
    eCHAT_PACKET_RESERVED = 4,
    eCHAT_PACKET_CHANGE_CHANNEL = 5,
    eCHAT_PACKET_CHANNEL_CHANGED = 6,
    eCHAT_PACKET_CHANGE_GUILD = 7,
};

enum eCHAT_TYPE {
    eCHAT_TYPE_CHANNEL = 1,
    eCHAT_TYPE_GUILD = 2,
    eCHAT_TYPE_NOTICE = 3,
};

// The sum of size, type and fixed word, wrapping in 32 bits.
uint32_t ChatPacketCheck(uint16_t size, uint16_t type, uint32_t word);

int32_t ChatReadInt(const char* p);
void ChatWriteInt(char* p, int32_t value);

// A frame whose payload is one 32-bit value (types 1, 2, 5, 6, 7).
std::string ChatPacketInt(int type, int32_t value, uint32_t word);
// A chat line: the chat type and the text cut to 511 bytes at a character boundary, zero-filled.
std::string ChatPacketLine(int chatType, const char* text, uint32_t word);

// The bytes a frame of that type needs at least; 0 for a type outside 1 to 7.
size_t ChatPacketMinSize(int type);

enum class eChatFrame { Frame, Partial, Bad };
// Looks at the bytes at the start of a receive buffer. Frame: a whole, valid frame of `frameSize` bytes of
// type `type` is there. Partial: more bytes are needed. Bad: the header cannot start a frame (unknown type,
// a check that is not the sum of the header's size, type and fixed word, a size under the header or under
// what its type needs), so framing is lost.
eChatFrame ChatFrameScan(const char* data, size_t held, int& type, size_t& frameSize);
// After a Bad scan: how many bytes at the start of the buffer belong to the bad frame and go, so that
// only that frame is lost. A header whose check holds tells its own size (at least the header); 0 means
// that frame is not all there yet. A header that fails its check gives no size: the bytes up to the next
// place where a header with a good check and a known type starts go (all but the last 11 when there is
// none yet).
size_t ChatFrameDrop(const char* data, size_t held);
// Channels a chat server may put the player in; another number in an answer is refused.
constexpr int kChatMaxChannel = 9999;
bool ChatChannelValid(int32_t channel);

// The longest prefix of at most `limit` bytes that does not end inside a UTF-8 character.
size_t ChatUtf8Cut(const char* text, size_t length, size_t limit);
// The text of a received 512-byte field: up to its first zero, at most 511 bytes, cut at a character
// boundary.
std::string ChatFieldText(const char* field);
