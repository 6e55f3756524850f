#include "net/NPacketCodec.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

extern "C" {
#include <lzf.h>
}

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "net/NJsonText.h"

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

uint32_t ReadLe32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void WriteLe32(std::vector<char>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

}  // namespace

std::string NPacketCodec::Scramble(const std::string& text, const std::string& key) {
    if (key.empty()) return text;
    std::string out(text.size(), '\0');
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char k = (unsigned char)key[i % key.size()];
        unsigned char s = (unsigned char)(k + (unsigned char)text[i]);
        out[i] = char(s == 0 ? k : s);
    }
    return out;
}

std::string NPacketCodec::Unscramble(const std::string& bytes, const std::string& key) {
    if (key.empty()) return bytes;
    std::string out(bytes.size(), '\0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        unsigned char k = (unsigned char)key[i % key.size()];
        unsigned char o = (unsigned char)bytes[i];
        // o == k can only come from a sum of 0: the text holds no zero byte.
        out[i] = char(o == k ? (unsigned char)(256 - k) : (unsigned char)(o - k));
    }
    return out;
}

std::string NPacketCodec::Base64Encode(const unsigned char* bytes, size_t length) {
    std::string out;
    out.reserve((length + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        uint32_t v = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    size_t rest = length - i;
    if (rest == 1) {
        uint32_t v = uint32_t(bytes[i]) << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        uint32_t v = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

bool NPacketCodec::IsBase64(char c) {
    return Base64Value(c) >= 0;
}

std::string NPacketCodec::Base64DecodeLenient(const std::string& text) {
    std::string out;
    uint32_t acc = 0;
    int bits = 0;
    for (char c : text) {
        int v = Base64Value(c);
        if (v < 0) break;
        acc = (acc << 6) | uint32_t(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += char((acc >> bits) & 0xFF);
        }
    }
    return out;
}

bool NPacketCodec::Base64DecodeStrict(const std::string& text, std::string& out) {
    out.clear();
    if (text.size() % 4 != 0) return false;
    size_t pad = 0;
    if (!text.empty() && text.back() == '=') pad = (text.size() >= 2 && text[text.size() - 2] == '=') ? 2 : 1;
    for (size_t i = 0; i < text.size() - pad; ++i)
        if (!IsBase64(text[i])) return false;
    out = Base64DecodeLenient(text.substr(0, text.size() - pad));
    return true;
}

bool NPacketCodec::DecodeRequestBody(const std::string& body, const std::string& key, std::string& text) {
    static const char kPrefix[] = "param=";
    if (body.compare(0, sizeof(kPrefix) - 1, kPrefix) != 0) return false;
    std::string bytes;
    if (!Base64DecodeStrict(body.substr(sizeof(kPrefix) - 1), bytes)) return false;
    text = Unscramble(bytes, key);
    return true;
}

std::vector<char> NPacketCodec::PackEnvelope(const std::string& envelopeText) {
    std::vector<char> out;
    size_t n = envelopeText.size();
    // LZF may need a little more than the input for incompressible data.
    std::vector<char> packed(n + n / 16 + 64);
    unsigned int packedLen =
        n ? lzf_compress(envelopeText.data(), (unsigned)n, packed.data(), (unsigned)packed.size()) : 0;
    WriteLe32(out, (uint32_t)n);
    WriteLe32(out, packedLen);
    out.insert(out.end(), packed.begin(), packed.begin() + packedLen);
    return out;
}

std::vector<char> NPacketCodec::WrapAnswer(int protocol, const std::string& resultText) {
    NJson::Value envelope(NJson::objectValue);
    envelope["protocol"] = std::to_string(protocol);
    envelope["result"] = resultText;
    return PackEnvelope(NJsonWriteStyled(envelope));
}

namespace {

bool IsJsonSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// What a simple escape stands for, by the character after the backslash; 0 for escapes left to the full
// reader (and for \u, handled on its own).
constexpr auto kEscapes = [] {
    std::array<char, 256> t{};
    t['"'] = '"', t['\\'] = '\\', t['/'] = '/', t['b'] = '\b', t['f'] = '\f', t['n'] = '\n', t['r'] = '\r',
    t['t'] = '\t';
    return t;
}();

// Decodes the quoted text that starts at p (just past its opening quote) into dst and leaves p past the
// closing quote; n is the decoded length. dst may be the text's own place (the result is decoded where it
// lies): writes never pass p. False for what it does not take on itself: a missing end, an unknown escape,
// or a \u escape beyond ASCII.
bool DecodeSimpleString(const char*& p, const char* end, char* dst, bool inPlace, size_t& n) {
    char* o = dst;
    for (;;) {
#if defined(__SSE2__)
        // The answer's result is one long quoted text: sixteen bytes at a time, stored whole and kept up to
        // the first quote or backslash. In place, only once the writes are a block behind the reads.
        const __m128i quote = _mm_set1_epi8('"'), slash = _mm_set1_epi8('\\');
        int hits = 0;
        while (end - p >= 16 && (!inPlace || p - o >= 16)) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o), v);
            hits = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, slash)));
            if (hits) break;
            p += 16;
            o += 16;
        }
        if (hits) {
            const int k = __builtin_ctz(static_cast<unsigned>(hits));
            p += k;
            o += k;
        } else
#endif
        {
            while (p < end && *p != '"' && *p != '\\') *o++ = *p++;
            if (p == end) return false;
        }
        if (*p++ == '"') break;
        if (p == end) return false;
        const unsigned char e = static_cast<unsigned char>(*p++);
        if (const char c = kEscapes[e]) {
            *o++ = c;
            continue;
        }
        if (e != 'u' || end - p < 4) return false;
        int v = 0;
        for (int i = 0; i < 4; ++i) {
            int h = HexValue(p[i]);
            if (h < 0) return false;
            v = v * 16 + h;
        }
        if (v >= 0x80) return false;
        *o++ = static_cast<char>(v);
        p += 4;
    }
    n = static_cast<size_t>(o - dst);
    return true;
}

bool DecodeSimpleString(const char*& p, const char* end, std::string& out) {
    // Sized by the quoted text alone (names and the protocol are short; the result may follow them): never
    // longer than its source, 16 more for whole-block stores.
    const char* q = p;
    while (q < end && *q != '"') q += *q == '\\' ? 2 : 1;
    if (q >= end) return false;
    out.resize(static_cast<size_t>(q - p) + 16);
    size_t n = 0;
    if (!DecodeSimpleString(p, q + 1, out.data(), false, n)) return false;
    out.resize(n);
    return true;
}

// What the unpack keeps between answers (one thread handles them): the unpacked envelope, in which the
// result is decoded and stays for the caller to parse, so that a long list costs no large allocation (and
// none of the allocator's clean-up that comes with one) each time. A buffer over kKeep bytes is given
// back at the next answer that fits in less.
struct UnpackSpace {
    static constexpr size_t kKeep = 2u * 1024u * 1024u;
    std::unique_ptr<char[]> bytes;
    size_t capacity = 0;
    std::string fallbackResult;  // a result the full reader made

    static UnpackSpace& get() {
        thread_local UnpackSpace s;
        return s;
    }
    char* reserve(size_t n) {
        if (capacity < n || (capacity > kKeep && n <= kKeep)) {
            bytes.reset(new (std::nothrow) char[n]);
            capacity = bytes ? n : 0;
        }
        return bytes.get();
    }
};

// The envelope as the server writes it: one object whose members are all texts, nothing after it but
// space. The two members are taken straight from their quoted texts, with no JSON tree in between; the
// result is decoded in its place in the buffer. False for any other shape (comments, other kinds of
// values, trailing text ...), which the full reader then judges; whatever this accepts, the full reader
// accepts with the same values (the last duplicate wins).
bool ReadPlainEnvelope(char* buffer, const char* end, std::string& protocol, bool& hasProtocol,
                       std::string_view& result, bool& hasResult) {
    const char* p = buffer;
    auto skip = [&] {
        while (p < end && IsJsonSpace(*p)) ++p;
    };
    std::string key, other;
    skip();
    if (p == end || *p++ != '{') return false;
    skip();
    if (p < end && *p == '}') {
        ++p;
    } else {
        for (;;) {
            if (p == end || *p++ != '"' || !DecodeSimpleString(p, end, key)) return false;
            skip();
            if (p == end || *p++ != ':') return false;
            skip();
            if (p == end || *p++ != '"') return false;
            if (key == "result") {
                char* dst = buffer + (p - buffer);
                size_t n = 0;
                if (!DecodeSimpleString(p, end, dst, true, n)) return false;
                result = std::string_view(dst, n);
                hasResult = true;
            } else {
                std::string* into = &other;
                if (key == "protocol") {
                    into = &protocol;
                    hasProtocol = true;
                }
                if (!DecodeSimpleString(p, end, *into)) return false;
            }
            skip();
            if (p == end) return false;
            char c = *p++;
            if (c == '}') break;
            if (c != ',') return false;
            skip();
        }
    }
    skip();
    return p == end;
}

}  // namespace

NPacketCodec::eUnpack NPacketCodec::UnpackAnswer(const char* body, size_t size, int& protocol,
                                                 std::string& result) {
    std::string_view view;
    eUnpack outcome = UnpackAnswerInPlace(body, size, protocol, view);
    result.assign(view);
    return outcome;
}

NPacketCodec::eUnpack NPacketCodec::UnpackAnswerInPlace(const char* body, size_t size, int& protocol,
                                                        std::string_view& result) {
    protocol = -1;
    result = std::string_view();
    const unsigned char* b = reinterpret_cast<const unsigned char*>(body);
    if (!b) size = 0;

    // A web page that the server appends is cut off. A well-framed body is never searched: its packed
    // bytes may hold "<!D" by chance, so only what follows them is looked at.
    bool framed = false;
    uint32_t rawLen = 0, packedLen = 0;
    if (size >= 8) {
        rawLen = ReadLe32(b);
        packedLen = ReadLe32(b + 4);
        framed = packedLen <= size - 8;
    }
    size_t from = framed ? 8 + size_t(packedLen) : 0;
    size_t copyLen = size;
    for (size_t i = std::max<size_t>(4, from + 2); i < size; ++i) {
        if (b[i - 2] == 0x3C && b[i - 1] == 0x21 && b[i] == 0x44) {
            copyLen = i - 2;
            break;
        }
    }

    // The two special answers are plain texts, read up to the first zero byte.
    size_t textLen = 0;
    while (textLen < copyLen && b[textLen] != 0) ++textLen;
    std::string_view text(body ? body : "", textLen);
    if (text.find("-999") != std::string_view::npos) return eUnpack::Ignored;
    if (text.find("-666") != std::string_view::npos) return eUnpack::DuplicateLogin;

    if (copyLen < 8) return eUnpack::TooShort;
    if (packedLen > copyLen - 8) return eUnpack::BadLength;
    if (rawLen == 0 || rawLen > kMaxRawLen) return eUnpack::TooLarge;
    if (packedLen == 0) return eUnpack::UnpackFailed;

    UnpackSpace& space = UnpackSpace::get();
    char* raw = space.reserve(size_t(rawLen) + 1);
    if (!raw) return eUnpack::TooLarge;
    unsigned int got = lzf_decompress(b + 8, packedLen, raw, rawLen);
    if (got == 0 || got > rawLen) return eUnpack::UnpackFailed;
    raw[got] = 0;

    bool hasProtocol = false, hasResult = false;
    std::string protocolText;
    if (!ReadPlainEnvelope(raw, raw + got, protocolText, hasProtocol, result, hasResult)) {
        // Anything out of the ordinary takes the full reader, which decides as it always did, on the
        // envelope as it came (the quick reading may have decoded part of it in place).
        result = std::string_view();
        lzf_decompress(b + 8, packedLen, raw, rawLen);
        NJson::Value envelope;
        if (!NJsonParse(raw, raw + got, envelope) || !envelope.isObject()) return eUnpack::BadEnvelope;
        const NJson::Value* p = envelope.find("protocol", "protocol" + 8);
        const NJson::Value* r = envelope.find("result", "result" + 6);
        if ((p && !p->isString()) || (r && !r->isString())) return eUnpack::BadEnvelope;
        hasProtocol = p != nullptr;
        hasResult = r != nullptr;
        if (p) protocolText = p->asCString();
        if (r) {
            space.fallbackResult = r->asString();
            result = space.fallbackResult;
        }
    }
    protocol = std::atoi(hasProtocol ? protocolText.c_str() : "-1");
    if (!hasResult) result = "-1";
    return eUnpack::Ok;
}
