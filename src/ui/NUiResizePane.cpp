/*
 * Builds a stretchable pane from up to nine sprites that share one sheet and one batch node. Load
 * and CopyUi both go through SetSamsFile, which makes the hidden pieces, then SetResizeType and
 * SetResizeSprIdx, which choose the layout and the frames. UpdateResize turns those and the
 * content size into positions and scales, and runs again whenever one of them changes. The sheet
 * has to come first, because frames set without a batch are dropped. Colour and opacity go to the
 * base class and are then pushed to each piece.
 */
#include "ui/NUiResizePane.h"

#include <algorithm>

#include "anim/NSpriteTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "ui/NUiRead.h"

namespace {

// SetColorAni schedules and unschedules under this one key, so a later call can stop the pulse an
// earlier one started.
const char* const kPulseKey = "NUiResizePane.pulse";

// A piece of no size cannot be stretched: it keeps scale 1 rather than dividing by 0.
float Fit(float room, float side) {
    return side > 0 ? room / side : 1.0f;
}

}  // namespace

NUiResizePane* NUiResizePane::createNUi() {
    auto* pane = new NUiResizePane();
    if (!pane->Init()) {
        delete pane;
        return nullptr;
    }
    // The creation reference goes to the autorelease pool, so a caller that keeps the pane must
    // add it to a parent or retain it.
    pane->autorelease();
    return pane;
}

NUiResizePane::NUiResizePane() {
    m_nType = eUI_PANE_TYPE_RESIZE_PANE;
}

NUiResizePane::~NUiResizePane() {
    for (engine::Sprite*& piece : m_pPieces)
        if (piece) piece->release();
    if (m_pBatch) m_pBatch->release();
}

// Takes a reference of its own, separate from the one the parent node holds. The new batch is
// retained before the old one is released, and null just lets go of the old one.
void NUiResizePane::setBatchNode(engine::SpriteBatchNode* batch) {
    if (batch == m_pBatch) return;
    if (batch) batch->retain();
    if (m_pBatch) m_pBatch->release();
    m_pBatch = batch;
}

// Reads the base record, then a flag; a clear flag ends the record with no pieces and still
// succeeds. After it come the sheet name, the layout and nine frame indices. If the file ends
// early, the missing layout reads as 0 and the missing frames as -1. An unreadable name fails the
// load, while a sheet that cannot be made leaves a pane without pieces and still returns true.
bool NUiResizePane::Load(File* file, short version) {
    if (!NUiPane::Load(file, version)) return false;
    if (!uiread::Flag(file, false)) return true;
    char name[kUiNameBufferSize];
    if (!ReadName(file, name)) return false;
    int layout = uiread::Value<int32_t>(file, 0);
    int frames[kPieces];
    for (int& f : frames) f = uiread::Value<int32_t>(file, -1);
    SetSamsFile(name);
    SetResizeType(layout);
    for (int i = 0; i < kPieces; ++i) SetResizeSprIdx(i, frames[i]);
    UpdateResize();
    return true;
}

// Rebuilds the pieces from the source's sheet path, layout and frame numbers, so the two panes
// share no sprites. A source that is another kind of pane, or has no sheet, still gets its base
// part and children copied and counts as success.
int NUiResizePane::CopyUi(NUiPane* source, int tagOffset) {
    if (!NUiPane::CopyUi(source, tagOffset)) return 0;
    auto* pane = dynamic_cast<NUiResizePane*>(source);
    auto* sheet =
        pane && pane->m_pBatch ? dynamic_cast<NSpriteTexture*>(pane->m_pBatch->getTexture()) : nullptr;
    if (sheet) {
        SetSamsFile(sheet->GetSheetPath());
        SetResizeType(pane->m_nResizeType);
        for (int i = 0; i < kPieces; ++i) SetResizeSprIdx(i, pane->m_nFrames[i]);
        UpdateResize();
    }
    CopyUiChild(source, tagOffset);
    return 1;
}

// Detaches and releases the pieces and the batch, and resets the frames to -1. Each pointer is
// nulled after its release, so a second call or the destructor cannot release it again.
void NUiResizePane::DropPieces() {
    for (engine::Sprite*& piece : m_pPieces) {
        if (!piece) continue;
        piece->removeFromParent();
        piece->release();
        piece = nullptr;
    }
    if (m_pBatch) {
        m_pBatch->removeFromParent();
        setBatchNode(nullptr);
    }
    std::fill(std::begin(m_nFrames), std::end(m_nFrames), -1);
}

// Returns 1 when the sheet is in place, else 0. An empty name changes nothing, but any other name
// drops the old pieces first, so a sheet that fails to load leaves the pane bare. New pieces have
// an empty rectangle and stay hidden until a frame and a layout are set.
int NUiResizePane::SetSamsFile(const char* name) {
    if (!name || !*name) return 0;
    DropPieces();
    NSpriteTexture* sheet = NSpriteTexture::createWithSamsFile(name, false);
    if (!sheet) return 0;
    auto* batch = dynamic_cast<engine::SpriteBatchNode*>(getChildByTag(kBatchTag));
    if (!batch) {
        batch = engine::SpriteBatchNode::createWithTexture(sheet, 29);
        if (!batch) return 0;
        addChild(batch, 0, kBatchTag);
    }
    setBatchNode(batch);
    for (int i = 0; i < kPieces; ++i) {
        engine::Sprite* piece = engine::Sprite::createWithTexture(sheet, engine::Rect());
        if (!piece) continue;
        // UpdateResize computes bottom-left corners, so the pieces must be anchored there.
        piece->setAnchorPoint(engine::Vec2(0, 0));
        piece->setTag(i);
        piece->setEdgeCorrection(false);
        piece->setVisible(false);
        // This reference belongs to m_pPieces and is paired with the release in DropPieces or the
        // destructor; the batch holds its own.
        piece->retain();
        m_pPieces[i] = piece;
        batch->addChild(piece);
    }
    return 1;
}

// The frame is remembered even when its sprite could not be made. Showing another frame can change
// the piece's size, and its neighbours are placed by that size, hence the new layout.
void NUiResizePane::SetResizeSprIdx(int piece, int frame) {
    if (piece < 0 || piece >= kPieces || !m_pBatch) return;
    auto* sheet = dynamic_cast<NSpriteTexture*>(m_pBatch->getTexture());
    if (!sheet) return;
    m_nFrames[piece] = frame;
    if (!m_pPieces[piece]) return;
    ShowFrame(m_pPieces[piece], sheet, frame, false);
    UpdateResize();
}

void NUiResizePane::SetResizeType(int type) {
    if (type == m_nResizeType) return;
    m_nResizeType = type;
    UpdateResize();
}

// Lays the pieces out from the bottom-left corner with y going up. Corners keep their size, edges
// stretch along one axis and the centre along both. With W = 100 and side pieces 10 wide, a middle
// piece 20 wide starts at x = 10 and gets scale (100 - 10 - 10) / 20 = 4.
void NUiResizePane::UpdateResize() {
    if (!m_pBatch) return;
    const float W = getContentSize().width, H = getContentSize().height;
    m_pBatch->setContentSize(getContentSize());
    m_pBatch->setAnchorPoint(engine::Vec2(0, 0));
    m_pBatch->setPosition(0, 0);
    float w[kPieces], h[kPieces];
    for (int i = 0; i < kPieces; ++i) {
        // A missing piece counts as size 0, so its neighbours take over its room.
        w[i] = m_pPieces[i] ? m_pPieces[i]->getContentSize().width : 0;
        h[i] = m_pPieces[i] ? m_pPieces[i]->getContentSize().height : 0;
        // All pieces are hidden first and place() shows those the layout uses, so a change from
        // nine to three leaves no stale ones on screen.
        if (m_pPieces[i]) m_pPieces[i]->setVisible(false);
    }
    auto place = [&](int i, float x, float y, float sx, float sy) {
        engine::Sprite* p = m_pPieces[i];
        if (!p) return;
        p->setPosition(x, y);
        p->setScale(sx, sy);
        p->setVisible(true);
    };
    switch (m_nResizeType) {
        case eRESIZE_THREE_H:
            place(0, 0, 0, 1, Fit(H, h[0]));
            place(1, w[0], 0, Fit(W - w[0] - w[2], w[1]), Fit(H, h[1]));
            place(2, W - w[2], 0, 1, Fit(H, h[2]));
            break;
        // The stacked layout uses the left column of the nine: 0 on top, 3 in the middle, 6 at the
        // bottom. With H = 100, h[0] = 20 and h[6] = 30, piece 3 starts at y = 30 and fills 50.
        case eRESIZE_THREE_V:
            place(0, 0, H - h[0], Fit(W, w[0]), 1);
            place(3, 0, h[6], Fit(W, w[3]), Fit(H - h[0] - h[6], h[3]));
            place(6, 0, 0, Fit(W, w[6]), 1);
            break;
        case eRESIZE_NINE:
            place(0, 0, H - h[0], 1, 1);
            place(1, w[0], H - h[1], Fit(W - w[0] - w[2], w[1]), 1);
            place(2, W - w[2], H - h[2], 1, 1);
            place(3, 0, h[6], 1, Fit(H - h[0] - h[6], h[3]));
            // The centre spans between the top and bottom rows like the side pieces do.
            place(4, w[6], h[6], Fit(W - w[6] - w[8], w[4]), Fit(H - h[0] - h[6], h[4]));
            place(5, W - w[5], h[8], 1, Fit(H - h[2] - h[8], h[5]));
            place(6, 0, 0, 1, 1);
            place(7, w[6], 0, Fit(W - w[6] - w[8], w[7]), 1);
            place(8, W - w[8], 0, 1, 1);
            break;
        // An unknown layout number shows no piece.
        default:
            break;
    }
}

void NUiResizePane::setContentSize(const engine::Size& size) {
    NUiPane::setContentSize(size);
    if (m_pBatch) UpdateResize();
}

// Sums the unscaled widths of pieces 0 to 2, the top row; missing ones add nothing.
float NUiResizePane::GetBaseWidth() const {
    float width = 0;
    for (int i = 0; i < 3; ++i)
        if (m_pPieces[i]) width += m_pPieces[i]->getContentSize().width;
    return width;
}

// Never goes below the base width, so the middle piece of a row is not squeezed under its own
// size: with widths 10, 20 and 10, a request for 30 gives 40.
void NUiResizePane::SetSizeWidth(float width) {
    width = std::max(width, GetBaseWidth());
    if (width == getContentSize().width) return;
    setContentSize(engine::Size(width, getContentSize().height));
}

void NUiResizePane::setColor(const engine::Color3B& color) {
    NUiPane::setColor(color);
    // The pieces take the colour read back from the base class, not the argument, so they match
    // what the pane itself reports.
    for (engine::Sprite* piece : m_pPieces)
        if (piece) piece->setColor(getColor());
}

void NUiResizePane::setOpacity(uint8_t opacity) {
    NUiPane::setOpacity(opacity);
    for (engine::Sprite* piece : m_pPieces)
        if (piece) piece->setOpacity(getOpacity());
}

void NUiResizePane::SetHighlightedColorRate(float rate) {
    NUiPane::SetHighlightedColorRate(rate);
    for (engine::Sprite* piece : m_pPieces)
        if (piece) piece->setColor(getColor());
}

// Starts at the first colour and restarts the blend, even if a pulse is already running.
void NUiResizePane::SetColorAni(float seconds, const engine::Color3B& a, const engine::Color3B& b) {
    setColor(a);
    m_ColorA = a;
    m_ColorB = b;
    m_bForward = true;
    m_fElapsed = 0;
    m_fDuration = seconds;
    // Written as a negation so that NaN lands here too; StepColor divides by the duration and
    // needs it above 0.
    if (!(seconds > 0)) {
        // No time to blend over: show the second colour and stay.
        unschedule(kPulseKey);
        setColor(b);
        return;
    }
    schedule([this](float dt) { StepColor(dt); }, kPulseKey);
}

// Runs once per tick. At the end of a leg the time returns to 0 and the direction flips, so that
// tick shows exactly the colour just reached; any time beyond the duration is dropped.
void NUiResizePane::StepColor(float dt) {
    m_fElapsed += dt;
    if (m_fElapsed >= m_fDuration) {
        m_fElapsed = 0;
        m_bForward = !m_bForward;
    }
    const float t = m_fElapsed / m_fDuration;
    const engine::Color3B& from = m_bForward ? m_ColorA : m_ColorB;
    const engine::Color3B& to = m_bForward ? m_ColorB : m_ColorA;
    // The difference is taken as int, so it may be negative: from 200 to 100 at t = 0.25 gives
    // 175.
    auto mix = [t](uint8_t f, uint8_t g) { return static_cast<uint8_t>(f + (g - f) * t); };
    setColor(engine::Color3B(mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b)));
}
