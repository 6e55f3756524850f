// A frame of another shape than the 600 x 960 design centres the design screen between two bands: the
// backdrops of the screens and the tutorial's veil reach over those bands too.
#include "RenderTestUtil.h"
#include "app/shell/NGameApp.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "foundation/NHelper.h"
#include "foundation/NTbl.h"
#include "model/NGameConfig.h"
#include "popup/NUiGamePopUpTutorial.h"
#include "support/ModelFixtures.h"
#include "ui/NUiGame.h"

using namespace engine;

namespace {

struct Shape {
    int width, height;
};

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
        testsupport::ResetModelState();
        Director::getInstance()->resetForTests();
        FileUtils::getInstance().setSearchPaths({});
        Scissor::reset();
        AutoreleasePool::getInstance().clear();
        TextureCache::getInstance().resetForTests();
        m_context.destroy();
    }
    // The frame's corners, in the bands above and below the design screen.
    std::vector<Color4B> Edges(Node* root) {
        Renderer::beginFrame(Color4F(1, 1, 1, 1));
        root->visit();
        const int w = m_context.getWidth(), h = m_context.getHeight();
        rendertest::Pixels shot{w, h, m_context.readPixels()};
        return {shot.at(w / 2.0f, 1), shot.at(w / 2.0f, h - 2.0f), shot.at(1, h / 2.0f),
                shot.at(w - 2.0f, h / 2.0f)};
    }
    OffscreenContext m_context;
};

TEST_P(FrameShapeRender, TheLobbysBackdropAndTheTutorialsVeilCoverTheWholeFrame) {
    Scene* scene = Scene::create();
    RefPtr<NUiGame> lobby(new NUiGame());
    lobby->Init();
    ASSERT_TRUE(lobby->Load("gui_qb_lobby.ngui"));
    NHelper::SetNodePosByResloution(lobby.get());
    scene->addChild(lobby.get());
    for (const Color4B& c : Edges(scene))
        EXPECT_TRUE(rendertest::near(c, 0x1b, 0x26, 0x31, 2)) << rendertest::describe(c);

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

INSTANTIATE_TEST_SUITE_P(Shapes, FrameShapeRender, ::testing::Values(Shape{540, 1080}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
