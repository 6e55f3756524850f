// Mail boxes, coupons and rewards of the stand-in game server. A mail's goods are given when it is taken,
// and the mail is gone after that, so a reward is taken once.
#include <algorithm>

#include "tools/lib/StandInWorld.h"

namespace testsupport {

namespace {
constexpr int kPointMailText = 9040;
// A gift's text is a string row filled with the goods: "A gift for you: %s".
constexpr int kGiftMailText = 1740;

using W = StandInWorld;

constexpr int kMailMinutes = 7 * 24 * 60;
constexpr int kVideoCoolDownSeconds = 600;
const char kCoupon[] = "STANDIN";

int MinutesLeft(const W& w, const NJson::Value& m) {
    int64_t left = m["at"].asInt64() + int64_t(kMailMinutes) * 60 - int64_t(w.Now());
    return left <= 0 ? 0 : int(left / 60);
}

// Mails whose time ran out go when the list is asked for.
void DropExpired(W& w) {
    NJson::Value kept(NJson::arrayValue);
    for (const NJson::Value& m : w.state()["mails"])
        if (MinutesLeft(w, m) > 0) kept.append(m);
    w.state()["mails"] = kept;
}

void MailList(W& w, const NJson::Value&, NJson::Value& a) {
    DropExpired(w);
    NJson::Value gifts(NJson::arrayValue), rewards(NJson::arrayValue), points(NJson::arrayValue);
    for (const NJson::Value& m : w.state()["mails"]) {
        NJson::Value o(NJson::objectValue);
        o["i"] = m["i"];
        o["ItemCount"] = m["ItemCount"];
        o["RM"] = MinutesLeft(w, m);
        o["msgID"] = 0;
        o["EM"] = 0;
        std::string kind = m["kind"].asString();
        if (kind == "point") {
            // The text of a friend-point mail is a string row: "%s sent you %d friend points."
            o["msgID"] = kPointMailText;
            o["from_nID"] = 0;
            o["from_name"] = m["from"];
            points.append(o);
            continue;
        }
        o["ItemID"] = m["ItemID"];
        o["ItemType"] = m["ItemType"];
        // The game words a reward mail by the stage that earned it, so the stand-in's rewards of anything
        // else (missions, the arena, the raid, the welcome gems) come as gifts, whose text is a string row.
        if (kind == "reward") {
            o["StageID"] = 0;
            rewards.append(o);
        } else {
            o["msgID"] = kGiftMailText;
            o["from_nID"] = 0;
            o["invite"] = 0;
            o["from_name"] = m["from"];
            o["msg"] = "";
            gifts.append(o);
        }
    }
    a["GIFT"] = gifts;
    a["REWARD"] = rewards;
    a["POINT"] = points;
}

// Gives one mail's goods and says the account's new value, the way the client applies it.
bool GiveMail(W& w, const NJson::Value& m, NJson::Value& out) {
    NJson::Value& s = w.state();
    int type = m["ItemType"].asInt(), id = m["ItemID"].asInt(), count = m["ItemCount"].asInt();
    out["index"] = m["i"];
    out["ItemType"] = type;
    switch (m["kind"].asString() == "point" ? 5 : type) {
        case 1:
            s["cash"] = s["cash"].asInt() + count;
            out["Cash"] = s["cash"];
            break;
        case 2:
            s["gold"] = s["gold"].asInt() + count;
            out["Gold"] = s["gold"];
            break;
        case 3:
            w.AddItem(id, count);
            out["nID"] = id;
            out["nCount"] = w.ItemCount(id);
            break;
        case 4: {
            w.RegenStamina();
            s["stamina"] = s["stamina"].asInt() + count;
            int mm = 0, ss = 0;
            w.StaminaWait(mm, ss);
            out["CurStamina"] = s["stamina"];
            out["MaxStamina"] = s["maxStamina"];
            out["M"] = mm;
            out["S"] = ss;
            break;
        }
        case 5:
            s["friendPoint"] = s["friendPoint"].asInt() + count;
            out["FriendPoint"] = s["friendPoint"];
            break;
        case 6: {
            // A monster mail waits while the box is full.
            if (!w.tables().species.count(id) || w.BoxFull(1)) return false;
            NJson::Value monster = w.FullForm(w.AddMonster(id, std::max(1, count)));
            for (const std::string& key : monster.getMemberNames()) out[key] = monster[key];
            break;
        }
        case 7:
            s["maxCharSlot"] = s["maxCharSlot"].asInt() + count;
            out["MaxCharSlot"] = s["maxCharSlot"];
            break;
        case 8:
            s["maxFriendSlot"] = s["maxFriendSlot"].asInt() + count;
            out["MaxFriendSlot"] = s["maxFriendSlot"];
            break;
        case 12:
            s["freeCard"] = s["freeCard"].asInt() + count;
            out["FreeCard"] = s["freeCard"];
            break;
        default:
            break;
    }
    return true;
}

// index -1 takes every mail of the kind.
void TakeMails(W& w, const NJson::Value& rq, NJson::Value& a, const char* kind, const char* key) {
    DropExpired(w);
    int index = W::Int(rq, "index", 0);
    NJson::Value kept(NJson::arrayValue), given(NJson::arrayValue);
    const NJson::Value mails = w.state()["mails"];
    for (const NJson::Value& m : mails) {
        NJson::Value out(NJson::objectValue);
        bool match = m["kind"].asString() == kind && (index == -1 || m["i"].asInt() == index);
        if (match && GiveMail(w, m, out))
            given.append(out);
        else
            kept.append(m);
    }
    w.state()["mails"] = kept;
    a["Result"] = given.empty() ? -1 : 1;
    a[key] = given;
}

void MailGiftRecv(W& w, const NJson::Value& rq, NJson::Value& a) {
    TakeMails(w, rq, a, "gift", "GIFT");
}

void MailRewardRecv(W& w, const NJson::Value& rq, NJson::Value& a) {
    TakeMails(w, rq, a, "reward", "BOX");
}

void MailPointRecv(W& w, const NJson::Value& rq, NJson::Value& a) {
    TakeMails(w, rq, a, "point", "POINT");
}

// The request names no kind: "all" deletes the mails of the kind of the mail named.
void MailDelete(W& w, const NJson::Value& rq, NJson::Value& a) {
    int index = W::Int(rq, "index", 0);
    bool all = W::Int(rq, "bAll") == 1;
    std::string kind;
    for (const NJson::Value& m : w.state()["mails"])
        if (m["i"].asInt() == index) kind = m["kind"].asString();
    NJson::Value kept(NJson::arrayValue);
    for (const NJson::Value& m : w.state()["mails"]) {
        bool drop = m["i"].asInt() == index || (all && !kind.empty() && m["kind"].asString() == kind);
        if (!drop) kept.append(m);
    }
    w.state()["mails"] = kept;
    a["Result"] = 1;
    a["index"] = index;
    a["bAll"] = all ? 1 : 0;
}

void CreditGift(W& w, const NJson::Value&, NJson::Value& a) {
    NJson::Value& s = w.state();
    if (s["credit"].asInt() == 1) {
        a["Result"] = -1;
        return;
    }
    s["credit"] = 1;
    w.AddMail("gift", 1, 0, 10, "Credits");
    a["Result"] = 1;
}

void Coupon(W& w, const NJson::Value& rq, NJson::Value& a) {
    std::string code = W::Text(rq, "CouponNum");
    if (code != kCoupon) {
        a["Result"] = -1;
        return;
    }
    for (const NJson::Value& used : w.state()["coupons"])
        if (used.asString() == code) {
            a["Result"] = -2;
            return;
        }
    w.state()["coupons"].append(code);
    w.AddMail("gift", 1, 0, 20, "Coupon");
    a["Result"] = 1;
}

void ReviewReward(W& w, const NJson::Value&, NJson::Value& a) {
    NJson::Value& s = w.state();
    if (s["review"].asInt() == 1) {
        a["Result"] = 2;
        return;
    }
    s["review"] = 1;
    w.AddMail("gift", 1, 0, 10, "Review");
    a["Result"] = 1;
}

void VorlaCoupon(W&, const NJson::Value&, NJson::Value& a) {
    a["ResultCode"] = -1;
}

void FyberReward(W&, const NJson::Value&, NJson::Value& a) {
    a["Result"] = 0;
}

void UnityAdsReward(W& w, const NJson::Value& rq, NJson::Value& a) {
    NJson::Value& s = w.state();
    int type = W::Int(rq, "nType");
    if (type != 201 && type != 202) {
        a["Result"] = 0;
        return;
    }
    std::string key = "adsAt" + std::to_string(type);
    if (s.isMember(key) && s[key].asInt64() + kVideoCoolDownSeconds > int64_t(w.Now())) {
        a["Result"] = -1;
        return;
    }
    s[key] = NJson::Int64(w.Now());
    // What the shop's video row names.
    const StandInArticle* row = StandInShopArticle(type);
    const int count = row ? row->count : 0;
    if (type == 201) {
        s["cash"] = s["cash"].asInt() + count;
        a["Cash"] = s["cash"];
    } else {
        s["gold"] = s["gold"].asInt() + count;
        a["Gold"] = s["gold"];
    }
    a["Result"] = 1;
    a["nType"] = type;
}

}  // namespace

void AddMailHandlers(StandInHandlerTable& t) {
    t[65] = MailList;
    t[67] = MailGiftRecv;
    t[69] = MailDelete;
    t[83] = MailRewardRecv;
    t[85] = MailPointRecv;
    t[127] = CreditGift;
    t[173] = Coupon;
    t[193] = ReviewReward;
    t[219] = VorlaCoupon;
    t[221] = FyberReward;
    t[229] = UnityAdsReward;
}

}  // namespace testsupport
