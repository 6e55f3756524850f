/*
 * Runs the two sort pickers, small option boxes that open beside the button that called them. A
 * tapped option's tag is turned into a sort key, the key reorders the data in g_pNMyInfo or
 * g_pNGuildInfo, and the screen showing that list is then told to redraw. The friend picker has
 * its own class but shares the widget binding, tag decoding, label lookup and placement with the
 * general one.
 */
#include "popup/NUiGamePopUpSort.h"

#include "engine/scene/Director.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameFriend.h"
#include "lobby/NUiGameLobbyMgr.h"
#include "lobby/NUiGameMonster.h"
#include "lobby/NUiGameQuest.h"
#include "model/NGuildInfo.h"
#include "model/NMyInfo.h"
#include "popup/NUiGamePopUpPartyChange.h"
#include "popup/NUiGamePopUpSortFriend.h"
#include "ui/NUiButton.h"
#include "ui/NUiText.h"

namespace {

// Text ids of key 0; the other keys follow in order, so key 2 reads text 52 for monsters and 1091
// for friends. The option labels and the current-key text both rely on this.
constexpr int kMonsterKeyText = 50;
constexpr int kFriendKeyText = 1089;

// Binds the close widgets, the option buttons and their labels of a sort picker.
template <typename P>
void BindSortWidgets(P* popup, int keyCount, int firstText) {
    for (int tag : {1, 4})
        if (auto* close = dynamic_cast<NUiButton*>(popup->GetFindTagUi(tag)))
            close->addHandlerForControlEvents([popup](engine::Ref* s, unsigned e) { popup->OnCloseUp(s, e); },
                                              eUI_EVENT_TOUCH_UP_INSIDE);
    for (int k = 0; k < keyCount; ++k) {
        if (auto* option = dynamic_cast<NUiButton*>(popup->GetFindTagUi(7 + 3 * k)))
            option->addHandlerForControlEvents([popup](engine::Ref* s, unsigned e) { popup->OnSortUp(s, e); },
                                               eUI_EVENT_TOUCH_UP_INSIDE);
        if (auto* label = dynamic_cast<NUiText*>(popup->GetFindTagUi(9 + 3 * k)))
            label->SetTextTable(firstText + k);
    }
}

}  // namespace

// The monster box and the party change popup share one stored key, so a choice made in either
// shows in both. An unknown kind gets the text of key 0.
int NUiGamePopUpSort::CurrentKeyStringId(int kind) {
    switch (kind) {
        case eSORT_UI_TYPE_BOX:
        case eSORT_UI_TYPE_PARTY_CHANGE:
            return g_pNMyInfo->m_PlayerSortType + kMonsterKeyText;
        case eSORT_UI_TYPE_FRIEND:
            return g_pNMyInfo->m_FriendSortType + kFriendKeyText;
        case eSORT_UI_TYPE_HELPER:
            return g_pNMyInfo->m_HelperSortType + kMonsterKeyText;
        case eSORT_UI_TYPE_GUILD_MEMBER:
            return g_pNGuildInfo->m_MemberSortType + kMonsterKeyText;
        default:
            return kMonsterKeyText;
    }
}

// Undoes the tag pattern of BindSortWidgets: tag 13 gives (13 - 7) / 3 = 2, while tag 9, the label
// of option 0, gives -1.
int NUiGamePopUpSort::KeyOfTag(int tag, int keyCount) {
    // Option tags are 7, 10, 13 ...; anything between them or past the last is no key.
    if (tag < 7 || (tag - 7) % 3 != 0) return -1;
    const int key = (tag - 7) / 3;
    return key < keyCount ? key : -1;
}

// Starts from the opener's anchor point in world space; for a centred anchor and a height of 60
// the added 30 reaches its top edge. The box is placed there first because its world bounds can be
// measured only once it is in position.
void NUiGamePopUpSort::PlaceAt(NUiPane* box, NUiButton* opener) {
    if (!box || !opener || !opener->getParent() || !box->getParent()) return;
    engine::Vec2 world = opener->getParent()->convertToWorldSpace(opener->getPosition());
    world.y += opener->getContentSize().height * opener->getAnchorPoint().y;
    box->setPosition(box->getParent()->convertToNodeSpace(world));
    // An opener near an edge of the frame: the picker moves in so that every option stays on the frame.
    const engine::Director* d = engine::Director::getInstance();
    const engine::Rect frame(d->getVisibleOrigin(), d->getVisibleSize());
    const engine::Rect placed = box->worldBoundingBox();
    // Returns the shift for one axis. In a frame from 0 to 640, a box from 500 to 700 gets -60 and
    // one from -20 to 180 gets +20. A box that fits can cross only one edge, so the order of the
    // last two tests does not matter.
    auto inward = [](float low, float high, float frameLow, float frameHigh) {
        if (high - low > frameHigh - frameLow) return frameHigh - high;  // taller than the frame: top first
        if (high > frameHigh) return frameHigh - high;
        if (low < frameLow) return frameLow - low;
        return 0.0f;
    };
    const engine::Vec2 shift(inward(placed.getMinX(), placed.getMaxX(), frame.getMinX(), frame.getMaxX()),
                             inward(placed.getMinY(), placed.getMaxY(), frame.getMinY(), frame.getMaxY()));
    // The shift is in world units, so it is added to the world point and converted again rather
    // than added to the box's own position, which would be off under a scaled parent.
    if (shift != engine::Vec2()) box->setPosition(box->getParent()->convertToNodeSpace(world + shift));
}

bool NUiGamePopUpSort::Init(eUI_POPUP_TYPE type) {
    SetNguiName(kNgui);
    return NUiGamePopUpBase::Init(type);
}

void NUiGamePopUpSort::CustomizeByType() {
    m_UiPane = GetFindTagUi(2);
    BindSortWidgets(this, kKeyCount, kMonsterKeyText);
}

// Call after the layout is bound and before a tap: kind decides both the text shown as current and
// the list that OnSortUp will sort. Without an opener the box stays where the layout put it.
void NUiGamePopUpSort::SetInfo(NUiButton* opener, eSORT_UI_TYPE kind) {
    m_SortUiType = kind;
    if (auto* current = dynamic_cast<NUiText*>(GetFindTagUi(6)))
        current->SetTextTable(CurrentKeyStringId(kind));
    PlaceAt(m_UiPane, opener);
}

void NUiGamePopUpSort::OnSortUp(engine::Ref* sender, unsigned event) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    const int key = button ? KeyOfTag(button->getTag(), kKeyCount) : -1;
    // A sender that is no option leaves the picker open and the order unchanged.
    if (key < 0) return;
    NUiGameLobbyMgr* screens = g_pNLobby->GetUiGameLobbyMgr();
    // In each case the data is sorted before the screen is told, since the screen refills from the
    // sorted list. If the screen does not exist, the new order is still kept.
    switch (m_SortUiType) {
        case eSORT_UI_TYPE_BOX:
            g_pNMyInfo->SortPlayer(key);
            if (NUiGameMonster* monster = screens->getUiGameMonster()) monster->UpdateSort();
            break;
        case eSORT_UI_TYPE_PARTY_CHANGE:
            g_pNMyInfo->SortPlayer(key);
            // The popup may be absent or of another type by now; the cast then gives null and only
            // the redraw is skipped.
            if (auto* change = dynamic_cast<NUiGamePopUpPartyChange*>(
                    g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE_PARTY_CHANGE)))
                change->UpdateSort();
            break;
        case eSORT_UI_TYPE_FRIEND:
            g_pNMyInfo->SortFriend(key);
            if (NUiGameFriend* friends = screens->getUiGameFriend()) friends->UpdateSort();
            break;
        case eSORT_UI_TYPE_HELPER:
            g_pNMyInfo->SortHelper(key);
            if (NUiGameQuest* quest = screens->getUiGameQuest()) quest->UpdateSort();
            break;
        case eSORT_UI_TYPE_GUILD_MEMBER:
            g_pNGuildInfo->SortGuildMemberUID(key);
            if (NUiGameQuest* quest = screens->getUiGameQuest()) quest->UpdateRaidmember();
            break;
        default:
            break;
    }
    SetUiVisible(false);
}

void NUiGamePopUpSort::OnCloseUp(engine::Ref* sender, unsigned event) {
    SetUiVisible(false);
}

bool NUiGamePopUpSortFriend::Init(eUI_POPUP_TYPE type) {
    SetNguiName(kNgui);
    return NUiGamePopUpBase::Init(type);
}

void NUiGamePopUpSortFriend::CustomizeByType() {
    m_UiPane = GetFindTagUi(2);
    BindSortWidgets(this, kKeyCount, kFriendKeyText);
}

void NUiGamePopUpSortFriend::SetInfo(NUiButton* opener, eSORT_FRIEND_UI_TYPE kind) {
    m_SortUiType = kind;
    // The kind is passed on as a plain number and read there as a kind of the general picker, so
    // the values of the two enums must agree for the right text to appear.
    if (auto* current = dynamic_cast<NUiText*>(GetFindTagUi(6)))
        current->SetTextTable(NUiGamePopUpSort::CurrentKeyStringId(kind));
    NUiGamePopUpSort::PlaceAt(m_UiPane, opener);
}

// Sorts the friend list whatever m_SortUiType holds; the kind matters only for the text set in
// SetInfo.
void NUiGamePopUpSortFriend::OnSortUp(engine::Ref* sender, unsigned event) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    const int key = button ? NUiGamePopUpSort::KeyOfTag(button->getTag(), kKeyCount) : -1;
    if (key < 0) return;
    g_pNMyInfo->SortFriend(key);
    if (NUiGameFriend* friends = g_pNLobby->GetUiGameLobbyMgr()->getUiGameFriend()) friends->UpdateSort();
    SetUiVisible(false);
}

void NUiGamePopUpSortFriend::OnCloseUp(engine::Ref* sender, unsigned event) {
    SetUiVisible(false);
}
