// Every message window of the sample data set keeps its text inside its boxes and its boxes on the frame:
// the longest text each type can show, in each of the five languages, drawn off screen.
#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "RenderTestUtil.h"
#include "engine/base/MainQueue.h"
#include "engine/render/LabelTTF.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "foundation/NHelper.h"
#include "foundation/NTbl.h"
#include "model/NGameConfig.h"
#include "popup/NUiGamePopUp.h"
#include "popup/NUiGamePopUpMgr.h"
#include "support/ModelFixtures.h"
#include "ui/NUiButton.h"
#include "ui/NUiText.h"

using namespace engine;
using rendertest::Pixels;

namespace {

constexpr int kW = 600, kH = 960;

// The message types and the string-table texts their openers put in them; a type with none of its own
// (a notice of any text, or one nothing opens) is tried with the longest texts of the whole table.
struct MessageType {
    int type;
    std::vector<int> ids;
};
const std::vector<MessageType> kTypes = {
    {1, {}},
    {2, {1703}},
    {7, {171}},
    {12, {144}},
    {14, {182}},
    {15, {176}},
    {16, {1029, 1030, 1025}},
    {17, {}},
    {18, {}},
    {19, {}},
    {20, {1142}},
    {24, {1129}},
    {25, {1130}},
    {26, {}},
    {27, {1132}},
    {28, {1144}},
    {29, {1145}},
    {30, {1150}},
    {31, {1151}},
    {32, {1152, 1717}},
    {33, {1153}},
    {34, {}},
    {35, {}},
    {36, {1161}},
    {37, {1163}},
    {38, {1296}},
    {42, {1224, 1645}},
    {45, {1268}},
    {47, {1012}},
    {49, {}},
    {54, {1531}},
    {55, {1540}},
    {56, {1577}},
    {57, {1538}},
    {58, {1537}},
    {60, {}},
    {61, {1668}},
    {67, {1706, 1707}},
    {68, {1710}},
    {69, {1711}},
    {70, {1708}},
    {71, {1709}},
    {72, {1152}},
    {74, {1719}},
    {75, {1728}},
    {76, {1731}},
    {77, {}},
    {78, {}},
};
constexpr int kLanguages[] = {eLANGUAGE_TYPE_EN, eLANGUAGE_TYPE_KR, eLANGUAGE_TYPE_JP, eLANGUAGE_TYPE_CHNTRD,
                              eLANGUAGE_TYPE_CHNSIM};

// A format's conversions filled with long values, as an opener fills them at its widest.
std::string Filled(const std::string& format) {
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        size_t j = i + 1;
        while (j < format.size() && std::string("-+ #0123456789.l").find(format[j]) != std::string::npos) ++j;
        if (j >= format.size()) break;
        switch (format[j]) {
            case '%':
                out += '%';
                break;
            case 's':
                out += "WWWWWWWWWWWW";
                break;
            case 'f':
                out += "99999.99";
                break;
            default:
                out += "9,999,999";
                break;
        }
        i = j;
    }
    return out;
}

// The texts a type is tried with: its own at their longest, or the longest (and the most broken) of all.
std::vector<std::string> TextsOf(const MessageType& t) {
    std::vector<std::string> texts;
    if (!t.ids.empty()) {
        for (int id : t.ids) texts.push_back(Filled(g_pNTblString->GetString(id)));
        return texts;
    }
    std::string longest, mostLines;
    for (int pos = 0; const TblString* row = g_pNTblString->GetRecordOrder(pos); ++pos) {
        const std::string text = Filled(g_pNTblString->GetString(row->nID));
        if (NHelper::GetUtf8Count(text.c_str()) > NHelper::GetUtf8Count(longest.c_str())) longest = text;
        if (NHelper::GetLineBreakCount(text.c_str()) > NHelper::GetLineBreakCount(mostLines.c_str()))
            mostLines = text;
    }
    texts.push_back(longest);
    if (!mostLines.empty() && mostLines != longest) texts.push_back(mostLines);
    return texts;
}

// A node's rectangle on the design frame.
Rect FrameRect(const Node* node) {
    const Size size = node->getContentSize();
    const Vec2 a = node->convertToWorldSpace(Vec2(0, 0));
    const Vec2 b = node->convertToWorldSpace(Vec2(size.width, size.height));
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

bool Inside(const Rect& inner, const Rect& outer, float slack = 0.5f) {
    return inner.getMinX() >= outer.getMinX() - slack && inner.getMaxX() <= outer.getMaxX() + slack &&
           inner.getMinY() >= outer.getMinY() - slack && inner.getMaxY() <= outer.getMaxY() + slack;
}

std::string Describe(const Rect& r) {
    return "(" + std::to_string(int(r.getMinX())) + ", " + std::to_string(int(r.getMinY())) + ") to (" +
           std::to_string(int(r.getMaxX())) + ", " + std::to_string(int(r.getMaxY())) + ")";
}

class MessagePopUpFit : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        if (!m_context.create(kW, kH, &error))
            GTEST_SKIP() << "no off-screen GL context (EGL surfaceless, Mesa): " << error;
        Director::getInstance()->resetForTests();
        Renderer::setProjection(Rect(0, 0, kW, kH));
        Renderer::setViewport(Rect(0, 0, kW, kH));
        Renderer::onSurfaceCreated();
        const char* build = std::getenv("QB_BINARY_DIR");
        auto& files = FileUtils::getInstance();
        files.setDataRoot(rendertest::tempDir());
        files.setSearchPaths({std::string(build ? build : ".") + "/Res/"});
        testsupport::ResetModelState();
        NGameConfig::ResetInstance();
        m_Scene = Scene::create();
        Director::getInstance()->runWithScene(m_Scene);
        m_Scene->addChild(g_pNPopUpMgr, 2);
        g_pNPopUpMgr->Init();
        m_Running = true;
    }
    void TearDown() override {
        if (m_Running) {
            g_pNPopUpMgr->Clear();
            g_pNPopUpMgr->removeFromParentAndCleanup(true);
            Director::getInstance()->resetForTests();
            MainQueue::getInstance().clear();
        }
        NTblClearAll();
        NGameConfig::ResetInstance();
        rendertest::LeaveDataSet();
        m_context.destroy();
    }
    static bool LoadStrings(int language) {
        NTblClearAll();
        g_pNGameConfig->SetLanguage(language, true);
        for (const NTblFile& f : g_NTblFiles)
            if (std::string(f.name) == "tb_String.tbl") return f.load(f.name);
        return false;
    }
    Pixels Draw() {
        Renderer::beginFrame(Color4F(0, 0, 0, 1));
        m_Scene->visit();
        return Pixels{m_context.getWidth(), m_context.getHeight(), m_context.readPixels()};
    }

    // Opens the window with the text, lets its opening slide end and checks what it drew.
    void Check(int type, const std::string& text) {
        auto* popup =
            dynamic_cast<NUiGamePopUp*>(g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(type), nullptr, text.c_str()));
        ASSERT_NE(popup, nullptr);
        for (int i = 0; i < 40; ++i) Director::getInstance()->getScheduler()->update(1.0f / 60);
        NUiPane* outer = popup->getUiPaneMainBg();
        NUiPane* inner = popup->getUiPaneSubBg();
        LabelTTF* label = popup->getUiTextContents() ? popup->getUiTextContents()->getTextLabel() : nullptr;
        ASSERT_TRUE(outer && inner && label);

        const Rect frame(0, 0, kW, kH), outerRect = FrameRect(outer), innerRect = FrameRect(inner);
        EXPECT_TRUE(Inside(outerRect, frame)) << "outer box " << Describe(outerRect);
        EXPECT_TRUE(Inside(innerRect, outerRect)) << "inner box " << Describe(innerRect);
        for (NUiButton* button : {popup->getUiBtnLeft(), popup->getUiBtnRight()})
            if (button && button->isVisible())
                EXPECT_TRUE(Inside(FrameRect(button), frame)) << "button " << Describe(FrameRect(button));

        // The boxes are drawn at the size laid out: their colours reach into their corners and along their
        // edges, and the outer box's stretched middle keeps its colour up to its edge pieces.
        const Pixels shot = Draw();
        auto edges = [](const Rect& r, float in) {
            const float left = r.getMinX() + in, right = r.getMaxX() - in - 1, bottom = r.getMinY() + in,
                        top = r.getMaxY() - in - 1;
            return std::vector<Vec2>{{left, bottom},      {left, top},           {right, bottom},
                                     {right, top},        {r.getMidX(), bottom}, {r.getMidX(), top},
                                     {left, r.getMidY()}, {right, r.getMidY()}};
        };
        for (const Vec2& p : edges(innerRect, 5)) EXPECT_PIXEL(shot, p.x, p.y, 242, 228, 200);
        for (const Vec2& p : edges(outerRect, 5)) EXPECT_PIXEL(shot, p.x, p.y, 74, 51, 32);
        for (float in : {17.0f, 22.0f})
            for (const Vec2& p : {Vec2(outerRect.getMinX() + in, outerRect.getMidY()),
                                  Vec2(outerRect.getMaxX() - in - 1, outerRect.getMidY()),
                                  Vec2(outerRect.getMinX() + in, outerRect.getMinY() + in),
                                  Vec2(outerRect.getMaxX() - in - 1, outerRect.getMaxY() - in - 1)})
                EXPECT_PIXEL(shot, p.x, p.y, 74, 51, 32);

        // The glyphs: what the text adds to the picture lies inside the inner box.
        label->setVisible(false);
        const Pixels bare = Draw();
        label->setVisible(true);
        int minX = kW, minY = kH, maxX = -1, maxY = -1;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const Color4B a = shot.at(float(x), float(y)), c = bare.at(float(x), float(y));
                if (a.r == c.r && a.g == c.g && a.b == c.b) continue;
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
        ASSERT_GE(maxX, 0) << "no text drawn";
        const Rect glyphs(float(minX), float(minY), float(maxX - minX + 1), float(maxY - minY + 1));
        EXPECT_TRUE(Inside(glyphs, innerRect, 1.0f))
            << "glyphs " << Describe(glyphs) << " inner box " << Describe(innerRect);
        g_pNPopUpMgr->Clear();
    }

    OffscreenContext m_context;
    Scene* m_Scene = nullptr;
    bool m_Running = false;
};

TEST_F(MessagePopUpFit, TheLongestTextOfEveryTypeStaysInItsBoxInEveryLanguage) {
    for (int language : kLanguages) {
        ASSERT_TRUE(LoadStrings(language));
        for (const MessageType& t : kTypes)
            for (const std::string& text : TextsOf(t)) {
                SCOPED_TRACE("language " + std::to_string(language) + ", type " + std::to_string(t.type) +
                             ": " + text);
                Check(t.type, text);
                if (HasFatalFailure()) return;
            }
    }
}

// One line too wide for the frame wraps at its spaces and grows the boxes in height, not in width.
TEST_F(MessagePopUpFit, AWideLineWrapsAndTheBoxesGrowInHeight) {
    ASSERT_TRUE(LoadStrings(eLANGUAGE_TYPE_EN));
    std::string wide;
    for (int i = 0; i < 120; ++i) wide += "word ";
    auto* popup =
        dynamic_cast<NUiGamePopUp*>(g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(1), nullptr, wide.c_str()));
    ASSERT_NE(popup, nullptr);
    LabelTTF* label = popup->getUiTextContents()->getTextLabel();
    ASSERT_GT(label->getLines().size(), 1u);
    for (const std::string& line : label->getLines()) EXPECT_NE(line.find("word"), std::string::npos) << line;
    EXPECT_LE(popup->getUiPaneMainBg()->getContentSize().width, float(kW));
    EXPECT_GT(popup->getUiPaneSubBg()->getContentSize().height, NUiGamePopUp::kMinHeight);
    // A Chinese line has no spaces: it breaks between its characters.
    std::string chinese;
    for (int i = 0; i < 40; ++i) chinese += "怪兽";
    popup->SetContentsText(chinese.c_str());
    EXPECT_GT(label->getLines().size(), 1u);
    EXPECT_LE(label->getContentSize().width, NUiGamePopUp::kMaxTextWidth);
}

}  // namespace
