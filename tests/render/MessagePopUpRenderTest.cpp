// The message popup from the sample data set, drawn off screen over a lit screen: the veil darkens what is
// beneath, the box and its plate sit in the middle, a one-button type shows only its confirm button.
#include "RenderTestUtil.h"
#include "engine/base/MainQueue.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "foundation/NTbl.h"
#include "model/NGameConfig.h"
#include "popup/NUiGamePopUpBase.h"
#include "popup/NUiGamePopUpMgr.h"
#include "support/ModelFixtures.h"

using namespace engine;
using rendertest::Pixels;

namespace {

constexpr int kW = 600, kH = 960;

class MessagePopUpRender : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        if (!m_context.create(kW, kH, &error))
            GTEST_SKIP() << "no off-screen GL context (EGL surfaceless, Mesa): " << error;
        Director::getInstance()->resetForTests();
        Renderer::setProjection(Rect(0, 0, kW, kH));
        Renderer::setViewport(Rect(0, 0, kW, kH));
        Renderer::onSurfaceCreated();
        const std::string failed = rendertest::UseDataSet();
        ASSERT_TRUE(failed.empty()) << failed;
        m_Running = true;
    }
    void TearDown() override {
        if (m_Running) {
            g_pNPopUpMgr->Clear();
            g_pNPopUpMgr->removeFromParentAndCleanup(true);
            Director::getInstance()->resetForTests();
            MainQueue::getInstance().clear();
        }
        rendertest::LeaveDataSet();
        m_context.destroy();
    }
    OffscreenContext m_context;
    bool m_Running = false;
};

TEST_F(MessagePopUpRender, NoticeFromTheDataSet) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    // A lit screen beneath, so that the veil shows.
    scene->addChild(LayerColor::create(Color4B(200, 200, 200, 255), kW, kH), 0);
    scene->addChild(g_pNPopUpMgr, 2);
    g_pNPopUpMgr->Init();
    NUiGamePopUpBase* popup = g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_NOTICE, "Notice", "The stamina is full.");
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsShow());
    for (int i = 0; i < 40; ++i) Director::getInstance()->mainLoop(1.0f / 60);

    Renderer::beginFrame(Color4F(0, 0, 0, 1));
    scene->visit();
    Pixels shot{m_context.getWidth(), m_context.getHeight(), m_context.readPixels()};
    m_context.writePNG(std::getenv("QB_BINARY_DIR")
                           ? std::string(std::getenv("QB_BINARY_DIR")) + "/render_message_popup.png"
                           : "/tmp/render_message_popup.png");

    EXPECT_PIXEL(shot, 20, 20, 80, 80, 80);  // the screen beneath under the veil
    EXPECT_PIXEL(shot, 300, 200, 80, 80, 80);
    EXPECT_PIXEL(shot, 40, 480, 74, 51, 32);      // the outer box
    EXPECT_PIXEL(shot, 100, 480, 242, 228, 200);  // the text box, plain beside the text
    EXPECT_PIXEL(shot, 160, 610, 154, 106, 48);   // the title plate, moved with its title to the box top
    // The text is drawn dark in the middle of its box.
    int dark = 0;
    for (int x = 180; x < 420; ++x) dark += shot.at(x, 480).r < 120;
    EXPECT_GT(dark, 10);
}

}  // namespace
