#include <string>
#include <vector>

#include "RenderTestUtil.h"
#include "engine/render/LabelTTF.h"

using namespace engine;
using namespace rendertest;

namespace {

class LanguageRender : public OffscreenTest {
protected:
    // The white ink of one label drawn at the middle of a black frame, as a set of lit pixels.
    std::vector<bool> Ink(const std::string& text, const std::string& font = "") {
        LabelTTF* label = LabelTTF::create(text, font, 40);
        label->setPosition(Vec2(kSize / 2.0f, kSize / 2.0f));
        Renderer::beginFrame(Color4F(0, 0, 0, 1));
        label->visit();
        Pixels shot = read();
        std::vector<bool> lit(static_cast<size_t>(shot.width) * shot.height);
        for (size_t i = 0; i < lit.size(); ++i) lit[i] = shot.rgba[i * 4] > 96;
        return lit;
    }
    static size_t Count(const std::vector<bool>& lit) {
        size_t n = 0;
        for (bool b : lit) n += b;
        return n;
    }
};

// Splits UTF-8 text into its characters.
std::vector<std::string> Characters(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        out.push_back(s.substr(i, len));
        i += len;
    }
    return out;
}

// One line of each language the tables carry, in the language's own font name (a file the data set does
// not ship, so the system fonts draw it): every character has a glyph of its own, none is the box drawn
// for a character no font has.
TEST_F(LanguageRender, EveryLanguageDrawsItsOwnGlyphs) {
    struct Line {
        const char* language;
        const char* font;
        const char* text;
    };
    const Line lines[] = {
        {"English", "Quark-Bold.otf", "Party Confirm"},
        {"Korean", "NotoSansCJKkr-Bold.otf", "파티 확인 보석"},
        {"Japanese", "YasashisaAntique.otf", "パーティー確認ジェム"},
        {"Traditional Chinese", "Wang han zong Slim boldface Font-Traditional Chinese.ttf", "隊伍確認寶石"},
        {"Simplified Chinese",
         "Zao Zi Gong Fang Elegant Bold Figure Overstriking Font-Simplified Chinese.otf", "队伍确认宝石"},
    };
    // U+0378 is assigned to nothing: every font draws its missing-glyph box for it.
    const std::vector<bool> box = Ink("\xCD\xB8");
    ASSERT_GT(Count(box), 0u) << "the missing-glyph box draws nothing to compare with";
    for (const Line& line : lines) {
        ASSERT_GT(Count(Ink(line.text, line.font)), 0u) << line.language;
        for (const std::string& c : Characters(line.text)) {
            if (c == " ") continue;
            const std::vector<bool> ink = Ink(c, line.font);
            EXPECT_GT(Count(ink), 0u) << line.language << ": " << c << " draws nothing";
            EXPECT_NE(ink, box) << line.language << ": " << c << " is drawn as the missing-glyph box";
        }
    }
}

}  // namespace
