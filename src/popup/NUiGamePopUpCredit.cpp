/*
 * Builds a scrolling credits list from one template entry, with a logo on top and an optional gift
 * area at the bottom. The constructor gathers the texts, CustomizeByType finds the panes and then
 * calls InitCredit, which copies the entries, measures them and places everything from the top
 * down. The gift button only sends a request; the gift area is hidden later by OnRecvGift.
 */
#include "popup/NUiGamePopUpCredit.h"

#include "foundation/NTbl.h"
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"
#include "ui/NUiButton.h"
#include "ui/NUiPane.h"
#include "ui/NUiScrollView.h"
#include "ui/NUiText.h"

namespace {

constexpr float kGap = 15;

// The makers' names are plain configuration texts.
constexpr const char* kRoles[NUiGamePopUpCredit::kEntryCount] = {"Producer & CEO", "Lead Programmer & CTO",
                                                                 "Programmer", "Art Director", "Big Thanks"};
// One shorter than the roles: the last entry takes the player's nickname in the constructor.
constexpr const char* kNames[NUiGamePopUpCredit::kEntryCount - 1] = {"Dana Whitlock", "Jun Park",
                                                                     "Mira Castell", "Oskar Lind"};

}  // namespace

NUiGamePopUpCredit::NUiGamePopUpCredit() {
    for (int i = 0; i < kEntryCount; ++i) m_CreditClass[i] = kRoles[i];
    for (int i = 0; i < kEntryCount - 1; ++i) m_CreditName[i] = kNames[i];
    m_CreditName[kEntryCount - 1] = g_pNMyInfo->m_NickName;
}

bool NUiGamePopUpCredit::Init(eUI_POPUP_TYPE type) {
    SetNguiName(kNgui);
    return NUiGamePopUpBase::Init(type);
}

// The scroll view, item pane and logo must be looked up before InitCredit, which lays them out.
void NUiGamePopUpCredit::CustomizeByType() {
    m_UiScroll = dynamic_cast<NUiScrollView*>(GetFindTagUi(10));
    m_UiPaneItem = GetFindTagUi(11);
    m_UiPaneLogo = GetFindTagUi(17);
    for (int i = 0; i < 2; ++i) {
        m_MoveUi[i].Set(GetFindTagUi(i + 1));
    }
    if (auto* title = dynamic_cast<NUiText*>(GetFindTagUi(9))) title->SetTextTable(1272);
    if (auto* label = dynamic_cast<NUiText*>(GetFindTagUi(8))) label->SetTextTable(1078);
    if (auto* close = dynamic_cast<NUiButton*>(GetFindTagUi(6)))
        close->addHandlerForControlEvents([this](engine::Ref* s, unsigned e) { OnCloseBtn(s, e); },
                                          eUI_EVENT_TOUCH_UP_INSIDE);
    InitCredit();
}

// Works in two passes, since positions count down from the total height: the first fills and
// measures the entries, the second places them.
void NUiGamePopUpCredit::InitCredit() {
    NUiPane* first = GetFindTagUi(18);
    for (int i = 0; i < kEntryCount; ++i) {
        stUiCredit& e = m_CreditItem[i];
        if (i == 0) {
            e.UiPane = first;
        } else if (first && first->getParent()) {
            // The copy's tags are shifted by 1000 per entry, so entry 2 finds its labels under
            // 2019 and 2020.
            e.UiPane = NUiPane::createCopyNUi(first, 1000 * i);
            if (e.UiPane) first->getParent()->addChild(e.UiPane);
        }
        e.UiTextClass = dynamic_cast<NUiText*>(NUiGame::GetFindTagUi(e.UiPane, 19 + 1000 * i));
        e.UiTextName = dynamic_cast<NUiText*>(NUiGame::GetFindTagUi(e.UiPane, 20 + 1000 * i));
        if (e.UiTextClass) e.UiTextClass->SetText(m_CreditClass[i].c_str());
        if (e.UiTextName) e.UiTextName->SetText(m_CreditName[i].c_str());
    }

    float total = 0;
    for (stUiCredit& e : m_CreditItem) {
        if (!e.UiPane) continue;
        if (e.UiTextName && e.UiTextClass) {
            const float b = e.UiTextName->GetTextSize().height;
            const float c = e.UiTextName->getContentSize().height;
            // A name taller than its label grows the label and the entry by the difference. With a
            // text of 50 in a label of 30, an entry of 60 becomes 80, and a role label 20 high
            // puts both labels at 80 - 25 = 55.
            if (b > c) {
                e.UiTextName->setContentSize(engine::Size(e.UiTextName->getContentSize().width, b));
                engine::Size s = e.UiPane->getContentSize();
                e.UiPane->setContentSize(engine::Size(s.width, s.height + (b - c)));
                const float y =
                    e.UiPane->getContentSize().height - (e.UiTextClass->getContentSize().height + 5);
                e.UiTextClass->setPositionY(y);
                e.UiTextName->setPositionY(y);
            }
        }
        total += e.UiPane->getContentSize().height + kGap;
    }

    NUiPane* gift = GetFindTagUi(12);
    if (!gift || !m_UiScroll || !m_UiPaneItem || !m_UiPaneLogo) return;
    // The two extra gaps are the margin above the logo and the space below it.
    float g = total + m_UiPaneLogo->getContentSize().height + kGap + kGap;
    gift->setVisible(!g_pNMyInfo->m_bCredit);
    if (gift->isVisible()) {
        gift->setPositionY(gift->getContentSize().height + kGap);
        if (auto* button = dynamic_cast<NUiButton*>(GetFindTagUi(14)))
            button->addHandlerForControlEvents([this](engine::Ref* s, unsigned e) { OnGiftBtn(s, e); },
                                               eUI_EVENT_TOUCH_UP_INSIDE);
        if (auto* text = dynamic_cast<NUiText*>(GetFindTagUi(16))) text->SetTextTable(1278);
        g += gift->getContentSize().height + kGap;
    }
    const engine::Size view = m_UiScroll->getContentSize();
    m_UiPaneItem->setContentSize(engine::Size(view.width, g));
    m_UiScroll->setContainerSize(engine::Size(view.width, g), false);
    const engine::Vec2 at = m_UiPaneItem->getPosition();
    // Shifts the container down by the height that does not fit, so the list opens at its top:
    // content of 900 in a view of 600 moves by 300.
    m_UiScroll->setLocateContainer(engine::Vec2(at.x, at.y - (g - view.height)), false);

    m_UiPaneLogo->setPositionY(g - kGap);
    // y steps down past the logo and each entry. The same heights and gaps were summed into g, so
    // after the last entry y equals the gift's position, or 0 when the gift is hidden.
    float y = g - kGap - (m_UiPaneLogo->getContentSize().height + kGap);
    for (stUiCredit& e : m_CreditItem) {
        // Entries without a pane were left out of the total too, so both passes agree.
        if (!e.UiPane) continue;
        e.UiPane->setPositionY(y);
        y -= e.UiPane->getContentSize().height + kGap;
    }
}

// Only hides the area; the scroll content keeps the height InitCredit gave it.
void NUiGamePopUpCredit::OnRecvGift() {
    if (NUiPane* gift = GetFindTagUi(12)) gift->setVisible(false);
}

void NUiGamePopUpCredit::OnCloseBtn(engine::Ref* sender, unsigned event) {
    SetUiVisible(false);
}

void NUiGamePopUpCredit::OnGiftBtn(engine::Ref* sender, unsigned event) {
    g_Http->SendCreditGiftReq();
}
