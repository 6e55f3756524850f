// Friends, friend requests, recommendations, helpers and stamina gifts of the stand-in game server.
#include <algorithm>

#include "tools/lib/StandInWorld.h"

namespace testsupport {

namespace {

using W = StandInWorld;

// Seconds that must pass before the same friend can be given stamina again; Give adds it to the
// current time and stores the sum in the friend's smAt.
constexpr int kGiftWaitSeconds = 60 * 60;
constexpr int kGiftPoints = 10;

// Works on both shapes of list kept in the state: friends holds objects with a uid, while asks and
// sent hold bare ids.
bool Listed(const NJson::Value& list, int uid) {
    for (const NJson::Value& v : list)
        if ((v.isObject() ? v["uid"].asInt() : v.asInt()) == uid) return true;
    return false;
}

// Builds a new array without the id and assigns it over the old one, so references and iterators
// into the old list must not be used afterwards. An id that is not listed leaves the contents as
// they were, and duplicates all go.
void Unlist(NJson::Value& list, int uid) {
    NJson::Value kept(NJson::arrayValue);
    for (const NJson::Value& v : list)
        if ((v.isObject() ? v["uid"].asInt() : v.asInt()) != uid) kept.append(v);
    list = kept;
}

// The pointer leads into the live state, so writing through it changes the account. It must not be
// kept across an Unlist of the friends; null when the id is no friend.
NJson::Value* FriendRecord(W& w, int uid) {
    for (NJson::Value& f : w.state()["friends"])
        if (f["uid"].asInt() == uid) return &f;
    return nullptr;
}

// Whole minutes until the next gift, rounded up so that 0 means the wait is really over: 1 or 60
// seconds left give 1, 61 give (61 + 59) / 60 = 2.
int WaitMinutes(W& w, const NJson::Value& f) {
    int64_t left = f["smAt"].asInt64() - int64_t(w.Now());
    return left <= 0 ? 0 : int((left + 59) / 60);
}

// The leader monster of a stand-in player: its server index is made from the player, so it stays put.
void Leader(const StandInPlayer& p, NJson::Value& o, bool enhance) {
    o["nID"] = p.species;
    o["Lev"] = p.level;
    o["SID"] = p.uid * 10;
    // Search and helper rows carry the enhance level; friend and request rows go without it.
    if (enhance) o["EnLev"] = p.enhance;
    o["HP"] = 0;
    o["Att"] = 0;
    o["Len"] = 0;
}

NJson::Value FriendRow(W& w, const StandInPlayer& p, const NJson::Value& f) {
    NJson::Value o(NJson::objectValue);
    o["FID"] = p.uid;
    o["Rank"] = p.rank;
    Leader(p, o, false);
    o["NickName"] = p.nick;
    o["UM"] = 0;
    o["PM"] = p.rank * 100;
    o["JoinTime"] = w.TimeText(std::time_t(f["since"].asInt64()));
    o["bNew"] = 0;
    o["SM"] = WaitMinutes(w, f);
    o["stage"] = 100 + p.rank;
    return o;
}

// True only for a player with no tie to the account: not a friend, and no request pending in
// either direction.
bool Stranger(W& w, int uid) {
    NJson::Value& s = w.state();
    return !Listed(s["friends"], uid) && !Listed(s["asks"], uid) && !Listed(s["sent"], uid);
}

void FriendList(W& w, const NJson::Value&, NJson::Value& a) {
    NJson::Value list(NJson::arrayValue);
    for (const NJson::Value& f : w.state()["friends"])
        if (const StandInPlayer* p = FindStandInPlayer(f["uid"].asInt())) list.append(FriendRow(w, *p, f));
    a["FRIEND"] = list;
}

void FriendAskList(W& w, const NJson::Value&, NJson::Value& a) {
    NJson::Value list(NJson::arrayValue);
    for (const NJson::Value& uid : w.state()["asks"]) {
        const StandInPlayer* p = FindStandInPlayer(uid.asInt());
        if (!p) continue;
        NJson::Value o(NJson::objectValue);
        o["FROM_UID"] = p->uid;
        o["Rank"] = p->rank;
        o["M"] = 30;
        o["NickName"] = p->nick;
        Leader(*p, o, false);
        list.append(o);
    }
    a["ORDER"] = list;
}

NJson::Value SearchRow(const StandInPlayer& p) {
    NJson::Value o(NJson::objectValue);
    o["UID"] = p.uid;
    o["Rank"] = p.rank;
    o["PM"] = p.rank * 100;
    o["NickName"] = p.nick;
    Leader(p, o, true);
    return o;
}

void FriendRecommend(W& w, const NJson::Value&, NJson::Value& a) {
    NJson::Value list(NJson::arrayValue);
    for (const StandInPlayer& p : StandInPlayers())
        if (Stranger(w, p.uid)) list.append(SearchRow(p));
    a["LIST"] = list;
}

void FriendFind(W&, const NJson::Value& rq, NJson::Value& a) {
    std::string nick = W::Text(rq, "Nick");
    for (const StandInPlayer& p : StandInPlayers())
        if (nick == p.nick) {
            // The assignment replaces the whole answer, so Result has to be set after it.
            a = SearchRow(p);
            a["Result"] = 1;
            return;
        }
    a["Result"] = -1;
}

// The checks run in a fixed order and the first that fails picks the code: -1 unknown player, -2
// already a friend, -3 a request pending either way, -4 friend list full. Only a request that
// passes them all is recorded in sent.
void FriendAsk(W& w, const NJson::Value& rq, NJson::Value& a) {
    NJson::Value& s = w.state();
    int to = W::Int(rq, "TO_UID");
    const StandInPlayer* p = FindStandInPlayer(to);
    if (!p) {
        a["Result"] = -1;
        return;
    }
    if (Listed(s["friends"], to)) {
        a["Result"] = -2;
        return;
    }
    if (Listed(s["sent"], to) || Listed(s["asks"], to)) {
        a["Result"] = -3;
        return;
    }
    if (int(s["friends"].size()) >= s["maxFriendSlot"].asInt()) {
        a["Result"] = -4;
        return;
    }
    s["sent"].append(to);
    a["Result"] = 1;
    a["TO_UID"] = to;
    a["NickName"] = p->nick;
}

void FriendAnswer(W& w, const NJson::Value& rq, NJson::Value& a) {
    NJson::Value& s = w.state();
    int from = W::Int(rq, "FROM_UID");
    const StandInPlayer* p = FindStandInPlayer(from);
    a["FID"] = from;
    if (!p || !Listed(s["asks"], from)) {
        a["Result"] = -1;
        return;
    }
    // Any value other than 1 counts as a refusal.
    if (W::Int(rq, "bOK") != 1) {
        // A refused request is dropped the way a request that is gone is.
        Unlist(s["asks"], from);
        a["Result"] = -1;
        return;
    }
    // With a full list the request stays in asks, so it can still be accepted once a friend is
    // removed.
    if (int(s["friends"].size()) >= s["maxFriendSlot"].asInt()) {
        a["Result"] = -3;
        return;
    }
    Unlist(s["asks"], from);
    NJson::Value f(NJson::objectValue);
    f["uid"] = from;
    // Zero lies in the past, so a new friend can be given stamina at once.
    f["smAt"] = 0;
    f["since"] = NJson::Int64(w.Now());
    s["friends"].append(f);
    // FriendRow replaces the answer, including the FID set above, and writes the same id again.
    a = FriendRow(w, *p, f);
    a["Result"] = 1;
}

// An FID of 0 in the answer tells that the id was not a friend; the list then keeps its contents.
void FriendDel(W& w, const NJson::Value& rq, NJson::Value& a) {
    int uid = W::Int(rq, "FID");
    bool listed = Listed(w.state()["friends"], uid);
    Unlist(w.state()["friends"], uid);
    a["FID"] = listed ? uid : 0;
}

// One gift to one friend, shared by the single and the batch request. It fails with -1 for a
// non-friend (SM 0) or while the wait runs (SM the minutes left). A success starts the wait and
// adds the points, so SM comes out as 60.
bool Give(W& w, int uid, NJson::Value& out) {
    NJson::Value* f = FriendRecord(w, uid);
    out["FID"] = uid;
    if (!f || WaitMinutes(w, *f) > 0) {
        out["Result"] = -1;
        out["SM"] = f ? WaitMinutes(w, *f) : 0;
        return false;
    }
    (*f)["smAt"] = NJson::Int64(w.Now() + kGiftWaitSeconds);
    w.state()["friendPoint"] = w.state()["friendPoint"].asInt() + kGiftPoints;
    out["Result"] = 1;
    out["SM"] = WaitMinutes(w, *f);
    return true;
}

void FriendGiveStamina(W& w, const NJson::Value& rq, NJson::Value& a) {
    Give(w, W::Int(rq, "FID"), a);
}

// Each entry gets its own row in request order, and a failed one does not stop the rest. An id
// listed twice succeeds at most once, since the first gift starts its wait; three ready friends
// bring 30 points. A LIST that is not an array gives an empty list.
void SendManyStamina(W& w, const NJson::Value& rq, NJson::Value& a) {
    NJson::Value list(NJson::arrayValue);
    if (rq["LIST"].isArray())
        for (const NJson::Value& o : rq["LIST"]) {
            NJson::Value row(NJson::objectValue);
            Give(w, W::Int(o, "UID"), row);
            list.append(row);
        }
    a["LIST"] = list;
}

NJson::Value HelperRow(const StandInPlayer& p, const char* idKey) {
    NJson::Value o(NJson::objectValue);
    o[idKey] = p.uid;
    o["Rank"] = p.rank;
    Leader(p, o, true);
    o["NickName"] = p.nick;
    return o;
}

void HelperList(W& w, const NJson::Value&, NJson::Value& a) {
    NJson::Value strangers(NJson::arrayValue), friends(NJson::arrayValue);
    for (const StandInPlayer& p : StandInPlayers()) {
        if (Listed(w.state()["friends"], p.uid))
            friends.append(HelperRow(p, "FID"));
        else if (strangers.size() < 3)
            strangers.append(HelperRow(p, "UID"));
    }
    a["HELPER"] = strangers;
    a["FRIEND"] = friends;
}

void FriendPartyInfo(W&, const NJson::Value& rq, NJson::Value& a) {
    int uid = W::Int(rq, "FID");
    a["FID"] = uid;
    const StandInPlayer* p = FindStandInPlayer(uid);
    // For an unknown player the answer holds the FID alone, without a MONSTER list.
    if (!p) return;
    NJson::Value party(NJson::arrayValue);
    for (int i = 0; i < 3; ++i) {
        NJson::Value o(NJson::objectValue);
        // The party is three consecutive species starting at the leader's: 10 gives 10, 11 and 12.
        o["nID"] = p->species + i;
        o["Lev"] = p->level;
        o["EnLev"] = p->enhance;
        party.append(o);
    }
    a["MONSTER"] = party;
}

void FBFriendList(W&, const NJson::Value&, NJson::Value& a) {
    a["LIST"] = NJson::Value(NJson::arrayValue);
    for (const char* key : {"b1", "b10", "b20", "b30", "b40", "b50", "b60"}) a[key] = 0;
}

void FBFriendChange(W&, const NJson::Value&, NJson::Value& a) {
    a["Result"] = 1;
}

}  // namespace

// Keys are request numbers; the answer goes out under the next number, so 51 is answered as 52. A
// fixed answer set for 52 is used before the handler is reached. Handlers only change the state in
// memory; StandInAnswer compares it with a copy taken before and saves it when it differs.
void AddFriendHandlers(StandInHandlerTable& t) {
    t[51] = HelperList;
    t[53] = FriendAsk;
    t[55] = FriendAskList;
    t[57] = FriendAnswer;
    t[59] = FriendList;
    t[61] = FriendDel;
    t[63] = FriendFind;
    t[81] = FriendRecommend;
    t[87] = FriendGiveStamina;
    t[107] = FriendPartyInfo;
    t[215] = SendManyStamina;
    t[223] = FBFriendList;
    t[225] = FBFriendChange;
    t[227] = FBFriendChange;
}

}  // namespace testsupport
