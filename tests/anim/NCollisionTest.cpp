/*
 * Checks collisions decided by the cells of a sprite's grid, for an animation against a sprite and
 * against a rectangle. The fixture puts an object playing a two-layer animation at (100, 100) and
 * a target just left of it in the same world node. The cells are chosen so that flipping the
 * target or changing the type turns a miss into a hit. Both tests also ask before PlayMotion, when
 * there is nothing to hit yet.
 */
#include <gtest/gtest.h>

#include "AnimTestUtil.h"
#include "anim/NKoAniAction.h"
#include "anim/NSpriteTexture.h"
#include "battle/NObject.h"
#include "engine/scene/Node.h"
#include "engine/render/Sprite.h"
#include "foundation/NHelper.h"

using namespace testsupport;

namespace {

class Collision : public animtest::AnimTest {
protected:
    void SetUp() override {
        animtest::AnimTest::SetUp();
        WritePng("att.png", 16, 16);
        WritePng("body.png", 16, 16);
        // The animation's sprite: attack cell only at the top left, damage everywhere.
        NsprSheet att;
        att.image = "att.png";
        NsprSprite a;
        a.w = a.h = 16;
        // Two cells of 8 make up the 16 pixels of a side, and the first string is the top row.
        // With the object at (100, 100) the attack cell covers x 100 to 108 and y 108 to 116.
        a.attack = NsprSolidGrid(8, {"#.", ".."});
        a.damage = NsprSolidGrid(8, {"##", "##"});
        att.sprites = {a};
        WriteSheet("att.nspr", att);
        // The target's sprite: damage cells only in its leftmost column.
        NsprSheet body;
        body.image = "body.png";
        NsprSprite b;
        b.w = b.h = 16;
        b.damage = NsprSolidGrid(8, {"#.", "#."});
        body.sprites = {b};
        WriteSheet("body.nspr", body);

        NaniFile f;
        f.sheets = {"att.nspr"};
        NaniMotion m;
        NaniLayer hit;
        hit.name = "hit";
        hit.keys = {NaniKey{}};
        NaniLayer glow;
        glow.name = "glow[W]";
        NaniKey far;
        // Added to the object's x of 100, this puts the second layer at 300, well apart from the
        // first.
        far.x = 200;
        glow.keys = {far};
        m.layers = {hit, glow};
        f.motions = {m};
        WriteAni("atk.nani", f);

        m_World = engine::Node::create();
        m_Object = NObject::createObject<NObject>();
        m_Object->setPosition(100, 100);
        m_World->addChild(m_Object.get());
        m_Action = NKoAniAction::create("atk.nani", m_Object.get(), false);
        ASSERT_NE(m_Action.get(), nullptr);
        m_Object->SetAniKoAction(m_Action.get());

        NSpriteTexture* sheet = NSpriteTexture::createWithSamsFile("body.nspr", false);
        ASSERT_NE(sheet, nullptr);
        m_Target = engine::Sprite::createWithTexture(sheet, sheet->GetSpriteRect(0));
        m_Target->setAnchorPoint(engine::Vec2(0, 0));
        // Its left column spans x 91.5 to 99.5, short of the attack cell at 100 to 108; its right column
        // overlaps it.
        m_Target->setPosition(91.5f, 100);
        m_World->addChild(m_Target.get());
    }
    void TearDown() override {
        // The object lets go of the action before the base resets the shared state. The members
        // are released later, with the fixture itself.
        m_Object->SetAniKoAction(nullptr);
        animtest::AnimTest::TearDown();
    }
    engine::RefPtr<engine::Node> m_World;
    engine::RefPtr<NObject> m_Object;
    engine::RefPtr<NKoAniAction> m_Action;
    engine::RefPtr<engine::Sprite> m_Target;
};

TEST_F(Collision, FlippedSpriteUsesItsMirroredGrid) {
    EXPECT_FALSE(NHelper::IsCollisionKoVsSprite(m_Object.get(), m_Target.get(), 0, 0));  // not playing yet
    m_Action->PlayMotion(0, m_Object.get());
    struct Case {
        bool flipped;
        int type;
        bool hit;
    };
    // Type 0 tests the attack cells and type 2 the damage cells. Flipped, the target's filled
    // column spans 91.5 + 8 = 99.5 to 107.5 and reaches past 100, so both hit. Types 1 and 7 miss
    // even then.
    const Case cases[] = {{false, 0, false}, {true, 0, true},  {false, 2, false}, {true, 2, true},
                          {true, 1, false},  {true, 7, false}, {false, -1, false}};
    for (const Case& c : cases) {
        // One sprite is flipped back and forth, so a grid kept from the previous case would show
        // up.
        m_Target->setFlipX(c.flipped);
        EXPECT_EQ(NHelper::IsCollisionKoVsSprite(m_Object.get(), m_Target.get(), 0, c.type), c.hit)
            << "flipped " << c.flipped << " type " << c.type;
    }
    EXPECT_FALSE(NHelper::IsCollisionKoVsSprite(m_Object.get(), m_Target.get(), 1, 0));  // no such record
    EXPECT_FALSE(NHelper::IsCollisionKoVsSprite(nullptr, m_Target.get(), 0, 0));
    EXPECT_FALSE(NHelper::IsCollisionKoVsSprite(m_Object.get(), nullptr, 0, 0));
    // Far away: the coarse test already fails.
    m_Target->setPosition(400, 400);
    EXPECT_FALSE(NHelper::IsCollisionKoVsSprite(m_Object.get(), m_Target.get(), 0, 0));
}

TEST_F(Collision, BoundsLeaveOutMarkedLayersWhichStillCollide) {
    EXPECT_EQ(m_Action->GetContentSize(), engine::Rect());
    m_Action->PlayMotion(0, m_Object.get());
    // Only the first layer counts; with the second, ending at 316, the width would be 216.
    EXPECT_EQ(m_Action->GetContentSize(), engine::Rect(100, 100, 16, 16));
    // The top-left attack cell only.
    EXPECT_TRUE(m_Action->IsCollision(engine::Rect(101, 109, 2, 2), 0));
    EXPECT_FALSE(m_Action->IsCollision(engine::Rect(110, 101, 2, 2), 0));
    // The same rectangle as above lies in the bottom right cell, which has damage but no attack.
    EXPECT_TRUE(m_Action->IsCollision(engine::Rect(110, 101, 2, 2), 2));
    // The "[W]" layer at x 300.
    EXPECT_TRUE(m_Action->IsCollision(engine::Rect(305, 110, 2, 2), 0));
    // Scaled and moved with its node.
    m_Object->setScale(2);
    EXPECT_EQ(m_Action->GetContentSize(), engine::Rect(100, 100, 32, 32));
    // At scale 2 the attack cell spans x 100 to 116 and y 116 to 132. At scale 1 this rectangle
    // would lie above the whole sprite.
    EXPECT_TRUE(m_Action->IsCollision(engine::Rect(110, 125, 2, 2), 0));
}

}  // namespace
