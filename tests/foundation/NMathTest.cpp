#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "foundation/NKoCallback.h"
#include "foundation/NMath.h"

TEST(NMathTest, Directions) {
    EXPECT_FLOAT_EQ(NMath::DistPosToPos({1, 1}, {4, 5}), 5.0f);
    EXPECT_FLOAT_EQ(NMath::DistPosToPos({4, 5}, {1, 1}), 5.0f);
    EXPECT_FLOAT_EQ(NMath::DistPosToPos({2, 2}, {2, 2}), 0.0f);
    engine::Vec2 d = NMath::DirVector({1, 1}, {4, 5});
    EXPECT_FLOAT_EQ(d.x, 0.6f);
    EXPECT_FLOAT_EQ(d.y, 0.8f);
    EXPECT_EQ(NMath::DirVector({2, 2}, {2, 2}), engine::Vec2(0, 0));
}

TEST(NMathTest, AnglesGrowClockwise) {
    struct Case {
        engine::Vec2 v;
        float degrees;
    };
    for (Case c : {Case{{1, 0}, 0}, Case{{0, -1}, 90}, Case{{-1, 0}, 180}, Case{{0, 1}, 270}, Case{{3, 0}, 0},
                   Case{{1, 1}, 315}, Case{{0, 0}, 0}})
        EXPECT_NEAR(NMath::VectorToDegree(c.v), c.degrees, 1e-3) << c.v.x << "," << c.v.y;
    EXPECT_NEAR(NMath::DegreeVectorToVector({0, 1}, {1, 0}), 90, 1e-3);
    // Parallel vectors must not give NaN; the second lies "below" the first, so the angle counts as 360.
    EXPECT_NEAR(NMath::DegreeVectorToVector({0.1f, 0.3f}, {0.2f, 0.6f}), 360, 0.05);
}

namespace {
struct Target : engine::Ref {
    void OnEvent(engine::Node* node, void* data) {
        lastNode = node;
        lastData = data;
        if (data) lastValue = *static_cast<int*>(data);
        ++calls;
    }
    engine::Node* lastNode = nullptr;
    void* lastData = nullptr;
    int lastValue = 0;
    int calls = 0;
};
}  // namespace

TEST(NKoCallbackTest, CallsTheBoundMemberWithTheNodeAndData) {
    Target t;
    auto cb = NKoCallback::create(&t, kocallfunc_selector(Target::OnEvent));
    ASSERT_NE(cb, nullptr);
    auto* node = reinterpret_cast<engine::Node*>(&t);  // never dereferenced
    cb->RunFun(node, 7);
    EXPECT_EQ(t.lastNode, node);
    EXPECT_EQ(t.lastValue, 7);
    int value = 3;
    cb->RunFun(nullptr, &value);
    EXPECT_EQ(t.lastData, &value);
    EXPECT_EQ(t.calls, 2);
    EXPECT_EQ(t.getReferenceCount(), 1u);  // not retained
    cb->Clear();
    cb->RunFun(nullptr, 1);
    EXPECT_EQ(t.calls, 2);
}

TEST(NKoCallbackTest, RefusesAMissingTargetOrFunction) {
    Target t;
    EXPECT_EQ(NKoCallback::create(nullptr, kocallfunc_selector(Target::OnEvent)), nullptr);
    EXPECT_EQ(NKoCallback::create(&t, nullptr), nullptr);
    NKoCallback cb;
    EXPECT_FALSE(cb.Init(nullptr, kocallfunc_selector(Target::OnEvent)));
    cb.RunFun(nullptr, 1);  // unbound: nothing
    EXPECT_EQ(t.calls, 0);
}
