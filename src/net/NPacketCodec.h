#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The game server's wire format, shared by the connector, the stand-in server and the tests: the additive
// cipher of the request text, base64, the "param=" body and the packed answer (two little-endian length
// words, LZF data, envelope JSON).
class NPacketCodec {
public:
    // Largest unpacked envelope the client accepts; a bigger rawLen is dropped before anything is allocated.
    static constexpr uint32_t kMaxRawLen = 16u * 1024u * 1024u;

    // Byte i becomes key[i % len] + t[i] (mod 256), or the key byte itself when that sum is 0.
    static std::string Scramble(const std::string& text, const std::string& key);
    // The inverse for texts without zero bytes (a key byte in the output stands for 256 - key byte).
    static std::string Unscramble(const std::string& bytes, const std::string& key);

    static std::string Base64Encode(const unsigned char* bytes, size_t length);
    // Stops at the first "=" or at any character outside the alphabet and decodes what came before.
    static std::string Base64DecodeLenient(const std::string& text);
    // Rejects anything but well-formed padded base64.
    static bool Base64DecodeStrict(const std::string& text, std::string& out);
    static bool IsBase64(char c);

    // The request text back from a body ("param=" + base64 of the scrambled text), or false when it is not
    // "param=" + base64.
    static bool DecodeRequestBody(const std::string& body, const std::string& key, std::string& text);

    // The envelope {"protocol": "<n>", "result": "<result text>"} written, packed and framed.
    static std::vector<char> WrapAnswer(int protocol, const std::string& resultText);
    // Packs any envelope text (tests build odd envelopes with it).
    static std::vector<char> PackEnvelope(const std::string& envelopeText);

    enum class eUnpack {
        Ok,
        Ignored,         // "-999"
        DuplicateLogin,  // "-666"
        TooShort,        // fewer than the eight bytes of the two length words
        BadLength,       // packedLen runs past the body
        TooLarge,        // rawLen of 0 or above kMaxRawLen
        UnpackFailed,    // LZF gave no bytes
        BadEnvelope,     // not a JSON object, or "protocol" / "result" not texts
    };
    // The client's answer path up to the dispatch: page cut, the two special answers, lengths, LZF and
    // envelope. A missing "protocol" or "result" reads as "-1".
    static eUnpack UnpackAnswer(const char* body, size_t size, int& protocol, std::string& result);
    // The same without the copy: the result is left where it was decoded, in a buffer of the codec's own
    // that stays valid until the next unpack on this thread.
    static eUnpack UnpackAnswerInPlace(const char* body, size_t size, int& protocol,
                                       std::string_view& result);
};
