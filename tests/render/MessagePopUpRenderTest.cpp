// The message popup from the sample data set, drawn off screen over a lit screen: the veil darkens what is
// beneath, the box and its plate sit in the middle, a one-button type shows only its confirm button; its
// title plate shows only over a title.
#include <functional>

#include "RenderTestUtil.h"
#include "engine/base/MainQueue.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "foundation/NTbl.h"
#include "model/NGameConfig.h"
#include "popup/NUiGamePopUp.h"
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

// Every type of the catalogue that is a message window, opened in each way the game opens one: the plate
// of the title is drawn only under a title, wherever the window's text puts it.
TEST_F(MessagePopUpRender, EveryMessageTypeShowsItsTitlePlateOnlyUnderATitle) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    scene->addChild(g_pNPopUpMgr, 2);
    g_pNPopUpMgr->Init();
    const std::string words = "The stamina is full.";
    const struct {
        const char* how;
        std::function<NUiGamePopUpBase*(eUI_POPUP_TYPE)> open;
        bool titled;
    } openings[] = {
        {"with no title", [&](eUI_POPUP_TYPE t) { return g_pNPopUpMgr->AddPopUp(t, nullptr, words.c_str()); },
         false},
        {"with an empty title",
         [&](eUI_POPUP_TYPE t) { return g_pNPopUpMgr->AddPopUp(t, "", words.c_str()); }, false},
        {"from a string of the table", [](eUI_POPUP_TYPE t) { return g_pNPopUpMgr->AddPopUp(t, 171); },
         false},
        {"with a title", [&](eUI_POPUP_TYPE t) { return g_pNPopUpMgr->AddPopUp(t, "Notice", words.c_str()); },
         true},
    };
    int messages = 0;
    for (int type = 1; type <= eUI_POPUP_TYPE_MAX; ++type)
        for (const auto& o : openings) {
            SCOPED_TRACE("type " + std::to_string(type) + " " + o.how);
            auto* popup = dynamic_cast<NUiGamePopUp*>(o.open(eUI_POPUP_TYPE(type)));
            if (popup && popup->getUiResizeTitle()) {
                messages += !o.titled;
                // Through its opening slide in a few long frames.
                for (int i = 0; i < 3; ++i) Director::getInstance()->mainLoop(0.2f);
                Renderer::beginFrame(Color4F(0, 0, 0, 1));
                scene->visit();
                Pixels shot{m_context.getWidth(), m_context.getHeight(), m_context.readPixels()};
                const Rect plate = popup->getUiResizeTitle()->worldBoundingBox();
                int lit = 0;
                for (int y = int(plate.getMinY()) + 2; y < int(plate.getMaxY()) - 2; ++y)
                    for (int x = int(plate.getMinX()) + 2; x < int(plate.getMaxX()) - 2; ++x)
                        lit += rendertest::near(shot.at(x, y), 154, 106, 48, 6);
                if (o.titled)
                    EXPECT_GT(lit, 1000) << "the title has no plate";
                else
                    EXPECT_EQ(lit, 0) << "an empty plate stands over the window";
            }
            g_pNPopUpMgr->Clear();
        }
    EXPECT_GT(messages, 40) << "the catalogue's message windows were not found";
}

}  // namespace
