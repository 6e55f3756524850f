#pragma once

#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "support/TestDirs.h"
#include "tools/lib/NguiWriter.h"

namespace testsupport {

// The message popup's layout with the tags the popup binds: the fade pane 1 over the whole screen, the slide
// pane 2 with the boxes (3 outer, 4 inner), the text 5, the confirm button 6 (label 8), the cancel button 9
// (label 11) and the title plate 12 with its text 13.
inline NguiLayout MsgPopUpLayout() {
    auto text = [](int tag, float x, float y, float w, float h) {
        NguiWidget t = NguiBox(4, tag, x, y, w, h);
        t.text.fontSize = 22;
        t.touch = false;
        return t;
    };
    auto plate = [](int tag, float x, float y, float w, float h) {
        NguiWidget p = NguiBox(6, tag, x, y, w, h);
        p.touch = false;  // the button under it takes the touch
        return p;
    };
    auto centred = [](NguiWidget w) {
        w.anchorX = w.anchorY = 0.5f;
        return w;
    };
    NguiLayout l;
    NguiWidget fade = NguiBox(0, 1, 0, 0, 600, 960);
    NguiWidget slide = NguiBox(0, 2, 0, 0, 600, 960);
    slide.touch = false;
    slide.children.push_back(centred(NguiBox(0, 3, 300, 480, 550, 360)));
    slide.children.push_back(centred(NguiBox(0, 4, 300, 480, 480, 220)));
    slide.children.push_back(centred(text(5, 300, 480, 440, 180)));
    NguiWidget right = centred(NguiBox(1, 6, 440, 333, 200, 50));
    right.children.push_back(plate(7, 0, 0, 200, 50));
    right.children.push_back(text(8, 0, 0, 200, 50));
    NguiWidget left = centred(NguiBox(1, 9, 160, 333, 200, 50));
    left.children.push_back(plate(10, 0, 0, 200, 50));
    left.children.push_back(text(11, 0, 0, 200, 50));
    slide.children.push_back(left);
    slide.children.push_back(right);
    slide.children.push_back(plate(12, 300, 592, 320, 48));
    slide.children.push_back(text(13, 300, 597, 300, 40));
    l.widgets = {fade, slide};
    return l;
}

// A folder at the front of the resource search path holding the message popup's layout, for the life of
// this object.
class ScopedPopUpLayouts {
public:
    ScopedPopUpLayouts() : m_Saved(engine::FileUtils::getInstance().getSearchPaths()) {
        dir = FreshTestDir("qb_popups_");
        WriteNguiFile(dir + "gui_popup_msg.ngui", MsgPopUpLayout());
        engine::FileUtils::getInstance().addSearchPath(dir, true);
    }
    ~ScopedPopUpLayouts() { engine::FileUtils::getInstance().setSearchPaths(m_Saved); }
    void Write(const std::string& name, const NguiLayout& layout) const { WriteNguiFile(dir + name, layout); }

    std::string dir;

private:
    std::vector<std::string> m_Saved;
};

}  // namespace testsupport
