/*
 * Builds particle and group files from plain structs, loads them through NParticleMgr and compares
 * the resulting systems with the values put in. A struct becomes either bytes, which Load hands
 * straight to the manager, or a named file, which CreateParticle and CreateGroupPartilce read.
 * Both ways need the sprite sheets that SetUp writes first, because a particle file only names its
 * sheet and fails to load without it.
 */
#include <cstring>

#include "BattleTestUtil.h"
#include "battle/NParticle.h"
#include "battle/NParticleMgr.h"
#include "engine/widgets/ParticleBatchNode.h"
#include "engine/widgets/ParticleSystem.h"
#include "tools/lib/ByteWriter.h"
#include "tools/lib/NsprWriter.h"
#include "tools/lib/ParticleWriter.h"

using namespace battletest;
using testsupport::SgparFile;
using testsupport::SparFile;

namespace {

class ParticleTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        Sheet("spark.nspr", "spark.png");
        Sheet("other.nspr", "other.png");
    }
    // The two sprites differ in x and height, so a texture rectangle tells which index was read.
    // Returns void because the ASSERT macros leave the function with a bare return.
    void Sheet(const std::string& nspr, const std::string& png) {
        std::vector<uint8_t> px(32 * 32 * 4, 255);
        ASSERT_TRUE(engine::Image::writePNG(Path(png), px.data(), 32, 32));
        testsupport::NsprSheet sheet;
        sheet.image = png;
        sheet.sprites.resize(2);
        sheet.sprites[0].w = sheet.sprites[0].h = 16;
        sheet.sprites[1].x = sheet.sprites[1].w = 16;
        sheet.sprites[1].h = 8;
        ASSERT_TRUE(testsupport::WriteNsprFile(Path(nspr), sheet));
    }
    SparFile Spar(int16_t version = 5) {
        SparFile f;
        f.version = version;
        f.sheet = "spark.nspr";
        return f;
    }
    // The bytes are freed when this returns, so the system must keep no pointer into them. Without
    // an out argument the loader gets null for the offset and has to accept that.
    engine::ParticleSystem* Load(const SparFile& f, engine::Vec2* out = nullptr) {
        std::vector<uint8_t> bytes = testsupport::WriteSpar(f);
        return m_Mgr.LoadParticleFromData(bytes.data(), bytes.size(), out);
    }
    void Write(const std::string& name, const SparFile& f) {
        ASSERT_TRUE(testsupport::WriteSparFile(Path(name), f));
    }
    NParticleMgr m_Mgr;
};

TEST_F(ParticleTest, GravityFileOfVersion2HasNoOptionalFields) {
    SparFile f = Spar(2);
    f.sprite = 1;
    // Total divided by life gives the emission rate: 60 / 2 = 30.
    f.total = 60;
    f.life = 2.0f;
    f.lifeVar = 0.5f;
    f.startWidth = 20, f.startHeight = 12, f.endWidth = 4, f.endHeightVar = 3, f.angle = 45;
    f.startSpin = 90, f.endSpinVar = 7;
    f.speed = 150, f.gravityX = -3, f.gravityY = 9, f.tangentialAccelVar = 11;
    f.positionType = 2, f.rotationIsDir = 1, f.noReverseAccel = 1;  // not written at version 2
    f.duration = -1;
    f.sourceX = 5.5f, f.posVarY = 2;
    // Bytes become fractions of 255: 51 is 0.2 and 102 is 0.4.
    f.startColour[0] = 255, f.startColour[1] = 51, f.startColour[2] = 0, f.startColour[3] = 102;
    f.outX = 7;  // not written before version 4
    // Starts at a marker instead of zero, so the last check can tell an untouched offset from one
    // written as zero.
    engine::Vec2 out(-1, -1);
    engine::ParticleSystem* ps = Load(f, &out);
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->getTotalParticles(), 60u);
    EXPECT_FLOAT_EQ(ps->getEmissionRate(), 30.0f);
    EXPECT_FLOAT_EQ(ps->getLifeVar(), 0.5f);
    EXPECT_EQ(ps->getTextureRect(), engine::Rect(16, 0, 16, 8));
    EXPECT_FLOAT_EQ(ps->getStartWidth(), 20);
    EXPECT_FLOAT_EQ(ps->getStartHeight(), 12);
    EXPECT_FLOAT_EQ(ps->getEndWidth(), 4);
    EXPECT_FLOAT_EQ(ps->getEndHeightVar(), 3);
    EXPECT_FLOAT_EQ(ps->getAngle(), 45);
    EXPECT_FLOAT_EQ(ps->getStartSpin(), 90);
    EXPECT_FLOAT_EQ(ps->getEndSpinVar(), 7);
    EXPECT_EQ(ps->getEmitterMode(), engine::kParticleModeGravity);
    EXPECT_FLOAT_EQ(ps->getSpeed(), 150);
    EXPECT_EQ(ps->getGravity(), engine::Vec2(-3, 9));
    EXPECT_FLOAT_EQ(ps->getTangentialAccelVar(), 11);
    // The struct asked for 2, 1 and 1 here. Getting other values back shows that a version 2 load
    // takes nothing from the file for these three; reading them anyway would use up bytes of other
    // fields.
    EXPECT_EQ(ps->getPositionType(), engine::kParticlePositionTypeFree);
    EXPECT_FALSE(ps->getRotationIsDir());
    EXPECT_FALSE(ps->isNoReverseAccel());
    EXPECT_EQ(ps->getDuration(), engine::kParticleDurationInfinity);
    EXPECT_EQ(ps->getSourcePosition(), engine::Vec2(5.5f, 0));
    EXPECT_EQ(ps->getPosVar(), engine::Vec2(0, 2));
    EXPECT_FLOAT_EQ(ps->getStartColor().g, 0.2f);
    EXPECT_FLOAT_EQ(ps->getStartColor().a, 0.4f);
    EXPECT_EQ(out, engine::Vec2(-1, -1));
}

TEST_F(ParticleTest, RadiusFileOfVersion5ReadsItsExtraValueBeforeTheColours) {
    SparFile f = Spar(5);
    f.mode = 3;
    f.positionType = 1;
    f.startRadius = 40, f.startRadiusVar = 4, f.endRadius = 80, f.rotatePerSecond = 30,
    f.rotatePerSecondVar = 5;
    // No getter is checked for this value. A reader that did not consume it would take the
    // colours, blend and offset from shifted bytes, and the checks on them would fail.
    f.radiusExtra = 12345;
    f.endColour[0] = 0, f.endColour[3] = 255;
    f.blendSrc = 4, f.blendDst = 1;
    f.outX = 12, f.outY = -8;
    engine::Vec2 out;
    engine::ParticleSystem* ps = Load(f, &out);
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->getEmitterMode(), engine::kParticleModeRadius);
    EXPECT_EQ(ps->getRotationType(), 3);
    EXPECT_EQ(ps->getPositionType(), engine::kParticlePositionTypeRelative);
    EXPECT_FLOAT_EQ(ps->getStartRadius(), 40);
    EXPECT_FLOAT_EQ(ps->getEndRadius(), 80);
    EXPECT_FLOAT_EQ(ps->getRotatePerSecondVar(), 5);
    EXPECT_FLOAT_EQ(ps->getEndColor().r, 0);
    EXPECT_FLOAT_EQ(ps->getEndColor().a, 1);
    EXPECT_EQ(ps->getBlendFunc(), engine::gl::kBlendAdditive);
    EXPECT_EQ(out, engine::Vec2(12, -8));

    f.mode = 0, f.rotationIsDir = 1, f.noReverseAccel = 1;
    ps = Load(f);
    ASSERT_NE(ps, nullptr);
    EXPECT_TRUE(ps->getRotationIsDir());
    EXPECT_TRUE(ps->isNoReverseAccel());
}

// Each number picks one GL factor: 0,0 gives zero twice and 2,8 gives destination colour with
// saturated source alpha. The pairs 12,12 and -1,-7 come back as straight blending, and the load
// still succeeds.
TEST_F(ParticleTest, BlendIndexes) {
    struct Case {
        int src, dst;
        engine::gl::BlendFunc want;
    } cases[] = {
        {1, 5, engine::gl::kBlendPremultiplied},  // the normal blend of a premultiplied sheet
        {9, 9, engine::gl::kBlendPremultiplied},       {4, 1, engine::gl::kBlendAdditive},
        {12, 12, engine::gl::kBlendStraight},          {-1, -7, engine::gl::kBlendStraight},
        {2, 8, {GL_DST_COLOR, GL_SRC_ALPHA_SATURATE}}, {0, 0, {GL_ZERO, GL_ZERO}},
    };
    for (const Case& c : cases) {
        SparFile f = Spar();
        f.blendSrc = c.src, f.blendDst = c.dst;
        engine::ParticleSystem* ps = Load(f);
        ASSERT_NE(ps, nullptr);
        EXPECT_EQ(ps->getBlendFunc(), c.want) << c.src << "," << c.dst;
    }
}

TEST_F(ParticleTest, UnsafeCountsAndDivisorsAreHandled) {
    SparFile f = Spar();
    // The largest 32-bit count must be cut to kMaxParticles instead of reaching the system as it
    // is.
    f.total = 0xFFFFFFFFu;
    // Total divided by a zero life would be infinite, so the rate is expected to be 0 instead.
    f.life = 0;
    engine::ParticleSystem* ps = Load(f);
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->getTotalParticles(), NParticleMgr::kMaxParticles);
    EXPECT_FLOAT_EQ(ps->getEmissionRate(), 0);
    ps->update(0.1f);  // no emission from a zero life, and no crash
    EXPECT_EQ(ps->getParticleCount(), 0u);
}

TEST_F(ParticleTest, DamagedOrMissingFilesGiveNull) {
    EXPECT_EQ(m_Mgr.LoadParticle(nullptr, nullptr), nullptr);
    EXPECT_EQ(m_Mgr.LoadParticle("none.spar", nullptr), nullptr);
    SparFile missingSheet = Spar();
    missingSheet.sheet = "none.nspr";
    EXPECT_EQ(Load(missingSheet), nullptr);

    std::vector<uint8_t> longName;
    testsupport::Put<int16_t>(longName, 5);
    testsupport::PutText16(longName, std::string(300, 'a'));
    EXPECT_EQ(m_Mgr.LoadParticleFromData(longName.data(), longName.size(), nullptr), nullptr);
    // Eight bytes leave the 2-byte version, the 2-byte name length and 4 of the 10 characters of
    // spark.nspr.
    std::vector<uint8_t> cut = testsupport::WriteSpar(Spar());
    cut.resize(8);  // the name runs past the end
    EXPECT_EQ(m_Mgr.LoadParticleFromData(cut.data(), cut.size(), nullptr), nullptr);

    // Past the sheet, a short file keeps the fields it does not reach at 0.
    std::vector<uint8_t> shortFile = testsupport::WriteSpar(Spar());
    // 22 bytes: version 2, name length 2, name 10, then two 4-byte fields, the particle total
    // among them. The total therefore arrives as 50, while life and duration are never reached.
    shortFile.resize(2 + 2 + 10 + 4 + 4);
    engine::ParticleSystem* ps = m_Mgr.LoadParticleFromData(shortFile.data(), shortFile.size(), nullptr);
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->getTotalParticles(), 50u);
    EXPECT_FLOAT_EQ(ps->getLife(), 0);
    EXPECT_FLOAT_EQ(ps->getDuration(), 0);
}

TEST_F(ParticleTest, NodeFromFileScalesAndFinishes) {
    SparFile f = Spar(4);
    f.outX = 3, f.outY = 4;
    f.startWidthVar = 2, f.startHeightVar = 1;
    f.duration = 0.2f;
    f.life = 0.1f;
    Write("a.spar", f);
    NParticle* p = m_Mgr.CreateParticle("a.spar");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->OffsetPoint, engine::Vec2(3, 4));
    EXPECT_EQ(p->GetBatchNode(), nullptr);
    ASSERT_EQ(p->GetParticles().size(), 1u);
    engine::ParticleSystem* ps = p->GetParticles()[0];
    EXPECT_EQ(ps->getParent(), p);
    // The scale covers sizes and their variances alike: start width 16 becomes 32, height variance
    // 1 becomes 2 and end width 4 becomes 8.
    p->SetParticleScale(2);
    EXPECT_FLOAT_EQ(ps->getStartWidth(), 32);
    EXPECT_FLOAT_EQ(ps->getStartHeightVar(), 2);
    EXPECT_FLOAT_EQ(ps->getEndWidth(), 8);
    p->SetParticleRadiusScale(3);  // gravity mode: unchanged
    EXPECT_FLOAT_EQ(ps->getStartRadius(), 0);

    EXPECT_FALSE(p->IsFinish());
    // 30 steps at 60 a second make 0.5 s, more than 0.2 s of emission plus 0.1 s of life, so the
    // last particles are gone too.
    for (int i = 0; i < 30; ++i) ps->update(kDt);
    EXPECT_TRUE(p->IsFinish());
    p->Play();
    EXPECT_FALSE(p->IsFinish());

    f.duration = -1;
    Write("endless.spar", f);
    NParticle* endless = m_Mgr.CreateParticle("endless.spar");
    ASSERT_NE(endless, nullptr);
    for (int i = 0; i < 120; ++i) endless->GetParticles()[0]->update(kDt);
    EXPECT_FALSE(endless->IsFinish());
    endless->Stop();
    for (int i = 0; i < 30; ++i) endless->GetParticles()[0]->update(kDt);
    EXPECT_FALSE(endless->IsFinish());  // endless stays endless, as the engine has it
    // A node holding no system has nothing left to wait for and counts as finished.
    EXPECT_TRUE(NParticle::createParticle()->IsFinish());
}

TEST_F(ParticleTest, GroupSharesTheFirstSheetAndBlend) {
    // One batch node draws its children with one texture and one blend, so the first entry decides
    // both: b.spar asks for straight blending yet ends up additive.
    SparFile a = Spar();
    a.blendSrc = 4, a.blendDst = 1;
    SparFile b = Spar();
    b.blendSrc = 12, b.blendDst = 12;
    SparFile c = Spar();
    c.sheet = "other.nspr";
    Write("a.spar", a);
    Write("b.spar", b);
    Write("c.spar", c);
    SgparFile g;
    // Four entries go in and two come out. The missing none.spar costs only its own entry here.
    g.entries = {{10, 20, "a.spar"}, {-5, 6, "b.spar"}, {0, 0, "c.spar"}, {0, 0, "none.spar"}};
    ASSERT_TRUE(testsupport::WriteSgparFile(Path("g.sgpar"), g));
    NParticle* group = m_Mgr.CreateGroupPartilce("g.sgpar");
    ASSERT_NE(group, nullptr);
    ASSERT_NE(group->GetBatchNode(), nullptr);
    ASSERT_EQ(group->GetParticles().size(), 2u);  // the other sheet is dropped
    EXPECT_EQ(group->GetParticles()[0]->getPosition(), engine::Vec2(10, 20));
    EXPECT_EQ(group->GetParticles()[1]->getPosition(), engine::Vec2(-5, 6));
    EXPECT_EQ(group->GetParticles()[1]->getBlendFunc(), engine::gl::kBlendAdditive);
    EXPECT_EQ(group->GetParticles()[1]->getParent(), group->GetBatchNode());

    // With a missing file in first place nothing supplies the sheet and blend, so the whole group
    // is null although b.spar could still load.
    g.entries.erase(g.entries.begin());
    g.entries.insert(g.entries.begin(), {0, 0, "none.spar"});
    ASSERT_TRUE(testsupport::WriteSgparFile(Path("h.sgpar"), g));
    EXPECT_EQ(m_Mgr.CreateGroupPartilce("h.sgpar"), nullptr);

    std::vector<uint8_t> many = testsupport::WriteSgpar(SgparFile{1, {{0, 0, "a.spar"}}});
    many[2] = 200;  // more entries than the bytes can hold
    EXPECT_EQ(m_Mgr.LoadGroupParticleFromData(many.data(), many.size()), nullptr);
    EXPECT_EQ(m_Mgr.LoadGroupParticle(nullptr), nullptr);
}

}  // namespace
