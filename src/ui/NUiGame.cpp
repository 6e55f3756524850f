/*
 * Builds a screen of widgets from a binary layout and animates the opening and closing of the
 * whole layer or of single panes. Loading reads the panes into a separate list and swaps them in
 * at the end. SetUiVisible moves the layer itself, PlayUiOpen and PlayUiClose move one pane; all
 * three make the widgets eat touches while the move runs and lift that before or in the completion
 * call. The open and close action tags tell which direction is running, so a call in one direction
 * cancels the other.
 */
#include "ui/NUiGame.h"

#include <vector>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/FileUtils.h"
#include "foundation/FileMem.h"
#include "ui/NUiPane.h"

namespace {

// Leaves out nodes with a negative tag, and so everything beneath them in the walks that use it. A
// true result also makes the static_cast to NUiPane valid in the loops below.
bool IsWidget(engine::Node* node) {
    return node && node->getTag() >= 0 && dynamic_cast<NUiPane*>(node);
}

// The first node with the tag: the node itself whatever its tag, then its widget children depth first.
engine::Node* FindNode(engine::Node* node, int tag) {
    if (!node) return nullptr;
    if (node->getTag() == tag) return node;
    for (engine::Node* child : node->getChildren()) {
        if (!IsWidget(child)) continue;
        if (engine::Node* found = FindNode(child, tag)) return found;
    }
    return nullptr;
}

// The callback comes after the move, so stopping the sequence by its tag before the end also drops
// the callback.
engine::FiniteTimeAction* Sequence(engine::FiniteTimeAction* move, std::function<void()> done) {
    return engine::Sequence::create(move, engine::CallFunc::create(std::move(done)));
}

}  // namespace

NUiGame::NUiGame() {
    // The object is in the autorelease pool from construction on. Whoever creates it must retain
    // it or add it to a parent to keep it, and must neither delete it nor call autorelease again.
    autorelease();
}

NUiGame::~NUiGame() {
    NUiGame::Clear();
}

bool NUiGame::Init() {
    if (!engine::Layer::init()) return false;
    // A centred anchor makes the scale opening grow from the middle of the layer.
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // The rest position for the slides in SetUiVisible is the one the layer has at this moment;
    // that method reads m_HomePos, not the current position.
    m_HomePos = getPosition();
    return true;
}

bool NUiGame::Load(const char* name) {
    if (!name) return false;
    auto& files = engine::FileUtils::getInstance();
    std::string full = files.fullPathForFilename(name);
    if (full.empty()) return false;
    std::vector<uint8_t> data;
    if (!files.getFileData(full, data) || data.empty()) return false;
    return LoadFromData(data.data(), data.size());
}

bool NUiGame::LoadFromData(const uint8_t* data, size_t size) {
    if (!data || size == 0) return false;
    FileMem file(data, size);
    // A file that ends inside its version or count reads the count as 0: an empty layout.
    uint16_t version = 0, count = 0;
    if (file.Read(&version, 2) == 2) file.Read(&count, 2);
    // Higher versions are read like the highest known one.
    short v = static_cast<short>(version > 10 ? 10 : version);

    // The tree is built aside and only put under the layer once the whole file has been read.
    std::vector<engine::RefPtr<NUiPane>> built;
    for (uint16_t i = 0; i < count; ++i) {
        uint8_t type = 0;
        // Data that ends before a type byte ends the loop and keeps the panes read so far. An
        // unusable type or a pane that fails to load rejects the whole layout instead, and the
        // current children stay.
        if (file.Read(&type, 1) != 1) break;
        NUiPane* pane = type < eUI_PANE_TYPE_CLIP_PANE ? NUiPane::createByType(type) : nullptr;
        if (!pane) return false;
        // Holds the pane through the two loading calls; on a failed return it is let go together
        // with the list.
        engine::RefPtr<NUiPane> keep(pane);
        if (!pane->Load(&file, v)) return false;
        if (!pane->LoadChild(&file, v, 1)) return false;
        built.push_back(keep);
    }
    // Placed while the tree stands alone, so the layout's own screen is the space fills are given in.
    for (auto& pane : built) pane->PlaceFillInNodeSpace();
    removeAllChildren();
    for (auto& pane : built) addChild(pane.get());
    return true;
}

NUiPane* NUiGame::GetFindTagUi(int tag) const {
    // The first node with the tag decides: if it is not an NUiPane the result is null and the
    // search does not go on.
    for (engine::Node* child : getChildren())
        if (engine::Node* found = FindNode(child, tag)) return dynamic_cast<NUiPane*>(found);
    return nullptr;
}

NUiPane* NUiGame::GetFindTagUi(NUiPane* pane, int tag) {
    return pane ? dynamic_cast<NUiPane*>(FindNode(pane, tag)) : nullptr;
}

int NUiGame::GetChildCount(NUiPane* pane) {
    if (!pane) return 0;
    // The pane counts itself, so one with two plain child widgets gives 3. Children with a
    // negative tag are skipped with all they hold, and a child that is not a pane counts as 1
    // without a look inside.
    int count = 1;
    for (engine::Node* child : pane->getChildren()) {
        if (child->getTag() < 0) continue;
        auto* sub = dynamic_cast<NUiPane*>(child);
        count += sub ? GetChildCount(sub) : 1;
    }
    return count;
}

void NUiGame::SetEatTouch(bool on) {
    for (engine::Node* child : getChildren())
        if (IsWidget(child)) static_cast<NUiPane*>(child)->SetEatTouch(on);
}

void NUiGame::SetResetTouch() {
    // Loops over a copy, because a reset that adds or removes children would invalidate the
    // layer's own list.
    for (engine::Node* child : std::vector<engine::Node*>(getChildren()))
        if (IsWidget(child)) static_cast<NUiPane*>(child)->SetResetTouch();
}

void NUiGame::setOpacity(uint8_t opacity) {
    engine::Layer::setOpacity(opacity);
    // Hands the opacity down to the widgets, so that changing the layer's value reaches what is
    // drawn on it.
    for (engine::Node* child : std::vector<engine::Node*>(getChildren()))
        if (IsWidget(child)) static_cast<NUiPane*>(child)->setOpacity(getOpacity());
}

void NUiGame::OnEndUiOpen(engine::Node* node) {
    SetEatTouch(false);
}

void NUiGame::OnEndUiClose(engine::Node* node) {
    SetEatTouch(false);
    if (node) node->setVisible(false);
}

void NUiGame::SetUiVisible(bool visible) {
    const engine::Vec2 h = m_HomePos;
    const engine::Size& size = getContentSize();
    const float w = size.width, ht = size.height, t = kOpenSeconds;
    // The layer's own actions die with it, so they need not hold it.
    NUiGame* self = this;
    if (visible) {
        // An opening that already runs goes on undisturbed. A layer that is fully open has no such
        // action and plays its opening again.
        if (getActionByTag(kOpenActionTag)) return;
        setVisible(true);
        // Cancels a running close together with its callback, so the layer is not hidden
        // afterwards and OnCompleteClose is not called for it.
        stopActionByTag(kCloseActionTag);
        engine::ActionInterval* move = nullptr;
        switch (m_OpenType) {
            case eUI_OPEN_SCALE:
                setScale(0.2f);
                move = engine::EaseBackOut::create(engine::ScaleTo::create(t, 1.0f));
                break;
            case eUI_OPEN_FADE:
                setOpacity(0);
                move = engine::FadeIn::create(t);
                break;
            case eUI_OPEN_RIGHT:
                // Starts one width and 10 units to the right of home: with home x 320 and width
                // 640 that is 970.
                setPosition(h.x + w + 10, h.y);
                move = engine::EaseBackOut::create(engine::MoveTo::create(t, h));
                break;
            case eUI_OPEN_TOP:
                setPosition(h.x, h.y + ht + 10);
                move = engine::EaseBackOut::create(engine::MoveTo::create(t, h));
                break;
            case eUI_OPEN_BOTTOM:
                // Starts 10 units less than one height below home: with home y 480 and height 960
                // that is -470.
                setPosition(h.x, h.y - (ht - 10));
                move = engine::EaseIn::create(engine::MoveTo::create(t, h), 4);
                break;
            default:
                break;
        }
        // A type without an opening move completes at once, so OnCompleteOpen runs before
        // SetUiVisible returns.
        if (!move) {
            SetEatTouch(false);
            OnCompleteOpen(this);
            return;
        }
        SetEatTouch(true);
        engine::Action* seq = Sequence(move, [self] {
            self->SetEatTouch(false);
            self->OnCompleteOpen(self);
        });
        seq->setTag(kOpenActionTag);
        runAction(seq);
        return;
    }
    if (getActionByTag(kCloseActionTag)) return;
    stopActionByTag(kOpenActionTag);
    engine::ActionInterval* move = nullptr;
    switch (m_OpenType) {
        case eUI_OPEN_SCALE:
            move = engine::EaseBackIn::create(engine::ScaleTo::create(t, 0.2f));
            break;
        case eUI_OPEN_FADE:
            move = engine::FadeOut::create(t);
            break;
        case eUI_OPEN_RIGHT:
            // The layer came in from the right and leaves to the left: home x 320 and width 640
            // give an end at -310.
            move = engine::EaseBackIn::create(engine::MoveTo::create(t, engine::Vec2(h.x - (w - 10), h.y)));
            break;
        case eUI_OPEN_TOP:
            move = engine::EaseBackIn::create(engine::MoveTo::create(t, engine::Vec2(h.x, h.y + ht + 10)));
            break;
        case eUI_OPEN_BOTTOM:
            move = engine::EaseIn::create(engine::MoveTo::create(t, engine::Vec2(h.x, h.y - (ht - 10))), 4);
            break;
        // There is no opening move for this type; on closing, the layer stays in place for the
        // usual time and is then hidden.
        case eUI_OPEN_DELAY_CLOSE:
            move = engine::DelayTime::create(t);
            break;
        default:
            break;
    }
    if (!move) {
        SetEatTouch(false);
        setVisible(false);
        OnCompleteClose(this);
        return;
    }
    SetEatTouch(true);
    // Copied now, so a change of m_OpenType during the move does not alter which value is put back
    // at the end.
    const int kind = m_OpenType;
    engine::Action* seq = Sequence(move, [self, kind] {
        self->SetEatTouch(false);
        self->setVisible(false);
        // A slide sets only the position, so a layer left at scale 0.2 or opacity 0 would stay
        // small or unseen when shown another way. The position needs no reset here, as each slide
        // sets its own start.
        if (kind == eUI_OPEN_SCALE) self->setScale(1.0f);
        if (kind == eUI_OPEN_FADE) self->setOpacity(255);
        self->OnCompleteClose(self);
    });
    seq->setTag(kCloseActionTag);
    runAction(seq);
}

// Here p is the place where the pane comes to rest; slide kinds work out their start from it and
// the pane's size.
void NUiGame::PlayUiOpen(int kind, const engine::Vec2& p, NUiPane* pane) {
    if (!pane || pane->getActionByTag(kOpenActionTag)) return;
    // A visible pane that is not closing is already open and is left alone. One caught while
    // closing goes on and opens again.
    if (!pane->getActionByTag(kCloseActionTag) && pane->isVisible()) return;
    pane->stopActionByTag(kCloseActionTag);
    pane->setVisible(true);
    const engine::Size& size = pane->getContentSize();
    const float w = size.width, h = size.height, t = kOpenSeconds;
    engine::FiniteTimeAction* move = nullptr;
    // Puts the pane at its start right away and returns the move to p, with a back ease or a plain
    // ease out.
    auto slide = [&](float x, float y, bool back) {
        pane->setPosition(x, y);
        engine::ActionInterval* to = engine::MoveTo::create(t, p);
        return back ? static_cast<engine::ActionInterval*>(engine::EaseBackOut::create(to))
                    : static_cast<engine::ActionInterval*>(engine::EaseOut::create(to, 4));
    };
    switch (kind) {
        case eUI_OPEN_FADE:
            pane->setOpacity(0);
            move = engine::FadeIn::create(t);
            break;
        case eUI_OPEN_RIGHT:
            move = slide(p.x + w + 10, p.y, true);
            break;
        case eUI_OPEN_TOP:
            move = slide(p.x, p.y + h + 10, true);
            break;
        case eUI_OPEN_LEFT:
            move = slide(p.x - (w + 10), p.y, true);
            break;
        case eUI_OPEN_RIGHT_EASE:
            move = slide(p.x + w + 10, p.y, false);
            break;
        case eUI_OPEN_TOP_EASE:
            move = slide(p.x, p.y + h + 10, false);
            break;
        case eUI_OPEN_LEFT_EASE:
            move = slide(p.x - (w + 10), p.y, false);
            break;
        case eUI_OPEN_BOTTOM:
            move = slide(p.x, p.y - (h - 10), false);
            break;
        case eUI_OPEN_BOTTOM_DELAY:
            // The slide is built before the delay begins, so the pane already waits at its start
            // during the 0.2 seconds. That start is h + 10 below p, so a pane of height 300 waits
            // 310 lower.
            move =
                engine::Sequence::create(engine::DelayTime::create(0.2f), slide(p.x, p.y - (h + 10), false));
            break;
        default:
            break;
    }
    // A kind without a case shows the pane where it stands and reports the end at once.
    if (!move) {
        SetEatTouch(false);
        OnEndUiOpen(pane);
        return;
    }
    SetEatTouch(true);
    // The action runs on the pane, which something else may keep alive longer than this layer, so
    // the callback holds the layer. The pane itself needs no hold, as its actions end with it.
    engine::RefPtr<NUiGame> self(this);
    engine::Action* seq = Sequence(move, [self, pane] { self->OnEndUiOpen(pane); });
    seq->setTag(kOpenActionTag);
    pane->runAction(seq);
}

// Here p is again the rest position, and the end points are worked out from it, not from where the
// pane is now. A pane caught halfway through opening therefore ends at the same place as one that
// was fully open.
void NUiGame::PlayUiClose(int kind, const engine::Vec2& p, NUiPane* pane) {
    if (!pane || pane->getActionByTag(kCloseActionTag)) return;
    pane->stopActionByTag(kOpenActionTag);
    const engine::Size& size = pane->getContentSize();
    const float w = size.width, h = size.height, t = kOpenSeconds;
    auto to = [&](float x, float y) { return engine::MoveTo::create(t, engine::Vec2(x, y)); };
    engine::FiniteTimeAction* move = nullptr;
    switch (kind) {
        case eUI_OPEN_FADE:
            move = engine::FadeOut::create(t);
            break;
        case eUI_OPEN_RIGHT:
            // Leaves on the side opposite to the one it came from: with p.x 100 and width 200 it
            // opens from 310 and closes towards -90.
            move = engine::EaseBackIn::create(to(p.x - (w - 10), p.y));
            break;
        case eUI_OPEN_TOP:
            move = engine::EaseBackIn::create(to(p.x, p.y + h + 10));
            break;
        case eUI_OPEN_LEFT:
            move = engine::EaseBackIn::create(to(p.x + (w - 10), p.y));
            break;
        case eUI_OPEN_TOP_EASE:
            move = engine::EaseIn::create(to(p.x, p.y + h + 10), 4);
            break;
        case eUI_OPEN_BOTTOM:
            move = engine::EaseOut::create(to(p.x, p.y - (h - 10)), 4);
            break;
        case eUI_OPEN_CLOSE_RIGHT:
            move = engine::EaseIn::create(to(p.x + (w - 10), p.y), 4);
            break;
        case eUI_OPEN_CLOSE_LEFT:
            move = engine::EaseIn::create(to(p.x - (w - 10), p.y), 4);
            break;
        case eUI_OPEN_DELAY_CLOSE:
            // Nothing moves: the pane stays for the usual time and OnEndUiClose then hides it.
            move = engine::DelayTime::create(t);
            break;
        default:
            break;
    }
    // Kinds with no closing move hide the pane at once; OnEndUiClose still runs, as it does after
    // a move.
    if (!move) {
        SetEatTouch(false);
        pane->setVisible(false);
        OnEndUiClose(pane);
        return;
    }
    SetEatTouch(true);
    engine::RefPtr<NUiGame> self(this);
    engine::Action* seq = Sequence(move, [self, pane] { self->OnEndUiClose(pane); });
    seq->setTag(kCloseActionTag);
    pane->runAction(seq);
}
