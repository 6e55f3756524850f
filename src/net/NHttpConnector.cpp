/*
 * Sends game requests as scrambled JSON posts and routes answers to their handlers by number. Send
 * builds a request with MakeRequest and gives it to the transport; onHttpRequestCompleted takes
 * the reply through HandleAnswerBody, parsing and ParseAnswer to a row of kProtocols. While that
 * runs, m_pAnswerRequest names the request being answered, so HoldAnswerForRetry can move it to
 * m_FailList for SendAgain. EndRequest then clears the pending marks of that request. A busy
 * request runs the indicator from Send until its answer or failure.
 */
#include "net/NHttpConnector.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "app/bridge/NIndicator.h"
#include "app/bridge/NMessageBox.h"
#include "app/bridge/NPhotoMgr.h"
#include "app/shell/NTitleScene.h"
#include "app/startup/NSettings.h"
#include "battle/NStage.h"
#include "foundation/NHelper.h"
#include "model/NMyInfo.h"
#include "net/NHttpTransport.h"
#include "net/NJsonText.h"
#include "net/NPacketCodec.h"
#include "popup/NUiGamePopUpMgr.h"

NHttpConnector* g_Http = CSingleton<NHttpConnector>::GetInstance();

namespace {

// A row holds the request number, the busy value used when an answer comes without its request,
// the handler and the handler's name. The answer's number is the request's plus one. An answer
// whose number has no row here is dropped; several requests may share one handler, as the three
// account logins do.
const NHttpConnector::stProtocolInfo kProtocols[] = {
    {eHttp_JoinAccount, true, &NHttpConnector::RecvJoinAccountAck, "RecvJoinAccountAck"},
    {eHttp_LoginWithPass, true, &NHttpConnector::RecvLoginWithPassAck, "RecvLoginWithPassAck"},
    {eHttp_SetNickName, true, &NHttpConnector::RecvSetNickNameAck, "RecvSetNickNameAck"},
    {eHttp_GetUserInfo, true, &NHttpConnector::RecvGetUserInfoAck, "RecvGetUserInfoAck"},
    {eHttp_CharSelect, true, &NHttpConnector::RecvCharSelectAck, "RecvCharSelectAck"},
    {eHttp_PartyInfo, true, &NHttpConnector::RecvPartyInfoAck, "RecvPartyInfoAck"},
    {eHttp_CharList, true, &NHttpConnector::RecvCharListAck, "RecvCharListAck"},
    {eHttp_PartyChangeInfo, true, &NHttpConnector::RecvPartyChangeInfoAck, "RecvPartyChangeInfoAck"},
    {eHttp_SelectParty, true, &NHttpConnector::RecvPartySelectAck, "RecvPartySelectAck"},
    {eHttp_GameStart, true, &NHttpConnector::RecvGameStartAck, "RecvGameStartAck"},
    {eHttp_GameResult, true, &NHttpConnector::RecvGameResultAck, "RecvGameResultAck"},
    {eHttp_FriendGotcha, true, &NHttpConnector::RecvFriendGotchaAck, "RecvFriendGotchaAck"},
    {eHttp_RareGotcha, true, &NHttpConnector::RecvRareGotchaAck, "RecvRareGotchaAck"},
    {eHttp_GetEvItem, true, &NHttpConnector::RecvGetEvItemAck, "RecvGetEvItemAck"},
    {eHttp_CharBook, true, &NHttpConnector::RecvCharBookAck, "RecvCharBookAck"},
    {eHttp_Evolution, true, &NHttpConnector::RecvEvolutionAck, "RecvEvolutionAck"},
    {eHttp_Enhance, true, &NHttpConnector::RecvEnhanceAck, "RecvEnhanceAck"},
    {eHttp_SellChar, true, &NHttpConnector::RecvSellCharAck, "RecvSellCharAck"},
    {eHttp_GetStamina, false, &NHttpConnector::RecvGetStaminaAck, "RecvGetStaminaAck"},
    {eHttp_CheckCharNew, true, &NHttpConnector::RecvCheckCharNewAck, "RecvCheckCharNewAck"},
    {eHttp_GetStageInfo, true, &NHttpConnector::RecvGetStageInfoAck, "RecvGetStageInfoAck"},
    {eHttp_BuyStamina, true, &NHttpConnector::RecvBuyStaminaAck, "RecvBuyStaminaAck"},
    {eHttp_BuyCharSlot, true, &NHttpConnector::RecvBuyCharSlotAck, "RecvBuyCharSlotAck"},
    {eHttp_SpecialStageList, true, &NHttpConnector::RecvSpecialStageListAck, "RecvSpecialStageListAck"},
    {eHttp_NormalStageEventList, true, &NHttpConnector::RecvNormalStageEventListAck,
     "RecvNormalStageEventListAck"},
    {eHttp_HelperList, true, &NHttpConnector::RecvHelperListAck, "RecvHelperListAck"},
    {eHttp_FriendAsk, true, &NHttpConnector::RecvFriendAskAck, "RecvFriendAskAck"},
    {eHttp_FriendAskList, true, &NHttpConnector::RecvFriendAskListAck, "RecvFriendAskListAck"},
    {eHttp_FriendAnswer, true, &NHttpConnector::RecvFriendAnswerAck, "RecvFriendAnswerAck"},
    {eHttp_FriendList, true, &NHttpConnector::RecvFriendListAck, "RecvFriendListAck"},
    {eHttp_FriendDel, true, &NHttpConnector::RecvFriendDelAck, "RecvFriendDelAck"},
    {eHttp_FriendFind, true, &NHttpConnector::RecvFriendFindAck, "RecvFriendFindAck"},
    {eHttp_MailList, true, &NHttpConnector::RecvMailListAck, "RecvMailListAck"},
    {eHttp_MailGiftRecv, true, &NHttpConnector::RecvMailGiftRecvAck, "RecvMailGiftRecvAck"},
    {eHttp_MailDelete, true, &NHttpConnector::RecvMailDeleteAck, "RecvMailDeleteAck"},
    {eHttp_PvPStart, true, &NHttpConnector::RecvPvPStartAck, "RecvPvPStartAck"},
    {eHttp_PvPResult, true, &NHttpConnector::RecvPvPResultAck, "RecvPvPResultAck"},
    {eHttp_PvPRank, true, &NHttpConnector::RecvPvPRankAck, "RecvPvPRankAck"},
    {eHttp_ShopInfo, true, &NHttpConnector::RecvShopInfoAck, "RecvShopInfoAck"},
    {eHttp_BuyShopItem, true, &NHttpConnector::RecvBuyShopItemAck, "RecvBuyShopItemAck"},
    {eHttp_FriendRecommend, true, &NHttpConnector::RecvFriendRecommendAck, "RecvFriendRecommendAck"},
    {eHttp_MailRewardRecv, true, &NHttpConnector::RecvMailRewardRecvReq, "RecvMailRewardRecvReq"},
    {eHttp_MailPointRecv, true, &NHttpConnector::RecvMailPointRecvPreq, "RecvMailPointRecvPreq"},
    {eHttp_FriendGiveStamina, true, &NHttpConnector::RecvFriendGiveStaminaAck, "RecvFriendGiveStaminaAck"},
    {eHttp_MissionList, true, &NHttpConnector::RecvMissionListAck, "RecvMissionListAck"},
    {eHttp_MissionCount, false, &NHttpConnector::RecvMissionCountAck, "RecvMissionCountAck"},
    {eHttp_MissionReward, true, &NHttpConnector::RecvMissionRewardAck, "RecvMissionRewardAck"},
    {eHttp_PvPReward, true, &NHttpConnector::RecvPvPRewardAck, "RecvPvPRewardAck"},
    {eHttp_Resurrection, true, &NHttpConnector::RecvResurrectionAck, "RecvResurrectionAck"},
    {eHttp_AlreadyTutorialList, true, &NHttpConnector::RecvAlreadyTutorialListAck,
     "RecvAlreadyTutorialListAck"},
    {eHttp_AlreadyTutorial, false, &NHttpConnector::RecvAlreadyTutorialAck, "RecvAlreadyTutorialAck"},
    {eHttp_CharLock, true, &NHttpConnector::RecvCharLockAck, "RecvCharLockAck"},
    {eHttp_CreateGuestAccount, true, &NHttpConnector::RecvCreateGuestAccountAck, "RecvCreateGuestAccountAck"},
    {eHttp_FriendPartyInfo, true, &NHttpConnector::RecvFriendPartyInfoAck, "RecvFriendPartyInfoAck"},
    {eHttp_LoginGameAccount, true, &NHttpConnector::RecvLoginAccountAck, "RecvLoginAccountAck"},
    {eHttp_LoginGoogleAccount, true, &NHttpConnector::RecvLoginAccountAck, "RecvLoginAccountAck"},
    {eHttp_LoginFacebookAccount, true, &NHttpConnector::RecvLoginAccountAck, "RecvLoginAccountAck"},
    {eHttp_LinkAccountGoogle, true, &NHttpConnector::RecvLinkAccountGoogleAck, "RecvLinkAccountGoogleAck"},
    {eHttp_LinkAccountFacebook, true, &NHttpConnector::RecvLinkAccountFacebookAck,
     "RecvLinkAccountFacebookAck"},
    {eHttp_UnlinkAccountGoogle, true, &NHttpConnector::RecvUnlinkAccountGoogleAck,
     "RecvUnlinkAccountGoogleAck"},
    {eHttp_UnlinkAccountFacebook, true, &NHttpConnector::RecvUnlinkAccountFacebookAck,
     "RecvUnlinkAccountFacebookAck"},
    {eHttp_AppleInapp, true, &NHttpConnector::RecvAppleInappAck, "RecvAppleInappAck"},
    {eHttp_GoogleInapp, true, &NHttpConnector::RecvGoogleInappAck, "RecvGoogleInappAck"},
    {eHttp_CreditGift, true, &NHttpConnector::RecvCreditGiftAck, "RecvCreditGiftAck"},
    {eHttp_Ver, true, &NHttpConnector::RecvVerAck, "RecvVerAck"},
    {eHttp_CheckAllNew, true, &NHttpConnector::RecvCheckAllNewAck, "RecvCheckAllNewAck"},
    {eHttp_PvPRankRewardTiem, false, &NHttpConnector::RecvPvPRankRewardTiemAck, "RecvPvPRankRewardTiemAck"},
    {eHttp_GetServerList, true, &NHttpConnector::RecvGetServerListAck, "RecvGetServerListAck"},
    {eHttp_CreateGuild, true, &NHttpConnector::RecvCreateGuildAck, "RecvCreateGuildAck"},
    {eHttp_GuildJoin, true, &NHttpConnector::RecvGuildJoinAck, "RecvGuildJoinAck"},
    {eHttp_GuildMyInfo, true, &NHttpConnector::RecvGuildMyInfoAck, "RecvGuildMyInfoAck"},
    {eHttp_GuildOtherInfo, true, &NHttpConnector::RecvGuildOtherInfoAck, "RecvGuildOtherInfoAck"},
    {eHttp_GuildEdit, true, &NHttpConnector::RecvGuildEditAck, "RecvGuildEditAck"},
    {eHttp_GuildDel, true, &NHttpConnector::RecvGuildDelAck, "RecvGuildDelAck"},
    {eHttp_GuildRankList, true, &NHttpConnector::RecvGuildRankListAck, "RecvGuildRankListAck"},
    {eHttp_GuildRecommand, true, &NHttpConnector::RecvGuildRecommandAck, "RecvGuildRecommandAck"},
    {eHttp_GuildSearch, true, &NHttpConnector::RecvGuildSearchAck, "RecvGuildSearchAck"},
    {eHttp_GuildMemberParty, true, &NHttpConnector::RecvGuildMemberPartyAck, "RecvGuildMemberPartyAck"},
    {eHttp_GuildOut, true, &NHttpConnector::RecvGuildOutAck, "RecvGuildOutAck"},
    {eHttp_GuildMyRequestList, true, &NHttpConnector::RecvGuildMyRequestListAck, "RecvGuildMyRequestListAck"},
    {eHttp_GuildGuildRequestedList, true, &NHttpConnector::RecvGuildGuildRequestedListAck,
     "RecvGuildGuildRequestedListAck"},
    {eHttp_GuildApproval, true, &NHttpConnector::RecvGuildApprovalAck, "RecvGuildApprovalAck"},
    {eHttp_GuildJoinCancel, true, &NHttpConnector::RecvGuildJoinCancelAck, "RecvGuildJoinCancelAck"},
    {eHttp_GuildSkillBuy, true, &NHttpConnector::RecvGuildSkillBuyAck, "RecvGuildSkillBuyAck"},
    {eHttp_GuildMasterChange, true, &NHttpConnector::RecvGuildMasterChangeAck, "RecvGuildMasterChangeAck"},
    {eHttp_GuildMemberOut, true, &NHttpConnector::RecvGuildMemberOutAck, "RecvGuildMemberOutAck"},
    {eHttp_Coupon, true, &NHttpConnector::RecvCouponAck, "RecvCouponAck"},
    {eHttp_Notice, true, &NHttpConnector::RecvNoticeAck, "RecvNoticeAck"},
    {eHttp_GuildRaidInfo, true, &NHttpConnector::RecvGuildRaidInfoAck, "RecvGuildRaidInfoAck"},
    {eHttp_GuildRaidStart, true, &NHttpConnector::RecvGuildRaidStartAck, "RecvGuildRaidStartAck"},
    {eHttp_GuildRaidResult, true, &NHttpConnector::RecvGuildRaidResultAck, "RecvGuildRaidResultAck"},
    {eHttp_GuildRaidReward, true, &NHttpConnector::RecvGuildRaidRewardAck, "RecvGuildRaidRewardAck"},
    {eHttp_GuildPvPInfo, true, &NHttpConnector::RecvGuildPvPInfoAck, "RecvGuildPvPInfoAck"},
    {eHttp_GuildPvPStart, true, &NHttpConnector::RecvGuildPvPStartAck, "RecvGuildPvPStartAck"},
    {eHttp_GuildPvPResult, true, &NHttpConnector::RecvGuildPvPResultAck, "RecvGuildPvPResultAck"},
    {eHttp_GuildPvPReward, true, &NHttpConnector::RecvGuildPvPRewardAck, "RecvGuildPvPRewardAck"},
    {eHttp_ReviewReward, true, &NHttpConnector::RecvReviewRewardAck, "RecvReviewRewardAck"},
    {eHttp_Banner, true, &NHttpConnector::RecvBannerAck, "RecvBannerAck"},
    {eHttp_EventShopInfo, true, &NHttpConnector::RecvEventShopInfoAck, "RecvEventShopInfoAck"},
    {eHttp_AppleEventShopBuyInApp, true, &NHttpConnector::RecvAppleEventShopBuyInAppAck,
     "RecvAppleEventShopBuyInAppAck"},
    {eHttp_GoogleEventShopBuyInApp, true, &NHttpConnector::RecvGoogleEventShopBuyInAppAck,
     "RecvGoogleEventShopBuyInAppAck"},
    {eHttp_SellManyChar, true, &NHttpConnector::RecvSellManyCharAck, "RecvSellManyCharAck"},
    {eHttp_SendManyStamina, true, &NHttpConnector::RecvSendManyStaminaAck, "RecvSendManyStaminaAck"},
    {eHttp_EventGotCha, true, &NHttpConnector::RecvEventGotChaAck, "RecvEventGotChaAck"},
    {eHttp_VorlaCoupon, true, &NHttpConnector::RecvVorlaCouponAck, "RecvVorlaCouponAck"},
    {eHttp_FyberReward, true, &NHttpConnector::RecvFyberRewardAck, "RecvFyberRewardAck"},
    {eHttp_FBFriendList, true, &NHttpConnector::RecvFBFriendListAck, "RecvFBFriendListAck"},
    {eHttp_FBAddFriend, true, &NHttpConnector::RecvAddFBFriendAck, "RecvAddFBFriendAck"},
    {eHttp_FBDelFriend, true, &NHttpConnector::RecvDelFBFriendAck, "RecvDelFBFriendAck"},
    {eHttp_UnityAdsReward, true, &NHttpConnector::RecvUnityAdsRewardAck, "RecvUnityAdsRewardAck"},
};
static_assert(sizeof(kProtocols) / sizeof(kProtocols[0]) == 110, "one row per request/answer pair");

// The highest answer number the lookup table has a slot for. A row of kProtocols is stored at
// request + 1, so no request number may exceed 229.
constexpr int kMaxAnswer = 230;

// Answers are scalars that are JSON strings, inside objects and arrays; anything else is not an answer.
bool OnlyStringScalars(const NJson::Value& v) {
    // One bare number, true, false or null at any depth rejects the whole answer: {"a":["1"]}
    // passes, {"a":[1]} does not. Empty objects and arrays pass.
    switch (v.type()) {
        case NJson::stringValue:
            return true;
        case NJson::arrayValue:
        case NJson::objectValue:
            for (const NJson::Value& child : v)
                if (!OnlyStringScalars(child)) return false;
            return true;
        default:
            return false;
    }
}

const char kNoResponse[] = "Please check your connection.";

bool TitleRuns() {
    return g_pNStage->GetSceneType() == eSCENE_TYPE_TITLE && NTitleScene::GetRunningTitle();
}

}  // namespace

const NHttpConnector::stProtocolInfo* NHttpConnector::GetAnswerInfo(int answerNumber) {
    // Built once, on the first call. Slots without a row stay null, so an unknown number inside
    // the range gives null just like one outside it.
    static const std::array<const stProtocolInfo*, kMaxAnswer + 1> byAnswer = [] {
        std::array<const stProtocolInfo*, kMaxAnswer + 1> a{};
        for (const stProtocolInfo& p : kProtocols) a[p.request + 1] = &p;
        return a;
    }();
    // The number comes out of the answer itself, so it is bounded before it is used as an index.
    if (answerNumber < 0 || answerNumber > kMaxAnswer) return nullptr;
    return byAnswer[answerNumber];
}

NHttpConnector::NHttpConnector() {
    SetWebInfo(nullptr);
    m_UpdatePage = GetUpdatePage();
}

NHttpConnector::~NHttpConnector() {
    m_FailList.clear();
    engine::HttpClient::destroyInstance();
}

void NHttpConnector::SetWebInfo(const char* host) {
    // Null or an empty host goes back to the default server. The host carries no scheme or page,
    // since MakeRequest puts those around it.
    m_WebHost = (host && *host) ? host : GetWebServerUrl();
}

// Adds the protocol number and the current OTP to the caller's object, then wraps its text as
// "param=" plus the Base64 of the scrambled JSON. The caller gets the one reference and must
// release it; null means that the object could not be written and no request was made.
engine::HttpRequest* NHttpConnector::MakeRequest(enHttpProtocol number, NJson::Value& object, bool busy) {
    std::string text;
    try {
        SetJsonInt(object, "protocol", number);
        SetJsonString(object, "OTP", m_OTP.c_str());
        text = NHelper::AnsiToUtf8(NJsonWriteStyled(object));
    } catch (const std::exception&) {
        return nullptr;
    }
    if (text.empty()) return nullptr;

    auto* request = new engine::HttpRequest();
    // The flag travels with the request, so completion and SendAgain still know whether an
    // indicator belongs to it.
    request->setFlag(busy ? 1 : 0);
    request->setUrl("http://" + m_WebHost + "/Main.aspx");
    request->setRequestType(engine::HttpRequest::Type::POST);
    request->setResponseCallback(this, httpresponse_selector(NHttpConnector::onHttpRequestCompleted));
    const std::string scrambled = Encrypt(text);
    const std::string body =
        "param=" +
        GetBase64Encoding(reinterpret_cast<const unsigned char*>(scrambled.data()), scrambled.size());
    request->setRequestData(body.data(), body.size());
    request->setTag("POST");
    // The request's number, for the end of a request whose answer never names it.
    request->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(number)));
    // A server that trickles its answer must not hold the busy indicator for minutes: the retry box comes
    // instead.
    request->setTimeoutForTransfer(kAnswerTimeout);
    // A longer answer fails as too large, which onHttpRequestCompleted treats apart from a broken
    // transfer.
    request->setMaxResponseSize(kMaxAnswerSize);
    return request;
}

void NHttpConnector::Send(enHttpProtocol number, NJson::Value& object, bool busy) {
    engine::HttpRequest* request = MakeRequest(number, object, busy);
    if (!request) return;
    // Started only once a request exists, because its completion is what stops the indicator
    // again.
    if (busy) g_pNIndicator->StartIndicator(true);
    NHttpTransportSend(request);
    request->release();
}

// Each of the three outcomes, too large, failed or answered, ends in EndRequest, so the pending
// marks do not outlive the transfer.
void NHttpConnector::onHttpRequestCompleted(engine::HttpClient*, engine::HttpResponse* response) {
    if (!response) return;
    engine::HttpRequest* request = response->getHttpRequest();
    const bool busy = request && request->getFlag() != 0;
    // Keeps the request alive to the end of this function, even if a handler or EndRequest lets go
    // of the last other reference.
    engine::RefPtr<engine::HttpRequest> hold(request);
    // MakeRequest stored the number as a pointer-sized value, not as an address; it is turned back
    // here.
    const int protocol = request ? static_cast<int>(reinterpret_cast<intptr_t>(request->getUserData())) : 0;
    if (!response->isSucceed() && response->isTooLarge()) {
        // An answer past the bound is dropped like one that does not unpack; a retry would only fetch it
        // again, so it is not held for one.
        if (busy) g_pNIndicator->StopIndicator();
        EndRequest(request, protocol, false);
        return;
    }
    // Only a busy request is held for a retry; a background one is lost quietly, and EndRequest is
    // told which of the two happened.
    if (!response->isSucceed()) {
        if (busy) OnTransferFailed(request);
        EndRequest(request, protocol, busy);
        return;
    }
    // Set only while the body is handled, which happens inside this call. HoldAnswerForRetry may
    // null it earlier to show that the request has been taken over.
    m_pAnswerRequest = request;
    HandleAnswerBody(response->getResponseBody(), busy);
    // Left set, it would tie a later answer handed in without a request to this one.
    m_pAnswerRequest = nullptr;
    // Whatever became of the answer, this request is over.
    EndRequest(request, protocol, false);
}

void NHttpConnector::HandleAnswerBody(const std::vector<char>& body, bool busy) {
    int number = -1;
    // Parsed straight from where the envelope was decoded.
    std::string_view result;
    // result is a view without bytes of its own, so it must not be kept after parsing returns.
    switch (NPacketCodec::UnpackAnswerInPlace(body.data(), body.size(), number, result)) {
        case NPacketCodec::eUnpack::Ok:
            // No StopIndicator here: ParseAnswer does it for an answer that unpacks.
            parsing(number, result);
            return;
        // The player is told that the game ends, so nothing is parsed or held for a retry.
        case NPacketCodec::eUnpack::DuplicateLogin:
            if (busy) g_pNIndicator->StopIndicator();
            NMessageBox(eMESSAGEBOX_TYPE_DUPLICATE_LOGIN, eMESSAGEBOX_BTN_FLAG_ONE, "Duplicate Log-in",
                        "Your account is logged-in elsewhere.\n Exiting game.", "End", "취소");
            return;
        default:
            // Dropped without a message; a busy request still releases the input it blocked. On the title
            // nothing else would ever move start-up on, so the player is asked to retry.
            if (busy) {
                g_pNIndicator->StopIndicator();
                if (TitleRuns()) HoldAnswerForRetry();
            }
            return;
    }
}

void NHttpConnector::parsing(int number, std::string_view answer) {
    const stProtocolInfo* info = GetAnswerInfo(number);
    // The flag of the real request wins over the table, since Send lets its caller choose busy
    // freely. Without a request the row decides, and an unknown number counts as not busy.
    const bool busy = m_pAnswerRequest ? m_pAnswerRequest->getFlag() != 0 : info && info->busy;
    parsing(number, answer, busy);
}

void NHttpConnector::parsing(int number, std::string_view answer, bool busy) {
    // The handler may hand the request over for a retry, so whether one is being answered is read first.
    const bool withRequest = m_pAnswerRequest != nullptr;
    ParseAnswer(number, answer, busy);
    // An answer handed in without its request ends the request its number belongs to; a completed
    // transfer ends its own.
    if (withRequest) return;
    if (const stProtocolInfo* info = GetAnswerInfo(number)) EndRequest(nullptr, info->request, false);
}

// Clears what was marked as under way for this protocol. retryable says that the same request
// object waits in m_FailList and may go out again; request is null when an answer was handed in
// alone.
void NHttpConnector::EndRequest(engine::HttpRequest* request, int protocol, bool retryable) {
    switch (protocol) {
        case eHttp_MailGiftRecv:
            m_MailRecvPending[eLOBBY_MAIL_TYPE_GIFT] = false;
            break;
        case eHttp_MailRewardRecv:
            m_MailRecvPending[eLOBBY_MAIL_TYPE_REWARD] = false;
            break;
        case eHttp_MailPointRecv:
            m_MailRecvPending[eLOBBY_MAIL_TYPE_POINT] = false;
            break;
        case eHttp_MissionReward:
            // All marks go at once, since the protocol number does not say which mission was asked
            // for.
            m_MissionRewardPending.clear();
            break;
        case eHttp_AppleInapp:
        case eHttp_GoogleInapp:
        case eHttp_AppleEventShopBuyInApp:
        case eHttp_GoogleEventShopBuyInApp: {
            // Relies on the order of the enum: both event-shop numbers must lie at or above
            // eHttp_AppleEventShopBuyInApp and both plain shop numbers below it. The result picks
            // which pair of shop id and receipt is reset.
            const bool event = protocol >= eHttp_AppleEventShopBuyInApp;
            (event ? m_PendingEventShopID : m_PendingInappShopID) = -1;
            (event ? m_PendingEventReceipt : m_PendingReceipt).clear();
            // A request that waits for a retry keeps its entry, so it is still listed when it goes
            // out again. Otherwise the entry is found by the address of the request, not by its
            // number.
            if (!retryable && request)
                for (auto it = m_ReceiptRequests.begin(); it != m_ReceiptRequests.end(); ++it)
                    if (it->first.get() == request) {
                        m_ReceiptRequests.erase(it);
                        break;
                    }
            // Called last, when the pending id and receipt are already cleared, so it starts from
            // the new state.
            SendHeldReceipts();
            break;
        }
        default:
            break;
    }
}

void NHttpConnector::ParseAnswer(int number, std::string_view answer, bool busy) {
    // Comes first, so an unknown number or unreadable text below still gives the input back to the
    // player.
    if (busy) g_pNIndicator->StopIndicator();
    const stProtocolInfo* info = GetAnswerInfo(number);
    if (!info) return;
    NJson::Value root;
    // Begin and end are passed because a string_view need not end in a zero.
    if (!NJsonParse(answer.data(), answer.data() + answer.size(), root) || !root.isObject() ||
        !OnlyStringScalars(root)) {
        // A busy answer that does not parse on the title would leave start-up (or the chain) waiting.
        if (busy && TitleRuns()) HoldAnswerForRetry();
        return;
    }
    // Nothing is rolled back here: whatever a handler applied before it threw stays.
    try {
        (this->*info->handler)(root);
    } catch (const std::exception&) {
        // A member of an unexpected shape: the rest of the answer is not applied.
    }
}

// Reached for busy requests only, so request is not null. The indicator goes first, to leave the
// retry box usable.
void NHttpConnector::OnTransferFailed(engine::HttpRequest* request) {
    g_pNIndicator->StopIndicator();
    HoldForRetry(request);
}

// One retry for every way a request can fail: a broken transfer, an answer that cannot be read, or a chain
// answer that lacks what the chain needs. Box 9 before the patch step of the title, popup 60 elsewhere.
void NHttpConnector::HoldForRetry(engine::HttpRequest* request) {
    // The list takes a reference of its own, so the request outlives the completion that failed.
    m_FailList.emplace_back(request);
    // No title may be running, so the pointer is tested before its state is asked. The comparison
    // includes the patch step itself, which still gets the message box.
    NTitleScene* title = NTitleScene::GetRunningTitle();
    if (g_pNStage->GetSceneType() == eSCENE_TYPE_TITLE && title &&
        title->GetTitleState() <= NTitleScene::eTITLE_STATE_PATCH) {
        NMessageBox(eMESSAGEBOX_TYPE_NO_RESPONSE, eMESSAGEBOX_BTN_FLAG_ONE, "No response", kNoResponse,
                    "Retry", "취소");
    } else {
        g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(60), nullptr, kNoResponse);
    }
}

void NHttpConnector::HoldAnswerForRetry() {
    // A second call for the same answer finds null and does nothing, so one answer cannot queue
    // its request twice.
    if (!m_pAnswerRequest) return;
    engine::HttpRequest* request = m_pAnswerRequest;
    m_pAnswerRequest = nullptr;  // held once per answer
    HoldForRetry(request);
}

// For handlers that may also run without a request. The rebuilt one carries UID, protocol and OTP
// and nothing else, so it suits only requests that need no further members.
void NHttpConnector::HoldAnswerForRetry(enHttpProtocol uidOnlyRequest) {
    if (m_pAnswerRequest) return HoldAnswerForRetry();
    // The answer came without its request: the same request is made again.
    NJson::Value v(NJson::objectValue);
    SetJsonInt(v, "UID", g_pNMyInfo->GetUID());
    // Built as busy, so SendAgain starts the indicator for it.
    engine::HttpRequest* request = MakeRequest(uidOnlyRequest, v, true);
    if (!request) return;
    HoldForRetry(request);
    request->release();  // the retry list holds it now
}

// Sends one held request per call, oldest first. It goes out with the body it was built with; if a
// busy one fails again, it joins the end of the list.
void NHttpConnector::SendAgain() {
    if (m_FailList.empty()) return;
    engine::RefPtr<engine::HttpRequest> request = m_FailList.front();
    m_FailList.pop_front();
    if (request->getFlag()) g_pNIndicator->StartIndicator(true);
    NHttpTransportSend(request.get());
}

void NHttpConnector::AddReservPacket(int number) {
    m_ReservList.push_back(number);
}

// Takes one number off the queue per call and sends its request. Numbers other than the three
// below are removed without sending, so a new kind of reserved packet needs its own case here.
void NHttpConnector::SendReservPacket() {
    if (m_ReservList.empty()) return;
    int number = m_ReservList.front();
    m_ReservList.pop_front();
    switch (number) {
        case eHttp_GuildRaidInfo:
            SendGuildRaidInfoReq();
            break;
        case eHttp_GuildPvPInfo:
            SendGuildPvPInfoReq(1, 200);
            break;
        case eHttp_GuildRankList:
            SendGuildRankListReq(1, 200);
            break;
        default:
            break;
    }
}

// Starts a picture download that sets no busy flag and no protocol number. A failure is not
// retried.
void NHttpConnector::RequsetPhoto(const char* url, long long& id) {
    if (!url || !*url) return;
    auto* request = new engine::HttpRequest();
    request->setUrl(url);
    request->setRequestType(engine::HttpRequest::Type::GET);
    request->setResponseCallback(this, httpresponse_selector(NHttpConnector::RecvPhoto));
    request->setMaxResponseSize(kMaxPhotoSize);
    char tag[32];
    // The id travels in the tag as decimal text, and RecvPhoto reads it back from there. The
    // longest long long takes 20 characters and the closing zero, well within 32.
    std::snprintf(tag, sizeof(tag), "%lld", id);
    request->setTag(tag);
    NHttpTransportSend(request);
    request->release();
}

// A download that failed, or a path or file that cannot be had, just returns, and the photo
// manager is then not told.
void NHttpConnector::RecvPhoto(engine::HttpClient*, engine::HttpResponse* response) {
    if (!response || !response->isSucceed() || !response->getHttpRequest()) return;
    engine::HttpRequest* request = response->getHttpRequest();
    long long id = std::strtoll(request->getTag().c_str(), nullptr, 10);
    std::string folder = NHelper::GetPhotoFilePath();
    if (folder.empty()) return;
    std::string name = NHelper::GetFileNameFromPhotoUrl(request->getUrl().c_str());
    if (name.empty()) return;
    std::string path = folder + "/" + name;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return;
    const std::vector<char>& body = response->getResponseBody();
    if (!body.empty()) std::fwrite(body.data(), 1, body.size(), file);
    std::fclose(file);
    // Called after fclose, so the file is no longer being written when the manager gets its path.
    g_pNPhotoMgr->OnPhotoDownComplete(id, path.c_str());
}

bool NHttpConnector::Update(float dt) {
    m_CountDown -= dt;
    if (m_CountDown > 0.0f) return true;
    m_CountDown = 30.0f;
    return false;
}

// Numbers are stored as text, the form answers use too. The longest int, -2147483648, needs 12
// bytes with its zero.
void NHttpConnector::SetJsonInt(NJson::Value& value, const char* key, int number) {
    char text[16];
    std::snprintf(text, sizeof(text), "%d", number);
    value[key] = text;
}

void NHttpConnector::SetJsonFloat(NJson::Value& value, const char* key, float number) {
    char text[64];
    // %f writes six decimals, so 1.5 becomes "1.500000". The largest float has 39 digits before
    // the point and still fits in 64 bytes.
    std::snprintf(text, sizeof(text), "%f", double(number));
    value[key] = text;
}

void NHttpConnector::SetJsonString(NJson::Value& value, const char* key, const char* text) {
    value[key] = text ? text : "";
}

// The default covers a value that is no object, a missing key and a member that is not a string; a
// null default gives an empty text. An empty member is returned as it is, without the default.
std::string NHttpConnector::GetJsonString(const NJson::Value& value, const char* key, const char* def) {
    if (!value.isObject()) return def ? def : "";
    const NJson::Value* member = value.find(key, key + std::char_traits<char>::length(key));
    if (!member || !member->isString()) return def ? def : "";
    return member->asString();
}

// atoi reads up to the first character that does not fit: "12abc" gives 12. An empty or
// non-numeric member gives 0, not the default.
int NHttpConnector::GetJsonInt(const NJson::Value& value, const char* key, const char* def) {
    return std::atoi(GetJsonString(value, key, def).c_str());
}

float NHttpConnector::GetJsonFloat(const NJson::Value& value, const char* key, const char* def) {
    return float(std::atof(GetJsonString(value, key, def).c_str()));
}

std::string NHttpConnector::Encrypt(const std::string& text) const {
    return NPacketCodec::Scramble(text, GetPacketKey());
}

std::string NHttpConnector::GetBase64Encoding(const unsigned char* bytes, size_t length) {
    return NPacketCodec::Base64Encode(bytes, length);
}

std::string NHttpConnector::GetBase64Decoding(const std::string& text) {
    return NPacketCodec::Base64DecodeLenient(text);
}

bool NHttpConnector::IsBase64(char c) {
    return NPacketCodec::IsBase64(c);
}
