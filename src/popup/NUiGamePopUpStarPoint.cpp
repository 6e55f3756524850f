/*
 * Collects a star rating and reports it. Touching a star stores its rating in m_StarPoint and
 * repaints the row; the submit button sends that number, may open a page, and closes the window.
 * Star buttons carry tags 4 to 8, which stand for ratings 1 to 5.
 */
#include "popup/NUiGamePopUpStarPoint.h"

#include <string>

#include "app/bridge/NWebView.h"
#include "net/NHttpConnector.h"
#include "ui/NUiButton.h"
#include "ui/NUiText.h"

bool NUiGamePopUpStarPoint::Init(eUI_POPUP_TYPE type) {
    SetNguiName(kNgui);
    return NUiGamePopUpBase::Init(type);
}

void NUiGamePopUpStarPoint::CustomizeByType() {
    if (auto* text = dynamic_cast<NUiText*>(GetFindTagUi(14))) text->SetText("RATING");
    if (auto* text = dynamic_cast<NUiText*>(GetFindTagUi(9))) text->SetTextTable(1682);
    if (auto* text = dynamic_cast<NUiText*>(GetFindTagUi(12))) text->SetTextTable(1683);
    for (int tag = 4; tag <= 8; ++tag)
        if (auto* star = dynamic_cast<NUiButton*>(GetFindTagUi(tag)))
            star->addHandlerForControlEvents([this](engine::Ref* s, unsigned e) { OnStarBtn(s, e); },
                                             eUI_EVENT_TOUCH_UP_INSIDE);
    if (auto* submit = dynamic_cast<NUiButton*>(GetFindTagUi(10)))
        submit->addHandlerForControlEvents([this](engine::Ref* s, unsigned e) { OnSubmitBtn(s, e); },
                                           eUI_EVENT_TOUCH_UP_INSIDE);
    // Resets and repaints, so the row starts with no star lit.
    m_StarPoint = 0;
    UpdateStar();
}

void NUiGamePopUpStarPoint::UpdateStar() {
    // A rating of 3 lights tags 4, 5 and 6 and leaves 7 and 8 off.
    for (int k = 0; k < 5; ++k)
        if (NUiPane* star = GetFindTagUi(4 + k))
            star->SetSprIdx(k < m_StarPoint ? kFrameStarOn : kFrameStarOff);
}

void NUiGamePopUpStarPoint::OnStarBtn(engine::Ref* sender, unsigned event) {
    auto* star = dynamic_cast<engine::Node*>(sender);
    if (!star) return;
    const int rating = star->getTag() - 3;
    if (rating < 1 || rating > 5) return;
    m_StarPoint = rating;
    UpdateStar();
}

// Tests the start of the string only, and is case-sensitive.
bool NUiGamePopUpStarPoint::IsWebPage(const std::string& page) {
    return page.rfind("http://", 0) == 0 || page.rfind("https://", 0) == 0;
}

void NUiGamePopUpStarPoint::OnSubmitBtn(engine::Ref* sender, unsigned event) {
    g_Http->SendReviewRewardReq(m_StarPoint);
    // Only ratings 4 and 5 open the page, and only if the address has a web prefix.
    if (m_StarPoint > 3 && IsWebPage(g_Http->m_UpdatePage))
        g_pNWebView->OpenURL(g_Http->m_UpdatePage.c_str());
    SetUiVisible(false);
}
