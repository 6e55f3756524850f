/*
 * Declares a list whose rows keep their panes, their buttons and the id of the guild last shown,
 * which links a pressed button to its guild.
 */
#pragma once

#include "ui/NUiHolder.h"
#include "ui/NUiScrollBase.h"

struct stUiGuildRecommandItem {
    NUI_HOLD(NUiPane, UiPane)
    NUI_HOLD(NUiButton, UiBtn)
    NUI_HOLD(NUiPane, UiPaneIcon)
    NUI_HOLD(NUiText, UiTextLevel)
    NUI_HOLD(NUiText, UiTextName)
    NUI_HOLD(NUiButton, UiBtnInfo)
public:
    virtual ~stUiGuildRecommandItem() { Clear(); }
    void Clear();
    // 0 until the first SetItemInfo, then replaced each time the row is filled.
    int m_nGuildID = 0;
};

struct stGuildRecommandInfo;

// The recommended guilds; a row opens that guild.
class NuiScrollGuildRecommand : public NUiScrollList<stUiGuildRecommandItem> {
public:
    using stUiGuildRecommandItem = ::stUiGuildRecommandItem;
    void SetItemInfo(stUiGuildRecommandItem* row, stGuildRecommandInfo* guild);
    void OnInfoBtnUp(engine::Ref* sender, unsigned event);
    int GetMaxUiItemCount() override;
    void AddItem() override;

protected:
    // Connects a row of the list with a record of the recommended guilds; the two indices are
    // separate.
    void FillRow(int row, int index) override;
};
