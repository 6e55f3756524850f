/*
 * Feeds good, cut, damaged and refused answer bodies to the connector and checks what is left
 * behind: the log-in token, the busy indicator, touch input and message boxes. A test sends a
 * log-in, which raises the indicator, and completes that same request with a body. A body starts
 * with two little-endian length words, the unpacked length at 0 and the packed length at 4, and
 * the packed bytes follow from 8. The last tests look at the table of answer numbers and at
 * parsing without a request.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "net/NPacketCodec.h"
#include "support/NetTestFixture.h"
#include "tools/lib/AnswerWriter.h"

namespace {

using testsupport::AnswerWriter;

// Overwrites four bytes in place, low byte first, so 10 becomes 0A 00 00 00. The buffer must
// already reach at + 4.
void PutLe32(std::vector<char>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// A busy request in flight, then its answer body: every path must leave the indicator at rest.
class AnswerPath : public testsupport::NetTestFixture {
protected:
    // Sends with the busy flag set and confirms that the indicator is up and input is off, so a
    // later check for rest means something. The returned pointer is borrowed from sent, which
    // keeps the request alive.
    engine::HttpRequest* SendLogin() {
        NJson::Value v(NJson::objectValue);
        g_Http->Send(eHttp_LoginGameAccount, v, true);
        EXPECT_EQ(g_pNIndicator->GetCount(), 1);
        EXPECT_FALSE(InputOn());
        return sent.back().get();
    }
    std::vector<char> LoginAnswer(const std::string& otp, int number = 110) {
        return AnswerWriter::Answer(number, AnswerWriter::Result({"Result", "1", "OTP", otp}));
    }
    // Expects exactly one recorded StopIndicator, so a second release fails as well as a missing
    // one. A test that completes several requests must clear the host record in between.
    void ExpectAtRest() {
        EXPECT_EQ(g_pNIndicator->GetCount(), 0);
        EXPECT_TRUE(InputOn());
        EXPECT_EQ(host.Count("StopIndicator"), 1);
    }
};

TEST_F(AnswerPath, GoodAnswerReachesItsHandler) {
    Complete(SendLogin(), LoginAnswer("tok-1"));
    EXPECT_EQ(g_Http->m_OTP, "tok-1");
    ExpectAtRest();
}

TEST_F(AnswerPath, TrailingWebPageIsCut) {
    std::vector<char> body = LoginAnswer("tok-2");
    // The page carries both refusal codes on purpose: if its text were searched for them, the
    // answer would be dropped or the box would open.
    std::string page = "<!DOCTYPE html><html><body>-666 -999</body></html>";
    body.insert(body.end(), page.begin(), page.end());
    Complete(SendLogin(), body);
    EXPECT_EQ(g_Http->m_OTP, "tok-2");
    EXPECT_EQ(host.Count("CreateMessageBox"), 0);
    ExpectAtRest();
}

TEST_F(AnswerPath, PageMarkerInsidePackedBytesIsNotCut) {
    // LZF keeps short literal runs as they are, so the packed bytes hold "<!D".
    std::vector<char> body = LoginAnswer("<!D<!D<!D");
    ASSERT_NE(std::search(body.begin() + 8, body.end(), "<!D", "<!D" + 3), body.end());
    Complete(SendLogin(), body);
    EXPECT_EQ(g_Http->m_OTP, "<!D<!D<!D");
    ExpectAtRest();
}

TEST_F(AnswerPath, Minus999IsDroppedSilently) {
    // The refusal codes arrive as bare text, without length words or packing.
    Complete(SendLogin(), Bytes("-999"));
    EXPECT_EQ(g_Http->m_OTP, "");
    EXPECT_EQ(host.Count("CreateMessageBox"), 0);
    EXPECT_TRUE(popups.asked.empty());
    ExpectAtRest();
}

TEST_F(AnswerPath, Minus666OpensTheDuplicateLoginBox) {
    Complete(SendLogin(), Bytes("-666"));
    ASSERT_EQ(host.Count("CreateMessageBox"), 1);
    // The box has to be the last native call, so nothing else may be reported to the host after
    // it.
    EXPECT_EQ(host.calls.back(),
              "CreateMessageBox(1|0|Duplicate Log-in|Your account is logged-in elsewhere.\n Exiting "
              "game.|End|취소)");
    EXPECT_EQ(g_Http->m_OTP, "");
    EXPECT_EQ(g_pNIndicator->GetCount(), 0);
}

TEST_F(AnswerPath, EveryDroppedAnswerReleasesTheIndicator) {
    std::vector<char> good = LoginAnswer("never");
    std::vector<char> badLength = good;
    // good.size() - 8 is the true packed length; one more claims a byte that the body does not
    // have.
    PutLe32(badLength, 4, uint32_t(good.size() - 8 + 1));
    std::vector<char> oversize = good;
    PutLe32(oversize, 0, NPacketCodec::kMaxRawLen + 1);
    std::vector<char> hugeRaw = good;
    // This is 16 below 4 GB: read as a signed 32-bit number it would be -16 and slip under a plain
    // upper limit.
    PutLe32(hugeRaw, 0, 0xFFFFFFF0u);
    std::vector<char> zeroRaw = good;
    PutLe32(zeroRaw, 0, 0);
    std::vector<char> shortRaw = good;  // the unpacked text does not fit: LZF fails
    PutLe32(shortRaw, 0, 4);
    std::vector<char> garbage = good;
    // An LZF control byte of 0x20 or more is a back reference. The first one already points before
    // the start of the output, so unpacking has to fail there.
    for (size_t i = 8; i < garbage.size(); ++i) garbage[i] = char(0xE0 | (i & 0x1F));  // back references only
    std::vector<char> zeroPacked(8, 0);
    PutLe32(zeroPacked, 0, 10);

    struct Case {
        const char* name;
        std::vector<char> body;
    } cases[] = {
        {"empty", {}},
        {"shorter than the length words", Bytes("\x05\0\0\0\x01")},
        {"packedLen past the body", badLength},
        {"rawLen above the cap", oversize},
        {"rawLen near 4 GB", hugeRaw},
        {"rawLen of zero", zeroRaw},
        {"no packed bytes", zeroPacked},
        {"unpacking fails", shortRaw},
        {"packed bytes are garbage", garbage},
        {"a page alone", Bytes("<!DOCTYPE html><html></html>")},
        {"envelope not JSON", AnswerWriter::Envelope("{\"protocol\" : \"110\", ")},
        {"envelope an array", AnswerWriter::Envelope("[\"110\"]")},
        {"protocol a number", AnswerWriter::Envelope("{\"protocol\" : 110, \"result\" : \"{}\"}")},
        {"result an object",
         AnswerWriter::Envelope("{\"protocol\" : \"110\", \"result\" : {\"OTP\" : \"x\"}}")},
        {"result text not JSON", AnswerWriter::AnswerText(110, "{\"Result\" : \"1\", \"OTP\" :")},
        {"result not an object", AnswerWriter::AnswerText(110, "[\"1\"]")},
        {"member a number", AnswerWriter::AnswerText(110, "{\"Result\" : 1, \"OTP\" : \"x\"}")},
        {"nested member a bool",
         AnswerWriter::AnswerText(110, "{\"Result\" : \"1\", \"OTP\" : \"x\", \"L\" : [{\"a\" : true}]}")},
        {"nesting past the reader's limit",
         AnswerWriter::AnswerText(110, std::string(5000, '[') + std::string(5000, ']'))},
        {"no protocol",
         AnswerWriter::Envelope("{\"result\" : \"{\\\"Result\\\" : \\\"1\\\", \\\"OTP\\\" : \\\"x\\\"}\"}")},
        {"a gap number", AnswerWriter::Answer(198, AnswerWriter::Result({"Result", "1", "OTP", "x"}))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets the previous case's native calls, since ExpectAtRest counts a single
        // StopIndicator.
        host.Clear();
        Complete(SendLogin(), c.body);
        // The connector is shared by all cases, so a token that got through in one would still be
        // seen here in the next.
        EXPECT_EQ(g_Http->m_OTP, "");
        ExpectAtRest();
        EXPECT_EQ(host.Count("CreateMessageBox"), 0);
    }
}

TEST_F(AnswerPath, AnswerWithAnotherNumberStillReleasesTheBusyRequest) {
    // A silent answer number to a busy request: the request's own flag decides.
    Complete(SendLogin(), AnswerWriter::Answer(38, AnswerWriter::Result({"M", "1"})));
    ExpectAtRest();
}

TEST_F(AnswerPath, SilentAnswerNeverTouchesTheIndicator) {
    g_Http->SendGetStaminaReq();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->getFlag(), 0);
    Complete(sent[0].get(), Bytes("-999"));
    // Completes the same request a second time, now with a proper answer. The table lists number 8
    // as busy, yet the request was sent without the flag, and the flag decides.
    Complete(sent[0].get(), AnswerWriter::Answer(8, AnswerWriter::Result({})));
    EXPECT_EQ(g_pNIndicator->GetCount(), 0);
    EXPECT_EQ(host.Count("StartIndicator") + host.Count("StopIndicator"), 0);
}

TEST(AnswerDispatch, LoginAnswersShareOneHandlerAndGapsHaveNone) {
    const auto* a = NHttpConnector::GetAnswerInfo(110);
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a->handlerName, "RecvLoginAccountAck");
    for (int n : {112, 114}) {
        // The entry is dereferenced on the next line, so a missing one must end the test here.
        ASSERT_NE(NHttpConnector::GetAnswerInfo(n), nullptr);
        EXPECT_EQ(NHttpConnector::GetAnswerInfo(n)->handler, a->handler) << n;
    }
    int handled = 0;
    // The range goes past both ends, to catch entries for negative, zero, odd or too large
    // numbers. The even numbers from 2 to 230 are 115, and the five gaps leave 110.
    for (int n = -2; n <= 240; ++n) {
        bool gap = n == 198 || n == 200 || n == 202 || n == 210 || n == 212;
        bool expected = n >= 2 && n <= 230 && n % 2 == 0 && !gap;
        EXPECT_EQ(NHttpConnector::GetAnswerInfo(n) != nullptr, expected) << n;
        if (expected) {
            EXPECT_EQ(NHttpConnector::GetAnswerInfo(n)->request, n - 1);
            ++handled;
        }
    }
    EXPECT_EQ(handled, 110);
    std::vector<int> silent;
    // The null test skips the gap numbers, which have no entry to read busy from.
    for (int n = 2; n <= 230; n += 2)
        if (const auto* i = NHttpConnector::GetAnswerInfo(n); i && !i->busy) silent.push_back(n);
    EXPECT_EQ(silent, (std::vector<int>{38, 92, 102, 134}));
}

TEST_F(AnswerPath, ParsingUsesTheTableModeWithoutARequest) {
    g_pNIndicator->StartIndicator(true);
    g_Http->parsing(112, "{\"Result\" : \"1\", \"OTP\" : \"g\"}");
    EXPECT_EQ(g_Http->m_OTP, "g");
    EXPECT_EQ(g_pNIndicator->GetCount(), 0);
    g_pNIndicator->StartIndicator(true);
    // A failed log-in keeps the old token but must still release the indicator.
    g_Http->parsing(114, "{\"Result\" : \"-1\", \"OTP\" : \"f\"}");
    EXPECT_EQ(g_Http->m_OTP, "g");  // only a successful log-in replaces the token
    EXPECT_EQ(g_pNIndicator->GetCount(), 0);
    g_pNIndicator->StartIndicator(true);
    // Neither call may lower the count: 102 is silent in the table and -1 has no entry, so the one
    // start above remains.
    g_Http->parsing(102, "{}");  // silent
    g_Http->parsing(-1, "{}");
    EXPECT_EQ(g_pNIndicator->GetCount(), 1);
}

}  // namespace
