/*
 * Checks the colour mark-up parser on its own, then labels that lay out text containing such
 * mark-up. The parser tests compare run lists with expected ones and feed in random bytes. The
 * label tests run with no GL context, so they look at measured sizes, wrapped lines and CPU-side
 * pictures rather than anything drawn. Most sizes are compared with those of other labels, which
 * keeps the expectations independent of the exact font metrics. Labels are held by raw pointers
 * throughout and are left to the autorelease pool, which the fixture clears after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/ColorMarkup.h"
#include "engine/render/GLContext.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

// One input and the full list of runs it must give, in order. Dropping a run, splitting one in two
// or losing a colour flag makes the lists differ.
struct MarkupCase {
    const char* text;
    std::vector<TextRun> runs;
};

// An expected run without a colour of its own: the flag is false and the colour stays at its
// default.
TextRun plain(const char* t) {
    return TextRun{t, false, Color3B()};
}
TextRun colored(const char* t, uint8_t r, uint8_t g, uint8_t b) {
    return TextRun{t, true, Color3B(r, g, b)};
}

}  // namespace

TEST(ColorMarkup, ParsesRunsAndKeepsBrokenMarkupAsText) {
    const std::vector<MarkupCase> cases = {
        {"plain", {plain("plain")}},
        {"a`color;255;0;0;red`b", {plain("a"), colored("red", 255, 0, 0), plain("b")}},
        {"`color;1;2;3;x``color;4;5;6;y`", {colored("x", 1, 2, 3), colored("y", 4, 5, 6)}},
        {"`color;10;20;30;multi word, text`", {colored("multi word, text", 10, 20, 30)}},
        {"`color;999;0;0;x`", {colored("x", 255, 0, 0)}},  // held at 255
        {"`color;1;2;3;`", {}},                            // a run without text
        // Broken forms: everything stays text, back-quotes included.
        {"`color;255;0;red`", {plain("`color;255;0;red`")}},
        {"`color;255;0;0;unterminated", {plain("`color;255;0;0;unterminated")}},
        {"`colour;1;2;3;x`", {plain("`colour;1;2;3;x`")}},
        {"`color;;0;0;x`", {plain("`color;;0;0;x`")}},
        {"`color;1;2;3", {plain("`color;1;2;3")}},
        {"`", {plain("`")}},
        {"a ` b", {plain("a ` b")}},
        // A broken opening followed by a good run: the good run still counts.
        {"`x`color;0;0;255;blue`", {plain("`x"), colored("blue", 0, 0, 255)}},
        {"", {}},
    };
    for (const auto& c : cases) {
        // Names the input in a failure message, since the cases share one assertion.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseColorMarkup(c.text), c.runs);
    }
    EXPECT_EQ(stripColorMarkup("a`color;255;0;0;red`b"), "aredb");
}

// The seed is fixed, so a failure comes back with the same input on the next run.
TEST(ColorMarkup, RandomInputNeverBreaksTheParser) {
    std::mt19937 rng(7);
    // Rich in the characters of the mark-up itself, so that partial and whole openings come up by
    // chance. The last two bytes are not valid UTF-8 in these positions: 0xff never occurs in it,
    // and 0xc3 needs a continuation byte after it, which the alphabet lacks.
    const std::string alphabet = "`color;0123456789abc \n\xff\xc3";
    for (int i = 0; i < 2000; ++i) {
        std::string s;
        size_t n = rng() % 40;
        for (size_t k = 0; k < n; ++k) s.push_back(alphabet[rng() % alphabet.size()]);
        auto runs = parseColorMarkup(s);
        size_t total = 0;
        for (const auto& r : runs) {
            // A run without text must be dropped, not returned empty.
            EXPECT_FALSE(r.text.empty());
            total += r.text.size();
        }
        // Parsing may remove mark-up but never adds text, so the runs together cannot be longer
        // than the input.
        EXPECT_LE(total, s.size());
    }
}

class LabelMeasure : public ::testing::Test {
protected:
    // The expectations below, such as a texture name of 0, hold only without a context. The fatal
    // assertion keeps a test body from running where there is one.
    void SetUp() override { ASSERT_FALSE(GLContext::isAvailable()); }
    void TearDown() override { AutoreleasePool::getInstance().clear(); }
};

TEST_F(LabelMeasure, MeasuresWithoutGLAndFallsBackToTheSystemFont) {
    LabelTTF* hello = LabelTTF::create("Hello", "NoSuchFont", 24);
    EXPECT_EQ(hello->getFontPath(), kFallbackFontPath);
    Size s = hello->getContentSize();
    // Loose bounds: they catch a missing or wrongly scaled font without fixing its exact metrics.
    EXPECT_GT(s.width, 30);
    EXPECT_GT(s.height, 20);
    EXPECT_LT(s.height, 40);

    LabelTTF* longer = LabelTTF::create("Hello World", "NoSuchFont", 24);
    EXPECT_GT(longer->getContentSize().width, s.width);
    // The height of a single line comes from the font and size, not from the letters in it.
    EXPECT_EQ(longer->getContentSize().height, s.height);

    // Double the size, about double the width.
    LabelTTF* big = LabelTTF::create("Hello", "", 48);
    // The tolerance leaves room for widths that do not scale exactly: if "Hello" were 60 wide at
    // 24, anything from 111 to 129 would pass at 48.
    EXPECT_NEAR(big->getContentSize().width / s.width, 2.0, 0.15);

    // The label renders its picture without GL too; only the upload is skipped.
    ASSERT_NE(hello->getTexture(), nullptr);
    // 0 is the name GL never gives to a texture, so the picture exists in memory but was not
    // uploaded.
    EXPECT_EQ(hello->getTexture()->getName(), 0u);
    EXPECT_EQ(hello->getTexture()->getPixelsWide(), static_cast<int>(s.width));
}

TEST_F(LabelMeasure, MarkupTakesNoRoom) {
    LabelTTF* plainLabel = LabelTTF::create("Hello there", "", 20);
    LabelTTF* marked = LabelTTF::create("Hello `color;255;0;0;there`", "", 20);
    // Equal sizes show that the mark-up is taken out before the text is measured. The runs are
    // then "Hello " without a colour and "there" with one.
    EXPECT_EQ(marked->getContentSize(), plainLabel->getContentSize());
    ASSERT_EQ(marked->getLines().size(), 1u);
    EXPECT_EQ(marked->getLines()[0], "Hello there");
    ASSERT_EQ(marked->getRuns().size(), 2u);
    EXPECT_TRUE(marked->getRuns()[1].hasColor);

    // Broken mark-up is shown as it stands.
    LabelTTF* broken = LabelTTF::create("`color;255;0;there", "", 20);
    ASSERT_EQ(broken->getLines().size(), 1u);
    EXPECT_EQ(broken->getLines()[0], "`color;255;0;there");
}

TEST_F(LabelMeasure, WrapsToTheBoxAndKeepsItsSize) {
    const char* text = "The quick brown fox jumps over the lazy dog again and again";
    // A height of 0 leaves the height free: the width is fixed at 120 and the label grows
    // downwards with its lines.
    LabelTTF* wrapped = LabelTTF::create(text, "", 20, Size(120, 0));
    EXPECT_EQ(wrapped->getContentSize().width, 120);
    ASSERT_GT(wrapped->getLines().size(), 2u);
    // Each line is measured again as a label without a box, because the wrapped label reports the
    // box's width and would hide a line that sticks out.
    for (const auto& line : wrapped->getLines()) {
        LabelTTF* one = LabelTTF::create(line, "", 20);
        EXPECT_LE(one->getContentSize().width, 120) << line;
        EXPECT_NE(line.front(), ' ');
        EXPECT_NE(line.back(), ' ');
    }
    LabelTTF* oneLine = LabelTTF::create("x", "", 20);
    EXPECT_FLOAT_EQ(wrapped->getContentSize().height,
                    oneLine->getContentSize().height * static_cast<float>(wrapped->getLines().size()));

    // A fixed box keeps its size whatever the text.
    LabelTTF* boxed =
        LabelTTF::create(text, "", 20, Size(200, 50), TextHAlignment::CENTER, TextVAlignment::CENTER);
    // The text needs more than one line here, yet neither the width nor the height follows it.
    EXPECT_EQ(boxed->getContentSize(), Size(200, 50));

    // A word longer than the box breaks between characters; explicit line breaks count.
    LabelTTF* word = LabelTTF::create("Supercalifragilisticexpialidocious", "", 20, Size(60, 0));
    EXPECT_GT(word->getLines().size(), 2u);
    LabelTTF* breaks = LabelTTF::create("one\ntwo\nthree", "", 20);
    EXPECT_EQ(breaks->getLines(), (std::vector<std::string>{"one", "two", "three"}));
}

// Wherever a text wraps, no line begins with closing punctuation: it stays with the word before it, the
// plain "?" and "!" after Korean as much as the full-width marks after Japanese and Chinese. Korean and
// English break at their spaces only, while each word fits the box; Japanese and Chinese anywhere.
TEST_F(LabelMeasure, WrappedLinesKeepPunctuationWithItsWordAndSpacedWordsWhole) {
    // The flag says whether the words between spaces must stay whole; the language only labels a
    // failure.
    struct Case {
        const char* language;
        const char* text;
        bool spaced;
    };
    const Case cases[] = {
        {"Korean", "우정 포인트 1,000으로 캡슐을 10회 뽑겠습니까?", true},
        {"Korean", "박스가 가득 찼습니다! 몬스터를 팔거나 강화하세요. (최대 100)", true},
        {"Japanese", "モンスターボックスがいっぱいです。モンスターを売るか強化素材にしてください。", false},
        {"Japanese", "「冒険」をタップして、最初の冒険に出かけよう！準備はいい？", false},
        {"Chinese", "怪獸箱已滿。請出售怪獸或用作強化素材來騰出空位。", false},
        {"Chinese", "要用1,000友情点数抽10次胶囊吗?好!", false},
        {"English", "Draw 10 capsules for 1,000 friend points? Yes, now (really)!", true},
    };
    // Kept as strings, not characters, because a full-width mark takes several bytes in UTF-8.
    const char* closing[] = {"。", "、", "，", "！", "？", "」", "）", "?", "!", ".", ",", ")"};
    // Splits at spaces and skips empty pieces, so "a  b" gives "a" and "b". When no space is left,
    // end is the string's size and at moves past it, which ends the loop.
    auto words = [](const std::string& s) {
        std::vector<std::string> out;
        for (size_t at = 0; at < s.size();) {
            const size_t end = std::min(s.find(' ', at), s.size());
            if (end > at) out.push_back(s.substr(at, end - at));
            at = end + 1;
        }
        return out;
    };
    auto withoutSpaces = [](std::string s) {
        s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
        return s;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + ": " + c.text);
        // The width of the widest single word. In a narrower box that word has to be broken, so
        // the whole-word check applies only from this width on.
        float widest = 0;
        for (const std::string& w : words(c.text))
            widest = std::max(widest, LabelTTF::create(w, "", 20)->getContentSize().width);
        size_t mostLines = 0;
        // Small steps, from 40 up to 319, move the breaks through the text so that many different
        // places come to stand at the start of a line.
        for (float width = 40; width <= 320; width += 3) {
            LabelTTF* label = LabelTTF::create(c.text, "", 20, Size(width, 0));
            std::vector<std::string> shown;
            std::string joined;
            for (const std::string& line : label->getLines()) {
                joined += line;
                for (const std::string& w : words(line)) shown.push_back(w);
                // Searching backwards from position 0 can match only at the start, which makes
                // this a "begins with" test.
                for (const char* mark : closing)
                    EXPECT_NE(line.rfind(mark, 0), 0u) << "width " << width << ": line \"" << line << "\"";
            }
            // The words gathered from the lines in order must be those of the source; a word cut
            // in two would appear as two entries.
            if (c.spaced && widest <= width)
                EXPECT_EQ(shown, words(c.text)) << "width " << width << ": a word broken across lines";
            // Only the spaces at the breaks are dropped.
            EXPECT_EQ(withoutSpaces(joined), withoutSpaces(c.text)) << "width " << width;
            mostLines = std::max(mostLines, label->getLines().size());
        }
        EXPECT_GT(mostLines, 3u);  // the widths do wrap the text
    }
}

TEST_F(LabelMeasure, EmptyStrokeShadowAndBadBytes) {
    LabelTTF* empty = LabelTTF::create("", "", 20);
    EXPECT_EQ(empty->getContentSize(), Size());
    EXPECT_EQ(empty->getTexture(), nullptr);

    LabelTTF* label = LabelTTF::create("Text", "", 20);
    Size base = label->getContentSize();
    label->enableStroke(Color3B(0, 0, 0), 3);
    // The outline is added on both sides: a stroke of 3 makes the label 2 * 3 = 6 larger each way.
    EXPECT_EQ(label->getContentSize(), Size(base.width + 6, base.height + 6));
    label->disableStroke();
    // A stroke of size 0 is on with its values, and draws no outline.
    label->enableStroke(Color3B(9, 9, 9), 0);
    EXPECT_TRUE(label->isStrokeEnabled());
    EXPECT_EQ(label->getContentSize(), base);
    label->disableStroke();
    EXPECT_FALSE(label->isStrokeEnabled());
    label->enableShadow(Size(2, -2), 0.5f, 0);
    // The shadow adds the absolute offset on each axis, so -2 in height enlarges the label by 2
    // just as +2 would.
    EXPECT_EQ(label->getContentSize(), Size(base.width + 2, base.height + 2));
    label->disableShadow();
    EXPECT_EQ(label->getContentSize(), base);

    // Malformed UTF-8 and control bytes lay out without trouble.
    LabelTTF* bytes = LabelTTF::create(std::string("a\xff\xc3(\xe2\x82\0b", 9), "", 20);
    // The text's length is given explicitly because it holds a zero byte, which would otherwise
    // end it early. Its sequences are broken in different ways: a byte that is never valid, a lead
    // byte followed by "(", and a three-byte sequence cut short by the zero.
    EXPECT_GT(bytes->getContentSize().width, 0);
    EXPECT_NE(bytes->getTexture(), nullptr);
}
