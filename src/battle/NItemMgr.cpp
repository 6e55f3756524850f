/*
 * Creates, steps and removes the items of a battle. It keeps no item list: the children of the
 * map's item layer and of the stage's top item layer are the list, and each walk goes over both.
 * CreateItem() is the one place items are made, and it picks layer, motion and state from the kind
 * and the stage's state. For the reward phase, CreateStageClearReward() fills m_RewardList, then
 * the scheduled CreateStep() turns it into coins one call at a time and finally moves the stage
 * on.
 */
#include "battle/NItemMgr.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "anim/NKoAniAction.h"
#include "anim/NSpriteTexture.h"
#include "battle/NMap.h"
#include "battle/NObject_Item.h"
#include "battle/NStage.h"
#include "engine/base/Random.h"
#include "foundation/NTbl.h"

engine::Node* NItemMgr::GetItemLayer() const {
    return g_pNStage->GetMapLayer(NMap::eLAYER_ITEM);
}

bool NItemMgr::Init() {
    // The check keeps a repeated Init() from entering a running node again.
    if (!isRunning()) onEnter();
    m_nTagCounter = -1;
    m_nEdgeCounter = engine::Random::nextInt(0, 3);
    m_RewardList.clear();
    return true;
}

void NItemMgr::Clear() {
    // Stops a reward step still under way, which would otherwise go on and change the stage's
    // state.
    unscheduleAllSelectors();
    m_RewardList.clear();
    for (engine::Node* layer : {GetItemLayer(), g_pNStage->GetTopItemLayer()}) {
        if (!layer) continue;
        // Walks a copy, because clearing or removing a child changes the layer's own list.
        std::vector<engine::Node*> children = layer->getChildren();
        for (engine::Node* child : children) {
            if (auto* item = dynamic_cast<NObject_Item*>(child))
                item->Clear();
            else
                child->removeFromParentAndCleanup(true);
        }
    }
}

void NItemMgr::Update(float dt) {
    for (engine::Node* layer : {GetItemLayer(), g_pNStage->GetTopItemLayer()}) {
        if (!layer) continue;
        for (size_t i = 0; i < layer->getChildrenCount();) {
            auto* item = dynamic_cast<NObject_Item*>(layer->getChildren()[i]);
            if (!item) {
                ++i;
            } else if (item->bLive) {
                item->Update(dt);
                ++i;
            } else {
                // The index stays put, so Clear() has to take the item out of the layer or this
                // loop would not end. With A, dead B and C, C slides into B's place and is still
                // stepped in this frame.
                item->Clear();
            }
        }
    }
}

int NItemMgr::GetNewItemTag() {
    // Wraps to 0 before the counter can overflow. The first tag after Init() is 0, and -1 is never
    // handed out.
    m_nTagCounter = m_nTagCounter == INT_MAX ? 0 : m_nTagCounter + 1;
    return m_nTagCounter;
}

// Kinds 0 to 4 share one file, 5 to 8 are coins, 9 to 11 capsules and 12 to 22 evolution items;
// kind 14 gives "item_evolution03.nani". Other kinds give an empty name.
std::string NItemMgr::GetNaniFileName(int kind) {
    static const char* const kCoins[] = {"coin_gold01.nani", "coin_gold02.nani", "coin_silver01.nani",
                                         "coin_silver02.nani"};
    if (kind >= 0 && kind <= 4) return "buffitem.nani";
    if (kind >= 5 && kind <= 8) return kCoins[kind - 5];
    char name[32];
    if (kind >= 9 && kind <= 11) {
        std::snprintf(name, sizeof(name), "item_capsule%02d.nani", kind - 8);
        return name;
    }
    if (kind >= 12 && kind <= 22) {
        std::snprintf(name, sizeof(name), "item_evolution%02d.nani", kind - 11);
        return name;
    }
    return "";
}

NObject_Item* NItemMgr::CreateItem(int kind, const engine::Vec2& from, const engine::Vec2& to) {
    if (kind < 0 || kind > 22) return nullptr;
    bool buff = kind <= 4;
    bool reward = g_pNStage->GetStageState() == eSTAGE_STATE_REWARD;
    // Only non-buff items made during the reward phase go to the map's item layer; everything else
    // goes to the top layer.
    engine::Node* layer = buff || !reward ? g_pNStage->GetTopItemLayer() : GetItemLayer();
    if (!layer) return nullptr;
    float scale = buff && g_pNStage->IsGuildMode() ? 0.5f : 1.0f;
    // Each buff kind owns three motions in the shared file, starting at kind * 3. Kind 4 starts
    // with motion 12, and DestoryBuffItem() ends it with 14.
    int motion = buff ? kind * 3 : (reward ? 1 : 0);
    auto* item = NObject::createObject<NObject_Item>();
    item->InitObject();
    item->nObjID = kind;
    item->setTag(GetNewItemTag());
    item->setPosition(from);
    item->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    item->bEaten = !buff && !reward;
    item->setScale(scale);
    layer->addChild(item);
    // Without its animation the item is still placed and still works.
    if (NKoAniAction* ani = NKoAniAction::create(GetNaniFileName(kind).c_str(), item, false)) {
        item->SetAniKoAction(ani);
        item->PlayKoMotion(motion);
        // The picture's size is what a unit has to touch to take the item.
        item->setContentSize(ani->GetContentSize().size);
        ani->RefreshCurMotion();
    }
    // Buff items stay at their starting point, so the target matters for the other kinds only.
    if (!buff) item->SetCreateEff(to);
    return item;
}

void NItemMgr::RegenBuffItem() {
    if (g_pNStage->IsPVPMode()) return;
    // With both ends of the draw included, 351 of 1000 values pass, about 35 percent.
    if (engine::Random::nextInt(0, 999) > 350) return;
    int r = engine::Random::nextInt(0, 99);
    // Out of 100, kinds 1, 0 and 4 get 15 each, kind 2 gets 20 and kind 3 the remaining 35. A draw
    // of 50 gives kind 2.
    int kind = r < 15 ? 1 : r < 30 ? 0 : r < 45 ? 4 : r < 65 ? 2 : 3;
    // Kind 3 is dropped here, not drawn again, so a guild raid gets fewer items overall.
    if (kind == 3 && g_pNStage->GetGameMode() == eGAME_MODE_GUILD_RAID) return;
    engine::Vec2 pos(static_cast<float>(engine::Random::nextInt(0, 560) + 20),
                     static_cast<float>(engine::Random::nextInt(0, 668) + 252));
    // Steps through the four edges in turn, so consecutive items land on different sides. One
    // coordinate stays random and the other is fixed below: after edge 3 comes 0, which sets y to
    // 900. The calls that returned above do not use up an edge.
    m_nEdgeCounter = (m_nEdgeCounter + 1) % 4;
    switch (m_nEdgeCounter) {
        case 0:
            pos.y = 900;
            break;
        case 1:
            pos.y = 272;
            break;
        case 2:
            pos.x = 30;
            break;
        default:
            pos.x = 570;
            break;
    }
    NObject_Item* item = CreateItem(kind, pos, pos);
    if (!item) return;
    // Replaces the size taken from the animation. The kind is the index into the sheet, so its
    // first five pictures must follow the kind order.
    if (NSpriteTexture* sheet = NSpriteTexture::createWithSamsFile("buffitem.nspr", false))
        item->setContentSize(sheet->GetSpriteRect(kind).size);
}

void NItemMgr::DestoryBuffItem() {
    for (engine::Node* layer : {GetItemLayer(), g_pNStage->GetTopItemLayer()}) {
        if (!layer) continue;
        std::vector<engine::Node*> children = layer->getChildren();
        for (engine::Node* child : children) {
            auto* item = dynamic_cast<NObject_Item*>(child);
            if (item && item->bLive && item->IsThisBuffItem() && !item->bEaten)
                item->PlayMotionOrEnd(item->nObjID * 3 + 2);
        }
    }
}

// Splits the gold into 30 coins, each group taking its share of what the earlier ones left. For
// 1000: 3 coins of 100, 18 of 35, 3 of 14 and 6 of 4 make 996, and the first coin becomes 104.
// Below 30 there are no coins. At 30 the last nine are worth 0, but the sum still holds.
std::vector<stItemInfo> NItemMgr::SplitReward(int a) {
    std::vector<stItemInfo> coins;
    if (a <= 29) return coins;
    int b = static_cast<int>(a * 0.1);
    int c = static_cast<int>((a - 3 * b) * 0.05);
    int r = a - 3 * b - 18 * c;
    int d = static_cast<int>(r * 0.2);
    int e = (r - 3 * d) / 6;
    auto add = [&coins](int kind, int n, int value) {
        for (int i = 0; i < n; ++i) coins.push_back({kind, value, engine::Vec2()});
    };
    add(6, 3, b);
    add(5, 18, c);
    add(8, 3, d);
    add(7, 6, e);
    // The whole-number split leaves a few coins of gold over; the first coin carries them.
    coins.front().nValue += a - (3 * b + 18 * c + 3 * d + 6 * e);
    return coins;
}

void NItemMgr::CreateStageClearReward() {
    // Stays 0 for other modes or a missing row, which gives an empty list.
    int gold = 0;
    if (g_pNStage->GetGameMode() == eGAME_MODE_QUEST) {
        if (const TblStage* row = g_pNStage->GetCurStageTable()) gold = row->nGold;
    } else if (g_pNStage->GetGameMode() == eGAME_MODE_GUILD_RAID) {
        if (const TblGuildRaid* row = g_pNTblGuildRaid->GetRecord(g_pNStage->GetStageID())) gold = row->nGold;
    }
    m_RewardList = SplitReward(gold);
    for (stItemInfo& coin : m_RewardList)
        coin.Pos = engine::Vec2(static_cast<float>(engine::Random::nextInt(0, 420) + 90),
                                static_cast<float>(engine::Random::nextInt(0, 528) + 322));
    // Coins with the higher landing place are made first, so lower ones are added later. After
    // this the coin carrying the remainder need not be first.
    if (m_RewardList.size() >= 2)
        std::stable_sort(m_RewardList.begin(), m_RewardList.end(), SortStageClearReward);
    // Even without coins the step runs, so that the reward shot follows.
    schedule([this](float dt) { CreateStep(dt); }, "reward");
}

void NItemMgr::CreateStep(float dt) {
    if (m_RewardList.empty()) {
        unschedule("reward");
        g_pNStage->SetStageState(eSTAGE_STATE_REWARD_EAT);
        return;
    }
    // Copied out, because erasing the entry would leave a reference dangling.
    stItemInfo coin = m_RewardList.front();
    m_RewardList.erase(m_RewardList.begin());
    // CreateItem() checks the stage's state on each call, so the stage must stay in the REWARD
    // state until the list is empty.
    if (NObject_Item* item = CreateItem(coin.nKind, engine::Vec2(300, 480), coin.Pos))
        item->nGold = coin.nValue;
    g_pNStage->PlayEffectSound("FX_gold_01");
}
