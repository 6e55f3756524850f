/*
 * Writes small animation files and checks both stages of loading: ReadAniData turns bytes into
 * motions, layers, keys and events, and create or LoadFromData also builds the sprites under a
 * node. The shared sheet has four frames of 16 x 32 side by side, so a frame index can be read off
 * a texture rectangle's x. Many tests change one NaniFile step by step and write it again, so the
 * order of their blocks matters. Pointers to layers and keys are borrowed from the data or action
 * that was read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnimTestUtil.h"
#include "anim/NKoAniAction.h"
#include "anim/NSpriteTexture.h"
#include "engine/gl/GL.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"

using namespace testsupport;

namespace {

// Fields not named here keep the defaults of NaniKey, which the tests on cut files rely on as
// well.
NaniKey Key(int frame, int sprite = 0, float x = 0, float y = 0) {
    NaniKey k;
    k.frame = frame;
    k.sprite = sprite;
    k.x = x;
    k.y = y;
    return k;
}

// The parent is an index into the motion's layer list, and -1 makes a root.
NaniLayer Layer(const std::string& name, int parent, std::vector<NaniKey> keys) {
    NaniLayer l;
    l.name = name;
    l.parent = static_cast<int16_t>(parent);
    l.keys = std::move(keys);
    return l;
}

class AniLoad : public animtest::AnimTest {
protected:
    void SetUp() override {
        animtest::AnimTest::SetUp();
        WritePng("body.png", 64, 32);
        NsprSheet sheet;
        sheet.image = "body.png";
        for (int i = 0; i < 4; ++i) {
            NsprSprite s;
            // Frame i starts at x = 16 * i, so frame 3 covers x 48 to 64 of the 64 pixel image.
            s.x = static_cast<uint16_t>(i * 16), s.w = 16, s.h = 32;
            sheet.sprites.push_back(s);
        }
        WriteSheet("body.nspr", sheet);
        m_Node = engine::Node::create();
    }
    // Loads an animation file made from `file` on the fixture's node.
    NKoAniAction* Load(const NaniFile& file, const char* name = "a.nani") {
        WriteAni(name, file);
        NKoAniAction* action = NKoAniAction::create(name, m_Node.get(), false);
        // Keeps the latest action alive for the test; a further Load replaces it. A null result is
        // passed on without touching the held one.
        if (action) m_Hold = action;
        return action;
    }
    engine::RefPtr<engine::Node> m_Node;
    engine::RefPtr<NKoAniAction> m_Hold;
};

TEST_F(AniLoad, BuildsTheLayerTreeWithZOrdersAndTags) {
    NaniFile f;
    f.sheets = {"body.nspr"};
    NaniMotion m;
    m.name = "idle";
    m.value = 7;
    // B and C both name layer 0 as parent, so there is one root with two children.
    m.layers = {Layer("A", -1, {Key(0, 0)}), Layer("B", 0, {Key(0, 1)}), Layer("C", 0, {Key(0, 2)})};
    f.motions = {m};
    NKoAniAction* a = Load(f);
    ASSERT_NE(a, nullptr);
    NAniMotion* motion = a->GetMotion(0);
    ASSERT_NE(motion, nullptr);
    EXPECT_EQ(motion->GetMotionName(), "idle");
    EXPECT_EQ(motion->GetMotionValue(), 7);
    ASSERT_EQ(motion->GetRootCount(), 1u);
    NAniLayer* A = motion->GetAniLayer(0);
    EXPECT_EQ(A->GetLayerName(), "A");
    ASSERT_EQ(A->GetChildCount(), 2u);
    NAniLayer* B = A->GetChildLayer(0);
    NAniLayer* C = A->GetChildLayer(1);
    EXPECT_EQ(B->GetLayerName(), "B");
    EXPECT_EQ(C->GetLayerName(), "C");
    EXPECT_EQ(motion->GetAniLayer("C"), C);
    // An unknown name and a null name both find nothing.
    EXPECT_EQ(motion->GetAniLayer("D"), nullptr);
    EXPECT_EQ(motion->GetAniLayer(nullptr), nullptr);

    ASSERT_NE(A->getSprite(), nullptr);
    // The sprites mirror the layer tree: a root hangs on the node, a child on its parent's sprite.
    EXPECT_EQ(A->getSprite()->getParent(), m_Node.get());
    EXPECT_EQ(A->getSprite()->getTag(), 0);
    EXPECT_EQ(B->getSprite()->getParent(), A->getSprite());
    // Z order and tag follow the layer's place in the file, not its place among its siblings.
    EXPECT_EQ(B->getSprite()->getZOrder(), 1);
    EXPECT_EQ(B->getSprite()->getTag(), 1);
    EXPECT_EQ(C->getSprite()->getZOrder(), 2);
    EXPECT_EQ(C->getSprite()->getTag(), 2);
    // Built hidden, positioned by their bottom-left corner, showing key 0's frame.
    EXPECT_FALSE(A->getSprite()->isVisible());
    EXPECT_TRUE(A->getSprite()->isIgnoreAnchorPointForPosition());
    // Layer C shows frame 2, which starts at 2 * 16 = 32.
    EXPECT_EQ(C->getSprite()->getTextureRect(), engine::Rect(32, 0, 16, 32));
    EXPECT_EQ(a->GetSprTex(0), engine::TextureCache::getInstance().textureForKey("body.nspr"));
}

TEST_F(AniLoad, VersionOneAndTwoReadTheSame) {
    NaniFile f;
    f.sheets = {"body.nspr"};
    NaniMotion m;
    m.layers = {Layer("A", -1, {Key(0)})};
    m.events = {NaniSound(3, 11), NaniTrigger(3, 12), NaniEnd(9)};
    // The motion is stored twice and the checks read the second one. If one version's event were
    // read with the wrong length, the second motion would be out of step.
    f.motions = {m, m};
    for (int version : {1, 2}) {
        f.version = version;
        stAniFileData data;
        std::vector<uint8_t> bytes = WriteNani(f);
        ASSERT_TRUE(NKoAniAction::ReadAniData(bytes.data(), bytes.size(), data)) << version;
        ASSERT_EQ(data.Motions.size(), 2u);
        const std::vector<stEventKey>* ev = data.Motions[1]->GetEvent(3);
        ASSERT_NE(ev, nullptr);
        ASSERT_EQ(ev->size(), 2u);
        // Two events share frame 3 and come back in file order, the sound as type 1 and the
        // trigger as type 4.
        EXPECT_EQ((*ev)[0].nType, 1);
        EXPECT_EQ((*ev)[0].nValue, 11);
        EXPECT_EQ((*ev)[1].nType, 4);
        EXPECT_STREQ((*ev)[1].szName, "");
        ASSERT_NE(data.Motions[1]->GetEvent(9), nullptr);
    }
    // Named events from version 2 on.
    f.version = 2;
    // Only the first motion's event gets a name.
    f.motions[0].events[0].name = "hit";
    std::vector<uint8_t> bytes = WriteNani(f);
    stAniFileData data;
    ASSERT_TRUE(NKoAniAction::ReadAniData(bytes.data(), bytes.size(), data));
    EXPECT_STREQ((*data.Motions[0]->GetEvent(3))[0].szName, "hit");
}

TEST_F(AniLoad, ShortFilesLoadWithTheMissingFieldsAtTheirInitialValues) {
    NaniFile f;
    f.sheets = {"body.nspr"};
    NaniMotion m;
    m.name = "walk";
    m.layers = {Layer("A", -1, {Key(0), Key(5, 1)}), Layer("B", 0, {Key(0)})};
    NaniEvent named = NaniTrigger(7, 1234);
    named.name = "hit";
    // The named event goes last, so cuts near the end of the file fall inside it.
    m.events = {NaniLoop(10), named};
    f.motions = {m};
    std::vector<uint8_t> good = WriteNani(f);
    NKoAniAction* a = Load(f);
    ASSERT_NE(a, nullptr);
    // Every cut past the version loads and is well formed.
    for (size_t n = 0; n < good.size(); ++n) {
        stAniFileData data;
        // Fewer than 4 bytes do not hold the whole version and are refused. One action is reloaded
        // for each length, so a load must also cope with what the previous one left behind.
        EXPECT_EQ(NKoAniAction::ReadAniData(good.data(), n, data), n >= 4) << "cut at " << n;
        EXPECT_EQ(a->LoadFromData(good.data(), n, m_Node.get(), false), n >= 4) << "cut at " << n;
    }

    // The named event is the last 20 bytes: frame, kind, value, target, name length, "hit".
    const size_t end = good.size();
    struct Cut {
        const char* what;
        size_t size;
        size_t events;  // on frame 7
        int value;
        const char* name;
    };
    // 1234 is 4 * 256 + 210 and fits into the two low bytes, which are stored first. A cut that
    // takes only the high bytes of the value therefore still yields 1234.
    for (const Cut& c :
         {Cut{"whole file", end, 1, 1234, "hit"}, Cut{"inside the name", end - 1, 1, 1234, "hi"},
          Cut{"inside the value", end - 10, 1, 1234, ""}, Cut{"before the event", end - 20, 0, 0, ""}}) {
        stAniFileData data;
        ASSERT_TRUE(NKoAniAction::ReadAniData(good.data(), c.size, data)) << c.what;
        ASSERT_EQ(data.Motions.size(), 1u) << c.what;
        const std::vector<stEventKey>* ev = data.Motions[0]->GetEvent(7);
        // GetEvent returns null for a frame without events, which counts as 0 here.
        ASSERT_EQ(ev ? ev->size() : 0, c.events) << c.what;
        if (c.events) {
            EXPECT_EQ((*ev)[0].nValue, c.value) << c.what;
            EXPECT_STREQ((*ev)[0].szName, c.name) << c.what;
        }
        // The layers are stored ahead of the events, so none of these cuts reaches them.
        ASSERT_NE(data.Motions[0]->GetAniLayer("B"), nullptr) << c.what;
        EXPECT_EQ(data.Motions[0]->GetAniLayer(0)->GetChildLayer(0)->GetLayerName(), "B");
    }

    // The event count missing: no events, the layers whole.
    f.motions[0].events.clear();
    std::vector<uint8_t> noEvents = WriteNani(f);
    stAniFileData data;
    // With no events the file ends in the 2-byte event count, and the cut removes exactly that.
    ASSERT_TRUE(NKoAniAction::ReadAniData(noEvents.data(), noEvents.size() - 2, data));
    EXPECT_EQ(data.Motions[0]->GetEvent(10), nullptr);
    EXPECT_NE(data.Motions[0]->GetAniLayer(0)->GetKeyData(5), nullptr);

    // A cut inside a key: its missing fields keep their initial values (scale 1).
    NaniFile oneKey;
    NaniMotion km;
    NaniKey k = Key(3);
    // The values differ from the defaults, so a field that was read can be told from one that was
    // not.
    k.scaleX = 2.0f;
    k.scaleY = 3.0f;
    k.a = 7;
    km.layers = {Layer("K", -1, {k})};
    oneKey.motions = {km};
    std::vector<uint8_t> keyBytes = WriteNani(oneKey);
    // The key's 56 bytes end 4 bytes before the file's end (parent index, event count).
    size_t keyStart = keyBytes.size() - 4 - 56;
    // 36 bytes into the key, scaleX is complete and scaleY has not begun, so only the first
    // becomes 2. Opacity comes later still and stays at 255 instead of 7.
    ASSERT_TRUE(NKoAniAction::ReadAniData(keyBytes.data(), keyStart + 36, data));
    const NAniKeyData* cutKey = data.Motions[0]->GetAniLayer(0)->GetKeyData(3);
    ASSERT_NE(cutKey, nullptr);
    EXPECT_FLOAT_EQ(cutKey->fScaleX, 2.0f);
    EXPECT_FLOAT_EQ(cutKey->fScaleY, 1.0f);
    EXPECT_EQ(cutKey->a, 255);
    // Cut inside the frame field: its two low bytes are there and laid over its start value.
    ASSERT_TRUE(NKoAniAction::ReadAniData(keyBytes.data(), keyStart + 8, data));
    // Frame 3 fits into the low bytes, so the key is still found under 3.
    EXPECT_NE(data.Motions[0]->GetAniLayer(0)->GetKeyData(3), nullptr);

    // A motion count past the data: the extra motions are empty.
    f.motions = {m};
    // Only the length of this one-motion file is used: it marks where the second motion starts in
    // the longer file below, whose count already says 2.
    std::vector<uint8_t> first = WriteNani(f);
    f.motions = {m, m};
    std::vector<uint8_t> two = WriteNani(f);
    ASSERT_TRUE(NKoAniAction::ReadAniData(two.data(), first.size(), data));
    ASSERT_EQ(data.Motions.size(), 2u);
    EXPECT_NE(data.Motions[0]->GetEvent(7), nullptr);
    EXPECT_EQ(data.Motions[1]->GetRootCount(), 0u);
    // The loader accepts the empty second motion too, not just the parser.
    ASSERT_TRUE(a->LoadFromData(two.data(), first.size(), m_Node.get(), false));
    EXPECT_EQ(a->GetMotionCount(), 2u);

    // Counts whose empty entries alone would be too many, and too many sheets.
    std::vector<uint8_t> counts = {2, 0, 0, 0, 0, 0, 0xFF, 0xFF, 1};
    EXPECT_FALSE(a->LoadFromData(counts.data(), counts.size(), m_Node.get(), false));
    std::vector<uint8_t> sheets = {2, 0, 0, 0, 0x00, 0x80};
    sheets.resize(40000, 0);
    EXPECT_FALSE(a->LoadFromData(sheets.data(), sheets.size(), m_Node.get(), false));
    EXPECT_EQ(NKoAniAction::create("missing.nani", m_Node.get(), false), nullptr);
    EXPECT_EQ(NKoAniAction::create(nullptr, m_Node.get(), false), nullptr);
    // Load has already written a.nani, so the null node is the only reason for this failure.
    EXPECT_EQ(NKoAniAction::create("a.nani", nullptr, false), nullptr);
}

TEST_F(AniLoad, ParentLinksNeverMakeACycle) {
    NaniFile f;
    NaniMotion m;
    // 0 -> 1 -> 2 -> 0 would be a cycle, 3 names itself, 4 names a layer that does not exist.
    m.layers = {Layer("L0", 1, {Key(0)}), Layer("L1", 2, {Key(0)}), Layer("L2", 0, {Key(0)}),
                Layer("L3", 3, {Key(0)}), Layer("L4", 99, {Key(0)})};
    f.motions = {m};
    std::vector<uint8_t> bytes = WriteNani(f);
    stAniFileData data;
    ASSERT_TRUE(NKoAniAction::ReadAniData(bytes.data(), bytes.size(), data));
    NAniMotion& motion = *data.Motions[0];
    // L2's link closes the cycle and is dropped: L2 is a root holding L1 holding L0.
    ASSERT_EQ(motion.GetRootCount(), 3u);
    EXPECT_EQ(motion.GetAniLayer(0)->GetLayerName(), "L2");
    EXPECT_EQ(motion.GetAniLayer(0)->GetChildLayer(0)->GetLayerName(), "L1");
    EXPECT_EQ(motion.GetAniLayer(0)->GetChildLayer(0)->GetChildLayer(0)->GetLayerName(), "L0");
    EXPECT_EQ(motion.GetAniLayer(1)->GetLayerName(), "L3");
    EXPECT_EQ(motion.GetAniLayer(2)->GetLayerName(), "L4");

    // A chain deeper than the walks allow is refused.
    NaniMotion deep;
    // Each layer names the one before it, and the first gets -1, which gives a single chain 200
    // deep.
    for (int i = 0; i < 200; ++i) deep.layers.push_back(Layer("d", i - 1, {Key(0)}));
    f.motions = {deep};
    bytes = WriteNani(f);
    EXPECT_FALSE(NKoAniAction::ReadAniData(bytes.data(), bytes.size(), data));
}

TEST_F(AniLoad, KeysChainAndDropBadFrames) {
    NaniFile f;
    NaniKey bad = Key(-2);
    NaniMotion m;
    // Frame -2 and the second frame 4 are dropped, so of five keys those at 0, 4 and 8 remain. The
    // second 4 carries sprite 3, which tells the two apart later.
    m.layers = {Layer("A", -1, {Key(0), bad, Key(4), Key(4, 3), Key(8)})};
    f.sheets = {"body.nspr"};
    f.motions = {m};
    NaniKey noSheet = Key(0);
    // The file has one sheet, so index 5 refers to nothing. The key is kept, with -1 as its sheet.
    noSheet.sheet = 5;
    f.motions[0].layers.push_back(Layer("B", -1, {noSheet}));
    std::vector<uint8_t> bytes = WriteNani(f);
    stAniFileData data;
    ASSERT_TRUE(NKoAniAction::ReadAniData(bytes.data(), bytes.size(), data));
    NAniLayer* a = data.Motions[0]->GetAniLayer(0);
    ASSERT_EQ(a->GetKeyCount(), 3u);
    // GetKeyData looks a key up by its frame, GetKeyDataOrder by its position among the remaining
    // keys.
    NAniKeyData* k0 = a->GetKeyData(0);
    NAniKeyData* k4 = a->GetKeyData(4);
    NAniKeyData* k8 = a->GetKeyDataOrder(2);
    EXPECT_EQ(k4->nSprIdx, 0);  // the repeated frame 4 was dropped
    EXPECT_EQ(k0->pNext, k4);
    EXPECT_EQ(k4->pPrev, k0);
    EXPECT_EQ(k4->pNext, k8);
    EXPECT_EQ(k8->nFrame, 8);
    EXPECT_EQ(k0->nSprTexIdx, 0);
    EXPECT_EQ(data.Motions[0]->GetAniLayer(1)->GetKeyData(0)->nSprTexIdx, -1);
    // Between keys the earlier applies, at a key that key, after the last none.
    EXPECT_EQ(a->GetKeyNearData(3), k0);
    EXPECT_EQ(a->GetKeyNearData(4), k4);
    EXPECT_EQ(a->GetKeyNearData(8), k8);
    EXPECT_EQ(a->GetKeyNearData(9), nullptr);
}

TEST_F(AniLoad, LateFirstKeyGetsNoSpriteAndMotionsShareSprites) {
    NaniFile f;
    f.sheets = {"body.nspr"};
    NaniMotion m0;
    // This child has a key at frame 0 and so gets a sprite, but its parent has none to attach it
    // to.
    m0.layers = {Layer("late", -1, {Key(5)}), Layer("child", 0, {Key(0)})};
    NaniMotion m1;
    m1.layers = {Layer("first", -1, {Key(0, 3)})};
    NaniMotion m2;
    m2.layers = {Layer("again", -1, {Key(0, 1)})};
    f.motions = {m0, m1, m2};
    NKoAniAction* a = Load(f);
    ASSERT_NE(a, nullptr);
    NAniLayer* late = a->GetMotion(0)->GetAniLayer(0);
    EXPECT_EQ(late->getSprite(), nullptr);
    NAniLayer* child = late->GetChildLayer(0);
    ASSERT_NE(child->getSprite(), nullptr);
    EXPECT_EQ(child->getSprite()->getParent(), nullptr);  // attached nowhere
    // Motion 1's layer 0 made the node's tag-0 sprite; motion 2's layer 0 takes it over.
    engine::Sprite* shared = a->GetMotion(1)->GetAniLayer(0)->getSprite();
    ASSERT_NE(shared, nullptr);
    // Both layers are index 0 of their motion and therefore use tag 0. They show different frames,
    // 3 and 1, yet share one sprite.
    EXPECT_EQ(a->GetMotion(2)->GetAniLayer(0)->getSprite(), shared);
    // The shared sprite is the node's only child; the unattached one of motion 0 does not count.
    EXPECT_EQ(m_Node->getChildrenCount(), 1u);
}

TEST_F(AniLoad, TakesOverTheFirstTaggedSpriteDepthFirst) {
    // A plain node of the layer's tag does not end the search; the sprite inside it comes before a later
    // direct child.
    engine::Node* holder = engine::Node::create();
    // Holder, inner sprite and later sibling all carry tag 0, so only type and search order decide
    // between them.
    m_Node->addChild(holder, 0, 0);
    engine::Sprite* inner = engine::Sprite::create();
    holder->addChild(inner, 0, 0);
    m_Node->addChild(engine::Sprite::create(), 0, 0);
    NaniFile f;
    f.sheets = {"body.nspr"};
    NaniMotion m;
    m.layers = {Layer("body", -1, {Key(0)})};
    f.motions = {m};
    NKoAniAction* a = Load(f);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetMotion(0)->GetAniLayer(0)->getSprite(), inner);
    // Still the two children added above: the load created no sprite of its own.
    EXPECT_EQ(m_Node->getChildrenCount(), 2u);
}

TEST_F(AniLoad, SheetsLoadInTheBackgroundOnlyInTheBattle) {
    NaniFile f;
    f.sheets = {"body.nspr"};
    NaniMotion m;
    m.layers = {Layer("body", -1, {Key(0, 2)})};
    f.motions = {m};
    NKoAniAction* title = Load(f);  // the title scene: the flag is ignored
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetSprTex(0)->GetLoadState(), NSpriteTexture::eLOAD_DONE);

    // A second sheet is needed, because the first is already loaded and could not show a load in
    // progress.
    WritePng("mob.png", 64, 32);
    NsprSheet sheet;
    sheet.image = "mob.png";
    for (int i = 0; i < 4; ++i) {
        NsprSprite sp;
        sp.x = static_cast<uint16_t>(i * 16), sp.w = 16, sp.h = 32;
        sheet.sprites.push_back(sp);
    }
    WriteSheet("mob.nspr", sheet);
    f.sheets = {"mob.nspr"};
    WriteAni("b.nani", f);
    // Set after the first load and before the second. TearDown resets the stage, so the scene type
    // does not carry over to other tests.
    g_pNStage->SetSceneType(eSCENE_TYPE_BATTLE);
    engine::RefPtr<engine::Node> node(engine::Node::create());
    // Created directly, since the Load helper passes false as the last argument.
    engine::RefPtr<NKoAniAction> battle(NKoAniAction::create("b.nani", node.get(), true));
    ASSERT_NE(battle.get(), nullptr);
    NSpriteTexture* mob = battle->GetSprTex(0);
    ASSERT_NE(mob, nullptr);
    EXPECT_EQ(mob->GetLoadState(), NSpriteTexture::eLOAD_BACKGROUND);
    // The layer's sprite waits, empty but of its frame's size, for the image.
    engine::Sprite* s = battle->GetMotion(0)->GetAniLayer(0)->getSprite();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getTexture(), nullptr);
    EXPECT_EQ(s->getContentSize(), engine::Size(16, 32));
    // One sprite is registered with the sheet, to be completed when the image arrives.
    EXPECT_EQ(mob->GetReservedCount(), 1u);
    FinishLoads();
    // After FinishLoads the waiting sprite has its texture and frame 2, at x = 2 * 16 = 32.
    EXPECT_EQ(s->getTexture(), mob);
    EXPECT_EQ(s->getTextureRect(), engine::Rect(32, 0, 16, 32));
}

TEST_F(AniLoad, PoseRule) {
    NaniFile f;
    f.sheets = {"body.nspr"};
    NaniKey k = Key(0, 0, 10, 20);
    k.r = 255, k.g = 128, k.b = 0, k.a = 128;
    k.anchorX = 0.25f, k.anchorY = 0.5f;
    k.rotation = 30;
    k.scaleX = 2, k.scaleY = 3;
    // A blend value of 7 gets the same treatment as ordinary drawing, GL_ONE with
    // GL_ONE_MINUS_SRC_ALPHA, while 1 and 2 in the second motion select functions of their own.
    k.blend = 7;
    NaniMotion m;
    m.layers = {Layer("A", -1, {k})};
    NaniKey add = k;
    add.blend = 1;
    NaniKey mul = k;
    mul.blend = 2;
    NaniMotion blends;
    blends.layers = {Layer("add", -1, {add}), Layer("mul", -1, {mul})};
    f.motions = {m, blends};

    // Size and anchor give an anchor position of (100 * 0.5, 50 * 0.2) = (50, 10), which is added
    // to the key's position below.
    m_Node->setContentSize(engine::Size(100, 50));
    m_Node->setAnchorPoint(engine::Vec2(0.5f, 0.2f));
    m_Node->setColor(engine::Color3B(200, 200, 200));
    NKoAniAction* a = Load(f);
    ASSERT_NE(a, nullptr);
    engine::Sprite* s = a->GetMotion(0)->GetAniLayer(0)->getSprite();
    // While loading there is no target: the key's own colours.
    EXPECT_EQ(s->getColor(), engine::Color3B(255, 128, 0));
    EXPECT_EQ(s->getOpacity(), 128);

    a->PlayMotion(0, m_Node.get());
    EXPECT_TRUE(s->isVisible());
    // The node's colour multiplies the key's: 255 * 200 / 255 = 200, and 128 * 200 / 255 = 100.4,
    // cut to 100.
    EXPECT_EQ(s->getColor(), engine::Color3B(200, 100, 0));
    EXPECT_EQ(s->getOpacity(), 128);
    EXPECT_EQ(s->getAnchorPoint(), engine::Vec2(0.25f, 0.5f));
    // A root layer is placed from the node's anchor position.
    EXPECT_EQ(s->getPosition(), engine::Vec2(10 + 50, 20 + 10));
    EXPECT_EQ(s->getRotation(), 30);
    EXPECT_EQ(s->getScaleX(), 2);
    EXPECT_EQ(s->getScaleY(), 3);
    EXPECT_EQ(s->getBlendFunc(), (engine::gl::BlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA}));

    a->SetFlipX(true);
    EXPECT_TRUE(s->isFlipX());
    // Flipping mirrors the anchor, 1 - 0.25 = 0.75, and reverses the rotation; the vertical part
    // stays.
    EXPECT_EQ(s->getAnchorPoint(), engine::Vec2(0.75f, 0.5f));
    EXPECT_EQ(s->getRotation(), -30);
    // Mirrored inside the parent: 100 - (10 + 16), then the anchor offset taken away.
    EXPECT_EQ(s->getPosition(), engine::Vec2(100 - 26 - 50, 30));

    a->SetAddCustomPos("A", engine::Vec2(1, 2));
    // The extra offset is added after mirroring, so x goes from 24 to 25 although the animation is
    // flipped, and y from 30 to 32.
    a->RefreshCurMotion();
    EXPECT_EQ(s->getPosition(), engine::Vec2(100 - 26 - 50 + 1, 32));

    a->PlayMotion(1, m_Node.get());
    EXPECT_EQ(a->GetLayerSprite("add")->getBlendFunc(), (engine::gl::BlendFunc{GL_SRC_ALPHA, GL_ONE}));
    EXPECT_EQ(a->GetLayerSprite("mul")->getBlendFunc(),
              (engine::gl::BlendFunc{GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA}));
    EXPECT_EQ(a->GetLayerSprite("A"), nullptr);  // not in the current motion
}

TEST_F(AniLoad, ReanchoringKeysKeepsThePivot) {
    NaniFile f;
    f.sheets = {"body.nspr"};
    NaniKey k = Key(0, 0, 10, 20);
    k.anchorX = 0.5f, k.anchorY = 0.5f;  // pivot (10 + 8, 20 + 16)
    NaniMotion m;
    m.layers = {Layer("face", -1, {k})};
    f.motions = {m};
    NKoAniAction* a = Load(f);
    ASSERT_NE(a, nullptr);
    a->PlayMotion(0, m_Node.get());
    NAniLayer* layer = a->GetLayer("face");
    // The pivot stays at (18, 36) while size and anchor change. The new corner is 18 - 0.25 * 40 =
    // 8 across and 36 - 0 * 40 = 36 up.
    layer->UpdateKeyDataCenterAndPos(a, engine::Size(40, 40), engine::Vec2(0.25f, 0));
    const NAniKeyData* key = layer->GetKeyData(0);
    EXPECT_FLOAT_EQ(key->fX, 18 - 10);
    EXPECT_FLOAT_EQ(key->fY, 36);
    EXPECT_FLOAT_EQ(key->fAnchorX, 0.25f);
    EXPECT_FLOAT_EQ(key->fAnchorY, 0);
    // Without an action the keys stay as they are, so the anchor set before is still there.
    layer->UpdateKeyDataCenterAndPos(nullptr, engine::Size(1, 1), engine::Vec2(1, 1));
    EXPECT_FLOAT_EQ(key->fAnchorX, 0.25f);
}

}  // namespace
