#pragma once

#include <string>
#include <vector>

#include "net/NJsonText.h"

namespace testsupport {

// Builds game-server answer bodies from readable values, as the server frames them.
struct AnswerWriter {
    // The whole body: envelope {"protocol", "result" = styled text of result}, LZF, two length words.
    static std::vector<char> Answer(int protocol, const NJson::Value& result);
    static std::vector<char> AnswerText(int protocol, const std::string& resultText);
    // A framed body around any envelope text.
    static std::vector<char> Envelope(const std::string& envelopeText);
    // A result object of string members: {"k1", "v1", "k2", "v2", ...}.
    static NJson::Value Result(const std::vector<std::string>& keysAndValues);
};

}  // namespace testsupport
