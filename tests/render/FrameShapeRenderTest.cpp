// A frame of another shape than the 600 x 960 design centres the design screen between two bands: the
// backdrops of the screens and the tutorial's veil reach over those bands too.
#include <filesystem>

#include "RenderTestUtil.h"
#include "app/shell/NGameApp.h"
#include "battle/NUiGameBuff.h"
#include "battle/NUiGameMobHp.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "foundation/NHelper.h"
#include "foundation/NTbl.h"
#include "lobby/NUiGameQuest.h"
#include "model/NGameConfig.h"
#include "model/NMyInfo.h"
#include "popup/NUiGamePopUpCharSelect.h"
#include "popup/NUiGamePopUpTutorial.h"
#include "support/Finger.h"
#include "support/FrameShapes.h"
#include "support/ModelFixtures.h"
#include "ui/NUiGame.h"
#include "ui/NUiNode.h"

using namespace engine;

namespace {

using testsupport::Shape;

class FrameShapeRender : public ::testing::TestWithParam<Shape> {
protected:
    void SetUp() override {
        const Shape shape = GetParam();
        std::string error;
        if (!m_context.create(shape.width, shape.height, &error))
            GTEST_SKIP() << "no off-screen GL context (EGL surfaceless, Mesa): " << error;
        NGameApp::ApplyFrameSize(float(shape.width), float(shape.height));
        Director::getInstance()->onSurfaceCreated();
        const std::string failed = rendertest::UseDataSet();
        ASSERT_TRUE(failed.empty()) << failed;
    }
    void TearDown() override {
        Director::getInstance()->resetForTests();
        rendertest::LeaveDataSet();
        m_context.destroy();
    }
    // The middle of the upper band and of the side bands, where the frame has them (the lower band holds the
    // menu bar).
    std::vector<Color4B> Edges(Node* root) {
        const rendertest::Pixels shot = Draw(root);
        const int w = shot.width, h = shot.height;
        std::vector<Color4B> edges;
        if (NUiNode::FrameBands().height > 0) edges.push_back(shot.at(w / 2.0f, h - 2.0f));
        if (NUiNode::FrameBands().width > 0) {
            edges.push_back(shot.at(1, h / 2.0f));
            edges.push_back(shot.at(w - 2.0f, h / 2.0f));
        }
        return edges;
    }
    rendertest::Pixels Draw(Node* root) {
        Renderer::beginFrame(Color4F(1, 0, 1, 1));
        root->visit();
        return rendertest::Pixels{m_context.getWidth(), m_context.getHeight(), m_context.readPixels()};
    }
    // Where a band leaves the window bare (the clear colour) next to a design-screen edge that shows
    // something: each side's band is looked at every few pixels along that side.
    std::vector<std::string> BareBands(const rendertest::Pixels& shot) {
        const int w = shot.width, h = shot.height;
        const float perPoint = w / Director::getInstance()->getVisibleSize().width;
        const float bx = NUiNode::FrameBands().width * perPoint, by = NUiNode::FrameBands().height * perPoint;
        auto bare = [&](float x, float y) { return rendertest::near(shot.at(x, y), 255, 0, 255, 2); };
        std::vector<std::string> faults;
        auto look = [&](const char* side, float ix, float iy, float ox, float oy) {
            if (!bare(ix, iy) && bare(ox, oy))
                faults.push_back(std::string(side) + " band bare at (" + std::to_string(int(ox)) + ", " +
                                 std::to_string(int(oy)) + ")");
        };
        for (float x = bx + 2; by >= 1 && x < w - bx - 2; x += 9) {
            look("lower", x, by + 2, x, 1);
            look("upper", x, h - by - 3, x, h - 2.0f);
        }
        for (float y = by + 2; bx >= 1 && y < h - by - 2; y += 9) {
            look("left", bx + 2, y, 1, y);
            look("right", w - bx - 3, y, w - 2.0f, y);
        }
        return faults;
    }
    OffscreenContext m_context;
};

// Every layout of the data set as it opens: wherever it shows something at the design screen's edge, the band
// beyond that edge is not left bare.
TEST_P(FrameShapeRender, NoLayoutLeavesABandBareNextToWhatItShowsAtTheEdge) {
    const char* build = std::getenv("QB_BINARY_DIR");
    std::vector<std::string> layouts;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(build ? build : ".") + "/Res"))
        if (entry.path().extension() == ".ngui") layouts.push_back(entry.path().filename().string());
    // Pieces drawn over a unit in battle, not screens of their own.
    std::erase(layouts, NUiGameMobHp::kLayout);
    std::erase(layouts, NUiGameBuff::kLayout);
    ASSERT_GT(layouts.size(), 40u);
    for (const std::string& name : layouts) {
        RefPtr<NUiGame> ui(new NUiGame());
        ui->Init();
        ASSERT_TRUE(ui->Load(name.c_str())) << name;
        NHelper::SetNodePosByResloution(ui.get());
        const std::vector<std::string> faults = BareBands(Draw(ui.get()));
        EXPECT_TRUE(faults.empty()) << name << ": " << faults.size() << " bare, first " << faults.front();
    }
}

TEST_P(FrameShapeRender, TheLobbysBackdropAndTheTutorialsVeilCoverTheWholeFrame) {
    Scene* scene = Scene::create();
    RefPtr<NUiGame> lobby(new NUiGame());
    lobby->Init();
    ASSERT_TRUE(lobby->Load("gui_qb_lobby.ngui"));
    NHelper::SetNodePosByResloution(lobby.get());
    scene->addChild(lobby.get());
    for (const Color4B& c : Edges(scene))
        EXPECT_TRUE(rendertest::near(c, 0x1b, 0x26, 0x31, 2)) << rendertest::describe(c);
    // Beside the design screen the menu bar reaches on to the window's edges: the side bands show it, no
    // stray strip of the backdrop or of the bar.
    if (NUiNode::FrameBands().width > 0) {
        const rendertest::Pixels shot = Draw(scene);
        const float perPoint = shot.width / Director::getInstance()->getVisibleSize().width;
        for (float x : {1.0f, shot.width - 2.0f})
            for (float y : {2.0f, 50.0f, 97.0f})
                EXPECT_TRUE(rendertest::near(shot.at(x, y * perPoint), 0x22, 0x22, 0x22, 2))
                    << "(" << x << ", " << y << "): " << rendertest::describe(shot.at(x, y * perPoint));
    }

    RefPtr<NUiGamePopUpTutorial> tutorial(new NUiGamePopUpTutorial());
    ASSERT_TRUE(tutorial->Init(eUI_POPUP_TYPE(43)));
    // A step without a target, its veil on: nothing is left out of it.
    tutorial->SetTutorialType(eTUTORIAL_TYPE(17));
    tutorial->getpBackDark()->setVisible(true);
    NHelper::SetNodePosByResloution(tutorial.get());
    scene->addChild(tutorial.get());
    // The backdrop under a veil of 70 % black.
    for (const Color4B& c : Edges(scene))
        EXPECT_TRUE(rendertest::near(c, 0x1b * 3 / 10, 0x26 * 3 / 10, 0x31 * 3 / 10, 4))
            << rendertest::describe(c);
}

// The new-account window's confirmation dims the whole page beneath it: the bands beside that page are
// dimmed as much as the page's own edge.
TEST_P(FrameShapeRender, TheNewAccountConfirmationDimsTheBandsAsItDimsThePage) {
    RefPtr<NUiGamePopUpCharSelect> window(new NUiGamePopUpCharSelect());
    ASSERT_TRUE(window->Init(eUI_POPUP_TYPE(13)));
    window->SetUiVisible(true);
    window->GoCharSelect();
    window->SetSubUiType(2);
    ASSERT_TRUE(window->GetCharPage(2)->isVisible());
    NHelper::SetNodePosByResloution(window.get());
    const rendertest::Pixels shot = Draw(window.get());
    const int w = shot.width;
    const float perPoint = w / Director::getInstance()->getVisibleSize().width;
    const float bx = NUiNode::FrameBands().width * perPoint, by = NUiNode::FrameBands().height * perPoint;
    // Beside the page's lower corners and below them, clear of the confirmation box in its middle.
    struct Look {
        float insideX, insideY, bandX, bandY;
    };
    std::vector<Look> looks;
    if (by >= 1)
        for (float x : {bx + 4, w - bx - 5}) looks.push_back({x, by + 4, x, 1});
    if (bx >= 1)
        for (float y : {by + 4, by + 200}) {
            looks.push_back({bx + 4, y, 1, y});
            looks.push_back({w - bx - 5, y, w - 2.0f, y});
        }
    for (const Look& l : looks) {
        const Color4B page = shot.at(l.insideX, l.insideY), band = shot.at(l.bandX, l.bandY);
        EXPECT_TRUE(rendertest::near(band, page.r, page.g, page.b, 2))
            << "band at (" << l.bandX << ", " << l.bandY << ") " << rendertest::describe(band) << ", page "
            << rendertest::describe(page);
    }
}

// The first world's stage list, opened from the world map as a player opens it: its stage pictures reach
// both edges of the design screen alike, so no strip of the backdrop shows beside them on one side.
TEST_P(FrameShapeRender, TheStageListsPicturesReachBothEdgesOfTheScreen) {
    for (int step = 0; step < NUiGamePopUpTutorial::kStepCount; ++step)
        g_pNMyInfo->SetAlreadyTutorial(step, false);
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    RefPtr<NUiGameQuest> quest(new NUiGameQuest());
    ASSERT_TRUE(quest->Init());
    NHelper::SetNodePosByResloution(quest.get());
    scene->addChild(quest.get());
    auto frames = [](int n) {
        for (int i = 0; i < n; ++i) Director::getInstance()->mainLoop(1.0f / 60.0f);
    };
    quest->SetUiVisible(true);
    frames(40);
    ASSERT_FALSE(quest->GetNormalWorlds().empty());
    testsupport::Finger([&] { frames(1); }).Tap(quest->GetNormalWorlds()[0].button);
    frames(40);
    ASSERT_EQ(quest->m_SubUiType, NUiGameQuest::eQUEST_SUB_NORMAL_STAGE);
    ASSERT_FALSE(quest->GetNormalStages().empty());
    NUiPane* picture = quest->GetNormalStages()[0].image;
    ASSERT_NE(picture, nullptr);

    const rendertest::Pixels shot = Draw(scene);
    const float perPoint = shot.width / Director::getInstance()->getVisibleSize().width;
    const float left = NUiNode::FrameBands().width, right = left + 600;
    const float y = testsupport::Finger::Centre(picture).y;
    const Color4B atLeft = shot.at((left + 2) * perPoint, y * perPoint);
    const Color4B atRight = shot.at((right - 3) * perPoint, y * perPoint);
    EXPECT_TRUE(rendertest::near(atRight, atLeft.r, atLeft.g, atLeft.b, 2))
        << "left edge " << rendertest::describe(atLeft) << ", right edge " << rendertest::describe(atRight);
    quest->removeFromParent();
}

INSTANTIATE_TEST_SUITE_P(Shapes, FrameShapeRender, testsupport::FrameShapes(), testsupport::ShapeName);

}  // namespace
