// UTF-8 from other players and the server: counted, cut and cleaned, every cut at a character boundary and
// within its limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/widgets/EditBox.h"
#include "foundation/NHelper.h"
#include "net/NAnswerRead.h"
#include "net/NChatPacket.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const size_t limit = data[0];
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string plain = text.c_str();  // the C-string views stop at a zero byte

    if (NHelper::GetUtf8Count(plain.c_str()) < 0 || NHelper::GetLineBreakCount(plain.c_str()) < 0)
        std::abort();
    const size_t cut = ChatUtf8Cut(text.data(), text.size(), limit);
    if (cut > limit || cut > text.size()) std::abort();
    if (NAnswerRead::CutUtf8(text, int(limit)).size() > text.size()) std::abort();

    std::string field(kChatTextSize, '\0');
    field.replace(0, std::min(text.size(), field.size()), text.substr(0, field.size()));
    if (ChatFieldText(field.data()).size() >= size_t(kChatTextSize)) std::abort();

    const std::string clean = engine::EditBox::utf8Sanitize(text);
    if (engine::EditBox::utf8Sanitize(clean) != clean) std::abort();
    const size_t length = engine::EditBox::utf8Length(clean);
    if (engine::EditBox::utf8Length(engine::EditBox::utf8Prefix(clean, limit)) != std::min(length, limit))
        std::abort();
    return 0;
}
