#include "support/ReadableUi.h"

#include <json/json.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <unordered_map>

#include "anim/NSpriteTexture.h"
#include "engine/render/Image.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/widgets/ScrollView.h"
#include "model/NGameConfig.h"
#include "ui/NUiButton.h"
#include "ui/NUiGame.h"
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
    // A language's picture ("buffitem_KR.png") has the frames of the plain sheet's source.
    std::string stem = std::filesystem::path(image).stem().string();
    for (int language :
         {eLANGUAGE_TYPE_JP, eLANGUAGE_TYPE_CHNSIM, eLANGUAGE_TYPE_CHNTRD, eLANGUAGE_TYPE_KR}) {
        const std::string suffix = NLanguageSuffix(language);
        if (stem.size() > suffix.size() && stem.ends_with(suffix)) stem.resize(stem.size() - suffix.size());
    }
    std::ifstream in(root / "data/sheets" / (stem + ".json"));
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
        if (dynamic_cast<engine::ScrollViewCore*>(n) && !Inside(box, WorldBox(n), 1)) return true;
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

// A label's picture as it lands on the frame: the pixels its glyphs light (alpha of at least kInk), taken
// from the picture the label draws and carried through the label's transform onto whole frame points.
struct Ink {
    NUiText* text = nullptr;
    Node* window = nullptr;    // the screen or popup it belongs to
    std::vector<int> cells;    // y * frame width + x, frame points from the frame's corner, each once
    std::vector<Vec2> points;  // where each lit pixel lands
    int offFrame = 0;
};
constexpr uint8_t kInk = 96;

// One lit pixel of a label at p on the frame.
void AddInk(Ink& ink, const Vec2& p, const Rect& frame) {
    const int fw = static_cast<int>(frame.size.width), fh = static_cast<int>(frame.size.height);
    ink.points.push_back(p);
    const int x = static_cast<int>(std::floor(p.x - frame.getMinX())),
              y = static_cast<int>(std::floor(p.y - frame.getMinY()));
    if (x < 0 || y < 0 || x >= fw || y >= fh)
        ++ink.offFrame;
    else
        ink.cells.push_back(y * fw + x);
}

// With a GL context the label's picture lies in a page of the shared atlas among others: the label is drawn
// alone, its box spread over the viewport's corner (so that a part off the frame is read too), on a clear
// frame, and the pixels are read back. The frame is left for a redraw.
void DrawnInkOf(engine::LabelTTF* label, const Rect& frame, Ink& ink) {
    using engine::Renderer;
    const Rect box = WorldBox(label);
    const Rect viewport = Renderer::getViewport(), area = Renderer::getProjectionArea();
    const int w = std::min(static_cast<int>(std::ceil(box.size.width)),
                           static_cast<int>(viewport.size.width)),
              h = std::min(static_cast<int>(std::ceil(box.size.height)),
                           static_cast<int>(viewport.size.height));
    if (w <= 0 || h <= 0 || !label->getParent()) return;
    Renderer::setProjection(box);
    Renderer::setViewport(Rect(0, 0, static_cast<float>(w), static_cast<float>(h)));
    Renderer::beginFrame(engine::Color4F(0, 0, 0, 0));
    Node::pushVisitTransform(label->getParent()->nodeToWorldTransform());
    label->visit();
    Node::popVisitTransform();
    const std::vector<uint8_t> px = Renderer::readPixels(0, 0, w, h);
    Renderer::setViewport(viewport);
    Renderer::setProjection(area);
    engine::Director::getInstance()->setNeedsRedraw();
    if (px.size() != static_cast<size_t>(w) * h * 4) return;
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
            if (px[(static_cast<size_t>(row) * w + col) * 4 + 3] >= kInk)
                AddInk(ink,
                       Vec2(box.getMinX() + (col + 0.5f) * box.size.width / w,
                            box.getMaxY() - (row + 0.5f) * box.size.height / h),
                       frame);
}

bool InkOf(NUiText* text, const Rect& frame, Ink& ink) {
    engine::LabelTTF* label = text->getTextLabel();
    if (!label || label->getDisplayedOpacity() == 0) return false;
    engine::Texture2D* picture = label->getTexture();
    if (!picture) return false;
    ink.text = text;
    const int w = picture->getPixelsWide(), h = picture->getPixelsHigh();
    const std::vector<uint8_t>& px = picture->getKeptPixels();
    const engine::Size own = label->getContentSize();
    if (w != static_cast<int>(std::ceil(own.width)) || h != static_cast<int>(std::ceil(own.height))) {
        DrawnInkOf(label, frame, ink);
    } else {
        if (w <= 0 || h <= 0 || px.size() != static_cast<size_t>(w) * h * 4) return false;
        const engine::AffineTransform t = label->nodeToWorldTransform();
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col)
                // The picture's top row is drawn at the top of the label.
                if (px[(static_cast<size_t>(row) * w + col) * 4 + 3] >= kInk)
                    AddInk(ink, t.apply(Vec2(col + 0.5f, h - row - 0.5f)), frame);
    }
    std::sort(ink.cells.begin(), ink.cells.end());
    ink.cells.erase(std::unique(ink.cells.begin(), ink.cells.end()), ink.cells.end());
    return !ink.points.empty();
}

// Lit pixels of the ink that fall outside the box by more than a pixel of edge blending.
int Outside(const Ink& ink, const Rect& box) {
    int n = 0;
    for (const Vec2& p : ink.points)
        if (p.x < box.getMinX() - 1 || p.y < box.getMinY() - 1 || p.x > box.getMaxX() + 1 ||
            p.y > box.getMaxY() + 1)
            ++n;
    return n;
}

// A button, or a pane that shows a picture or a fill.
bool Draws(NUiPane* pane) {
    if (dynamic_cast<NUiButton*>(pane)) return true;
    if (pane->GetFill() && pane->GetFillColor().a > 0) return true;
    const engine::Sprite* sprite = pane->getPaneSprite();
    return sprite && sprite->isVisible() && pane->GetSprIdx() >= 0;
}

std::string Quoted(NUiText* text) {
    return "text \"" + std::string(text->GetText()) + "\" " + Describe(text);
}

// A picture or fill drawn on the frame that hides what lies under it: a pane's fill or a sprite, mostly
// opaque. `order` is its place in the drawing, as the texts' own.
struct Cover {
    Node* node = nullptr;
    Node* window = nullptr;
    size_t order = 0;
};
constexpr uint8_t kOpaque = 160;

// The pixels of a picture, top row first: those it keeps, or those of its file, read once.
const std::vector<uint8_t>& PixelsOf(const engine::Texture2D* picture) {
    if (picture->getPath().empty()) return picture->getKeptPixels();
    static std::map<std::string, std::vector<uint8_t>> files;
    auto [it, fresh] = files.try_emplace(picture->getPath());
    if (engine::Image image; fresh && image.initWithImageFile(picture->getPath()))
        it->second = image.getData();
    return it->second;
}

// The point of the frame lies on an opaque pixel of the cover.
bool Hides(const Cover& cover, const Vec2& p) {
    if (auto* pane = dynamic_cast<NUiPane*>(cover.node)) {
        const Rect f = pane->GetFillRect();
        const Vec2 local = pane->convertToNodeSpace(p);
        return pane->GetFillColor().a * pane->getDisplayedOpacity() >= kOpaque && f.containsPoint(local);
    }
    auto* sprite = static_cast<engine::Sprite*>(cover.node);
    const engine::Texture2D* picture = sprite->getTexture();
    const engine::Size size = sprite->getContentSize();
    if (!picture || size.width <= 0 || size.height <= 0) return false;
    const Vec2 local = sprite->nodeToWorldTransform().invert().apply(p);
    if (local.x < 0 || local.y < 0 || local.x >= size.width || local.y >= size.height) return false;
    // Where in the picture: its rectangle, top row first, as the sprite shows it.
    const Rect r = sprite->getTextureRect();
    float u = local.x / size.width, v = 1 - local.y / size.height;
    if (sprite->isFlipX()) u = 1 - u;
    if (sprite->isFlipY()) v = 1 - v;
    if (sprite->isTextureRectRotated()) std::swap(u, v);
    const int x = static_cast<int>(r.origin.x + u * r.size.width),
              y = static_cast<int>(r.origin.y + v * r.size.height);
    const int w = picture->getPixelsWide(), h = picture->getPixelsHigh();
    if (x < 0 || y < 0 || x >= w || y >= h) return false;
    const std::vector<uint8_t>& px = PixelsOf(picture);
    return px.size() == static_cast<size_t>(w) * h * 4 &&
           px[(static_cast<size_t>(y) * w + x) * 4 + 3] * sprite->getDisplayedOpacity() >= kOpaque * 255;
}

bool IsCover(Node* node) {
    if (auto* pane = dynamic_cast<NUiPane*>(node)) return pane->GetFill() && pane->GetFillColor().a > 0;
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    return sprite && sprite->getTexture() && sprite->getDisplayedOpacity() >= kOpaque;
}

bool Within(Node* node, Node* ancestor) {
    for (Node* n = node; n; n = n->getParent())
        if (n == ancestor) return true;
    return false;
}

// The node that owns a cover: a pane's sprite belongs to its pane.
Node* Owner(Node* cover) {
    if (dynamic_cast<NUiPane*>(cover)) return cover;
    Node* parent = cover->getParent();
    return dynamic_cast<NUiPane*>(parent) ? parent : cover;
}

// The pane shows a frame of a sheet that says something (its number alone does not).
bool ShowsPicture(NUiPane* pane) {
    const engine::Sprite* sprite = pane->getPaneSprite();
    if (!sprite || !sprite->isVisible() || pane->GetSprIdx() < 0) return false;
    const NSpriteTexture* sheet = pane->GetPaneSheet();
    return sheet && !PlaceholderFrames(sheet->GetImageName()).count(pane->GetSprIdx());
}

// A picture that says something (a portrait, an icon), with its place in the drawing.
struct Picture {
    NUiPane* pane = nullptr;
    Node* window = nullptr;
    size_t order = 0;
};

struct Drawing {
    std::vector<Ink> inks;
    std::vector<size_t> inkOrder;
    std::vector<Cover> covers;
    std::vector<Picture> pictures;
    size_t order = 0;
};

void Walk(Node* node, Node* window, Drawing& drawing, std::vector<std::string>& faults);

// Children in the order they are drawn: those below their parent first, then the parent, then the rest.
void WalkChildren(Node* node, Node* window, Drawing& drawing, std::vector<std::string>& faults, bool below) {
    for (Node* child : node->getChildren())
        if ((child->getZOrder() < 0) == below) Walk(child, window, drawing, faults);
}

void Walk(Node* node, Node* window, Drawing& drawing, std::vector<std::string>& faults) {
    if (!node->isVisible()) return;
    if (dynamic_cast<NUiGame*>(node)) window = node;
    WalkChildren(node, window, drawing, faults, true);
    const size_t order = drawing.order++;
    if (IsCover(node) && !ClippedAway(node)) drawing.covers.push_back({node, window, order});
    std::vector<Ink>& inks = drawing.inks;
    const bool onFrame = Inside(WorldBox(node), Frame(), 1) && !ClippedAway(node);
    // A backdrop, a quarter of the frame or more, is what everything else is drawn on.
    if (auto* pane = dynamic_cast<NUiPane*>(node); pane && onFrame && ShowsPicture(pane)) {
        const Rect box = WorldBox(pane->getPaneSprite()), frame = Frame();
        if (box.size.width * box.size.height * 4 < frame.size.width * frame.size.height)
            drawing.pictures.push_back({pane, window, order});
    }
    if (auto* button = dynamic_cast<NUiButton*>(node); button && button->isEnabled() && onFrame &&
                                                       WorldBox(button).size.width < 600 &&
                                                       WorldBox(button).size.width > 0 && !Labelled(button))
        faults.push_back("button " + Describe(button) + " shows no label");
    Ink ink;
    if (auto* text = dynamic_cast<NUiText*>(node);
        // A text that lands wholly off the frame (a page of a carousel out of view) is not shown.
        text && text->GetText() && *text->GetText() && !ClippedAway(text) && InkOf(text, Frame(), ink) &&
        !ink.cells.empty()) {
        ink.window = window;
        const engine::LabelTTF* label = text->getTextLabel();
        if (onFrame && text->m_bFitToPane && label->getScale() < 0.5f)
            faults.push_back(Quoted(text) + " is shrunk to " +
                             std::to_string(int(std::lround(label->getScale() * 100))) + "% to fit its pane");
        if (ink.offFrame > 2)
            faults.push_back(Quoted(text) + " draws " + std::to_string(ink.offFrame) +
                             " pixels off the frame");
        // A window that grows with its text (the message box) has no pane to keep to.
        if (const int out = Outside(ink, WorldBox(text)); onFrame && text->m_bFitToPane && out > 2)
            faults.push_back(Quoted(text) + " draws " + std::to_string(out) + " pixels out of its pane");
        // The plate it is written on: the nearest button or drawn pane below it.
        for (Node* up = text->getParent(); up && !dynamic_cast<NUiGame*>(up); up = up->getParent()) {
            auto* plate = dynamic_cast<NUiPane*>(up);
            if (!plate || !Draws(plate)) continue;
            // A badge on a plate's corner stands out of it on purpose; a touch surface as wide as the frame
            // is no plate.
            const Rect pane = WorldBox(text), box = WorldBox(plate);
            if (pane.size.width * pane.size.height * 4 < box.size.width * box.size.height) break;
            if (const int out = Outside(ink, box); onFrame && box.size.width < 600 && out > 2)
                faults.push_back(Quoted(text) + " draws " + std::to_string(out) + " pixels out of the " +
                                 (dynamic_cast<NUiButton*>(plate) ? "button " : "plate ") + Describe(plate) +
                                 " it is written on");
            break;
        }
        inks.push_back(std::move(ink));
        drawing.inkOrder.push_back(order);
    }
    WalkChildren(node, window, drawing, faults, false);
}

// Texts whose glyphs a later picture or fill of the same window hides. The text's own plate or button is
// under it, not over; a picture that only grazes the edge of a few glyphs is left alone.
void Covered(const Drawing& drawing, std::vector<std::string>& faults) {
    for (size_t i = 0; i < drawing.inks.size(); ++i) {
        const Ink& ink = drawing.inks[i];
        const Rect box = WorldBox(ink.text);
        for (const Cover& cover : drawing.covers) {
            Node* owner = Owner(cover.node);
            if (cover.order < drawing.inkOrder[i] || cover.window != ink.window || Within(ink.text, owner) ||
                Within(owner, ink.text) || !WorldBox(cover.node).intersectsRect(box))
                continue;
            int hidden = 0;
            for (const Vec2& p : ink.points) hidden += Hides(cover, p);
            if (hidden > 2 && hidden * 20 > static_cast<int>(ink.points.size()))
                faults.push_back(Quoted(ink.text) + " is covered by the picture " + Describe(owner) + " (" +
                                 std::to_string(hidden) + " of " + std::to_string(ink.points.size()) +
                                 " pixels)");
        }
    }
}

// Pictures whose middle, where what they show is drawn, a later fill of the same window hides (a bar or a
// plate laid over a portrait); a badge on a corner leaves the middle alone. A mark of the picture's own item
// (a stamp on a taken day, a lock on a closed world) says something on purpose, and pictures over pictures
// are the art's own layers (a frame, the marker on the current stage).
void CoveredPictures(const Drawing& drawing, std::vector<std::string>& faults) {
    constexpr int kGrid = 8;
    for (const Picture& picture : drawing.pictures) {
        // The points of its middle where the picture itself draws.
        const Rect box = WorldBox(picture.pane->getPaneSprite());
        const Cover self{picture.pane->getPaneSprite(), picture.window, picture.order};
        std::vector<Vec2> drawn;
        for (int i = 0; i < kGrid; ++i)
            for (int j = 0; j < kGrid; ++j)
                if (const Vec2 p(box.getMinX() + (kGrid + 2 * i + 1) * box.size.width / (4 * kGrid),
                                 box.getMinY() + (kGrid + 2 * j + 1) * box.size.height / (4 * kGrid));
                    Hides(self, p))
                    drawn.push_back(p);
        if (drawn.size() < kGrid) continue;
        for (const Cover& cover : drawing.covers) {
            Node* owner = Owner(cover.node);
            if (cover.order <= picture.order || !dynamic_cast<NUiPane*>(cover.node) ||
                cover.window != picture.window || Within(owner, picture.pane->getParent()) ||
                Within(picture.pane, owner) || !WorldBox(cover.node).intersectsRect(box))
                continue;
            // A panel that holds the whole picture and far more is a dialog of the screen in front of it.
            const Rect over = WorldBox(cover.node);
            if (Inside(box, over, 1) &&
                over.size.width * over.size.height >= 4 * box.size.width * box.size.height)
                continue;
            size_t hidden = 0;
            for (const Vec2& p : drawn) hidden += Hides(cover, p);
            if (hidden * 4 > drawn.size())
                faults.push_back("picture " + Describe(picture.pane) + " is covered by the fill " +
                                 Describe(owner) + " (" + std::to_string(hidden * 100 / drawn.size()) +
                                 "% of its middle)");
        }
    }
}

// Texts of one window whose glyphs land on the same frame points; a text over a text of another window
// (a popup over its screen) is the popup covering it, not a clash.
void Overlaps(const std::vector<Ink>& inks, std::vector<std::string>& faults) {
    std::unordered_map<int, size_t> owner;
    std::map<std::pair<size_t, size_t>, int> shared;
    for (size_t i = 0; i < inks.size(); ++i)
        for (int cell : inks[i].cells) {
            auto [it, fresh] = owner.emplace(cell, i);
            if (!fresh && inks[it->second].window == inks[i].window) ++shared[{it->second, i}];
        }
    for (const auto& [pair, n] : shared)
        if (n > 2)
            faults.push_back(Quoted(inks[pair.second].text) + " draws over " + Quoted(inks[pair.first].text) +
                             " (" + std::to_string(n) + " pixels)");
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
    if (auto* pane = dynamic_cast<NUiPane*>(node); pane && pane->isVisible() && ShowsPicture(pane))
        return true;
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
    Drawing drawing;
    if (root && Shown(root)) Walk(root, nullptr, drawing, faults);
    Overlaps(drawing.inks, faults);
    Covered(drawing, faults);
    CoveredPictures(drawing, faults);
    return faults;
}

}  // namespace testsupport
