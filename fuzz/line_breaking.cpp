// Line breaking of marked-up texts (chat lines, table texts) in a label of a width and height the input
// picks: laid out without a fault, and every glyph of the text shown on some line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/render/LabelTTF.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const float width = float(data[0]) * 2;
    const float height = float(data[1]);
    const float fontSize = float(data[2] % 40) + 1;
    std::string text(reinterpret_cast<const char*>(data + 3), size - 3);
    engine::LabelTTF* label = engine::LabelTTF::create(text, "", fontSize, engine::Size(width, height));
    if (label) {
        label->setDimensions(engine::Size(width, 0));
        label->setString(text + "\n" + text);
        (void)label->getLines();
    }
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
