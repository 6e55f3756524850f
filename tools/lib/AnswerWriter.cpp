/*
 * Builds framed answer bodies for tests through NPacketCodec and keeps no state: a JSON result is
 * first turned into text, while ready text is passed on unchanged.
 */
#include "tools/lib/AnswerWriter.h"

#include "net/NPacketCodec.h"

namespace testsupport {

std::vector<char> AnswerWriter::Answer(int protocol, const NJson::Value& result) {
    return NPacketCodec::WrapAnswer(protocol, NJsonWriteStyled(result));
}

std::vector<char> AnswerWriter::AnswerText(int protocol, const std::string& resultText) {
    return NPacketCodec::WrapAnswer(protocol, resultText);
}

std::vector<char> AnswerWriter::Envelope(const std::string& envelopeText) {
    return NPacketCodec::PackEnvelope(envelopeText);
}

NJson::Value AnswerWriter::Result(const std::vector<std::string>& kv) {
    NJson::Value v(NJson::objectValue);
    // A last key without a value is dropped: {"a", "1", "b"} gives only "a".
    for (size_t i = 0; i + 1 < kv.size(); i += 2) v[kv[i]] = kv[i + 1];
    return v;
}

}  // namespace testsupport
