/*
 * Checks the codec that game requests and answers pass through, from single bytes up to whole
 * bodies. Scrambling and base64 are pinned on their own first; the request test then chains them,
 * scramble before base64, and undoes both with one call. Answers take another route, as a packed
 * JSON envelope whose unpacker is compared, text by text, with a reference built on the full JSON
 * reader. The tests share only the constant key.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "net/NHttpConnector.h"
#include "net/NJsonText.h"
#include "net/NPacketCodec.h"

namespace {

// 29 characters long, and the wrap test counts on that: index 29 is the first to meet key byte 0
// again.
const std::string kKey = "h7q2w5t9b4n6c1v8z3j5g2y7s4p9e";

std::string B64(const std::string& s) {
    return NPacketCodec::Base64Encode(reinterpret_cast<const unsigned char*>(s.data()), s.size());
}

TEST(PacketCodec, ScrambleAddsKeyBytesModulo256) {
    // 'h' = 0x68, '7' = 0x37, 'q' = 0x71.
    EXPECT_EQ(NPacketCodec::Scramble("AB{", kKey), std::string("\xA9\x79\xEC", 3));
    // Past the 29th byte the key starts again.
    std::string text(30, 'A');
    // Index 29 uses key byte 29 % 29 = 0, so both ends of the text become 'A' + 'h' = 0xA9.
    std::string out = NPacketCodec::Scramble(text, kKey);
    EXPECT_EQ(out[29], out[0]);
}

// A sum of exactly 256 would leave a zero byte in the output, so the key byte goes out in its
// place. Undoing it has to read 'h' under key byte 'h' as 0x98 and not as 0.
TEST(PacketCodec, ZeroSumIsSentAsTheKeyByteAndNeverAsZero) {
    // 'h' + 0x98 = 0x100: the output is 'h' itself.
    std::string text("\x98\xC9", 2);  // 0xC9 + '7' (0x37) = 0x100 as well
    std::string out = NPacketCodec::Scramble(text, kKey);
    EXPECT_EQ(out, "h7");
    EXPECT_EQ(out.find('\0'), std::string::npos);
    EXPECT_EQ(NPacketCodec::Unscramble(out, kKey), text);
}

TEST(PacketCodec, UnscrambleInvertsEveryNonZeroByte) {
    std::string all;
    // Zero is left out because 0 + key gives the key byte too, the same output as a sum of 256,
    // and only one of the two can be restored.
    for (int c = 1; c < 256; ++c) all += char(c);
    all += all;  // every byte at two different key positions
    // 255 = 8 * 29 + 23, so the second copy starts 23 key bytes further on than the first.
    std::string out = NPacketCodec::Scramble(all, kKey);
    EXPECT_EQ(out.size(), all.size());
    EXPECT_EQ(out.find('\0'), std::string::npos);
    EXPECT_EQ(NPacketCodec::Unscramble(out, kKey), all);
}

// Lengths 0 to 6 cover every remainder modulo 3: one byte left over gives two '=', two give one.
// The last row holds the bits of 62, 63, 62, 63 and so reaches the symbols '+' and '/'.
TEST(PacketCodec, Base64PaddingCases) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xFB\xFF\xBF", 3), "+/+/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(B64(c.in), c.out) << c.in;
        std::string back;
        EXPECT_TRUE(NPacketCodec::Base64DecodeStrict(c.out, back));
        EXPECT_EQ(back, c.in);
        EXPECT_EQ(NPacketCodec::Base64DecodeLenient(c.out), c.in);
    }
}

TEST(PacketCodec, LenientDecoderStopsAtPaddingOrForeignCharacter) {
    EXPECT_EQ(NPacketCodec::Base64DecodeLenient("Zm9v=Zm9v"), "foo");
    EXPECT_EQ(NPacketCodec::Base64DecodeLenient("Zm9v%Zm9v"), "foo");
    EXPECT_EQ(NHttpConnector::GetBase64Decoding("Zm9vYg=="), "foob");
    EXPECT_TRUE(NHttpConnector::IsBase64('+'));
    EXPECT_FALSE(NHttpConnector::IsBase64('='));
    EXPECT_FALSE(NHttpConnector::IsBase64('-'));
}

TEST(PacketCodec, StrictDecoderRejectsMalformedText) {
    std::string out;
    // In turn: a length that is no multiple of 4, a foreign character, a lone symbol with only 6
    // of a byte's 8 bits, data after padding, and a line break at the end.
    for (const char* bad : {"Zm9", "Zm9v%A==", "Z===", "Zm=v", "Zm9v\n"})
        EXPECT_FALSE(NPacketCodec::Base64DecodeStrict(bad, out)) << bad;
}

TEST(PacketCodec, RequestBodyRoundTrip) {
    std::string text = "{\n   \"OTP\" : \"\",\n   \"protocol\" : \"129\"\n}\n";
    // The connector's two steps: scramble, then base64 behind "param=".
    const std::string scrambled = NPacketCodec::Scramble(text, kKey);
    std::string body =
        "param=" + NPacketCodec::Base64Encode(reinterpret_cast<const unsigned char*>(scrambled.data()),
                                              scrambled.size());
    std::string back;
    ASSERT_TRUE(NPacketCodec::DecodeRequestBody(body, kKey, back));
    EXPECT_EQ(back, text);
    // substr(6) cuts off "param=", so the payload is still good and the wrong prefix alone causes
    // the refusal.
    EXPECT_FALSE(NPacketCodec::DecodeRequestBody("nope=" + body.substr(6), kKey, back));
}

TEST(PacketCodec, WrappedAnswerUnpacks) {
    std::vector<char> body = NPacketCodec::WrapAnswer(130, "{\"game\" : \"1.00\"}");
    int protocol = 0;
    std::string result;
    ASSERT_EQ(NPacketCodec::UnpackAnswer(body.data(), body.size(), protocol, result),
              NPacketCodec::eUnpack::Ok);
    EXPECT_EQ(protocol, 130);
    EXPECT_EQ(result, "{\"game\" : \"1.00\"}");
}

// The envelope rules as the full JSON reader gives them: an object, "protocol" and "result" texts when
// present, "-1" for a missing one.
NPacketCodec::eUnpack ReferenceEnvelope(const std::string& text, int& protocol, std::string& result) {
    protocol = -1;
    result.clear();
    NJson::Value envelope;
    if (!NJsonParse(text, envelope) || !envelope.isObject()) return NPacketCodec::eUnpack::BadEnvelope;
    const NJson::Value* p = envelope.find("protocol", "protocol" + 8);
    const NJson::Value* r = envelope.find("result", "result" + 6);
    // A null pointer means the member is missing, which is allowed; a member present with another
    // type, such as 5 without quotes, spoils the envelope.
    if ((p && !p->isString()) || (r && !r->isString())) return NPacketCodec::eUnpack::BadEnvelope;
    // atoi stops at the first character that is no digit, so the text with a zero byte and an x
    // after its 5 counts as 5.
    protocol = std::atoi(p ? p->asCString() : "-1");
    result = r ? r->asString() : "-1";
    return NPacketCodec::eUnpack::Ok;
}

TEST(PacketCodec, EnvelopeOutcomesMatchTheFullReader) {
    using namespace std::string_literals;
    // Rows 3, 4 and 8 are used again by index at the end of the test, so a new row belongs after
    // them.
    const std::string cases[] = {
        R"({"protocol" : "14", "result" : "{\"Result\" : \"1\"}\n"})",
        R"({"result":"x","protocol":"7"})",
        R"(  {  "protocol"	:
"3" ,  "result" : "a\"b\\c\/d\b\f\n\r\te"  }  )"
        "\n",
        R"({"protocol" : "1", "result" : "first", "result" : "last", "protocol" : "2"})",
        R"({"protocol" : "5"})",
        R"({"result" : "only"})",
        R"({})",
        R"({"protocol" : "5", "other" : "x", "result" : "r"})",
        R"({"protocol" : 5, "result" : "r"})",
        R"({"protocol" : "5", "result" : 1})",
        R"({"protocol" : "5", "result" : "r", "n" : [1, {"a" : null}]})",
        R"({"protocol" : "5", /* note */ "result" : "r"})",
        R"({"protocol" : "5", "result" : "r"} trailing text)",
        R"({"protocol" : "5", "result" : "r",})",
        R"({"protocol" : "5", "result" : "\u0041\u00e9\ud83d\ude00"})",
        R"({"protocol" : "5", "result" : "\ud800"})",
        R"({"protocol" : "5", "result" : "\u00zz"})",
        R"({"protocol" : "5", "result" : "\q"})",
        R"({"protocol" : "5", "result" : "open)",
        R"({"protocol" : "5" "result" : "r"})",
        R"({"prot\u006fcol" : "9", "result" : "r"})",
        "{\"protocol\" : \"5\", \"result\" : \"a\0b\x01\"}"s,
        "{\"protocol\" : \"5\\u0000x\", \"result\" : \"r\\u0000\"}"s,
        // Decoded in place and then given to the full reader, which must see the envelope as it came.
        R"({"result" : "\"quoted\" \"words\" and a \\ slash, long enough to fill blocks", "n" : 1})",
        R"(["protocol", "5"])",
        R"("text")",
        "   ",
    };
    for (const std::string& text : cases) {
        std::vector<char> body = NPacketCodec::PackEnvelope(text);
        int protocol = 0, wantProtocol = 0;
        std::string result, wantResult;
        auto want = ReferenceEnvelope(text, wantProtocol, wantResult);
        EXPECT_EQ(NPacketCodec::UnpackAnswer(body.data(), body.size(), protocol, result), want) << text;
        if (want != NPacketCodec::eUnpack::Ok) continue;
        EXPECT_EQ(protocol, wantProtocol) << text;
        EXPECT_EQ(result, wantResult) << text;
    }
    // Long results, with quotes, backslashes, control bytes and non-ASCII text at every offset of a block.
    const std::string piece = "ab\"c\\d\n\x01\xea\xb0\x80/xyz0123456789";
    // The prefix moves the first piece by one byte per round, and n % 17 puts a run of 0 to 16
    // quotes before the second, so escapes fall at changing places.
    for (size_t n = 0; n < 80; ++n) {
        std::string text = std::string(n, 'x') + piece + std::string(n % 17, '"') + piece;
        std::vector<char> body = NPacketCodec::WrapAnswer(9, text);
        int protocol = 0;
        std::string result;
        ASSERT_EQ(NPacketCodec::UnpackAnswer(body.data(), body.size(), protocol, result),
                  NPacketCodec::eUnpack::Ok);
        EXPECT_EQ(protocol, 9);
        EXPECT_EQ(result, text) << n;
    }

    // A few outcomes spelled out, so the reference itself is pinned.
    std::vector<char> body = NPacketCodec::PackEnvelope(cases[3]);
    int protocol = 0;
    std::string result;
    ASSERT_EQ(NPacketCodec::UnpackAnswer(body.data(), body.size(), protocol, result),
              NPacketCodec::eUnpack::Ok);
    EXPECT_EQ(protocol, 2);
    EXPECT_EQ(result, "last");
    body = NPacketCodec::PackEnvelope(cases[4]);
    ASSERT_EQ(NPacketCodec::UnpackAnswer(body.data(), body.size(), protocol, result),
              NPacketCodec::eUnpack::Ok);
    EXPECT_EQ(result, "-1");
    body = NPacketCodec::PackEnvelope(cases[8]);
    EXPECT_EQ(NPacketCodec::UnpackAnswer(body.data(), body.size(), protocol, result),
              NPacketCodec::eUnpack::BadEnvelope);
    // The call before left 5 here, so -1 shows that protocol is reset even when the envelope is
    // refused. The loop above compares refused texts by outcome only.
    EXPECT_EQ(protocol, -1);
}

}  // namespace
