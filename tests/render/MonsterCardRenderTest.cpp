// The monster card drawn from the data set: what a player reads of the monster on it.
#include "RenderTestUtil.h"
#include "app/shell/NGameApp.h"
#include "engine/base/MainQueue.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "foundation/NTbl.h"
#include "model/NAccountRecord.h"
#include "popup/NUiGamePopUpInfo.h"
#include "popup/NUiGamePopUpMgr.h"
#include "support/ModelFixtures.h"
#include "ui/NUiNode.h"

using namespace engine;

namespace {

// Even when SetUp skips or fails, googletest still runs TearDown, so the clean-up has to cope with
// a fixture that was only partly set up.
class MonsterCardRender : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        if (!m_context.create(600, 960, &error))
            GTEST_SKIP() << "no off-screen GL context (EGL surfaceless, Mesa): " << error;
        // The test reads pixels at world positions without converting them, so the frame must have
        // the same 600 x 960 size as the picture.
        NGameApp::ApplyFrameSize(600, 960);
        Director::getInstance()->onSurfaceCreated();
        const std::string failed = rendertest::UseDataSet();
        ASSERT_TRUE(failed.empty()) << failed;
    }
    void TearDown() override {
        // A width of zero stands for a context that was not created; the popup manager and the
        // queue are then left alone.
        if (m_context.getWidth() > 0) {
            g_pNPopUpMgr->Clear();
            // The manager is shared between tests, so it leaves this scene before the director is
            // reset and can be added to another one later.
            g_pNPopUpMgr->removeFromParentAndCleanup(true);
            MainQueue::getInstance().clear();
        }
        Director::getInstance()->resetForTests();
        rendertest::LeaveDataSet();
        m_context.destroy();
    }
    OffscreenContext m_context;
};

// The attribute pane shows the picture of the monster's own attribute, one species of each attribute.
TEST_F(MonsterCardRender, TheAttributePaneShowsTheMonstersAttribute) {
    struct Case {
        int attribute;
        int r, g, b;
    };
    // Each row pairs an attribute with the colour expected at the pane's centre: attribute 0
    // expects (232, 80, 58), matched with a tolerance of 8.
    const Case cases[] = {{0, 0xe8, 0x50, 0x3a},
                          {1, 0x3a, 0x8e, 0xe8},
                          {2, 0x4c, 0xb8, 0x4c},
                          {3, 0xf2, 0xd0, 0x4b},
                          {4, 0x8a, 0x4c, 0xc8}};
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    scene->addChild(g_pNPopUpMgr, 2);
    g_pNPopUpMgr->Init();
    for (const Case& c : cases) {
        const TblChar* species = nullptr;
        // The search ends at the first row with the attribute; with no such row, species stays
        // null and the assertion below stops the test before it is dereferenced.
        for (int i = 0; i < g_pNTblChar->GetCount() && !species; ++i)
            if (const TblChar* row = g_pNTblChar->GetRecordOrder(i); int(row->eAttribute) == c.attribute)
                species = row;
        ASSERT_NE(species, nullptr) << "no species of attribute " << c.attribute << " in the data set";
        // Opened as a long press in the monster box opens it.
        auto* card =
            dynamic_cast<NUiGamePopUpInfo*>(g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(6), nullptr, nullptr));
        ASSERT_NE(card, nullptr);
        stPlayerInfo monster;
        monster.nTableID = species->nID;
        card->SetInfo(monster, false, true, false);
        // Forty steps of 1/60 s give about 0.67 s for the opening to end before the pane's
        // position and colour are read.
        for (int i = 0; i < 40; ++i) Director::getInstance()->mainLoop(1.0f / 60);
        // Magenta is far from all five expected colours, so a pane that draws nothing cannot pass
        // by showing the background.
        Renderer::beginFrame(Color4F(1, 0, 1, 1));
        scene->visit();
        const rendertest::Pixels shot{m_context.getWidth(), m_context.getHeight(), m_context.readPixels()};
        const Vec2 at = NUiNode::WorldCentre(card->GetFindTagUi(23));
        EXPECT_TRUE(rendertest::near(shot.at(at.x, at.y), c.r, c.g, c.b, 8))
            << "attribute " << c.attribute << ": " << rendertest::describe(shot.at(at.x, at.y));
        // The cases share one scene and manager, so this card is closed and given time to go
        // before the next opens under the same type.
        g_pNPopUpMgr->ClosePopUp(eUI_POPUP_TYPE(6));
        for (int i = 0; i < 40; ++i) Director::getInstance()->mainLoop(1.0f / 60);
    }
}

}  // namespace
