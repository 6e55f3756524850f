#include <string>
#include <vector>

#include "UiTestUtil.h"
#include "support/ReadableUi.h"
#include "ui/NUiText.h"

namespace {

using testsupport::NguiBox;
using testsupport::NguiLayout;
using testsupport::NguiWidget;

// The check over what a text draws: its lit glyph pixels against its pane, the plate it is written on,
// the frame, the other texts of its window and
// the pictures drawn after it. Texts here keep their size (no fit), so the glyphs go
// where the layout puts them.
class DrawnText : public uitest::UiTest {
protected:
    static NguiWidget Plate(float x, float y, float w, float h, std::vector<NguiWidget> children) {
        NguiWidget plate = NguiBox(eUI_PANE_TYPE_PANE, 1, x, y, w, h);
        plate.fill = true;
        plate.fillRect = {0, 0, w, h};
        plate.fillColor = {0.2f, 0.2f, 0.2f, 1};
        plate.children = std::move(children);
        return plate;
    }
    // An opaque fill at (x, y) in a plate whose corner is at `plate` on the screen (a fill's place is given
    // on the screen).
    static NguiWidget Over(float x, float y, float w, float h, engine::Vec2 plate) {
        NguiWidget over = Plate(x, y, w, h, {});
        over.fillRect = {plate.x + x, plate.y + y, w, h};
        return over;
    }
    // A picture of the sheet "portrait" (one opaque frame of 80 x 80).
    static NguiWidget Portrait(float x, float y) {
        NguiWidget picture = NguiBox(eUI_PANE_TYPE_PANE, 2, x, y, 80, 80);
        picture.sheet = "portrait.nspr";
        return picture;
    }
    static NguiWidget Text(int tag, float x, float y, float w, float h) {
        NguiWidget text = NguiBox(eUI_PANE_TYPE_TEXT, tag, x, y, w, h);
        text.text.fontSize = 24;
        text.text.align = 4;
        return text;
    }
    // The faults over the windows shown, with the texts of tags 10, 11 ... set in each (left at their own
    // size when `fit` is off).
    std::vector<std::string> Faults(const NguiLayout& layout, const std::vector<std::string>& texts, bool fit,
                                    int windows = 1) {
        for (int w = 0; w < windows; ++w) {
            NUiGame* game = Show(layout);
            if (!game) {
                ADD_FAILURE() << "the layout did not load";
                return {};
            }
            for (size_t i = 0; i < texts.size(); ++i)
                if (auto* t = dynamic_cast<NUiText*>(game->GetFindTagUi(static_cast<int>(10 + i)))) {
                    t->m_bFitToPane = fit;
                    t->SetText(texts[i].c_str());
                }
        }
        Frames(1);
        return testsupport::UnreadableUi(scene);
    }

    struct Case {
        const char* what;
        NguiLayout layout;
        std::vector<std::string> texts;
        bool fit;
        int windows;
        const char* fault;  // empty: none
    };
    template <size_t N>
    void RunCases(const Case (&cases)[N]) {
        for (const Case& c : cases) {
            const std::vector<std::string> faults = Faults(c.layout, c.texts, c.fit, c.windows);
            std::string all;
            for (const std::string& f : faults) all += "\n  " + f;
            if (*c.fault)
                EXPECT_NE(all.find(c.fault), std::string::npos) << c.what << ": found" << all;
            else
                EXPECT_TRUE(faults.empty()) << c.what << ":" << all;
            scene->removeAllChildren();
        }
    }
};

TEST_F(DrawnText, GlyphsOutOfTheirPlaceAreFound) {
    const std::string longer = "A line far longer than its plate";
    const Case cases[] = {
        {"a word in its pane",
         {10, {Plate(100, 100, 300, 100, {Text(10, 50, 30, 200, 40)})}},
         {"OK"},
         true,
         1,
         ""},
        {"a long line shrunk to its pane",
         {10, {Plate(100, 100, 300, 100, {Text(10, 50, 30, 200, 40)})}},
         {"Take the gift"},
         true,
         1,
         ""},
        {"a line shrunk below half its size",
         {10, {Plate(100, 100, 300, 100, {Text(10, 50, 30, 100, 40)})}},
         {longer},
         true,
         1,
         "is shrunk to"},
        {"a line past its plate",
         {10, {Plate(100, 100, 300, 100, {Text(10, 50, 30, 200, 40)})}},
         {longer},
         false,
         1,
         "out of the plate"},
        {"a line past the frame's edge",
         {10, {Plate(450, 100, 140, 100, {Text(10, 20, 30, 100, 40)})}},
         {longer},
         false,
         1,
         "off the frame"},
        {"two texts on one place",
         {10, {Plate(100, 100, 300, 100, {Text(10, 20, 30, 260, 40), Text(11, 40, 40, 260, 40)})}},
         {"Confirm", "Cancel"},
         true,
         1,
         "draws over"},
        {"a picture laid over a line",
         {10, {Plate(100, 100, 300, 100, {Text(10, 50, 30, 200, 40), Over(60, 25, 180, 50, {100, 100})})}},
         {"Material"},
         true,
         1,
         "is covered by"},
        {"a badge on the corner of a line",
         {10, {Plate(100, 100, 300, 100, {Text(10, 50, 30, 200, 40), Over(245, 62, 10, 10, {100, 100})})}},
         {"Material"},
         true,
         1,
         ""},
        {"a window over another",
         {10, {Plate(100, 100, 300, 100, {Text(10, 50, 30, 200, 40)})}},
         {"OK"},
         true,
         2,
         ""},
    };
    RunCases(cases);
}

TEST_F(DrawnText, PicturesHiddenByALaterFillAreFound) {
    WriteSheet("portrait", {{80, 80}});
    // A slot at (120, 120) on the screen holding a portrait, in a plate at (100, 100).
    auto slot = [](std::vector<NguiWidget> marks) {
        marks.insert(marks.begin(), Portrait(10, 10));
        return Plate(20, 20, 100, 100, std::move(marks));
    };
    const Case cases[] = {
        {"a portrait in its slot", {10, {Plate(100, 100, 300, 200, {slot({})})}}, {}, true, 1, ""},
        {"a bar of the window across the portrait's middle",
         {10, {Plate(100, 100, 300, 200, {slot({}), Over(20, 50, 200, 30, {100, 100})})}},
         {},
         true,
         1,
         "is covered by"},
        {"a badge on the portrait's corner",
         {10, {Plate(100, 100, 300, 200, {slot({}), Over(25, 95, 20, 20, {100, 100})})}},
         {},
         true,
         1,
         ""},
        {"the slot's own mark on its portrait",
         {10, {Plate(100, 100, 300, 200, {slot({Over(20, 30, 60, 40, {120, 120})})})}},
         {},
         true,
         1,
         ""},
    };
    RunCases(cases);
}

}  // namespace
