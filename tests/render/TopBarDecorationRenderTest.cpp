// The animation that decorates the top bar of the lobby's screens and of the new-account window, drawn
// off screen through more than a loop of its motion as each screen opens: it stays inside the frame,
// nothing drawn after it hides any of it (a ring half under the back button reads as a glitch), and it lies
// on no text.
#include <functional>

#include "RenderTestUtil.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "lobby/NUiGameFriend.h"
#include "lobby/NUiGameGotcha.h"
#include "lobby/NUiGameGuild.h"
#include "lobby/NUiGameMail.h"
#include "lobby/NUiGameMission.h"
#include "lobby/NUiGameMonster.h"
#include "lobby/NUiGameQuest.h"
#include "lobby/NUiGameShop.h"
#include "popup/NUiGamePopUpBase.h"
#include "popup/NUiGamePopUpMgr.h"
#include "support/ReadableUi.h"
#include "ui/NUiText.h"

using namespace engine;
using rendertest::Pixels;

namespace {

constexpr int kW = rendertest::DataSetScreenTest::kScreenW, kH = rendertest::DataSetScreenTest::kScreenH;

// Walks the tree parent first and adds to the caller's list, hidden texts included; Faults decides
// on every looked-at frame which of them show.
void Texts(Node* node, std::vector<NUiText*>& out) {
    if (auto* text = dynamic_cast<NUiText*>(node)) out.push_back(text);
    for (Node* c : node->getChildren()) Texts(c, out);
}

// Boxes must share more than half a unit on both axes, so ones that touch or differ by rounding
// don't count: one ending at x = 100 and one starting at 99.6 share 0.4 and pass as apart.
bool Overlap(const Rect& a, const Rect& b) {
    return std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX()) > 0.5f &&
           std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY()) > 0.5f;
}

// The largest difference among red, green and blue, with alpha left out: (10, 20, 30) against (12,
// 50, 30) gives 30.
int Channel(const Color4B& a, const Color4B& b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

std::string Describe(const Rect& r) {
    return "(" + std::to_string(int(r.getMinX())) + ", " + std::to_string(int(r.getMinY())) + ") to (" +
           std::to_string(int(r.getMaxX())) + ", " + std::to_string(int(r.getMaxY())) + ")";
}

class TopBarDecorationRender : public rendertest::DataSetScreenTest {
protected:
    void TearDown() override {
        Director::getInstance()->resetForTests();
        DataSetScreenTest::TearDown();
    }
    Pixels Read() const {
        return Pixels{m_context.getWidth(), m_context.getHeight(), m_context.readPixels()};
    }
    // Nothing is stepped here, so two calls in a row show the same moment of the animation and
    // differ just by what the caller changed between them.
    Pixels Draw(Node* root) {
        Renderer::beginFrame(Color4F(0, 0, 0, 1));
        root->visit();
        return Read();
    }
    // The decoration's sprites by themselves on black, where the scene places them.
    Pixels DrawAlone(const std::vector<Sprite*>& sprites) {
        Renderer::beginFrame(Color4F(0, 0, 0, 1));
        for (Sprite* s : sprites) {
            // A sprite visited on its own would miss its ancestors' placement, so the parent's
            // world transform goes on the stack first. It comes off again before the next sprite,
            // or the transforms would pile up.
            Node::pushVisitTransform(s->getParent()->nodeToWorldTransform());
            s->visit();
            Node::popVisitTransform();
        }
        return Read();
    }

    // What is wrong with the decoration that the node of `tag` plays, looked at every third frame for five
    // seconds (the frames between are stepped, not drawn).
    std::vector<std::string> Faults(Scene* scene, NUiGame* ui, int tag) {
        NUiPane* node = ui->GetFindTagUi(tag);
        if (!node) return {"no node of tag " + std::to_string(tag)};
        std::vector<Sprite*> sprites;
        // Looks at direct children only and leaves out the pane's own picture, which isn't part of
        // the animation. The list is made once, before the first step.
        for (Node* child : node->getChildren())
            if (auto* s = dynamic_cast<Sprite*>(child); s && s != node->getPaneSprite()) sprites.push_back(s);
        if (sprites.empty()) return {"the decoration plays nothing"};
        std::vector<NUiText*> texts;
        Texts(ui, texts);
        // A hundredth of a point of slack for rounding, no more.
        const Rect frame(-0.01f, -0.01f, kW + 0.02f, kH + 0.02f);
        std::vector<std::string> faults;
        int seen = 0;
        // A hundred looks of three steps each, 300 steps of 1/60 s in all. The limit of three
        // faults is tested between looks, so one look may still add several.
        for (int f = 3; f <= 300 && faults.size() < 3; f += 3) {
            for (int i = 0; i < 3; ++i) Director::getInstance()->getScheduler()->update(1.0f / 60.0f);
            std::vector<Sprite*> shown;
            Rect box;
            for (Sprite* s : sprites)
                if (s->isVisible() && s->getOpacity() > 0) {
                    shown.push_back(s);
                    const Rect b = testsupport::WorldBox(s);
                    // The first shown sprite replaces the default box instead of joining it, so
                    // the union covers sprites and nothing else.
                    box = shown.size() == 1 ? b : box.unionWithRect(b);
                }
            // An animation may have moments with nothing on screen; these are no fault by
            // themselves, and the count in `seen` catches one that stays blank throughout.
            if (shown.empty()) continue;
            const std::string at = "frame " + std::to_string(f) + ": ";
            if (!frame.containsPoint(box.origin) || !frame.containsPoint(Vec2(box.getMaxX(), box.getMaxY())))
                faults.push_back(at + "reaches past the frame's edge, at " + Describe(box));
            // Tested against the union of the sprites, so a text in a gap between two of them
            // counts as lain upon too. Hidden and empty texts are passed over.
            for (NUiText* t : texts)
                if (testsupport::Shown(t) && t->GetText() && *t->GetText() &&
                    Overlap(testsupport::WorldBox(t), box))
                    faults.push_back(at + "lies on the text of tag " + std::to_string(t->getTag()));

            // Three pictures of one moment: the scene with the decoration, the scene without it,
            // and the decoration alone. The sprites are made visible again before the last, which
            // would otherwise come out black, and before the animation steps on.
            const Pixels with = Draw(scene);
            for (Sprite* s : shown) s->setVisible(false);
            const Pixels without = Draw(scene);
            for (Sprite* s : shown) s->setVisible(true);
            const Pixels alone = DrawAlone(shown);
            int drawn = 0, hidden = 0;
            for (int y = std::max(0, int(box.getMinY())); y < std::min(kH, int(box.getMaxY()) + 1); ++y)
                for (int x = std::max(0, int(box.getMinX())); x < std::min(kW, int(box.getMaxX()) + 1); ++x) {
                    // Faint pixels, such as soft edges, are left out because they may hardly
                    // change the scene even when uncovered. One of (200, 160, 40) counts; if an
                    // opaque button lies over it, the scene is the same with and without the
                    // decoration, the difference is 0 and the pixel is hidden.
                    if (Channel(alone.at(x, y), Color4B(0, 0, 0, 255)) < 40) continue;
                    ++drawn;
                    hidden += Channel(with.at(x, y), without.at(x, y)) <= 2;
                }
            seen += drawn - hidden;
            if (hidden > 0)
                faults.push_back(at + std::to_string(hidden) + " of its " + std::to_string(drawn) +
                                 " pixels hidden by what is drawn after it");
        }
        // One pixel seen in any look is enough to avoid this fault.
        if (seen == 0) faults.push_back("the decoration never shows");
        return faults;
    }
};

TEST_F(TopBarDecorationRender, StaysWholeInsideTheFrameUncoveredAndOffEveryText) {
    struct Case {
        const char* name;
        std::function<NUiGame*(Scene*)> open;
        int tag;
    };
    // Each made and shown as the lobby's manager makes and shows its screens.
    auto screen = [](NUiGame* made, Scene* scene) -> NUiGame* {
        // A screen that fails to initialise never joins the scene; the null ends the whole test at
        // the assertion on `ui`.
        if (!made->Init()) return nullptr;
        scene->addChild(made);
        made->SetUiVisible(true);
        return made;
    };
    // Functions rather than finished screens, so that each is built in its turn, when its own
    // scene is already running. The number is the tag of the node that plays the decoration.
    const Case cases[] = {
        {"quest", [&](Scene* s) { return screen(new NUiGameQuest(), s); }, 550},
        {"monster", [&](Scene* s) { return screen(new NUiGameMonster(), s); }, 4},
        {"shop", [&](Scene* s) { return screen(new NUiGameShop(), s); }, 4},
        {"capsule", [&](Scene* s) { return screen(new NUiGameGotcha(), s); }, 5},
        {"friends", [&](Scene* s) { return screen(new NUiGameFriend(), s); }, 4},
        {"mail", [&](Scene* s) { return screen(new NUiGameMail(), s); }, 4},
        {"missions", [&](Scene* s) { return screen(new NUiGameMission(), s); }, 4},
        {"guild", [&](Scene* s) { return screen(new NUiGameGuild(), s); }, 157},
        {"new account",
         [](Scene* s) -> NUiGame* {
             // The popup manager is one global object, so it must be hung on the current case's
             // scene before it can show a window there.
             s->addChild(g_pNPopUpMgr, 2);
             g_pNPopUpMgr->Init();
             return g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(13), nullptr, nullptr);
         },
         66},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene* scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        RefPtr<NUiGame> ui(c.open(scene));
        ASSERT_TRUE(ui);
        // Half a second of full frames for the screen to open before Faults starts looking.
        for (int i = 0; i < 30; ++i) Director::getInstance()->mainLoop(1.0f / 60.0f);
        // Faults are reported without ending the test, so the remaining screens are still looked
        // at.
        for (const std::string& fault : Faults(scene, ui.get(), c.tag)) ADD_FAILURE() << fault;
        // The manager outlives the scene; it is emptied and detached after every case so that the
        // next one can add it to another parent.
        g_pNPopUpMgr->Clear();
        g_pNPopUpMgr->removeFromParentAndCleanup(true);
        ui->removeFromParent();
    }
}

}  // namespace
