/*
 * Declares a chat screen with two kinds of chat, normal and guild, and makes it the delegate for
 * edit boxes. Each kind has its own scroll view, container pane and vector of text lines, so the
 * private helpers are told which one to work on: BuildLines by its arguments, UpdateLines by a
 * flag. The current tab is kept in m_ChatTab, which starts at 0 and can be read from outside along
 * with both line vectors. Touches arrive through the On...Up handlers, typed text through the
 * editBox callbacks.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/widgets/EditBox.h"
#include "ui/NUiGame.h"
#include "ui/NUiHolder.h"
#include "ui/NUiScrollView.h"

// The chat screen: the last thirty lines of the channel or the guild chat, the current channel with its
// change window, and the message input. The chat model and socket call RefreshChat and UpdateChannel.
class NUiGameChat : public NUiGame, public engine::EditBoxDelegate {
    NUI_HOLD(NUiPane, UiPaneChannelSelect)
    NUI_HOLD(NUiText, UiTextChannelSelect)
    NUI_HOLD(NUiText, UiTextChangeChannel)
    NUI_HOLD(engine::EditBox, EditChannel)
    NUI_HOLD(NUiText, UiTextCurChannel)
    NUI_HOLD(NUiText, UiTextWriteMsg)
    NUI_HOLD(engine::EditBox, EditChat)
    NUI_HOLD(NUiScrollView, UiScrollNormal)
    NUI_HOLD(NUiPane, UiPaneItemNormal)
    NUI_HOLD(NUiScrollView, UiScrollGuild)
    NUI_HOLD(NUiPane, UiPaneItemGuild)

public:
    static constexpr const char* kLayoutName = "gui_qb_chat.ngui";
    static constexpr int kLineCount = 30;
    static constexpr int kMaxInputChars = 50;

    NUiGameChat();
    ~NUiGameChat() override;

    bool Init() override;
    void SetUiVisible(bool visible) override;
    void OnCompleteOpen(engine::Node* node) override;
    void Clear() override;

    // The current-channel text from the chat model.
    virtual void UpdateChannel();
    // Redraws the lines of the shown tab.
    virtual void RefreshChat();
    // The two Refresh calls are other names for the Update methods below, so a change to redrawing
    // belongs there.
    void RefreshNormalChat() { UpdateNormalChat(); }
    void RefreshGuildChat() { UpdateGuildChat(); }
    void UpdateNormalChat();
    void UpdateGuildChat();
    void UpdateMenu();
    void UpdateChat();
    void CreateTextMsg();

    void OnMenuUp(engine::Ref* sender, unsigned event);
    void OnChannelChangeUp(engine::Ref* sender, unsigned event);
    void OnChannelSelectCancel(engine::Ref* sender, unsigned event);
    void OnChannelSelectDone(engine::Ref* sender, unsigned event);
    void OnChannelSelectInputUp(engine::Ref* sender, unsigned event);
    void OnMsgInputUp(engine::Ref* sender, unsigned event);
    void OnMsgSendUp(engine::Ref* sender, unsigned event);
    void OnCloseUp(engine::Ref* sender, unsigned event);

    // The start and end of editing need no reaction; text changes and the return key do.
    void editBoxEditingDidBegin(engine::EditBox* box) override {}
    void editBoxEditingDidEnd(engine::EditBox* box) override {}
    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::EditBox* box) override;

    int GetChatTab() const { return m_ChatTab; }
    const std::vector<engine::RefPtr<NUiText>>& GetNormalLines() const { return m_NormalLines; }
    const std::vector<engine::RefPtr<NUiText>>& GetGuildLines() const { return m_GuildLines; }

private:
    NUiButton* BindButton(int tag, engine::SEL_ControlHandler handler);
    void ShowWriteMsg(const std::string& typed);
    void CopyInput(engine::EditBox* box);
    // The caller picks the chat through view, container and lines; lines is taken by reference so
    // that it can be filled here.
    void BuildLines(NUiScrollView* view, NUiPane* container, int templateTag, int tagBase, bool spread,
                    std::vector<engine::RefPtr<NUiText>>& lines);
    void UpdateLines(bool guild);

    stUiMenu m_Menu[2];
    int m_ChatTab = 0;
    // Counted references, so a line widget stays alive at least as long as its entry here.
    std::vector<engine::RefPtr<NUiText>> m_NormalLines;
    std::vector<engine::RefPtr<NUiText>> m_GuildLines;
};
