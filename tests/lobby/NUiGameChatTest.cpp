#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "LobbyScreenTest.h"
#include "engine/render/LabelTTF.h"
#include "engine/widgets/EditBox.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameChat.h"
#include "model/NGuildInfo.h"
#include "model/NMyInfo.h"
#include "net/CMyTCP.h"
#include "net/NChatInfo.h"
#include "net/NChatPacket.h"
#include "support/ScopedGlobal.h"
#include "tools/lib/StandInChatServer.h"
#include "ui/NUiResizePane.h"
#include "ui/NUiScrollView.h"

namespace {

class ChatScreenTest : public lobbytest::LobbyScreenTest {
protected:
    void SetUp() override {
        LobbyScreenTest::SetUp();
        NSingleton<CMyTCP>::ResetInstance();
        NSingleton<NChatInfo>::ResetInstance();
        g_pNStage->SetSceneType(eSCENE_TYPE_LOBBY);
    }
    void TearDown() override {
        NSingleton<CMyTCP>::ResetInstance();
        NSingleton<NChatInfo>::ResetInstance();
        LobbyScreenTest::TearDown();
    }
    // The chat screen as the lobby makes it: held by the screen manager, shown on the scene.
    NUiGameChat* Make() {
        // Made as the lobby makes it on first use.
        NUiGameLobbyMgr* mgr = g_pNLobby->GetUiGameLobbyMgr();
        NUiGameChat* screen = mgr->CreateScreen(10) ? mgr->getUiGameChat() : nullptr;
        if (!screen) return nullptr;
        scene->addChild(screen);
        screen->SetUiVisible(true);
        return screen;
    }
    static void AddLines(int type, int n, const std::string& prefix) {
        for (int i = 0; i < n; ++i) {
            stChatInfo info{type, prefix + std::to_string(i)};
            g_pNChatInfo->AddChat(info);
        }
    }
    // The shown lines, line text 0 first.
    static std::vector<std::string> Shown(const std::vector<engine::RefPtr<NUiText>>& lines) {
        std::vector<std::string> out;
        for (const auto& line : lines)
            if (line->isVisible()) out.push_back(line->GetText());
        return out;
    }
    static void Type(engine::EditBox* box, const std::string& text) {
        box->openKeyboard();
        box->insertText(text);
        box->returnKey();
    }
};

TEST_F(ChatScreenTest, LinesShowNewestAtTheBottomAndKeepTheLastThirty) {
    NUiGameChat* screen = Make();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->GetNormalLines().size(), 30u);
    ASSERT_EQ(screen->GetGuildLines().size(), 30u);
    // Every copy has tags of its own.
    std::set<int> tags;
    for (const auto* list : {&screen->GetNormalLines(), &screen->GetGuildLines()})
        for (const auto& line : *list) tags.insert(line->getTag());
    EXPECT_EQ(tags.size(), 60u);

    AddLines(eCHAT_TYPE_CHANNEL, 5, "c");
    EXPECT_EQ(Shown(screen->GetNormalLines()), (std::vector<std::string>{"c4", "c3", "c2", "c1", "c0"}));
    const auto& lines = screen->GetNormalLines();
    const float h = lines[0]->getContentSize().height;
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(lines[size_t(i)]->getPositionY(), i * h);
    auto* view = dynamic_cast<NUiScrollView*>(screen->GetFindTagUi(21));
    EXPECT_FLOAT_EQ(view->getContainerSize().height, view->getViewSize().height);

    AddLines(eCHAT_TYPE_CHANNEL, 26, "d");  // 31 in all: the oldest goes
    std::vector<std::string> shown = Shown(lines);
    ASSERT_EQ(shown.size(), 30u);
    EXPECT_EQ(shown.front(), "d25");
    EXPECT_EQ(shown.back(), "c1");
    EXPECT_FLOAT_EQ(view->getContainerSize().height, 30 * h);

    // The guild tab shows the guild list; notices go to both.
    AddLines(eCHAT_TYPE_GUILD, 2, "g");
    Tap(screen->GetFindTagUi(7));
    EXPECT_EQ(screen->GetChatTab(), 1);
    EXPECT_FALSE(view->isVisible());
    EXPECT_TRUE(screen->GetFindTagUi(24)->isVisible());
    EXPECT_EQ(Shown(screen->GetGuildLines()), (std::vector<std::string>{"g1", "g0"}));
    auto* bg = dynamic_cast<NUiResizePane*>(screen->GetFindTagUi(6));
    EXPECT_EQ(bg->GetResizeSprIdx(0), 31);
    EXPECT_EQ(dynamic_cast<NUiResizePane*>(screen->GetFindTagUi(3))->GetResizeSprIdx(0), 33);
}

// A new line is laid out alone: the line texts already showing the older lines only move up a place.
TEST_F(ChatScreenTest, ANewLineLaysOutOnlyItself) {
    NUiGameChat* screen = Make();
    ASSERT_NE(screen, nullptr);
    const auto& lines = screen->GetNormalLines();
    for (int total : {3, 30}) {
        SCOPED_TRACE(total);
        NSingleton<NChatInfo>::ResetInstance();
        AddLines(eCHAT_TYPE_CHANNEL, total, "`color;255;0;0;red` ");
        std::vector<NUiText*> before;
        for (const auto& line : lines) before.push_back(line.get());
        stChatInfo info{eCHAT_TYPE_CHANNEL, "newest"};
        g_pNChatInfo->AddChat(info);
        ASSERT_EQ(lines.size(), 30u);
        EXPECT_STREQ(lines[0]->GetText(), "newest");
        const size_t kept = std::min<size_t>(size_t(total), 29);
        for (size_t i = 0; i < kept; ++i) EXPECT_EQ(lines[i + 1].get(), before[i]) << i;
        // The text that changed went to a line text that showed nothing still needed.
        EXPECT_EQ(lines[0].get(), before[kept]);
        const float h = lines[0]->getContentSize().height;
        for (size_t i = 0; i <= kept; ++i) EXPECT_FLOAT_EQ(lines[i]->getPositionY(), float(i) * h);
        std::vector<std::string> shown = Shown(lines);
        ASSERT_EQ(shown.size(), kept + 1);
        EXPECT_EQ(shown[1], "`color;255;0;0;red` " + std::to_string(total - 1));
    }
    // Two lines with the same text each keep a line text of their own.
    NSingleton<NChatInfo>::ResetInstance();
    AddLines(eCHAT_TYPE_CHANNEL, 1, "same");
    AddLines(eCHAT_TYPE_CHANNEL, 1, "same");
    EXPECT_EQ(Shown(lines), (std::vector<std::string>{"same0", "same0"}));
    EXPECT_NE(lines[0].get(), lines[1].get());
}

TEST_F(ChatScreenTest, ReceivedMarkUpIsColouredAndBrokenMarkUpStaysPlainText) {
    NUiGameChat* screen = Make();
    ASSERT_NE(screen, nullptr);
    const std::string broken = "`color;255;0;0;unterminated";
    for (const std::string& text : {std::string("`color;255;0;0;red` plain"), broken}) {
        std::string frame = ChatPacketLine(eCHAT_TYPE_CHANNEL, text.c_str(), GetChatFixedWord());
        g_Tcp->OnRecvBytes(frame.data(), int(frame.size()));
    }
    const auto& lines = screen->GetNormalLines();
    const auto& plain = lines[0]->getTextLabel()->getRuns();
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].text, broken);
    const auto& coloured = lines[1]->getTextLabel()->getRuns();
    ASSERT_EQ(coloured.size(), 2u);
    EXPECT_EQ(coloured[0].text, "red");
    EXPECT_EQ(coloured[0].color, (engine::Color3B{255, 0, 0}));
}

TEST_F(ChatScreenTest, ChannelChoiceSendsOnlyAChangedNumber) {
    NUiGameChat* screen = Make();
    ASSERT_NE(screen, nullptr);
    testsupport::StandInChatServer server;
    ASSERT_TRUE(server.start());
    g_Tcp->AddServerInfo("127.0.0.1", server.port());
    ASSERT_TRUE(g_Tcp->Init());
    auto pump = [](const std::function<bool()>& done, int rounds = 1000) {
        for (int i = 0; i < rounds && !done(); ++i) {
            g_Tcp->Update(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    };
    ASSERT_TRUE(pump([] { return g_pNChatInfo->m_CurChannel == 1; }));
    EXPECT_EQ(Text(screen->GetFindTagUi(11)), "Channel 1");

    struct Case {
        std::string typed;
        bool sends;
        int channel;  // the channel afterwards
    };
    // The stand-in server keeps a channel for a request of 0 and answers with the channel kept.
    const Case cases[] = {
        {"1", false, 1}, {"7", true, 7}, {"7", false, 7}, {"abc", true, 7}, {"12", true, 12}};
    NUiPane* window = screen->GetFindTagUi(30);
    NUiText* current = screen->getUiTextCurChannel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Tap(screen->GetFindTagUi(12));
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(Text(screen->GetFindTagUi(37)), std::to_string(g_pNChatInfo->m_CurChannel));
        Tap(screen->GetFindTagUi(35));
        engine::EditBox* box = screen->getEditChannel();
        ASSERT_TRUE(box->hasKeyboard());
        EXPECT_EQ(box->getInputMode(), engine::kEditBoxInputModeNumeric);
        box->setText("");
        box->insertText(c.typed);
        box->returnKey();
        if (c.typed.find_first_not_of("0123456789") == std::string::npos)
            EXPECT_EQ(Text(screen->GetFindTagUi(37)), c.typed);
        else  // the numeric box takes digits only: what else a host may hand over still reads as 0
            screen->getUiTextChannelSelect()->SetText(c.typed.c_str());
        // Only the server's acknowledgement of a change rewrites the current channel.
        current->SetText("asked");
        Tap(screen->GetFindTagUi(42));
        EXPECT_FALSE(window->isVisible());
        if (!c.sends) {
            pump([] { return false; }, 50);
            EXPECT_EQ(Text(current), "asked");
        } else {
            ASSERT_TRUE(pump([&] { return Text(current) != "asked"; }));
            EXPECT_EQ(Text(current), "Channel " + std::to_string(c.channel));
        }
        EXPECT_EQ(g_pNChatInfo->m_CurChannel, c.channel);
    }
    Tap(screen->GetFindTagUi(12));
    Tap(screen->GetFindTagUi(39));
    EXPECT_FALSE(window->isVisible());
}

TEST_F(ChatScreenTest, TypedTextIsBoundedOnEntryAndClearedAfterSending) {
    NUiGameChat* screen = Make();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Text(screen->GetFindTagUi(20)), Str(1549));
    Tap(screen->GetFindTagUi(18));
    engine::EditBox* box = screen->getEditChat();
    ASSERT_TRUE(box->hasKeyboard());
    EXPECT_EQ(box->getInputMode(), engine::kEditBoxInputModeSingleLine);
    // At most fifty characters are taken.
    box->insertText(std::string(60, 'a'));
    EXPECT_EQ(box->getText(), std::string(50, 'a'));
    box->returnKey();
    EXPECT_EQ(Text(screen->GetFindTagUi(20)), std::string(50, 'a'));

    // A host that hands over more than a chat line holds is cut at a character boundary.
    const std::string e = "\xC3\xA9";
    std::string longText = std::string(510, 'b') + e;
    box->setText(longText);
    box->setMaxLength(0);
    box->setText(longText);
    screen->editBoxTextChanged(box, box->getText());
    EXPECT_EQ(Text(screen->GetFindTagUi(20)), std::string(510, 'b'));
    // Wiped out, the line shows its hint again.
    box->setText("");
    screen->editBoxTextChanged(box, box->getText());
    EXPECT_EQ(Text(screen->GetFindTagUi(20)), Str(1549));
}

// Two game clients, each with its own chat model, talk through the stand-in chat server; the first types
// on its chat screen.
TEST_F(ChatScreenTest, TwoGameClientsChatThroughTheStandInChatServer) {
    ASSERT_TRUE(testsupport::LoadStringTable({{1550, "%s: %s"}, {1554, "[%s] %s"}, {1547, "Channel %d"}}));
    g_pNMyInfo->m_NickName = "Ann";
    g_pNGuildInfo->m_MyGuild.nGuildID = 42;
    NUiGameChat* screen = Make();
    ASSERT_NE(screen, nullptr);
    testsupport::StandInChatServer server;
    ASSERT_TRUE(server.start());

    CMyTCP other;
    NChatInfo otherModel;
    // Services the second client with its own model in place, out of the lobby so it tells no screen.
    // The second player is in no guild.
    auto serviceOther = [&] {
        testsupport::ScopedGlobal<CMyTCP> tcp(g_Tcp, &other);
        testsupport::ScopedGlobal<NChatInfo> model(g_pNChatInfo, &otherModel);
        g_pNStage->SetSceneType(eSCENE_TYPE_TITLE);
        g_pNGuildInfo->m_MyGuild.nGuildID = 0;
        other.Update(0);
        g_pNGuildInfo->m_MyGuild.nGuildID = 42;
        g_pNStage->SetSceneType(eSCENE_TYPE_LOBBY);
    };
    auto pump = [&](const std::function<bool()>& done, int rounds = 1500) {
        for (int i = 0; i < rounds && !done(); ++i) {
            engine::MainQueue::getInstance().drain();
            g_Tcp->Update(0);
            serviceOther();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    };
    g_Tcp->AddServerInfo("127.0.0.1", server.port());
    ASSERT_TRUE(g_Tcp->Init());
    other.AddServerInfo("127.0.0.1", server.port());
    {
        testsupport::ScopedGlobal<NChatInfo> model(g_pNChatInfo, &otherModel);
        ASSERT_TRUE(other.Init());
    }
    ASSERT_TRUE(
        pump([&] { return g_Tcp->IsConnected() && other.IsConnected() && otherModel.m_CurChannel == 1; }));
    ASSERT_TRUE(server.waitForClients(2, 2000));

    // The first client writes on the channel tab.
    Tap(screen->GetFindTagUi(18));
    Type(screen->getEditChat(), "hello there");
    Tap(screen->GetFindTagUi(27));
    EXPECT_EQ(Text(screen->GetFindTagUi(20)), Str(1549)) << "the sent line gives way to the hint";
    EXPECT_EQ(screen->getEditChat()->getText(), "");
    ASSERT_TRUE(pump([&] { return otherModel.GetChannelChatCount() == 1; }));
    EXPECT_EQ(otherModel.GetChannelChat(0)->szText, "Ann: hello there");
    ASSERT_TRUE(pump([] { return g_pNChatInfo->GetChannelChatCount() == 1; }));
    EXPECT_EQ(Shown(screen->GetNormalLines()), std::vector<std::string>{"Ann: hello there"});

    // The second answers; then the first writes on the guild tab, which the second has not joined.
    other.SendChat(eCHAT_TYPE_CHANNEL, "Bob: hi Ann");
    ASSERT_TRUE(pump([] { return g_pNChatInfo->GetChannelChatCount() == 2; }));
    EXPECT_EQ(Shown(screen->GetNormalLines()), (std::vector<std::string>{"Bob: hi Ann", "Ann: hello there"}));
    Tap(screen->GetFindTagUi(7));
    Tap(screen->GetFindTagUi(18));
    Type(screen->getEditChat(), "guild only");
    Tap(screen->GetFindTagUi(27));
    ASSERT_TRUE(pump([] { return g_pNChatInfo->GetGuildChatCount() == 1; }));
    EXPECT_EQ(Shown(screen->GetGuildLines()), std::vector<std::string>{"[Ann] guild only"});
    pump([] { return false; }, 50);
    EXPECT_EQ(otherModel.GetGuildChatCount(), 0);
}

}  // namespace
