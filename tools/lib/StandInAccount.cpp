// Account, log-in, version and server-list answers of the stand-in game server.
#include <algorithm>

#include "tools/lib/StandInWorld.h"

namespace testsupport {

namespace {

using W = StandInWorld;
// Counted in bytes, not characters: a name in three-byte UTF-8 characters can have eight of them.
constexpr size_t kMaxNickBytes = 24;

// Counts the day's first log-in once; a new day adds one to the log-in days.
bool FirstOfDay(W& w) {
    NJson::Value& s = w.state();
    // The day turns at multiples of 86400 seconds: 86399 is still day 0 and 86400 is day 1.
    int64_t day = int64_t(w.Now() / 86400);
    // Any other day counts, not just a later one, so a clock set back also adds a log-in day.
    if (s["loginDay"].asInt64() == day) return false;
    s["loginDay"] = NJson::Int64(day);
    s["loginDays"] = s["loginDays"].asInt() + 1;
    return true;
}

// The shared last step of each successful log-in. It stores a new token over the previous one and
// fills the whole answer from the state, so callers must have the account in place before they
// come here.
void LoggedIn(W& w, NJson::Value& a) {
    NJson::Value& s = w.state();
    // Must run before the answer is filled, since it may raise loginDays, which goes out as both
    // cnt and count.
    bool first = FirstOfDay(w);
    s["token"] = w.NewToken();
    a["Result"] = 1;
    a["UID"] = s["uid"];
    a["bFirst"] = first ? 1 : 0;
    a["cnt"] = s["loginDays"];
    a["count"] = s["loginDays"];
    a["OTP"] = s["token"];
    a["Account"] = s["account"];
    a["Pass"] = s["pass"];
    a["GAccount"] = s["gaccount"];
    a["FAccount"] = s["faccount"];
    a["bCredit"] = s["credit"];
    a["bCoupon"] = 1;
}

// Refuses control characters, the backquote, the double quote and the backslash. The bytes are
// read as unsigned so that UTF-8 bytes from 0x80 up pass; as signed values they would be negative
// and fail the test against 0x20.
bool NickOk(const std::string& nick) {
    if (nick.empty() || nick.size() > kMaxNickBytes) return false;
    for (unsigned char c : nick)
        if (c < 0x20 || c == '`' || c == '"' || c == '\\') return false;
    return true;
}

// There is room for one account, so joining works only while none is stored: a second join gets -1
// even with the same name and password. A successful join is also a log-in.
void JoinAccount(W& w, const NJson::Value& rq, NJson::Value& a) {
    NJson::Value& s = w.state();
    std::string account = W::Text(rq, "Account");
    if (account.empty() || !s["account"].asString().empty()) {
        a["Result"] = -1;
        return;
    }
    s["account"] = account;
    s["pass"] = W::Text(rq, "Pass");
    LoggedIn(w, a);
}

void LoginWithPass(W& w, const NJson::Value& rq, NJson::Value& a) {
    NJson::Value& s = w.state();
    // The stored account is tested for being empty first, so that a request without a name cannot
    // match a world without an account. An unknown account gives -1 and a wrong password -2.
    if (s["account"].asString().empty() || W::Text(rq, "Account") != s["account"].asString()) {
        a["Result"] = -1;
        return;
    }
    if (W::Text(rq, "Pass") != s["pass"].asString()) {
        a["Result"] = -2;
        return;
    }
    LoggedIn(w, a);
}

void SetNickName(W& w, const NJson::Value& rq, NJson::Value& a) {
    std::string nick = W::Text(rq, "Nick");
    if (!NickOk(nick)) {
        a["Result"] = -2;
        return;
    }
    // The comparison is exact, so a name that differs from another player's only in case is not
    // taken.
    for (const StandInPlayer& p : StandInPlayers())
        if (nick == p.nick) {
            a["Result"] = -1;  // taken
            return;
        }
    w.state()["nick"] = nick;
    a["Result"] = 1;
    a["Nick"] = nick;
}

// Copies the player's state into the answer under the names the client reads; the keys given a
// plain number here are the same for any state.
void GetUserInfo(W& w, const NJson::Value&, NJson::Value& a) {
    NJson::Value& s = w.state();
    int m = 0, sec = 0;
    w.StaminaWait(m, sec);
    a["NickName"] = s["nick"];
    a["bSelect"] = s["select"];
    a["Rank"] = s["rank"];
    a["CurExp"] = s["exp"];
    a["TotalExp"] = s["exp"];
    a["Gold"] = s["gold"];
    a["Cash"] = s["cash"];
    a["MaxCharSlot"] = s["maxCharSlot"];
    a["MaxFriendSlot"] = s["maxFriendSlot"];
    a["FriendPoint"] = s["friendPoint"];
    a["CurStamina"] = s["stamina"];
    a["MaxStamina"] = s["maxStamina"];
    a["M"] = m;
    a["S"] = sec;
    a["Party"] = s["party"];
    // The highest nID among the stages in State 2, or 0 without one: stages 3 and 7 in State 2 and
    // stage 9 in State 1 give 7.
    int best = 0;
    for (const NJson::Value& st : s["stages"])
        if (st["State"].asInt() == 2) best = std::max(best, st["nID"].asInt());
    a["stage"] = best;
    a["BuyCash"] = s["receipts"].empty() ? 0 : 1;
    a["bVIP"] = 0;
    a["VIPDay"] = 0;
    a["bReview"] = s["review"];
    a["EventShopTime"] = 0;
    a["FreeCard"] = s["freeCard"];
    a["bVorla"] = 0;
    a["bVIPCash"] = 0;
    a["nCMCashSec"] = 0;
    a["nCMGoldSec"] = 0;
    a["bReLoginFaceBook"] = 0;
}

// Only provides an account name. It does not log in, so the answer has no Result and the log-in
// day is not counted.
void CreateGuestAccount(W& w, const NJson::Value&, NJson::Value& a) {
    NJson::Value& s = w.state();
    // The stand-in keeps one player: a second guest request gets the same account.
    if (s["account"].asString().empty()) {
        s["account"] = "guest-" + w.NewToken().substr(0, 12);
        s["pass"] = "";
    }
    a["gid"] = s["account"];
}

void LoginGameAccount(W& w, const NJson::Value& rq, NJson::Value& a) {
    NJson::Value& s = w.state();
    std::string account = W::Text(rq, "Account");
    // Unlike LoginWithPass, one answer, -1, covers both an unknown account and a wrong password.
    if (account.empty() || account != s["account"].asString() ||
        W::Text(rq, "Pass") != s["pass"].asString()) {
        a["Result"] = -1;
        return;
    }
    LoggedIn(w, a);
}

// A social log-in finds the account linked to it; the first one links the stand-in's only account.
void SocialLogin(W& w, const NJson::Value& rq, NJson::Value& a, const char* key, const char* field) {
    NJson::Value& s = w.state();
    std::string social = W::Text(rq, key);
    // The first id is accepted and kept; after that only the same id gets in. With "A" linked, "B"
    // is answered with -1 and changes nothing.
    if (social.empty() || (!s[field].asString().empty() && s[field].asString() != social)) {
        a["Result"] = -1;
        return;
    }
    s[field] = social;
    // A social log-in may come before any account exists, so one is made here for LoggedIn to
    // report.
    if (s["account"].asString().empty()) s["account"] = "social-" + w.NewToken().substr(0, 12);
    LoggedIn(w, a);
}

void LoginGoogleAccount(W& w, const NJson::Value& rq, NJson::Value& a) {
    SocialLogin(w, rq, a, "GAccount", "gaccount");
}

void LoginFacebookAccount(W& w, const NJson::Value& rq, NJson::Value& a) {
    SocialLogin(w, rq, a, "FAccount", "faccount");
}

// Here key is the name in the request and field the name in the state. An earlier link is
// overwritten without a comparison, so a linked id can be changed here but not through
// SocialLogin.
void Link(W& w, const NJson::Value& rq, NJson::Value& a, const char* key, const char* field) {
    std::string social = W::Text(rq, key);
    if (social.empty()) {
        a["Result"] = -2;
        return;
    }
    w.state()[field] = social;
    a["Result"] = 1;
}

void LinkAccountGoogle(W& w, const NJson::Value& rq, NJson::Value& a) {
    Link(w, rq, a, "GAccount", "gaccount");
}

void LinkAccountFacebook(W& w, const NJson::Value& rq, NJson::Value& a) {
    Link(w, rq, a, "FAccount", "faccount");
}

void UnlinkAccountGoogle(W& w, const NJson::Value&, NJson::Value& a) {
    w.state()["gaccount"] = "";
    a["Result"] = 1;
}

void UnlinkAccountFacebook(W& w, const NJson::Value&, NJson::Value& a) {
    w.state()["faccount"] = "";
    a["Result"] = 1;
}

void Ver(W& w, const NJson::Value& rq, NJson::Value& a) {
    a["client"] = W::Text(rq, "client");
    a["game"] = "1.00";
    a["res"] = w.resourceVersion();
}

void GetServerList(W& w, const NJson::Value&, NJson::Value& a) {
    a["ip"] = w.chatIp();
    a["port"] = w.chatPort();
}

}  // namespace

// Enters the handlers in the table by number. They share one signature: the world whose state they
// read or change, the request, and the answer they fill in place. They keep nothing of their own
// between calls, so everything that lasts is in the world.
void AddAccountHandlers(StandInHandlerTable& t) {
    t[1] = JoinAccount;
    t[3] = LoginWithPass;
    t[5] = SetNickName;
    t[7] = GetUserInfo;
    t[105] = CreateGuestAccount;
    t[109] = LoginGameAccount;
    t[111] = LoginGoogleAccount;
    t[113] = LoginFacebookAccount;
    t[115] = LinkAccountGoogle;
    t[117] = LinkAccountFacebook;
    t[119] = UnlinkAccountGoogle;
    t[121] = UnlinkAccountFacebook;
    t[129] = Ver;
    t[135] = GetServerList;
}

}  // namespace testsupport
