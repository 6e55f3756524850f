/*
 * Fills a scrolling row with one portrait button per friend found for a stage. SetStageTableID
 * looks up the stage, writes the title and calls InitFriend, which collects the friends and has
 * AddFriend make a button for each. The first entry reuses the layout's own button and later ones
 * are copies of it. m_FriendItem ties a button to a friend id, so OnFriendUp can go from the
 * tapped button to the id it sends.
 */
#include "popup/NUiGamePopUpStageFriend.h"

#include <algorithm>
#include <string>

#include "anim/NSpriteTexture.h"
#include "foundation/NFormat.h"
#include "foundation/NTbl.h"
#include "model/NMyInfo.h"
#include "net/NHttpConnector.h"
#include "ui/NUiButton.h"
#include "ui/NUiText.h"

namespace {
constexpr int kSlotSound = 2;  // plays "FX_monsterslot_01"
constexpr float kGap = 5.0f;
}  // namespace

NUiGamePopUpStageFriend::~NUiGamePopUpStageFriend() {
    // The qualified name states which Clear runs: during destruction a virtual call does not reach
    // a further derived class.
    NUiGamePopUpStageFriend::Clear();
}

void NUiGamePopUpStageFriend::Clear() {
    setUiScroll(nullptr);
    setUiPaneItem(nullptr);
    m_FriendItem.clear();
    NUiGamePopUpBase::Clear();
}

bool NUiGamePopUpStageFriend::Init(eUI_POPUP_TYPE type) {
    SetNguiName(kLayoutName);
    return NUiGamePopUpBase::Init(type);
}

void NUiGamePopUpStageFriend::CustomizeByType() {
    if (auto* close = dynamic_cast<NUiButton*>(GetFindTagUi(8)))
        close->addTargetWithActionForControlEvents(
            this, cccontrol_selector(NUiGamePopUpStageFriend::OnCloseUp), eUI_EVENT_TOUCH_UP_INSIDE);
    if (auto* label = dynamic_cast<NUiText*>(GetFindTagUi(10))) label->SetTextTable(1078);
    setUiScroll(dynamic_cast<NUiScrollView*>(GetFindTagUi(5)));
    setUiPaneItem(GetFindTagUi(6));
}

void NUiGamePopUpStageFriend::SetStageTableID(int stageID, bool) {
    // An unknown stage id changes nothing: the title and the row stay as they were.
    const TblStage* row = g_pNTblNormalStage->GetRecord(stageID);
    if (!row) return;
    // World 3, stage 5 gives "3-5 " followed by string 1077.
    if (auto* title = dynamic_cast<NUiText*>(GetFindTagUi(11)))
        title->SetText(NFormat::Str("%d-%d %s", int(row->nWorld), int(row->nStage),
                                    g_pNTblString->GetString(1077).c_str())
                           .c_str());
    InitFriend(stageID);
}

void NUiGamePopUpStageFriend::InitFriend(int stageID) {
    // A second fill starts again from the layout's button alone.
    for (size_t i = 1; i < m_FriendItem.size(); ++i)
        if (NUiButton* b = m_FriendItem[i]->getUiBtn()) b->removeFromParent();
    m_FriendItem.clear();

    std::vector<stGameFriendInfo> friends;
    g_pNMyInfo->GetFriendListOnStage(friends, -1, stageID);
    // With no friends to show, the window closes instead of standing empty.
    if (friends.empty()) {
        SetUiVisible(false);
        return;
    }
    for (size_t i = 0; i < friends.size(); ++i) {
        // AddFriend returns nothing, so an unchanged size is how a failed add is noticed.
        const size_t before = m_FriendItem.size();
        AddFriend();
        if (m_FriendItem.size() == before) break;  // no button to copy from
        stUiFriend& entry = *m_FriendItem.back();
        // The id is stored before the portrait is looked up, so a button whose character or sheet
        // is missing still answers a tap.
        entry.m_FriendUID = friends[i].nFID;
        const TblChar* species = g_pNTblChar->GetRecord(friends[i].PlayerInfo.nTableID);
        NUiButton* button = entry.getUiBtn();
        if (!species || !button) continue;
        const std::string sheet = NFormat::Str("ch_%04d_M.nspr", int(species->nResID));
        // The sheet is tried first, and if it cannot be created the button keeps the picture it
        // has. A resource id of 27 gives "ch_0027_M.nspr".
        if (NSpriteTexture::createWithSamsFile(sheet.c_str(), false)) {
            button->SetSamsFile(sheet.c_str());
            button->SetSprIdx(0);
        }
    }

    NUiScrollView* scroll = getUiScroll();
    NUiButton* last = m_FriendItem.empty() ? nullptr : m_FriendItem.back()->getUiBtn();
    if (!scroll || !last) return;
    const float right =
        last->getPositionX() + last->getContentSize().width * last->getAnchorPoint().x + 10.0f;
    // The container is never made narrower than the scroll view itself.
    const float width = std::max(right, scroll->getContentSize().width);
    scroll->setContainerSize(engine::Size(width, scroll->getContainerSize().height), true);
}

void NUiGamePopUpStageFriend::AddFriend() {
    const int n = static_cast<int>(m_FriendItem.size());
    NUiButton* button = nullptr;
    if (n == 0) {
        button = dynamic_cast<NUiButton*>(GetFindTagUi(7));
    } else if (NUiButton* first = m_FriendItem[0]->getUiBtn(); first && first->getParent()) {
        button = dynamic_cast<NUiButton*>(NUiPane::createCopyNUi(first, n * 1000));
        if (button) {
            // Copies join the first button's parent, so their positions share its coordinate
            // space.
            first->getParent()->addChild(button);
            const float w = first->boundingBox().size.width;
            // Positions count from the first button: with a width of 100, the copy for n = 2
            // stands 2 * (100 + 5) = 210 to its right.
            button->setPosition(first->getPositionX() + n * (w + kGap), first->getPositionY());
        }
    }
    if (!button) return;
    button->m_SoundType = kSlotSound;
    button->addTargetWithActionForControlEvents(this, cccontrol_selector(NUiGamePopUpStageFriend::OnFriendUp),
                                                eUI_EVENT_TOUCH_UP_INSIDE);
    auto entry = std::make_unique<stUiFriend>();
    entry->setUiBtn(button);
    m_FriendItem.push_back(std::move(entry));
}

int NUiGamePopUpStageFriend::GetFriendBtnIdx(NUiButton* button) const {
    if (!button) return -1;
    for (size_t i = 0; i < m_FriendItem.size(); ++i)
        if (m_FriendItem[i]->getUiBtn() == button) return static_cast<int>(i);
    return -1;
}

void NUiGamePopUpStageFriend::OnCloseUp(engine::Ref*, unsigned) {
    SetUiVisible(false);
}

void NUiGamePopUpStageFriend::OnFriendUp(engine::Ref* sender, unsigned) {
    // A sender that is not a button casts to null, for which the lookup returns -1, and no request
    // is sent.
    const int idx = GetFriendBtnIdx(dynamic_cast<NUiButton*>(sender));
    if (idx < 0) return;
    g_Http->SendFriendPartyInfoReq(m_FriendItem[idx]->m_FriendUID);
}
