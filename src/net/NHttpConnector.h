#pragma once

#include <json/json.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/platform/HttpClient.h"
#include "foundation/NSingleton.h"

namespace NJson = Json;

// Request numbers; the answer number of a request is its number + 1.
enum enHttpProtocol : int {
    eHttp_JoinAccount = 1,
    eHttp_LoginWithPass = 3,
    eHttp_SetNickName = 5,
    eHttp_GetUserInfo = 7,
    eHttp_CharSelect = 9,
    eHttp_PartyInfo = 11,
    eHttp_CharList = 13,
    eHttp_PartyChangeInfo = 15,
    eHttp_SelectParty = 17,
    eHttp_GameStart = 19,
    eHttp_GameResult = 21,
    eHttp_FriendGotcha = 23,
    eHttp_RareGotcha = 25,
    eHttp_GetEvItem = 27,
    eHttp_CharBook = 29,
    eHttp_Evolution = 31,
    eHttp_Enhance = 33,
    eHttp_SellChar = 35,
    eHttp_GetStamina = 37,
    eHttp_CheckCharNew = 39,
    eHttp_GetStageInfo = 41,
    eHttp_BuyStamina = 43,
    eHttp_BuyCharSlot = 45,
    eHttp_SpecialStageList = 47,
    eHttp_NormalStageEventList = 49,
    eHttp_HelperList = 51,
    eHttp_FriendAsk = 53,
    eHttp_FriendAskList = 55,
    eHttp_FriendAnswer = 57,
    eHttp_FriendList = 59,
    eHttp_FriendDel = 61,
    eHttp_FriendFind = 63,
    eHttp_MailList = 65,
    eHttp_MailGiftRecv = 67,
    eHttp_MailDelete = 69,
    eHttp_PvPStart = 71,
    eHttp_PvPResult = 73,
    eHttp_PvPRank = 75,
    eHttp_ShopInfo = 77,
    eHttp_BuyShopItem = 79,
    eHttp_FriendRecommend = 81,
    eHttp_MailRewardRecv = 83,
    eHttp_MailPointRecv = 85,
    eHttp_FriendGiveStamina = 87,
    eHttp_MissionList = 89,
    eHttp_MissionCount = 91,
    eHttp_MissionReward = 93,
    eHttp_PvPReward = 95,
    eHttp_Resurrection = 97,
    eHttp_AlreadyTutorialList = 99,
    eHttp_AlreadyTutorial = 101,
    eHttp_CharLock = 103,
    eHttp_CreateGuestAccount = 105,
    eHttp_FriendPartyInfo = 107,
    eHttp_LoginGameAccount = 109,
    eHttp_LoginGoogleAccount = 111,
    eHttp_LoginFacebookAccount = 113,
    eHttp_LinkAccountGoogle = 115,
    eHttp_LinkAccountFacebook = 117,
    eHttp_UnlinkAccountGoogle = 119,
    eHttp_UnlinkAccountFacebook = 121,
    eHttp_AppleInapp = 123,
    eHttp_GoogleInapp = 125,
    eHttp_CreditGift = 127,
    eHttp_Ver = 129,
    eHttp_CheckAllNew = 131,
    eHttp_PvPRankRewardTiem = 133,
    eHttp_GetServerList = 135,
    eHttp_CreateGuild = 137,
    eHttp_GuildJoin = 139,
    eHttp_GuildMyInfo = 141,
    eHttp_GuildOtherInfo = 143,
    eHttp_GuildEdit = 145,
    eHttp_GuildDel = 147,
    eHttp_GuildRankList = 149,
    eHttp_GuildRecommand = 151,
    eHttp_GuildSearch = 153,
    eHttp_GuildMemberParty = 155,
    eHttp_GuildOut = 157,
    eHttp_GuildMyRequestList = 159,
    eHttp_GuildGuildRequestedList = 161,
    eHttp_GuildApproval = 163,
    eHttp_GuildJoinCancel = 165,
    eHttp_GuildSkillBuy = 167,
    eHttp_GuildMasterChange = 169,
    eHttp_GuildMemberOut = 171,
    eHttp_Coupon = 173,
    eHttp_Notice = 175,
    eHttp_GuildRaidInfo = 177,
    eHttp_GuildRaidStart = 179,
    eHttp_GuildRaidResult = 181,
    eHttp_GuildRaidReward = 183,
    eHttp_GuildPvPInfo = 185,
    eHttp_GuildPvPStart = 187,
    eHttp_GuildPvPResult = 189,
    eHttp_GuildPvPReward = 191,
    eHttp_ReviewReward = 193,
    eHttp_Banner = 195,
    eHttp_EventShopInfo = 203,
    eHttp_AppleEventShopBuyInApp = 205,
    eHttp_GoogleEventShopBuyInApp = 207,
    eHttp_SellManyChar = 213,
    eHttp_SendManyStamina = 215,
    eHttp_EventGotCha = 217,
    eHttp_VorlaCoupon = 219,
    eHttp_FyberReward = 221,
    eHttp_FBFriendList = 223,
    eHttp_FBAddFriend = 225,
    eHttp_FBDelFriend = 227,
    eHttp_UnityAdsReward = 229,
};

// The one client of the game server: builds, scrambles and posts requests, unwraps the answers and hands
// each to the handler of its answer number.
class NHttpConnector : public engine::Ref {
public:
    // Bounds of the connector's transfers: an answer a player waits for, and a friend's photo.
    static constexpr int kAnswerTimeout = 30;
    static constexpr size_t kMaxAnswerSize = size_t{16} << 20;
    static constexpr size_t kMaxPhotoSize = size_t{4} << 20;

    NHttpConnector();
    ~NHttpConnector() override;

    // Adds "protocol" and "OTP", writes, scrambles and posts the object.
    void Send(enHttpProtocol number, NJson::Value& object, bool busy);
    void onHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);
    // Dispatch by answer number. The connector does the common frame of every answer: a busy answer stops
    // the indicator once (also when its text does not parse or no handler takes it), then the text is parsed
    // and checked, and only a parsed result reaches the handler. The first form takes the busy mode from the
    // request being answered, or from the table for an answer handed in without one.
    void parsing(int number, std::string_view answer);
    void parsing(int number, std::string_view answer, bool busy);

    void SetWebInfo(const char* host);
    const std::string& GetWebHost() const { return m_WebHost; }
    void SendAgain();
    void AddReservPacket(int number);
    void SendReservPacket();
    void RequsetPhoto(const char* url, long long& id);
    void RecvPhoto(engine::HttpClient* client, engine::HttpResponse* response);
    bool Update(float dt);

    // Member helpers: every scalar crosses the wire as a JSON string.
    static void SetJsonInt(NJson::Value& value, const char* key, int number);
    static void SetJsonFloat(NJson::Value& value, const char* key, float number);
    static void SetJsonString(NJson::Value& value, const char* key, const char* text);
    // A member that is missing, or is not a string, reads as the default text.
    static int GetJsonInt(const NJson::Value& value, const char* key, const char* def);
    static float GetJsonFloat(const NJson::Value& value, const char* key, const char* def);
    static std::string GetJsonString(const NJson::Value& value, const char* key, const char* def);

    std::string Encrypt(const std::string& text) const;
    static std::string GetBase64Encoding(const unsigned char* bytes, size_t length);
    static std::string GetBase64Decoding(const std::string& text);
    static bool IsBase64(char c);

    // One row of the request/answer table.
    struct stProtocolInfo {
        enHttpProtocol request;
        bool busy;
        void (NHttpConnector::*handler)(NJson::Value& root);
        const char* handlerName;
    };
    // The row whose answer number this is, or null (odd, out of range, a gap).
    static const stProtocolInfo* GetAnswerInfo(int answerNumber);

    // --- request operations (keys as each family gives them; "UID" is the account's user id)
    void SendVerReq();
    void SendJoinAccountReq(const char* account, const char* password, int market, int os);
    void SendLoginWithPassReq(const char* account, const char* password);
    void SendSetNickNameReq(const char* nick, const char* fid);
    void SendGetUserInfoReq();
    void SendCreateGuestAccountReq();
    void SendLoginGameAccountReq();
    void SendUnlinkAccountGoogleReq();
    void SendUnlinkAccountFacebookReq();
    void SendGetServerListReq();
    // The requests of the chain that fills the account after the profile, in chain order.
    void SendAlreadyTutorialListReq();
    void SendShopInfoReq();
    void SendFriendRecommendReq();
    void SendPartyInfoReq();
    void SendCharListReq();
    void SendGetEvItemReq();
    void SendCharBookReq();
    void SendGetStageInfoReq();
    void SendMissionListReq();
    void SendEventShopInfoReq();
    void SendBannerReq();
    void SendSpecialStageListReq();
    void SendMailListReq();
    void SendFriendAskListReq();
    void SendFriendListReq();
    void SendHelperListReq();
    void SendPvPRankReq(int min, int max);
    void SendGuildMyInfoReq();
    void SendGuildRecommandReq();
    void SendGuildMyRequestListReq();
    void SendGuildGuildRequestedListReq();
    void SendNoticeReq();
    void SendFBFriendListReq();
    // Sends the request that follows this chain answer, as the scene kind decides.
    void SendTitleChainNext(int answerNumber, const NJson::Value& root);
    // The end of the chain: the lobby scene (and, from the title, the chat-server list).
    void ProcTitlePackeEnd();
    // Holds the request whose answer is being handled for a retry and asks the player (box 9 or popup 60).
    void HoldAnswerForRetry();
    // The same for a chain link whose request carries only the user id: when the answer came without its
    // request, a new one of this number is held.
    void HoldAnswerForRetry(enHttpProtocol uidOnlyRequest);
    void SendLoginGoogleAccountReq();
    void SendLoginFacebookAccountReq();
    void SendLinkAccountGoogleReq();
    void SendLinkAccountFacebookReq();
    void SendGetStaminaReq();
    void SendPvPRankRewardTiemReq();
    void SendGameResultReq(bool cleared);
    void SendPvPResultReq(bool won);
    void SendGuildRaidResultReq(bool givenUp);
    void SendGuildPvPResultReq(bool won);
    void SendNormalStageEventListReq();
    void SendPartyChangeInfoReq(int party, int sid1, int sid2, int sid3);
    void SendAlreadyTutorialReq(int type);
    void SendMissionCountReq(int* ids, int* counts);
    void SendFBAddFriendReq();
    void SendFBDelFriendReq();
    void SendGoogleInappReq(int shopId, const char* data);
    void SendGoogleEventShopBuyInAppReq(int shopId, const char* data);
    void SendUnityAdsRewardReq(int type);
    void SendGuildOtherInfoReq(int guildId);
    void SendGuildMemberPartyReq(int destUid, int type);
    void SendGuildApprovalReq(bool ok, int destUid);
    void SendGuildRaidInfoReq();
    void SendGuildPvPInfoReq(int min, int max);
    void SendGuildRankListReq(int min, int max);
    // Monsters, parties and draws (the chain's requests are with the chain above)
    void SendCharSelectReq(int tableId);
    void SendSelectParty(int party);
    void SendFriendGotchaReq(int count);
    void SendRareGotchaReq(int count);
    void SendEvolutionReq(int serverIdx);
    void SendEnhanceReq(int baseIdx, int materialIdx);
    void SendSellCharReq(int serverIdx);
    void SendCheckCharNewReq(int serverIdx);
    void SendBuyCharSlotReq();
    void SendCharLockReq(int serverIdx, bool lock);
    void SendCheckAllNewReq();
    void SendSellManyCharReq();
    void SendEventGotChaReq();
    // Stage battles, stamina and PvP
    void SendGameStartReq(bool normalStage, int helperUID, bool helperIsFriend);
    void SendBuyStaminaReq();
    void SendPvPStartReq();
    void SendPvPRewardReq();
    void SendResurrectionReq();
    // Friends, helpers and Facebook friends
    void SendFriendAskReq(int toUID);
    void SendFriendAnswerReq(int fromUID, bool accept);
    void SendFriendDelReq(int friendUID);
    void SendFriendFindReq(const char* nick);
    void SendFriendGiveStaminaReq(int friendUID);
    void SendFriendPartyInfoReq(int friendUID);
    void SendSendManyStaminaReq();
    // Mail, coupons and rewards
    void SendMailGiftRecvReq(int index);
    void SendMailDeleteReq(int index, bool all);
    void SendMailRewardRecvReq(int index);
    void SendMailPointRecvPreq(int index);
    void SendCreditGiftReq();
    void SendCouponReq(const char* code);
    void SendReviewRewardReq(int count);
    void SendVorlaCouponReq(const char* code);
    void SendFyberRewardReq();
    // Applies one received item of a mail of that kind and logs it.
    void OnRecvMailItem(int mailKind, int itemType, const NJson::Value& item);
    // Shop, purchases, missions and tutorials
    void SendBuyShopItemReq(int shopId);
    void SendMissionRewardReq(int id);
    void SendAppleInappReq(int shopId, const char* data);
    void SendAppleEventShopBuyInAppReq(int shopId, const char* data);
    // Guild management
    void SendCreateGuildReq(const char* name, int limit, int status, int mark, const char* notice);
    void SendGuildJoinReq(int guildId);
    void SendGuildEditReq(int limit, int status, int mark, const char* notice);
    void SendGuildDelReq(int guildId);
    void SendGuildSearchReq(const char* name);
    void SendGuildOutReq();
    void SendGuildJoinCancelReq();
    void SendGuildSkillBuyReq(int id, bool cash);
    void SendGuildMasterChangeReq(int destUid);
    void SendGuildMemberOutReq(int destUid);
    // Guild raid and guild PvP
    void SendGuildRaidStartReq();
    void SendGuildRaidRewardReq();
    void SendGuildPvPStartReq();
    void SendGuildPvPRewardReq();

    // --- answer handlers, one per answer number (110, 112 and 114 share one); each gets the parsed result
    // Account, log-in and title chain
    void RecvJoinAccountAck(NJson::Value& root);
    void RecvLoginWithPassAck(NJson::Value& root);
    void RecvSetNickNameAck(NJson::Value& root);
    void RecvGetUserInfoAck(NJson::Value& root);
    void RecvCreateGuestAccountAck(NJson::Value& root);
    void RecvLoginAccountAck(NJson::Value& root);
    void RecvLinkAccountGoogleAck(NJson::Value& root);
    void RecvLinkAccountFacebookAck(NJson::Value& root);
    void RecvUnlinkAccountGoogleAck(NJson::Value& root);
    void RecvUnlinkAccountFacebookAck(NJson::Value& root);
    void RecvVerAck(NJson::Value& root);
    void RecvGetServerListAck(NJson::Value& root);
    // Monsters, parties and draws
    void RecvCharSelectAck(NJson::Value& root);
    void RecvPartyInfoAck(NJson::Value& root);
    void RecvCharListAck(NJson::Value& root);
    void RecvPartyChangeInfoAck(NJson::Value& root);
    void RecvPartySelectAck(NJson::Value& root);
    void RecvFriendGotchaAck(NJson::Value& root);
    void RecvRareGotchaAck(NJson::Value& root);
    void RecvGetEvItemAck(NJson::Value& root);
    void RecvCharBookAck(NJson::Value& root);
    void RecvEvolutionAck(NJson::Value& root);
    void RecvEnhanceAck(NJson::Value& root);
    void RecvSellCharAck(NJson::Value& root);
    void RecvCheckCharNewAck(NJson::Value& root);
    void RecvBuyCharSlotAck(NJson::Value& root);
    void RecvCharLockAck(NJson::Value& root);
    void RecvCheckAllNewAck(NJson::Value& root);
    void RecvSellManyCharAck(NJson::Value& root);
    void RecvEventGotChaAck(NJson::Value& root);
    // Stage battles, stamina and PvP
    void RecvGameStartAck(NJson::Value& root);
    void RecvGameResultAck(NJson::Value& root);
    void RecvGetStaminaAck(NJson::Value& root);
    void RecvGetStageInfoAck(NJson::Value& root);
    void RecvBuyStaminaAck(NJson::Value& root);
    void RecvSpecialStageListAck(NJson::Value& root);
    void RecvNormalStageEventListAck(NJson::Value& root);
    void RecvPvPStartAck(NJson::Value& root);
    void RecvPvPResultAck(NJson::Value& root);
    void RecvPvPRankAck(NJson::Value& root);
    void RecvPvPRewardAck(NJson::Value& root);
    void RecvResurrectionAck(NJson::Value& root);
    void RecvPvPRankRewardTiemAck(NJson::Value& root);
    // Friends, helpers and Facebook friends
    void RecvHelperListAck(NJson::Value& root);
    void RecvFriendAskAck(NJson::Value& root);
    void RecvFriendAskListAck(NJson::Value& root);
    void RecvFriendAnswerAck(NJson::Value& root);
    void RecvFriendListAck(NJson::Value& root);
    void RecvFriendDelAck(NJson::Value& root);
    void RecvFriendFindAck(NJson::Value& root);
    void RecvFriendRecommendAck(NJson::Value& root);
    void RecvFriendGiveStaminaAck(NJson::Value& root);
    void RecvFriendPartyInfoAck(NJson::Value& root);
    void RecvSendManyStaminaAck(NJson::Value& root);
    void RecvFBFriendListAck(NJson::Value& root);
    void RecvAddFBFriendAck(NJson::Value& root);
    void RecvDelFBFriendAck(NJson::Value& root);
    // Mail, coupons and rewards
    void RecvMailListAck(NJson::Value& root);
    void RecvMailGiftRecvAck(NJson::Value& root);
    void RecvMailDeleteAck(NJson::Value& root);
    void RecvMailRewardRecvReq(NJson::Value& root);
    void RecvMailPointRecvPreq(NJson::Value& root);
    void RecvCreditGiftAck(NJson::Value& root);
    void RecvCouponAck(NJson::Value& root);
    void RecvReviewRewardAck(NJson::Value& root);
    void RecvVorlaCouponAck(NJson::Value& root);
    void RecvFyberRewardAck(NJson::Value& root);
    void RecvUnityAdsRewardAck(NJson::Value& root);
    // Shop, purchases, missions, tutorials and notices
    void RecvShopInfoAck(NJson::Value& root);
    void RecvBuyShopItemAck(NJson::Value& root);
    void RecvMissionListAck(NJson::Value& root);
    void RecvMissionCountAck(NJson::Value& root);
    void RecvMissionRewardAck(NJson::Value& root);
    void RecvAlreadyTutorialListAck(NJson::Value& root);
    void RecvAlreadyTutorialAck(NJson::Value& root);
    void RecvAppleInappAck(NJson::Value& root);
    void RecvGoogleInappAck(NJson::Value& root);
    void RecvNoticeAck(NJson::Value& root);
    void RecvBannerAck(NJson::Value& root);
    void RecvEventShopInfoAck(NJson::Value& root);
    void RecvAppleEventShopBuyInAppAck(NJson::Value& root);
    void RecvGoogleEventShopBuyInAppAck(NJson::Value& root);
    // Guild management
    void RecvCreateGuildAck(NJson::Value& root);
    void RecvGuildJoinAck(NJson::Value& root);
    void RecvGuildMyInfoAck(NJson::Value& root);
    void RecvGuildOtherInfoAck(NJson::Value& root);
    void RecvGuildEditAck(NJson::Value& root);
    void RecvGuildDelAck(NJson::Value& root);
    void RecvGuildRankListAck(NJson::Value& root);
    void RecvGuildRecommandAck(NJson::Value& root);
    void RecvGuildSearchAck(NJson::Value& root);
    void RecvGuildMemberPartyAck(NJson::Value& root);
    void RecvGuildOutAck(NJson::Value& root);
    void RecvGuildMyRequestListAck(NJson::Value& root);
    void RecvGuildGuildRequestedListAck(NJson::Value& root);
    void RecvGuildApprovalAck(NJson::Value& root);
    void RecvGuildJoinCancelAck(NJson::Value& root);
    void RecvGuildSkillBuyAck(NJson::Value& root);
    void RecvGuildMasterChangeAck(NJson::Value& root);
    void RecvGuildMemberOutAck(NJson::Value& root);
    // Guild raid and guild PvP
    void RecvGuildRaidInfoAck(NJson::Value& root);
    void RecvGuildRaidStartAck(NJson::Value& root);
    void RecvGuildRaidResultAck(NJson::Value& root);
    void RecvGuildRaidRewardAck(NJson::Value& root);
    void RecvGuildPvPInfoAck(NJson::Value& root);
    void RecvGuildPvPStartAck(NJson::Value& root);
    void RecvGuildPvPResultAck(NJson::Value& root);
    void RecvGuildPvPRewardAck(NJson::Value& root);

    float m_CountDown = 30.0f;
    std::string m_WebHost;
    std::string m_OTP;
    std::string m_BattleKey;
    std::list<engine::RefPtr<engine::HttpRequest>> m_FailList;  // oldest first
    std::string m_UpdatePage;
    std::deque<int> m_ReservList;
    // Requests that take something once: a store purchase waiting for its answer (shop id, -1 none), the
    // mail kinds and missions whose take is on its way. Any end of the request clears its guard.
    int m_PendingInappShopID = -1;
    int m_PendingEventShopID = -1;
    bool m_MailRecvPending[3] = {false, false, false};
    std::vector<int> m_MissionRewardPending;
    // Store receipts the server has not confirmed, kept in a file until it has: a purchase the store took
    // is credited after a lost answer, and one the game closed on is sent again at the next start, under
    // the account that bought it only.
    struct stHeldReceipt {
        int protocol = 0;
        int shopId = 0;
        std::string data;
        int uid = 0;          // the account that bought it (0: not known yet)
        bool tried = false;   // sent in this run already
        bool bought = false;  // bought in this run: its answer is shown as it comes
    };
    std::vector<stHeldReceipt> m_HeldReceipts;
    bool m_bHeldReceiptsLoaded = false;
    std::vector<size_t> m_ConfirmedReceipts;  // hashes of the receipts the server answered for
    std::string m_PendingReceipt, m_PendingEventReceipt;
    // Store requests on their way with their receipts; a retried request keeps its place.
    std::vector<std::pair<engine::RefPtr<engine::HttpRequest>, std::string>> m_ReceiptRequests;
    // What the receipts held from an earlier run brought, told in one batch once they are through.
    int m_HeldGems = 0;
    std::vector<int> m_HeldNotices;
    // Sends each held receipt of the current account not sent in this run, one confirmation of each kind
    // at a time.
    void SendHeldReceipts();
    // The receipt the store answer being handled belongs to ("" when nothing waits for it), and its end.
    std::string TakeAnsweredReceipt(bool eventShop);
    void ConfirmReceipt(const std::string& receipt);
    // A receipt held from an earlier run, whose answer is settled off the player's way.
    bool IsQuietReceipt(const std::string& receipt) const;
    static std::string HeldReceiptsPath();
    // The held receipts file: a list of {protocol, nID, data, UID}; false when it is not a list.
    static bool ParseHeldReceipts(const std::vector<uint8_t>& bytes, std::vector<stHeldReceipt>& out);
    static std::string WriteHeldReceipts(const std::vector<stHeldReceipt>& receipts);
    std::string m_CouponCode;  // the code last sent, for the usage record of its answer
    // The request whose answer is being handled, while it is.
    engine::HttpRequest* m_pAnswerRequest = nullptr;

private:
    // Clears the once-only guard of a request that ended: answered, dropped, unreadable or failed.
    // A failed request is held for the retry and keeps its receipt.
    void EndRequest(engine::HttpRequest* request, int protocol, bool retryable);
    void SendStoreReceipt(enHttpProtocol protocol, int shopId, const char* data);
    void SendHeldReceipt(stHeldReceipt& held);
    void LoadHeldReceipts();
    bool UpdateHeldReceipts(const std::function<void(std::vector<stHeldReceipt>&)>& change);
    void ShowHeldReceiptResults();
    // The request object as Send posts it; null when the object cannot be written.
    engine::HttpRequest* MakeRequest(enHttpProtocol number, NJson::Value& object, bool busy);
    // Keeps a request for the retry of the no-response box or popup and shows it.
    void HoldForRetry(engine::HttpRequest* request);
    void OnTransferFailed(engine::HttpRequest* request);
    // Parties sent by request 15 and not answered yet, oldest first, with the slots sent.
    struct stPartyChange {
        int party;
        int sid[3];
    };
    std::deque<stPartyChange> m_PartyChangeList;
    void HandleAnswerBody(const std::vector<char>& body, bool busy);
    // The common frame and the handler, on text that need not be a string of its own.
    void ParseAnswer(int number, std::string_view answer, bool busy);
};

extern NHttpConnector* g_Http;
