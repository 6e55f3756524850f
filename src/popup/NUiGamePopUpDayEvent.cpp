/*
 * Lays out a calendar grid with one cell per login table row and animates the stamp of the current
 * day. CustomizeByType builds the cells through InitItem with their stamps hidden, so SetInfo has
 * to come after it: it shows the earlier stamps, blocks input for a moment and runs today's stamp,
 * whose last step plays the fireworks. The input block is one flag shared by the timer, onExit and
 * the destructor.
 */
#include "popup/NUiGamePopUpDayEvent.h"

#include "app/bridge/NIndicator.h"
#include "battle/NParticle.h"
#include "battle/NParticleMgr.h"
#include "battle/NStage.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "foundation/NFormat.h"
#include "foundation/NHelper.h"
#include "foundation/NTbl.h"
#include "model/NMyInfo.h"
#include "ui/NUiButton.h"
#include "ui/NUiHelper.h"
#include "ui/NUiText.h"

namespace {

constexpr int kCellPane = 10, kFireworksPane = 15;
constexpr const char* kBlockKey = "NUiGamePopUpDayEvent::ReleaseInput";
constexpr float kBlockSeconds = 0.5f, kStampDelay = 0.6f, kStampSeconds = 0.5f, kStampScale = 1.5f;

}  // namespace

void NUiGamePopUpDayEvent::stUiDayEvent::Clear() {
    setUiPane(nullptr);
    setUiTextDay(nullptr);
    setUiTextCount(nullptr);
    setUiPaneIcon(nullptr);
    setUiPaneEdge(nullptr);
}

// Covers a window destroyed while still blocking; after onExit has released the input, the flag
// makes this call do nothing.
NUiGamePopUpDayEvent::~NUiGamePopUpDayEvent() {
    ReleaseInput();
    m_DayItem.clear();
}

void NUiGamePopUpDayEvent::onExit() {
    ReleaseInput();
    NUiGamePopUpBase::onExit();
}

void NUiGamePopUpDayEvent::BlockInput(float seconds) {
    // A second call during a block neither restarts the timer nor starts the indicator again, so
    // each start is matched by one stop.
    if (m_bBlocking) return;
    m_bBlocking = true;
    g_pNIndicator->StartIndicator(false);
    scheduleOnce([this](float) { ReleaseInput(); }, kBlockKey, seconds);
}

void NUiGamePopUpDayEvent::ReleaseInput() {
    if (!m_bBlocking) return;
    m_bBlocking = false;
    // Removes the timer when the release came from elsewhere, so that it cannot cut a later block
    // short.
    unschedule(kBlockKey);
    g_pNIndicator->StopIndicator();
}

void NUiGamePopUpDayEvent::Clear() {
    m_DayItem.clear();
    NUiGamePopUpBase::Clear();
}

bool NUiGamePopUpDayEvent::Init(eUI_POPUP_TYPE type) {
    SetNguiName(kNgui);
    return NUiGamePopUpBase::Init(type);
}

void NUiGamePopUpDayEvent::CustomizeByType() {
    if (auto* close = dynamic_cast<NUiButton*>(GetFindTagUi(4)))
        close->addHandlerForControlEvents([this](engine::Ref* s, unsigned e) { OnCloseUp(s, e); },
                                          eUI_EVENT_TOUCH_UP_INSIDE);
    const int texts[3][2] = {{6, 22}, {7, 1221}, {8, 1222}};
    for (const auto& [tag, id] : texts)
        if (auto* text = dynamic_cast<NUiText*>(GetFindTagUi(tag))) text->SetTextTable(id);
    InitItem();
}

// The layout's own cell serves as day one and as the template; further days are copies added to
// its parent.
void NUiGamePopUpDayEvent::InitItem() {
    m_DayItem.clear();
    NUiPane* first = GetFindTagUi(kCellPane);
    if (!first) return;
    const engine::Vec2 origin = first->getPosition();
    const engine::Size size = first->getContentSize();
    const int n = g_pNTblLogin->GetCount();
    for (int k = 0; k < n; ++k) {
        const int off = kTagStep * k;
        NUiPane* pane = first;
        if (k > 0) {
            if (!first->getParent()) break;
            pane = NUiPane::createCopyNUi(first, off);
            if (!pane) break;
            first->getParent()->addChild(pane);
            // Columns and rows come from k: k = 9 is column 2, row 1, so cells of 100 by 120 put
            // it 202 right of and 121 below the first.
            pane->setPosition(origin.x + (size.width + 1) * (k % kDaysPerRow),
                              origin.y - (size.height + 1) * (k / kDaysPerRow));
        }
        // Copies carry shifted tags and are searched within their own pane: for k = 2 the day
        // label has tag 2011.
        auto find = [&](int tag) { return k == 0 ? GetFindTagUi(tag) : GetFindTagUi(pane, tag + off); };
        auto cell = std::make_unique<stUiDayEvent>();
        cell->setUiPane(pane);
        cell->setUiTextDay(dynamic_cast<NUiText*>(find(11)));
        cell->setUiTextCount(dynamic_cast<NUiText*>(find(12)));
        cell->setUiPaneIcon(find(13));
        cell->setUiPaneEdge(find(14));
        SetItem(cell.get(), g_pNTblLogin->GetRecordOrder(k));
        m_DayItem.push_back(std::move(cell));
    }
}

void NUiGamePopUpDayEvent::SetItem(stUiDayEvent* cell, const TblLogin* row) {
    if (!cell || !row) return;
    // Packed fields go by value.
    const int day = row->nDay, kind = row->eRewardType, count = row->nCount;
    if (NUiText* text = cell->getUiTextDay())
        text->SetText(NFormat::Str(g_pNTblString->GetString(1056).c_str(), day).c_str());
    if (NUiText* text = cell->getUiTextCount()) text->SetText(NHelper::GetCommaString(count).c_str());
    NUiHelper::SetRewardIcon(cell->getUiPaneIcon(), kind, -1, 1.0f);
    if (NUiPane* stamp = cell->getUiPaneEdge()) stamp->setVisible(false);
}

// With day 3, cells 0 and 1 are stamped at once and cell 2 is animated. A day past the last cell
// stamps them all and stops before the block; day 0 changes nothing.
void NUiGamePopUpDayEvent::SetInfo(int day) {
    const int today = day - 1;
    const int n = static_cast<int>(m_DayItem.size());
    for (int k = 0; k < today && k < n; ++k)
        if (NUiPane* stamp = m_DayItem[k]->getUiPaneEdge()) stamp->setVisible(true);
    if (today < 0 || today >= n) return;
    BlockInput(kBlockSeconds);
    NUiPane* cell = m_DayItem[today]->getUiPane();
    if (cell && cell->getParent()) {
        // Lifts today's cell above its siblings, so that the enlarged stamp is not drawn under a
        // neighbour. From order 0 with siblings at 0 and 3, top goes to 1 and then to 4.
        int top = cell->getZOrder();
        for (engine::Node* sibling : cell->getParent()->getChildren())
            if (sibling->getZOrder() >= top && sibling != cell) top = sibling->getZOrder() + 1;
        cell->getParent()->reorderChild(cell, top);
    }
    NUiPane* stamp = m_DayItem[today]->getUiPaneEdge();
    if (!stamp) return;
    // The stamp starts at one and a half times its size, still hidden; it appears after 0.6
    // seconds and shrinks to normal over another 0.5.
    stamp->setScale(kStampScale);
    // The stamp and its actions belong to this window's tree: they end with it.
    stamp->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kStampDelay), engine::Show::create(),
         engine::EaseBackOut::create(engine::ScaleTo::create(kStampSeconds, 1.0f)),
         engine::CallFunc::create([this, cell] { PlayFireworks(cell); })}));
}

void NUiGamePopUpDayEvent::PlayFireworks(NUiPane* cell) {
    NUiPane* holder = GetFindTagUi(kFireworksPane);
    if (!holder || !cell || !cell->getParent()) return;
    NParticle* fireworks = g_pNStage->GetParticleMgr()->CreateGroupPartilce(kFireworks);
    if (!fireworks) return;
    // The cell's position is relative to its parent, while the fireworks hang under another pane,
    // so it is converted through world space.
    const engine::Vec2 world = cell->getParent()->convertToWorldSpace(cell->getPosition());
    fireworks->setPosition(holder->convertToNodeSpace(world));
    holder->addChild(fireworks);
    fireworks->Play();
}

void NUiGamePopUpDayEvent::OnCloseUp(engine::Ref*, unsigned) {
    SetUiVisible(false);
}

// The tutorial call waits until the base class has finished closing the window.
void NUiGamePopUpDayEvent::OnCompleteClose(engine::Node* node) {
    NUiGamePopUpBase::OnCompleteClose(node);
    g_pNMyInfo->StartTutorial(0);
}
