/*
 * Places battle items and units by hand in an initialised stage and checks who takes an item, in
 * which state, and what motion, effect and shadow follow. The fixture writes the sheets and
 * motions that the items load, then leaves a player shot under way. Tests that need one exact
 * check call Update on an item directly. Those about timing use Step, which runs the director and
 * the live items together, frame by frame.
 */
#include "BattleTestUtil.h"
#include "anim/NKoAniAction.h"
#include "anim/NSpriteTexture.h"
#include "battle/NItemMgr.h"
#include "battle/NObject_Item.h"
#include "battle/NObject_Player.h"
#include "battle/NPlayerMgr.h"
#include "engine/render/Sprite.h"

using namespace battletest;
using namespace testsupport;

namespace {

class ItemTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        ASSERT_TRUE(g_pNStage->InitializeWorld(200, 20));
        g_pNStage->onEnter();
        WriteSheet("item.nspr");
        WriteSheet("select.nspr");
        // Fifteen motions that land and hold on frame 20 (the coin's turning motion is 20 frames long).
        NaniFile ani;
        ani.sheets = {"item.nspr"};
        for (int m = 0; m < 15; ++m) {
            NaniMotion motion;
            motion.layers = {NaniLayer{"l", -1, {NaniKey{}}}};
            motion.events = {NaniHold(20)};
            ani.motions.push_back(motion);
        }
        ASSERT_TRUE(WriteNaniFile(Path("item.nani"), ani));
        Shot(eSTAGE_STATE_TURN_PLAYER);
    }
    // A shot under way in that state (entering the state shows its banner first).
    static void Shot(int state) {
        // The attack state is set after the stage state, so ATTACK is what stands whatever
        // entering the state did to it.
        g_pNStage->SetStageState(state);
        g_pNStage->GetPlayerMgr()->SetAttackState(eATTACK_STATE_ATTACK);
    }
    NObject_Item* Item(int kind, int motion, bool eaten, engine::Vec2 pos = {300, 500}) {
        auto* item = NObject::createObject<NObject_Item>();
        item->InitObject();
        item->nObjID = kind;
        item->bEaten = eaten;
        item->setContentSize(engine::Size(32, 32));
        item->setPosition(pos);
        g_pNStage->GetItemMgr()->GetItemLayer()->addChild(item);
        NKoAniAction* ani = NKoAniAction::create("item.nani", item, false);
        // A fatal ASSERT needs a function that returns void, so this one can only be an EXPECT and
        // the test runs on after a failure.
        EXPECT_NE(ani, nullptr);
        item->SetAniKoAction(ani);
        item->PlayKoMotion(motion);
        m_Items.push_back(item);
        return item;
    }
    // Tags count up from 0 in order of creation, and an item stores the tag of its taker in
    // nEaterTag. A unit counts as moving through fMovedDist alone; its position is never changed
    // here.
    NObject_Player* Runner(engine::Vec2 pos, bool moving) {
        auto* u = NObject::createObject<NObject_Player>();
        u->InitObject();
        u->setContentSize(engine::Size(32, 32));
        u->setPosition(pos);
        u->setTag(m_nRunners++);
        u->fMovedDist = moving ? 5 : 0;
        g_pNStage->GetPlayerMgr()->GetPlayerLayer()->addChild(u);
        return u;
    }
    void Step(float seconds) {
        for (float t = 0; t < seconds; t += kDt) {
            engine::Director::getInstance()->mainLoop(kDt);
            // Entries stay in m_Items once an item is finished, so bLive decides whether it still
            // gets updates.
            for (NObject_Item* i : m_Items)
                if (i->bLive) i->Update(kDt);
        }
    }
    std::vector<NObject_Item*> m_Items;  // held by the item layer
    int m_nRunners = 0;
};

TEST_F(ItemTest, BuffItemIsTakenByTheFirstMovingUnitDuringAShot) {
    NObject_Item* item = Item(1, 3, false);
    NObject_Player* resting = Runner({300, 500}, false);
    item->Update(kDt);
    EXPECT_FALSE(item->bEaten);

    g_pNStage->SetStageState(eSTAGE_STATE_TURN_MONSTER);
    // The unit now moves, so only the monsters' turn can keep the item from being taken.
    resting->fMovedDist = 5;
    item->Update(kDt);
    EXPECT_FALSE(item->bEaten);
    Shot(eSTAGE_STATE_TURN_PLAYER);
    g_pNStage->GetPlayerMgr()->SetAttackState(eATTACK_STATE_READY);
    item->Update(kDt);
    EXPECT_FALSE(item->bEaten);

    g_pNStage->GetPlayerMgr()->SetAttackState(eATTACK_STATE_ATTACK);
    // Both units lie over the item now: all are 32 wide and this one is only 10 to the side. The
    // first still has the distance of 5 set above.
    NObject_Player* second = Runner({310, 500}, true);
    item->Update(kDt);
    EXPECT_TRUE(item->bEaten);
    EXPECT_EQ(item->nEaterTag, resting->getTag());
    EXPECT_NE(item->nEaterTag, second->getTag());
    EXPECT_EQ(item->GetKoMotionID(), 5);  // vanishing
    EXPECT_EQ(Effects()->Count(99), 1);
}

TEST_F(ItemTest, DropsFlyByThemselvesRewardCoinsWaitForAShot) {
    Runner({300, 500}, true);
    // Created as already eaten, so the drop needs no unit to take it and flies off once its motion
    // holds.
    NObject_Item* drop = Item(5, 0, true);
    Step(0.4f);  // landed and holding: the flight starts
    EXPECT_TRUE(drop->bLive);
    EXPECT_NE(drop->getActionByTag(2), nullptr);
    Step(1.05f);
    EXPECT_FALSE(drop->bLive);

    NObject_Item* coin = Item(6, 1, false, {100, 100});
    Runner({100, 100}, true);
    Step(0.1f);
    EXPECT_FALSE(coin->bEaten);  // not in the reward shot
    Shot(eSTAGE_STATE_REWARD_EAT);
    Step(0.05f);
    EXPECT_TRUE(coin->bEaten);
    EXPECT_EQ(coin->GetKoMotionID(), 2);
}

TEST_F(ItemTest, CoinsStartOnAFrameOfTheirMotionAndKindsGiveTheirShadow) {
    for (int i = 0; i < 20; ++i) {
        NObject_Item* coin = Item(5, 1, false);
        coin->SetCreateEff({300, 400});
        // The start frame is only bounded, not fixed, and is tried on twenty coins; 20 is the
        // frame on which the motion holds.
        EXPECT_LE(coin->GetAniKoAction()->GetCurMotionFrame(), 20);
    }
    NObject_Item* evo = Item(22, 0, true);
    evo->CreateShadow(5, 5);
    ASSERT_NE(evo->getpShadow(), nullptr);
    EXPECT_FLOAT_EQ(evo->fShadowScale, 1.2f);
    EXPECT_FLOAT_EQ(evo->fShadowOffsetY, -30);
    NObject_Item* buff = Item(2, 6, false);
    // The arguments are the same as for the item above, so the other scale and offset cannot come
    // from them.
    buff->CreateShadow(5, 5);
    EXPECT_FLOAT_EQ(buff->fShadowScale, 1.0f);
    EXPECT_FLOAT_EQ(buff->fShadowOffsetY, 0);
}

}  // namespace
