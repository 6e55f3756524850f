#include "support/ReadableUi.h"

#include <json/json.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "anim/NSpriteTexture.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/widgets/ScrollView.h"
#include "ui/NUiButton.h"
#include "ui/NUiPane.h"
#include "ui/NUiText.h"

namespace testsupport {

namespace {

using engine::Node;
using engine::Rect;
using engine::Vec2;

// The frames of a sheet source that show only their own number ("{n}").
const std::set<int>& PlaceholderFrames(const std::string& image) {
    static std::map<std::string, std::set<int>> sheets;
    auto it = sheets.find(image);
    if (it != sheets.end()) return it->second;
    std::set<int>& frames = sheets[image];
    const char* source = std::getenv("QB_SOURCE_DIR");
    const std::filesystem::path root =
        source ? std::filesystem::path(source)
               : std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
    std::ifstream in(root / "data/sheets" / (std::filesystem::path(image).stem().string() + ".json"));
    Json::Value sheet;
    if (!in || !Json::parseFromStream(Json::CharReaderBuilder(), in, &sheet, nullptr)) return frames;
    int frame = 0;
    for (const Json::Value& s : sheet["sprites"]) {
        const int repeat = s["repeat"].isInt() ? std::clamp(s["repeat"].asInt(), 1, 1000) : 1;
        for (int i = 0; i < repeat; ++i, ++frame)
            if (s["label"].isString() && s["label"].asString() == "{n}") frames.insert(frame);
    }
    return frames;
}

Rect Frame() {
    engine::Director* d = engine::Director::getInstance();
    return Rect(d->getVisibleOrigin(), d->getVisibleSize());
}

bool Inside(const Rect& inner, const Rect& outer, float slack) {
    return inner.getMinX() >= outer.getMinX() - slack && inner.getMinY() >= outer.getMinY() - slack &&
           inner.getMaxX() <= outer.getMaxX() + slack && inner.getMaxY() <= outer.getMaxY() + slack;
}

// A list row scrolled out of its view is not on the frame for the player; its view clips it.
bool ClippedAway(Node* node) {
    const Rect box = WorldBox(node);
    for (Node* n = node->getParent(); n; n = n->getParent())
        if (dynamic_cast<engine::ScrollView*>(n) && !Inside(box, WorldBox(n), 1)) return true;
    return false;
}

std::string Describe(Node* node) {
    const Rect b = WorldBox(node);
    std::string path;
    for (Node* n = node; n && path.size() < 60; n = n->getParent())
        path = std::to_string(n->getTag()) + (path.empty() ? "" : "/" + path);
    return "tag " + path + " at (" + std::to_string(int(b.origin.x)) + ", " +
           std::to_string(int(b.origin.y)) + ", " + std::to_string(int(b.size.width)) + " x " +
           std::to_string(int(b.size.height)) + ")";
}

void Walk(Node* node, std::vector<std::string>& faults) {
    if (!node->isVisible()) return;
    const bool onFrame = Inside(WorldBox(node), Frame(), 1) && !ClippedAway(node);
    if (auto* button = dynamic_cast<NUiButton*>(node); button && button->isEnabled() && onFrame &&
                                                       WorldBox(button).size.width < 600 &&
                                                       WorldBox(button).size.width > 0 && !Labelled(button))
        faults.push_back("button " + Describe(button) + " shows no label");
    if (auto* text = dynamic_cast<NUiText*>(node);
        text && text->m_bFitToPane && text->GetText() && *text->GetText() && onFrame) {
        const engine::LabelTTF* label = text->getTextLabel();
        const float scale = label ? label->getScale() : 1.0f;
        if (scale < 0.5f)
            faults.push_back("text \"" + std::string(text->GetText()) + "\" " + Describe(text) +
                             " is shrunk to " + std::to_string(int(std::lround(scale * 100))) +
                             "% to fit its pane");
        for (Node* up = text->getParent(); up; up = up->getParent())
            if (auto* holder = dynamic_cast<NUiButton*>(up)) {
                const engine::Size own = label ? label->getContentSize() : engine::Size();
                // A badge on a button's corner stands out of it on purpose.
                const Rect pane = WorldBox(text), button = WorldBox(holder);
                if (pane.size.width * pane.size.height * 4 < button.size.width * button.size.height) break;
                // What is drawn of the text, not the pane it may leave empty.
                const Rect drawn = label ? WorldBox(const_cast<engine::LabelTTF*>(label)) : WorldBox(text);
                if (own.width > 0 && button.size.width < 600 && !Inside(drawn, button, 2))
                    faults.push_back("text \"" + std::string(text->GetText()) + "\" " + Describe(text) +
                                     " runs out of its button " + Describe(holder));
                break;
            }
    }
    for (Node* child : node->getChildren()) Walk(child, faults);
}

}  // namespace

Rect WorldBox(Node* node) {
    const Rect box = node->boundingBox();
    Node* parent = node->getParent();
    const Vec2 a = parent ? parent->convertToWorldSpace(box.origin) : box.origin;
    const Vec2 b = parent ? parent->convertToWorldSpace(box.origin + Vec2(box.size.width, box.size.height))
                          : box.origin + Vec2(box.size.width, box.size.height);
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

bool Shown(Node* node) {
    for (Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return node != nullptr;
}

bool ShowsLabel(Node* node) {
    if (auto* text = dynamic_cast<NUiText*>(node);
        text && text->isVisible() && text->GetText() && *text->GetText())
        return true;
    if (auto* pane = dynamic_cast<NUiPane*>(node);
        pane && pane->isVisible() && pane->getPaneSprite() && pane->GetSprIdx() >= 0) {
        const NSpriteTexture* sheet = pane->GetPaneSheet();
        if (sheet && !PlaceholderFrames(sheet->GetImageName()).count(pane->GetSprIdx())) return true;
    }
    if (auto* button = dynamic_cast<NUiButton*>(node); button && button->getLabelSprite()) return true;
    for (Node* child : node->getChildren())
        if (child->isVisible() && ShowsLabel(child)) return true;
    return false;
}

bool Labelled(Node* control) {
    if (ShowsLabel(control)) return true;
    Node* parent = control->getParent();
    if (!parent) return false;
    const Rect box = WorldBox(control);
    for (Node* sibling : parent->getChildren())
        if (sibling != control && sibling->isVisible() && !dynamic_cast<NUiButton*>(sibling) &&
            ShowsLabel(sibling) && WorldBox(sibling).intersectsRect(box))
            return true;
    return false;
}

std::vector<std::string> UnreadableUi(Node* root) {
    std::vector<std::string> faults;
    if (root && Shown(root)) Walk(root, faults);
    return faults;
}

}  // namespace testsupport
