/*
 * Leads a new player through three pages: typing a nickname, choosing a starter from a turning
 * ring of three pictures, and confirming it. SetSubUiType moves between the pages, and the
 * nickname and the starter each leave as a server request. A swipe goes from OnScrollMove to
 * StartTurn, which animates the ring; OnImgMoveEnd then settles it and SetCharInfo records the
 * choice in m_SelectIdx. Two numberings meet here: pictures are counted in one direction and
 * m_StarterCharID in the other, so SetCharInfo is the place where a picture becomes a starter
 * index.
 */
#include "popup/NUiGamePopUpCharSelect.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "anim/NKoAniAction.h"
#include "anim/NSpriteTexture.h"
#include "app/bridge/NSocialBase.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "foundation/NHelper.h"
#include "foundation/NTbl.h"
#include "net/NHttpConnector.h"
#include "net/NLogManager.h"
#include "ui/NUiButton.h"
#include "ui/NUiResizePane.h"
#include "ui/NUiScrollView.h"
#include "ui/NUiText.h"

namespace {

constexpr int kTopTag = 63;
constexpr int kBackTag = 64;
// Indexed by page number, so the order must match the numbers given to SetSubUiType.
constexpr int kPageTags[NUiGamePopUpCharSelect::kPageCount] = {1, 16, 39};
constexpr float kMinDrag = 10.0f;
// The durations belong together: three steps of 0.2 and two halves of 0.3 both make the 0.6 of a
// full turn, so scaling and movement end at the same time. Change one and the others must follow.
constexpr float kStep = 0.2f;
constexpr float kHalf = 0.3f;
constexpr float kTurn = 0.6f;
constexpr float kEaseRate = 2.0f;
constexpr const char* kSortKey = "NUiGamePopUpCharSelect::UpdateSortCharImg";

// Bezier control points from the offsets of each leg: c1 = start + o1, c2 = c1 + o2, end = c2 + o3.
engine::BezierConfig Path(engine::Vec2 o1, engine::Vec2 o2, engine::Vec2 o3) {
    // For the front picture turning left the legs (-179, 13.4), (-10, 40.2) and (10, 13.4) give
    // the points (-179, 13.4), (-189, 53.6) and (-179, 67), all relative to where the move starts.
    engine::BezierConfig c;
    c.controlPoint1 = o1;
    c.controlPoint2 = o1 + o2;
    c.endPosition = o1 + o2 + o3;
    return c;
}

engine::FiniteTimeAction* ScaleSteps(float a, float b, float c) {
    return engine::Sequence::create(engine::ScaleTo::create(kStep, a), engine::ScaleTo::create(kStep, b),
                                    engine::ScaleTo::create(kStep, c));
}

const TblChar* Species(int id) {
    return g_pNTblChar->GetRecord(id);
}

}  // namespace

NUiGamePopUpCharSelect::NUiGamePopUpCharSelect() = default;

NUiGamePopUpCharSelect::~NUiGamePopUpCharSelect() {
    if (m_EditNick) {
        // The delegate is detached before the keyboard closes, so a callback raised by closing
        // cannot reach this half-destroyed object.
        m_EditNick->setDelegate(nullptr);
        m_EditNick->closeKeyboard();
    }
    for (auto& img : m_CharImg) img.Clear();
}

bool NUiGamePopUpCharSelect::Init(eUI_POPUP_TYPE type) {
    SetNguiName(kNgui);
    return NUiGamePopUpBase::Init(type);
}

void NUiGamePopUpCharSelect::CustomizeByType() {
    auto pane = [this](int tag) { return dynamic_cast<NUiPane*>(GetFindTagUi(tag)); };
    auto text = [this](int tag) { return dynamic_cast<NUiText*>(GetFindTagUi(tag)); };
    auto label = [&](int tag, int id) {
        if (NUiText* t = text(tag)) t->SetTextTable(id);
    };
    auto bind = [this](int tag, void (NUiGamePopUpCharSelect::*handler)(engine::Ref*, unsigned)) {
        if (auto* button = dynamic_cast<NUiButton*>(GetFindTagUi(tag)))
            button->addHandlerForControlEvents(
                [this, handler](engine::Ref* s, unsigned e) { (this->*handler)(s, e); },
                eUI_EVENT_TOUCH_UP_INSIDE);
    };

    setUiPaneTopLayout(pane(kTopTag));
    for (int i = 0; i < kPageCount; ++i) {
        m_CharPage[i] = pane(kPageTags[i]);
        // All pages start hidden; SetUiVisible(true), which the base calls after this method,
        // brings up page 0.
        if (m_CharPage[i]) m_CharPage[i]->setVisible(false);
    }

    setUiTextBack(text(67));
    if (m_UiTextBack) m_UiTextBack->SetTextTable(150);
    if (NUiPane* back = pane(66))
        if (NKoAniAction* ani = NKoAniAction::createForUi("ui_nqb_lobby_back.nani", back))
            if (ani->GetMotionCount() > 0) ani->PlayMotion(0, back);

    setUiTextNickName(text(11));
    setUiResizeNickBtnImg(dynamic_cast<NUiResizePane*>(GetFindTagUi(9)));
    setUiTextNickBtnText(text(10));
    if (m_UiTextNickBtnText) m_UiTextNickBtnText->SetTextTable(22);

    setUiPaneConfirmMsgLayout(pane(40));
    // The confirm message starts shown and the welcome message hidden; OnGoWelcome swaps the two.
    if (m_UiPaneConfirmMsgLayout) m_UiPaneConfirmMsgLayout->setVisible(true);
    setUiPaneWelcomeMsgLayout(pane(53));
    if (m_UiPaneWelcomeMsgLayout) m_UiPaneWelcomeMsgLayout->setVisible(false);

    // Only opens the system keyboard; what is typed shows in tag 11.
    setEditNick(engine::EditBox::create(engine::Size(10, 10), nullptr));
    if (m_EditNick) {
        m_EditNick->setDelegate(this);
        m_EditNick->setInputMode(6);
        m_EditNick->setInputFlag(1);
        m_EditNick->setReturnType(1);
        m_EditNick->setPosition(300, 480);
    }

    bind(kBackTag, &NUiGamePopUpCharSelect::OnBackUp);
    bind(12, &NUiGamePopUpCharSelect::OnNickKeyBoardBtnUp);
    bind(8, &NUiGamePopUpCharSelect::OnNickDoneBtnUp);
    bind(24, &NUiGamePopUpCharSelect::OnSelectBtnUp);
    bind(47, &NUiGamePopUpCharSelect::OnConfrimDoneBtnUp);
    bind(50, &NUiGamePopUpCharSelect::OnConfrimCancelBtnUp);
    bind(58, &NUiGamePopUpCharSelect::OnWelcomeDoneBtnUp);
    const std::pair<int, int> texts[] = {{15, 145}, {7, 146},  {46, 151}, {49, 22},
                                         {52, 89},  {62, 152}, {57, 153}, {60, 22}};
    for (auto [tag, id] : texts) label(tag, id);

    setUiTextCharName(text(22));
    setUiPaneCharEleIcon(pane(21));

    for (int i = 0; i < kPageCount; ++i) {
        stLobbyCharImg& img = m_CharImg[i];
        img.setUiPaneCharImg(pane(30 + 3 * i));
        img.setUiPane(pane(28 + 3 * i));
        // The index doubles as the starting place in the ring: places 0 and 1 are behind, to the
        // left and right, and place 2 is the front.
        img.m_PosIdx = static_cast<int8_t>(i);
        // Pictures run against the starter list: picture 2, which begins in front, shows starter
        // 0, and picture 0 shows starter 2. SetCharInfo uses the same mirroring, and the two must
        // agree.
        const TblChar* row = Species(m_StarterCharID[2 - i]);
        NUiPane* portrait = img.getUiPaneCharImg();
        if (!row || !portrait) continue;
        char sheet[128];
        std::snprintf(sheet, sizeof sheet, "ch_%04d_I.nspr", row->nResID);
        portrait->SetSamsFile(sheet);
        portrait->SetSprIdx(0);
        // Anchoring at the sprite's own centre depends on the sheet having a frame 0, hence the
        // count check; otherwise the layout's anchor stays.
        if (NSpriteTexture* tex = NSpriteTexture::createWithSamsFile(sheet, false))
            if (tex->GetSpriteCount() > 0) portrait->setAnchorPoint(tex->GetSpriteCenter(0));
    }

    if (auto* scroll = dynamic_cast<NUiScrollView*>(GetFindTagUi(37))) {
        scroll->m_bBounce = true;  // the offset runs free: only its changes matter
        scroll->setScrollCallback(this, kocallfunc_selector(NUiGamePopUpCharSelect::OnScrollMove));
    }

    label(26, 68);
    label(23, 151);

    // Picture 2 is in front at the start, so this selects starter 0.
    SetCharInfo(2);
    // Depth and brightness are otherwise updated during a turn, so the resting ring needs one pass
    // now.
    UpdateSortCharImg(0);
}

void NUiGamePopUpCharSelect::SetUiVisible(bool shown) {
    NUiGamePopUpBase::SetUiVisible(shown);
    if (shown) SetSubUiType(0);
}

void NUiGamePopUpCharSelect::SetSubUiType(char page) {
    // Going through unsigned char turns a negative page into a large one, so this single test
    // refuses both ends of the range.
    const unsigned char p = static_cast<unsigned char>(page);
    if (p >= kPageCount) return;
    SetTopInfo(page);
    ShowSubUi(page);
    if (p == 2) {
        // The starter page stays beneath the confirmation.
        UpdateConfirm();
    } else if (m_SubUiType != p) {
        // Asking for the page already shown must not hide it.
        CloseSubUi(static_cast<char>(m_SubUiType));
    }
    // The base call comes last because the comparison above needs m_SubUiType to still name the
    // page being left.
    NUiGamePopUpBase::SetSubUiType(page);
}

void NUiGamePopUpCharSelect::SetTopInfo(char page) {
    if (m_UiPaneTopLayout) m_UiPaneTopLayout->setVisible(false);
}

void NUiGamePopUpCharSelect::ShowSubUi(char page) {
    const unsigned char p = static_cast<unsigned char>(page);
    if (p < kPageCount && m_CharPage[p]) m_CharPage[p]->setVisible(true);
}

void NUiGamePopUpCharSelect::CloseSubUi(char page) {
    const unsigned char p = static_cast<unsigned char>(page);
    if (p < kPageCount && m_CharPage[p]) m_CharPage[p]->setVisible(false);
}

void NUiGamePopUpCharSelect::UpdateConfirm() {
    // The unsigned cast also rejects a negative index, which would read before the start of the
    // table.
    if (static_cast<unsigned>(m_SelectIdx) >= kPageCount) return;
    const TblChar* row = Species(m_StarterCharID[m_SelectIdx]);
    if (!row) return;
    if (auto* name = dynamic_cast<NUiText*>(GetFindTagUi(45))) name->SetText(row->szName.str().c_str());
    if (NUiPane* icon = GetFindTagUi(44)) icon->SetSprIdx(row->eAttribute + 7);
}

void NUiGamePopUpCharSelect::OnGoWelcome() {
    if (m_UiPaneConfirmMsgLayout) m_UiPaneConfirmMsgLayout->setVisible(false);
    if (m_UiPaneWelcomeMsgLayout) m_UiPaneWelcomeMsgLayout->setVisible(true);
    if (m_UiPaneTopLayout) m_UiPaneTopLayout->setVisible(false);
    // The starter is taken: no way back to the pages that chose it.
    if (NUiPane* back = GetFindTagUi(kBackTag)) back->setVisible(false);
}

// The field's hint (tag 14) shows only while nothing is typed, so the name is never drawn over it.
void NUiGamePopUpCharSelect::ShowNickText(const std::string& typed) {
    if (m_UiTextNickName) m_UiTextNickName->SetText(typed.c_str());
    if (NUiPane* hint = GetFindTagUi(kNickHintTag)) hint->setVisible(typed.empty());
}

void NUiGamePopUpCharSelect::editBoxTextChanged(engine::EditBox* box, const std::string& text) {
    // Both callbacks ignore any box but this window's own and pass the text to the same place, so
    // the visible name and its hint stay in step.
    if (box && box == m_EditNick.get()) ShowNickText(text);
}

void NUiGamePopUpCharSelect::editBoxReturn(engine::EditBox* box) {
    if (box && box == m_EditNick.get()) ShowNickText(box->getText());
}

void NUiGamePopUpCharSelect::OnBackUp(engine::Ref* sender, unsigned event) {
    // On page 0 this asks for page -1, which SetSubUiType reads as 255 and ignores, so going back
    // stops at the first page.
    SetSubUiType(static_cast<char>(m_SubUiType - 1));
}

void NUiGamePopUpCharSelect::OnNickKeyBoardBtnUp(engine::Ref* sender, unsigned event) {
    if (m_EditNick) m_EditNick->openKeyboard();
}

// Returns the string id of the first refusal, or 0 for an acceptable name. The null and empty test
// must come first because the later ones read the text. Length counts UTF-8 characters, not bytes,
// and exactly kMaxNickChars passes. Just a leading space is refused here: " ab" gives 189, while
// "a b" goes on to the word check.
int NUiGamePopUpCharSelect::CheckNick(const char* nick) {
    if (!nick || !*nick) return 187;
    if (NHelper::GetUtf8Count(nick) > kMaxNickChars) return 188;
    if (nick[0] == ' ') return 189;
    if (NHelper::GetIsProhibitWord(nick)) return 1634;
    return 0;
}

void NUiGamePopUpCharSelect::OnNickDoneBtnUp(engine::Ref* sender, unsigned event) {
    // The visible text is what gets checked and sent, not the edit box's. A missing widget gives
    // null, which CheckNick refuses, so the request below has a non-empty name.
    const char* nick = m_UiTextNickName ? m_UiTextNickName->GetText() : nullptr;
    if (int refusal = CheckNick(nick)) {
        g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_NOTICE, refusal);
        return;
    }
    g_Http->SendSetNickNameReq(nick, "");
}

void NUiGamePopUpCharSelect::OnScrollMove(engine::Node* node, void* data) {
    if (!data) return;
    const float dx = static_cast<const engine::Vec2*>(data)->x;
    // Movements under 10 units are ignored as jitter; a change of -12 turns the ring left and one
    // of 12 turns it right.
    if (dx == 0 || std::fabs(dx) < kMinDrag) return;
    StartTurn(dx < 0);
}

// Moves each picture one place round the ring. Leftward, the front goes to place 0, place 0
// crosses behind to place 1 and place 1 comes to the front; rightward runs the other way. The x
// offsets cancel over a full round (-179, then 358, then -179), as do the heights, so repeated
// turns bring a picture back to where it began.
void NUiGamePopUpCharSelect::StartTurn(bool leftward) {
    using engine::Vec2;
    // Builds a fresh callback for each sequence that needs one, rather than sharing one action
    // between panes.
    auto end = [this] { return engine::CallFuncN::create([this](engine::Node* n) { OnImgMoveEnd(n); }); };
    bool turned = false;
    for (stLobbyCharImg& img : m_CharImg) {
        NUiPane* pane = img.getUiPane();
        // A pane whose tagged scaling is still running is skipped, so a swipe during a turn does
        // not stack a second move on it.
        if (!pane || pane->getActionByTag(kTurnActionTag)) continue;
        engine::FiniteTimeAction* scale = nullptr;
        engine::FiniteTimeAction* path = nullptr;
        int8_t to = img.m_PosIdx;
        const float sx = leftward ? -1.0f : 1.0f;  // rightward mirrors the leftward paths
        const int8_t behindFrom = leftward ? 0 : 1;
        const int8_t behindTo = leftward ? 1 : 0;
        if (img.m_PosIdx == 2) {
            to = leftward ? 0 : 1;
            scale = ScaleSteps(0.8f, 0.65f, 0.6f);
            path = engine::Sequence::create(
                engine::BezierBy::create(
                    kTurn, Path(Vec2(179 * sx, 13.4f), Vec2(10 * sx, 40.2f), Vec2(-10 * sx, 13.4f))),
                end());
        } else if (img.m_PosIdx == behindFrom) {
            to = behindTo;
            // The crossing picture shrinks to 0.4 and grows back to 0.6, which makes it pass
            // behind the other two.
            scale = engine::Sequence::create(
                engine::EaseIn::create(engine::ScaleTo::create(kHalf, 0.4f), kEaseRate),
                engine::EaseOut::create(engine::ScaleTo::create(kHalf, 0.6f), kEaseRate));
            path = engine::Sequence::create(
                engine::EaseIn::create(engine::MoveBy::create(kHalf, Vec2(-179 * sx, 67)), kEaseRate),
                engine::EaseOut::create(engine::MoveBy::create(kHalf, Vec2(-179 * sx, -67)), kEaseRate));
        } else {
            to = 2;
            scale = ScaleSteps(0.65f, 0.8f, 1.0f);
            engine::BezierBy* bezier = engine::BezierBy::create(
                kTurn, Path(Vec2(-10 * sx, -13.4f), Vec2(10 * sx, -40.2f), Vec2(179 * sx, -13.4f)));
            // Only the rightward arrival at the front reports the end of the turn as well.
            path = leftward ? static_cast<engine::FiniteTimeAction*>(bezier)
                            : engine::Sequence::create(bezier, end());
        }
        scale->setTag(kTurnActionTag);
        pane->runAction(scale);
        pane->runAction(path);
        // The new place is recorded at once, not on arrival, so OnImgMoveEnd can tell which
        // picture is now in front. The name and m_SelectIdx still describe the old front until
        // then.
        img.m_PosIdx = to;
        turned = true;
    }
    // Depth and brightness must follow the changing scales, so they are refreshed on a schedule
    // until OnImgMoveEnd cancels it by the same key.
    if (turned) schedule([this](float dt) { UpdateSortCharImg(dt); }, kSortKey);
}

// Derives depth and brightness from scale alone. The front at 1.0 gets order 2 and full white, a
// picture resting behind at 0.6 gets order 1 and grey 153, and one crossing at 0.4 gets order 0
// and grey 102. The clamp keeps the value within a byte.
void NUiGamePopUpCharSelect::UpdateSortCharImg(float dt) {
    for (stLobbyCharImg& img : m_CharImg) {
        NUiPane* pane = img.getUiPane();
        if (!pane) continue;
        const float s = pane->getScale();
        const int z = s >= 1.0f ? 2 : s >= 0.6f ? 1 : 0;
        if (pane->getZOrder() != z) pane->setZOrder(z);
        const float v = std::clamp(s, 0.0f, 1.0f) * 255.0f;
        const auto c = static_cast<uint8_t>(v);
        pane->setColor(engine::Color3B(c, c, c));
    }
}

void NUiGamePopUpCharSelect::OnImgMoveEnd(engine::Node* node) {
    // Picture 0 is the answer when neither of the others holds the front place. Running this twice
    // for one turn does no harm, as it sets the same values again.
    int front = 0;
    if (m_CharImg[2].m_PosIdx == 2)
        front = 2;
    else if (m_CharImg[1].m_PosIdx == 2)
        front = 1;
    SetCharInfo(front);
    UpdateSortCharImg(0);
    unschedule(kSortKey);
}

void NUiGamePopUpCharSelect::SetCharInfo(int image) {
    if (image < 0 || image >= kPageCount) return;
    const TblChar* row = Species(m_StarterCharID[2 - image]);
    if (!row) return;
    if (m_UiTextCharName) m_UiTextCharName->SetText(row->szName.str().c_str());
    if (m_UiPaneCharEleIcon) m_UiPaneCharEleIcon->SetSprIdx(row->eAttribute + 7);
    // Set last, so a bad picture index or a missing table row leaves the previous choice, and the
    // name shown for it, unchanged.
    m_SelectIdx = 2 - image;
}

void NUiGamePopUpCharSelect::OnSelectBtnUp(engine::Ref* sender, unsigned event) {
    if (sender && static_cast<unsigned>(m_SelectIdx) < kPageCount) SetSubUiType(2);
}

void NUiGamePopUpCharSelect::OnConfrimDoneBtnUp(engine::Ref* sender, unsigned event) {
    if (static_cast<unsigned>(m_SelectIdx) >= kPageCount) return;
    // m_SelectIdx already counts in starter order, so it is used here without mirroring.
    g_Http->SendCharSelectReq(m_StarterCharID[m_SelectIdx]);
}

void NUiGamePopUpCharSelect::OnConfrimCancelBtnUp(engine::Ref* sender, unsigned event) {
    GoCharSelect();
}

void NUiGamePopUpCharSelect::OnWelcomeDoneBtnUp(engine::Ref* sender, unsigned event) {
    SetUiVisible(false);
    const char* fb = g_pNFacebook->GetAccount();
    const char* google = g_pNGooglePlus->GetAccount();
    // One connection is logged at most: when both accounts are present, Facebook wins, and with
    // neither nothing is logged.
    if (fb && *fb)
        g_pNLogMgr->LogFBConnect(true);
    else if (google && *google)
        g_pNLogMgr->LogGoogleConnect(true);
    // The user data is requested whichever account was found, even with none.
    g_Http->SendGetUserInfoReq();
}
