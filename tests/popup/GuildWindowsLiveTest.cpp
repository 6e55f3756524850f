/*
 * Founds a guild by tapping through the create window, then buys its first skill with gems, and
 * after both steps compares what the server holds with what the client model and windows show. The
 * second half depends on the first, because the skill lookup uses the id of the guild just
 * founded. Settle() comes before both reads of the server state, so the comparison runs once the
 * exchange is over.
 */
#include <string>

#include "model/NGuildInfo.h"
#include "model/NMyInfo.h"
#include "popup/NUiGamePopUpGuildCreate.h"
#include "popup/NUiGamePopUpGuildSkill.h"
#include "popup/NUiGamePopUpMgr.h"
#include "support/LiveGame.h"

namespace {

// The guild windows driven through their own handlers against the in-process stand-in.
class GuildWindowsLive : public testsupport::LiveGame {
protected:
    // Searches a state snapshot by guild id. When no entry matches, the result is a default Value,
    // so a missing guild shows up as failed field checks in the test.
    static NJson::Value Guild(const NJson::Value& state, int id) {
        for (const NJson::Value& g : state["guilds"])
            if (g["GuildID"].asInt() == id) return g;
        return NJson::Value();
    }
};

TEST_F(GuildWindowsLive, ACreatedGuildIsTheServersAndItsFirstSkillIsBoughtWithGems) {
    ASSERT_TRUE(EnterLobby());
    // Read before the purchase, since the cost is checked as a difference from this balance.
    const int gems = g_pNMyInfo->m_Cash;
    auto* create = dynamic_cast<NUiGamePopUpGuildCreate*>(
        g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_GUILD_CREATE, nullptr, nullptr));
    ASSERT_NE(create, nullptr);
    create->SetCreateMode(true);

    const std::string name =
        "\xea\xb8\xb0\xec\x82\xac\xeb\x8b\xa8Knights";  // ten characters, three of them Korean
    Tap(create->GetFindTagUi(7));
    ASSERT_TRUE(create->getpEditName()->hasKeyboard());
    create->getpEditName()->insertText(name);
    create->getpEditName()->returnKey();
    Tap(create->GetFindTagUi(30));
    create->getpEditNotice()->insertText("no cheat here");
    create->getpEditNotice()->closeKeyboard();
    Tap(create->GetFindTagUi(21));
    Tap(create->GetFindTagUi(21));  // join level 3
    Tap(create->GetFindTagUi(27));  // status 1
    Tap(create->GetFindTagUi(39));
    ASSERT_TRUE(Settle()) << LastWords();

    NJson::Value state = ServerState();
    const int id = state["guild"].asInt();
    ASSERT_GT(id, 0) << AskedFor();
    NJson::Value guild = Guild(state, id);
    EXPECT_EQ(guild["Name"].asString(), name);
    EXPECT_EQ(guild["LimitLev"].asInt(), 3);
    EXPECT_EQ(guild["status"].asInt(), 1);
    EXPECT_EQ(guild["noti"].asString(), "no *** here");
    EXPECT_EQ(guild["masterUID"].asInt(), g_pNMyInfo->GetUID());
    EXPECT_EQ(g_pNGuildInfo->m_MyGuild.nGuildID, id);
    EXPECT_EQ(g_pNGuildInfo->m_MyGuild.Name, name);
    EXPECT_TRUE(g_pNGuildInfo->IsGuildMaster());
    EXPECT_EQ(g_pNMyInfo->m_Cash, gems - NUiGamePopUpGuildCreate::kCreateCash);
    EXPECT_EQ(g_pNPopUpMgr->GetPopUp(eUI_POPUP_TYPE_GUILD_CREATE), nullptr);  // the answer closed it

    auto* skills = dynamic_cast<NUiGamePopUpGuildSkill*>(
        g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE_GUILD_SKILL, nullptr, nullptr));
    ASSERT_NE(skills, nullptr);
    Tap(skills->GetSkillItem(0).m_Slot[0].getUiBtn());
    ASSERT_TRUE(skills->getUiPaneBuy()->isVisible());
    Tap(skills->GetFindTagUi(49));
    ASSERT_TRUE(Settle()) << LastWords();
    // The state is fetched again here because the earlier snapshot was taken before the skill was
    // bought.
    EXPECT_EQ(Guild(ServerState(), id)["skills"][0].asInt(), 1);
    EXPECT_EQ(g_pNGuildInfo->m_MyGuild.nSkill[0], 1);
    EXPECT_FALSE(skills->getUiPaneBuy()->isVisible());
    EXPECT_TRUE(skills->GetSkillItem(0).m_Slot[0].getUiPaneIcon()->isVisible());
}

}  // namespace
