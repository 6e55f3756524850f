/*
 * Drives particle systems in small fixed time steps and checks what they emit, how particles age,
 * move and turn into quads, and when a system or batch counts as finished. Some tests call update
 * directly on a system outside a scene; those on self-removal and the shared budget go through the
 * Director's main loop. Many use a capacity of one with a rate of 1000, so that the first update
 * gives birth to a single particle, which stays at index 0 while it lives. Director, random seed
 * and particle budget are shared state, so the fixture sets or restores them around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/Random.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/ParticleBatchNode.h"
#include "engine/widgets/ParticleSystemQuad.h"

using namespace engine;

namespace {

// A binary fraction, so that times add up exactly.
constexpr float kDt = 1.0f / 64.0f;

class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->resetForTests();
        Random::seed(1234);
    }
    void TearDown() override {
        Director::getInstance()->resetForTests();
        // The budget is static and one test lowers it to 100; left so, it would throttle the
        // systems of later tests.
        ParticleSystem::setParticleBudget(ParticleSystem::kDefaultParticleBudget);
    }

    // A system that lives in the test (one reference held here); no variance unless a test sets one.
    RefPtr<ParticleSystemQuad> make(unsigned total, float life, float rate) {
        RefPtr<ParticleSystemQuad> s(ParticleSystemQuad::createWithTotalParticles(total));
        s->setLife(life);
        s->setEmissionRate(rate);
        return s;
    }
    static void run(ParticleSystem* s, int frames) {
        for (int i = 0; i < frames; ++i) s->update(kDt);
    }
    static RefPtr<Texture2D> texture(int w, int h, bool premultiplied) {
        auto* t = new Texture2D();
        std::vector<uint8_t> pixels(size_t(w) * h * 4, 255);
        t->initWithData(pixels.data(), w, h, premultiplied);
        RefPtr<Texture2D> held(t);
        // The RefPtr holds its own reference, so the one from new is given up here and the caller
        // ends up as the sole holder.
        t->release();
        return held;
    }
};

}  // namespace

TEST_F(ParticleTest, EmissionFollowsTheRateUpToTheCapacity) {
    struct Case {
        unsigned total;
        float rate;
        int frames;
        unsigned expected;
    };
    // The fraction owed carries over between frames and whole particles are taken from it: 3
    // frames at 30 per second owe 3 * 30 / 64 = 1.41, so one is born. 64 frames last 1 s, half the
    // life, so no deaths enter the counts.
    const Case cases[] = {
        {60, 30, 64, 30},                     // 60 particles over a life of 2 s: 30 per second
        {60, 30, 2, 0},                       // 0.94 owed
        {60, 30, 3, 1},    {10, 30, 64, 10},  // full
        {100, 640, 1, 10},                    // several in one frame
        {60, 0, 64, 0},
    };
    for (const Case& c : cases) {
        auto s = make(c.total, 2.0f, c.rate);
        run(s.get(), c.frames);
        EXPECT_EQ(s->getParticleCount(), c.expected) << c.total << " " << c.rate << " " << c.frames;
    }

    // Once full, dying particles are replaced at the rate, not in a saved-up burst.
    auto s = make(10, 0.5f, 30);
    run(s.get(), 32);  // 0.5 s: 10 born (full after 1/3 s), none dead yet
    EXPECT_TRUE(s->isFull());
    // 30 births per second over a life of 0.5 s would fill 15 places, more than the 10 there are.
    // A freed place can wait about two frames for the next birth, hence the lower bound of 9.
    run(s.get(), 64);
    EXPECT_LE(s->getParticleCount(), 10u);
    EXPECT_GE(s->getParticleCount(), 9u);
}

TEST_F(ParticleTest, FinishedOnlyAfterAFiniteDurationAndTheLastParticle) {
    // Endless: never finished, also when stopped by hand.
    auto endless = make(100, 0.25f, 20);
    run(endless.get(), 600);
    EXPECT_TRUE(endless->isActive());
    EXPECT_FALSE(endless->isFinished());
    endless->stopSystem();
    run(endless.get(), 60);
    EXPECT_EQ(endless->getParticleCount(), 0u);
    EXPECT_FALSE(endless->isFinished());

    // Half a second of emission (one particle every fourth frame), then the particles live out their quarter
    // second.
    auto once = make(100, 0.25f, 16);
    once->setDuration(0.5f);
    run(once.get(), 31);
    EXPECT_TRUE(once->isActive());
    run(once.get(), 1);
    EXPECT_FALSE(once->isActive());
    EXPECT_EQ(once->getParticleCount(), 4u);  // born in frames 20, 24, 28 and 32
    EXPECT_FALSE(once->isFinished());
    // The birth frame counts towards the life of 16 frames, so the particle of frame 32 dies in
    // frame 47. In frame 46 it is the last one left, as the one from frame 28 went in frame 43.
    run(once.get(), 14);
    EXPECT_EQ(once->getParticleCount(), 1u);
    EXPECT_FALSE(once->isFinished());
    run(once.get(), 1);
    EXPECT_EQ(once->getParticleCount(), 0u);
    EXPECT_TRUE(once->isFinished());

    // Reset starts it over; stop ends the duration at once.
    once->resetSystem();
    EXPECT_TRUE(once->isActive());
    EXPECT_FLOAT_EQ(once->getElapsed(), 0.0f);
    EXPECT_FALSE(once->isFinished());
    run(once.get(), 6);
    EXPECT_GT(once->getParticleCount(), 0u);
    once->stopSystem();
    EXPECT_FALSE(once->isFinished());  // particles still alive
    run(once.get(), 20);
    EXPECT_TRUE(once->isFinished());
}

TEST_F(ParticleTest, SizesColourAndSpinMoveLinearlyOverTheLife) {
    auto s = make(1, 1.0f, 1000);
    s->setStartWidth(10);
    s->setEndWidth(30);
    s->setStartHeight(4);
    s->setEndHeight(0);
    s->setStartColor(Color4F(1, 0, 0, 1));
    s->setEndColor(Color4F(0, 0, 1, 0));
    s->setStartSpin(0);
    s->setEndSpin(90);
    // 1000 per second for 1 ms owes one particle, and it ages by that same millisecond, which is
    // why t below includes 1e-3.
    s->update(0.0f + 1e-3f);  // born
    ASSERT_EQ(s->getParticleCount(), 1u);
    for (int i = 0; i < 30; ++i) s->update(kDt);
    const Particle& p = s->getParticles()[0];
    // The life is 1 s, so t, about 0.47, is also the fraction lived: the width should be 10 + 20 *
    // 0.47 = 19.4 and the rotation 90 * 0.47 = 42.3.
    float t = 1e-3f + 30 * kDt;
    EXPECT_NEAR(p.width, 10 + 20 * t, 0.01f);
    EXPECT_NEAR(p.height, 4 - 4 * t, 0.01f);
    EXPECT_NEAR(p.color.r, 1 - t, 0.01f);
    EXPECT_NEAR(p.color.b, t, 0.01f);
    EXPECT_NEAR(p.color.a, 1 - t, 0.01f);
    EXPECT_NEAR(p.rotation, 90 * t, 0.05f);

    // An end size of -1 keeps the start size.
    auto same = make(1, 1.0f, 1000);
    same->setStartWidth(12);
    same->setEndWidth(kParticleStartSizeEqualToEndSize);
    same->setStartHeight(7);
    same->setEndHeight(kParticleStartSizeEqualToEndSize);
    // 30 frames stay within the life of 1 s; a fresh particle in the same place would show the
    // start size and prove nothing.
    run(same.get(), 30);
    EXPECT_FLOAT_EQ(same->getParticles()[0].width, 12);
    EXPECT_FLOAT_EQ(same->getParticles()[0].height, 7);
}

TEST_F(ParticleTest, VariancesStayInRangeAndASeedRepeatsTheRun) {
    auto runOnce = [this] {
        // Seeding inside the lambda starts both runs at the same point of the random sequence; the
        // equal counts and positions below rest on it.
        Random::seed(77);
        auto s = make(200, 1.0f, 200);
        s->setStartWidth(10);
        s->setStartWidthVar(5);
        s->setEndWidth(kParticleStartSizeEqualToEndSize);
        s->setStartHeight(20);
        s->setStartHeightVar(2);
        s->setEndHeight(kParticleStartSizeEqualToEndSize);
        s->setSpeed(100);
        s->setSpeedVar(50);
        s->setAngle(90);
        s->setAngleVar(45);
        s->setPosVar(Vec2(10, 0));
        s->setLifeVar(0.5f);
        // 20 frames at 200 per second owe 62.5 particles. They last 0.31 s, less than the shortest
        // life of 0.5 s, so all 62 born are still alive.
        run(s.get(), 20);
        return s;
    };
    auto a = runOnce();
    auto b = runOnce();
    ASSERT_GT(a->getParticleCount(), 50u);
    ASSERT_EQ(a->getParticleCount(), b->getParticleCount());
    // The bounds are value plus or minus variance, such as 10 - 5 and 10 + 5 for the width, and
    // hold at any age because the end sizes follow the start sizes. The position varies in x
    // alone, so particles start at height 0 and go up from there.
    for (size_t i = 0; i < a->getParticleCount(); ++i) {
        const Particle& p = a->getParticles()[i];
        EXPECT_GE(p.width, 5.0f);
        EXPECT_LE(p.width, 15.0f);
        EXPECT_GE(p.height, 18.0f);
        EXPECT_LE(p.height, 22.0f);
        EXPECT_GE(p.pos.y, 0.0f);  // angle 45..135 degrees: upwards
        EXPECT_EQ(p.pos, b->getParticles()[i].pos);
    }
}

TEST_F(ParticleTest, GravityModeAccelerationsAndTheNoReverseSwitch) {
    // Straight line, no acceleration: 100 points per second to the right.
    auto line = make(1, 5.0f, 1000);
    line->setSpeed(100);
    line->update(1e-3f);
    run(line.get(), 30);
    EXPECT_NEAR(line->getParticles()[0].pos.x, 100 * (1e-3f + 30 * kDt), 0.01f);
    EXPECT_NEAR(line->getParticles()[0].pos.y, 0, 1e-3f);

    // Gravity bends it down; a positive radial acceleration pushes away from the source.
    auto falling = make(1, 5.0f, 1000);
    falling->setSpeed(100);
    falling->setGravity(Vec2(0, -200));
    // About 0.47 s at -200 gives a vertical speed near -94 and a drop of some 22 points; the
    // bounds leave room for how the steps are summed.
    run(falling.get(), 30);
    EXPECT_LT(falling->getParticles()[0].pos.y, -10);
    EXPECT_LT(falling->getParticles()[0].dir.y, -90);

    auto pushed = make(1, 5.0f, 1000);
    pushed->setSpeed(10);
    pushed->setSourcePosition(Vec2(0, 0));
    pushed->setRadialAccel(100);
    run(pushed.get(), 30);
    EXPECT_GT(pushed->getParticles()[0].dir.x, 10 + 40);

    // Pulled back against its direction: without the switch it turns round, with it it stops on that axis.
    struct Case {
        bool noReverse;
        bool movesBack;
    };
    // A pull of -400 uses up the speed of 100 in 0.25 s, or 16 frames, some 12.5 points out. The
    // 120 frames leave ample time to come back, and the life of 5 s outlasts them.
    for (Case c : {Case{false, true}, Case{true, false}}) {
        auto s = make(1, 5.0f, 1000);
        s->setSpeed(100);
        s->setGravity(Vec2(-400, -50));
        s->setNoReverseAccel(c.noReverse);
        s->update(1e-3f);
        float furthest = 0;
        for (int i = 0; i < 120; ++i) {
            s->update(kDt);
            furthest = std::max(furthest, s->getParticles()[0].pos.x);
        }
        const Particle& p = s->getParticles()[0];
        EXPECT_EQ(p.pos.x < furthest - 1, c.movesBack) << c.noReverse;
        EXPECT_EQ(p.dir.x < 0, c.movesBack) << c.noReverse;
        EXPECT_LT(p.dir.y, 0);  // the sideways pull still works
    }

    // Rotation follows the velocity: moving straight up is -90 degrees (clockwise rotation).
    auto dir = make(1, 5.0f, 1000);
    dir->setSpeed(50);
    dir->setAngle(90);
    // A spin of 30 at both ends would show in the rotation if it were still used, so the expected
    // -90 has to come from the direction.
    dir->setStartSpin(30);
    dir->setEndSpin(30);
    dir->setRotationIsDir(true);
    run(dir.get(), 2);
    EXPECT_NEAR(dir->getParticles()[0].rotation, -90, 1e-3f);
}

TEST_F(ParticleTest, RadiusModeOrbitsAndShrinks) {
    auto s = make(1, 1.0f, 1000);
    s->setEmitterMode(kParticleModeRadius);
    s->setSourcePosition(Vec2(5, 5));
    s->setStartRadius(100);
    s->setEndRadius(0);
    s->setRotatePerSecond(90);
    s->setAngle(0);
    s->update(1e-3f);
    run(s.get(), 30);
    // With t at 0.47 of a 1 s life, the radius has shrunk from 100 to 53 and the orbit has turned
    // by 90 * 0.47 = 42.3 degrees.
    float t = 1e-3f + 30 * kDt;
    const Particle& p = s->getParticles()[0];
    EXPECT_NEAR(p.radius, 100 * (1 - t), 0.05f);
    float a = degreesToRadians(90 * t);
    EXPECT_NEAR(p.pos.x, 5 + std::cos(a) * p.radius, 0.01f);
    EXPECT_NEAR(p.pos.y, 5 + std::sin(a) * p.radius, 0.01f);
    EXPECT_NEAR(p.rotation, 0, 1e-3f);  // rotation type 0: spin only

    // Any other rotation type turns the particle with its orbit.
    s->setRotationType(1);
    s->update(kDt);
    const Particle& q = s->getParticles()[0];
    // The orbit angle is in radians and grows anticlockwise, while rotation is in degrees and
    // clockwise, hence the conversion and the minus sign.
    EXPECT_NEAR(q.rotation, -radiansToDegrees(q.angle), 1e-3f);

    // An end radius of -1 keeps the start radius.
    auto ring = make(1, 1.0f, 1000);
    ring->setEmitterMode(kParticleModeRadius);
    ring->setStartRadius(40);
    ring->setEndRadius(kParticleStartRadiusEqualToEndRadius);
    run(ring.get(), 30);
    EXPECT_FLOAT_EQ(ring->getParticles()[0].radius, 40);
}

TEST_F(ParticleTest, PositionTypesDecideWhoLivingParticlesFollow) {
    struct Case {
        int type;
        float afterEmitterMove;  // drawPos.x after the emitter moved +100
        float afterParentMove;   // and then after its parent moved +100
    };
    // drawPos is relative to the emitter. A free particle stays put in the world, so both moves
    // leave it behind; a relative one stays put in the parent's space, so just the emitter's own
    // move shows; a grouped one goes along with the emitter.
    const Case cases[] = {
        {kParticlePositionTypeFree, -100, -200},
        {kParticlePositionTypeRelative, -100, -100},
        {kParticlePositionTypeGrouped, 0, 0},
    };
    for (const Case& c : cases) {
        RefPtr<Node> parent(Node::create());
        auto s = make(1, 10.0f, 1000);
        s->setPositionType(c.type);
        parent->addChild(s.get());
        s->update(kDt);
        ASSERT_EQ(s->getParticleCount(), 1u);
        EXPECT_NEAR(s->getParticles()[0].drawPos.x, 0, 1e-3f);
        s->setPosition(Vec2(100, 0));
        s->update(kDt);
        EXPECT_NEAR(s->getParticles()[0].drawPos.x, c.afterEmitterMove, 1e-3f) << c.type;
        parent->setPosition(Vec2(100, 0));
        s->update(kDt);
        EXPECT_NEAR(s->getParticles()[0].drawPos.x, c.afterParentMove, 1e-3f) << c.type;
    }
}

TEST_F(ParticleTest, RunsOnItsOwnUpdateInARunningSceneAndRemovesItselfWhenDone) {
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    director->mainLoop(kDt);
    auto s = make(100, 0.1f, 60);
    s->setDuration(0.2f);
    s->setAutoRemoveOnFinish(true);
    scene->addChild(s.get());
    // No update is called by hand: the main loop has to reach the system through the scene. Six
    // frames at 60 per second owe 5.6 particles.
    for (int i = 0; i < 6; ++i) director->mainLoop(kDt);
    EXPECT_GT(s->getParticleCount(), 0u);
    EXPECT_EQ(s->getParent(), scene);
    // By now 36 frames, or 0.56 s, have passed, beyond 0.2 s of emission plus 0.1 s of life. The
    // reference in s keeps the system valid after the scene lets go of it.
    for (int i = 0; i < 30; ++i) director->mainLoop(kDt);
    EXPECT_TRUE(s->isFinished());
    EXPECT_EQ(s->getParent(), nullptr);
}

TEST_F(ParticleTest, BlendFollowsTheTextureUnlessAdditive) {
    auto s = make(10, 1, 1);
    auto premultiplied = texture(4, 4, true);
    auto straight = texture(4, 4, false);
    s->setTexture(premultiplied.get());
    EXPECT_EQ(s->getBlendFunc(), gl::kBlendPremultiplied);
    EXPECT_TRUE(s->isOpacityModifyRGB());
    // Blend and colour flag must change together: colours already scaled by alpha would be dimmed
    // a second time by a straight blend.
    s->setTexture(straight.get());
    EXPECT_EQ(s->getBlendFunc(), gl::kBlendStraight);
    EXPECT_FALSE(s->isOpacityModifyRGB());
    s->setBlendAdditive(true);
    EXPECT_TRUE(s->isBlendAdditive());
    // A blend set by hand survives a texture change.
    s->setTexture(premultiplied.get());
    EXPECT_EQ(s->getBlendFunc(), gl::kBlendAdditive);
    EXPECT_EQ(s->getTexture(), premultiplied.get());
}

TEST_F(ParticleTest, QuadsCarryTheParticleSizeRotationColourAndTextureRect) {
    auto tex = texture(64, 32, true);
    auto s = make(1, 10.0f, 1000);
    // The rect starts at x 16 in a 64 x 32 texture, so u runs from 16 / 64 = 0.25 to 32 / 64 =
    // 0.5, and v from 0 at the top to 16 / 32 = 0.5 at the bottom.
    s->setTextureWithRect(tex.get(), Rect(16, 0, 16, 16));
    s->setStartWidth(10);
    s->setEndWidth(kParticleStartSizeEqualToEndSize);
    s->setStartHeight(4);
    s->setEndHeight(kParticleStartSizeEqualToEndSize);
    s->setStartColor(Color4F(1, 1, 1, 0.5f));
    s->setEndColor(Color4F(1, 1, 1, 0.5f));
    s->setStartSpin(90);
    s->setEndSpin(90);
    s->setSourcePosition(Vec2(50, 60));
    s->update(kDt);
    std::vector<V2F_C4B_T2F_Quad> quads;
    s->appendQuads(quads, AffineTransform::identity());
    ASSERT_EQ(quads.size(), 1u);
    const auto& q = quads[0];
    // 90 degrees clockwise: the bottom-left corner (-5, -2) goes to (-2, 5).
    EXPECT_NEAR(q.bl.x, 48, 1e-3f);
    EXPECT_NEAR(q.bl.y, 65, 1e-3f);
    EXPECT_NEAR(q.tr.x, 52, 1e-3f);
    EXPECT_NEAR(q.tr.y, 55, 1e-3f);
    EXPECT_FLOAT_EQ(q.bl.u, 0.25f);
    EXPECT_FLOAT_EQ(q.br.u, 0.5f);
    EXPECT_FLOAT_EQ(q.tl.v, 0.0f);
    EXPECT_FLOAT_EQ(q.bl.v, 0.5f);
    // Premultiplied texture: colour scaled by alpha.
    EXPECT_EQ(q.bl.color.a, 128);
    // 0.5 * 255 = 127.5 rounds to 128, and a red of 1 scaled by 0.5 comes out the same.
    EXPECT_EQ(q.bl.color.r, 128);
}

TEST_F(ParticleTest, SystemsBeyondTheBudgetEmitLessInProportionAndOneAloneIsUntouched) {
    ParticleSystem::setParticleBudget(100);
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    director->mainLoop(kDt);
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) director->mainLoop(kDt);
    };
    // Asking 60 of 100: emits as without a budget (30 a second over a life of 2 s).
    auto alone = make(60, 2.0f, 30);
    scene->addChild(alone.get());
    frames(64);
    EXPECT_EQ(ParticleSystem::getEmissionShare(), 1.0f);
    EXPECT_GE(alone->getParticleCount(), 29u);
    EXPECT_LE(alone->getParticleCount(), 31u);
    alone->removeFromParent();
    // A baseline of whatever is still counted at this point, so that the later totals speak for
    // the five new systems alone.
    const unsigned before = ParticleSystem::getLiveParticleTotal();

    // Five asking 100 each: a fifth of the emission each, about 100 alive together.
    std::vector<RefPtr<ParticleSystemQuad>> many;
    for (int i = 0; i < 5; ++i) {
        many.push_back(make(100, 1.0f, 100));
        scene->addChild(many.back().get());
    }
    // 128 frames are two lives of 1 s, enough for births and deaths to balance. Five times 100
    // asked against a budget of 100 gives a share of 0.2, so each emits 20 per second and holds
    // about 20.
    frames(128);
    EXPECT_FLOAT_EQ(ParticleSystem::getEmissionShare(), 0.2f);
    const unsigned live = ParticleSystem::getLiveParticleTotal() - before;
    EXPECT_GE(live, 90u);
    EXPECT_LE(live, 105u);
    for (auto& s : many) {
        EXPECT_GE(s->getParticleCount(), 16u);
        EXPECT_LE(s->getParticleCount(), 24u);
    }

    // Stopped or removed systems ask nothing more: the last one emits in full again; cleared ones take
    // their particles out of the count.
    many[1]->stopSystem();
    many[2]->stopSystem();
    many[3]->removeFromParent();
    many[4]->removeFromParent();
    // The new share is read after one more turn of the loop; many[0] is the one system still
    // asking, 100 of a budget of 100.
    frames(1);
    EXPECT_EQ(ParticleSystem::getEmissionShare(), 1.0f);
    // No frame follows the resets, so the restarted systems have nothing alive yet and the total
    // comes down to many[0].
    for (size_t i = 1; i < many.size(); ++i) many[i]->resetSystem();
    EXPECT_EQ(ParticleSystem::getLiveParticleTotal() - before, many[0]->getParticleCount());
}

TEST_F(ParticleTest, TinyFaintOrOffScreenParticlesAreNotDrawn) {
    auto premultiplied = texture(8, 8, true);
    // The cases vary size, alpha and place. A position is the particle's centre, so a size of 4
    // reaches 2 points to each side: at x -2.5 it ends at -0.5, off the screen, and at -1.5 it
    // ends at 0.5, on it. At heights 962 and -2 its edge just meets the border at 960 or 0, and
    // that still counts as outside.
    struct Case {
        const char* name;
        float size, alpha;
        bool additive, premultipliedBlendWithStraightColours;
        size_t drawn;
        Vec2 at{0, 0};
    };
    // The projected area is the default one, 600 x 960 points from the origin.
    const Case cases[] = {
        {"normal", 4, 1, false, false, 1},
        {"two pixels wide", 2, 1, false, false, 1},
        {"under two pixels", 1.9f, 1, false, false, 0},
        {"faint, premultiplied colours", 4, 0.005f, false, false, 0},
        {"faint, additive", 4, 0.005f, true, false, 0},
        // The colour is added whatever the alpha: still drawn.
        {"faint, colours not scaled by alpha", 4, 0.005f, false, true, 1},
        {"wholly left of the screen", 4, 1, false, false, 0, {-2.5f, 100}},
        {"just touching the left edge", 4, 1, false, false, 1, {-1.5f, 100}},
        {"over the right edge", 4, 1, false, false, 1, {599, 100}},
        {"wholly above the screen", 4, 1, false, false, 0, {300, 962}},
        {"wholly below the screen", 4, 1, false, false, 0, {300, -2}},
    };
    ASSERT_EQ(Renderer::getProjectionArea().size.width, 600);
    for (const Case& c : cases) {
        auto s = make(1, 10.0f, 1000);
        s->setSourcePosition(c.at);
        s->setTexture(premultiplied.get());
        s->setStartSize(c.size);
        s->setEndSize(kParticleStartSizeEqualToEndSize);
        s->setStartColor(Color4F(1, 1, 1, c.alpha));
        s->setEndColor(Color4F(1, 1, 1, c.alpha));
        s->setBlendAdditive(c.additive);
        // Has to come after setTexture, which sets this flag itself and would turn it back on for
        // a premultiplied texture.
        if (c.premultipliedBlendWithStraightColours) s->setOpacityModifyRGB(false);
        s->update(kDt);
        std::vector<V2F_C4B_T2F_Quad> quads;
        s->appendQuads(quads, AffineTransform::identity());
        EXPECT_EQ(quads.size(), c.drawn) << c.name;
    }
    // Sizes count in frame pixels: a system scaled up twice draws a particle of 1.5 points.
    auto s = make(1, 10.0f, 1000);
    s->setTexture(premultiplied.get());
    s->setStartSize(1.5f);
    s->setEndSize(kParticleStartSizeEqualToEndSize);
    s->update(kDt);
    std::vector<V2F_C4B_T2F_Quad> quads;
    AffineTransform twice;
    twice.a = twice.d = 2;
    // 1.5 * 2 = 3 pixels, above the limit of two that 1.5 unscaled would miss.
    s->appendQuads(quads, twice);
    EXPECT_EQ(quads.size(), 1u);
}

TEST_F(ParticleTest, BatchNodeTakesSystemsOfItsTextureAndIsFinishedWhenAllAre) {
    auto tex = texture(8, 8, true);
    auto other = texture(8, 8, true);
    RefPtr<ParticleBatchNode> batch(ParticleBatchNode::createWithTexture(tex.get()));
    EXPECT_EQ(batch->getCapacity(), 500u);
    EXPECT_TRUE(batch->isFinished());  // empty

    auto a = make(300, 0.1f, 100);
    a->setTexture(tex.get());
    a->setStartSize(4);  // large enough to be drawn, for its whole life
    a->setEndSize(kParticleStartSizeEqualToEndSize);
    a->setBlendAdditive(true);
    a->setDuration(0.1f);
    auto b = make(300, 0.1f, 100);
    b->setTexture(tex.get());
    b->setStartSize(4);
    b->setEndSize(kParticleStartSizeEqualToEndSize);
    b->setDuration(0.2f);
    auto stranger = make(10, 1, 10);
    // Both textures have the same size and pixels, so the refusal rests on which texture object it
    // is, not on its contents.
    stranger->setTexture(other.get());
    auto plain = RefPtr<ParticleSystem>(ParticleSystem::createWithTotalParticles(10));
    plain->setTexture(tex.get());

    batch->addChild(a.get());
    batch->addChild(b.get(), 1, 7);
    batch->addChild(stranger.get());
    batch->addChild(plain.get());  // refused: it cannot give quads
    EXPECT_EQ(batch->getChildrenCount(), 2u);
    EXPECT_EQ(stranger->getParent(), nullptr);
    EXPECT_EQ(a->getBatchNode(), batch.get());
    EXPECT_EQ(batch->getBlendFunc(), gl::kBlendAdditive);  // from the first system
    // 300 + 300 is more than the starting 500, so the capacity has grown to the sum.
    EXPECT_EQ(batch->getCapacity(), 600u);

    run(a.get(), 3);
    run(b.get(), 3);
    std::vector<V2F_C4B_T2F_Quad> quads;
    batch->collectQuads(quads, AffineTransform::identity());
    EXPECT_EQ(quads.size(), a->getParticleCount() + b->getParticleCount());

    // a has now run 23 frames, or 0.36 s, past its 0.1 s of emission and 0.1 s of life. b has run
    // 11, or 0.17 s, and is still within its 0.2 s of emission, which is enough to hold the whole
    // batch back.
    run(a.get(), 20);
    run(b.get(), 8);
    EXPECT_TRUE(a->isFinished());
    EXPECT_FALSE(b->isFinished());
    EXPECT_FALSE(batch->isFinished());
    run(b.get(), 12);
    EXPECT_TRUE(batch->isFinished());

    // An endless system keeps the batch unfinished.
    auto endless = make(10, 0.1f, 10);
    endless->setTexture(tex.get());
    batch->addChild(endless.get());
    EXPECT_FALSE(batch->isFinished());
    // The test's own reference keeps the system alive, so its batch pointer can be checked after
    // the removal.
    batch->removeChild(endless.get());
    EXPECT_EQ(endless->getBatchNode(), nullptr);
    EXPECT_TRUE(batch->isFinished());
}
