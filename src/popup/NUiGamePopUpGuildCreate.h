/*
 * Declares a window with two modes over one set of settings: level, status and mark live in plain
 * fields, while name and notice live in the text widgets. The opener adds the popup and then picks
 * the mode through SetCreateMode. From there button handlers and edit box callbacks change the
 * settings until a send handler submits them.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/widgets/EditBox.h"
#include "foundation/NPrice.h"
#include "popup/NUiGamePopUpBase.h"
#include "ui/NUiHolder.h"

// Creating a guild (name, mark, join level, join status, notice) or, for its master, editing those
// settings but the name, or deleting the guild.
class NUiGamePopUpGuildCreate : public NUiGamePopUpBase, public engine::EditBoxDelegate {
    // A getter can return null after Clear or when the layout lacks the tag, so test the result
    // before use.
    NUI_HOLD(NUiPane, UiPaneIconSelect)
    NUI_HOLD(NUiPane, UiPaneIcon)
    NUI_HOLD(engine::EditBox, pEditName)
    NUI_HOLD(engine::EditBox, pEditNotice)
    NUI_HOLD(NUiText, UiTextName)
    NUI_HOLD(NUiText, UiTextCutLevel)
    NUI_HOLD(NUiText, UiTextState)
    NUI_HOLD(NUiText, UiTextStateInfo)
    NUI_HOLD(NUiText, UiTextNotice)

public:
    static constexpr const char* kNgui = "gui_popup_guild_create.ngui";
    static constexpr const char* kMarkSheet = "ui_nqb_guild_icon.nspr";
    // Applied twice, as the box's typing limit and again in OnCreateUp.
    static constexpr int kMaxNameChars = 10;
    static constexpr int kMaxNoticeChars = 50;
    // Two breaks allow three lines.
    static constexpr int kMaxNoticeLineBreaks = 2;
    static constexpr int kMaxCutLevel = 50;
    // ShowStatus derives two text ids from each status, so a larger count needs matching table
    // entries.
    static constexpr int kStatusCount = 3;
    static constexpr int kCreateCash = NPrice::kGuildCreateCash;
    // The layout must hold this many button and highlight pairs from tag 64 on. Five use 64 to 73;
    // a sixth would ask for 74, the button that closes the chooser.
    static constexpr int kMarksPerRow = 5;

    struct stUiGuildMarkSlot {
        NUI_HOLD(NUiButton, UiBtn)
        NUI_HOLD(NUiPane, UiPaneSelect)
    public:
        void Clear();
    };
    // One row of the grid. Its destructor lets go of the widgets, so clearing m_MarkItem is enough
    // to release every row.
    struct stUiGuildMarkItem {
        NUI_HOLD(NUiPane, UiPane)
    public:
        stUiGuildMarkSlot m_Slot[kMarksPerRow];
        ~stUiGuildMarkItem() { Clear(); }
        void Clear();
    };

    NUiGamePopUpGuildCreate();
    ~NUiGamePopUpGuildCreate() override;
    bool Init(eUI_POPUP_TYPE type) override;
    void CustomizeByType() override;
    void OnCompleteClose(engine::Node* node) override;
    void Clear() override;

    void editBoxEditingDidBegin(engine::EditBox* box) override {}
    void editBoxEditingDidEnd(engine::EditBox* box) override;
    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::EditBox* box) override;

    // Called by the opener right after the popup is added: lays the window out for creating or editing.
    virtual void SetCreateMode(bool create);
    bool GetCreateMode() const { return m_bCreateMode; }

    void OnCloseUp(engine::Ref* sender, unsigned event);
    void OnIconSelectUp(engine::Ref* sender, unsigned event);
    void OnCloseIconUp(engine::Ref* sender, unsigned event);
    void OnIconDoneUp(engine::Ref* sender, unsigned event);
    void OnMarkSlootUp(engine::Ref* sender, unsigned event);
    void OnNameUp(engine::Ref* sender, unsigned event);
    void OnNoticeUp(engine::Ref* sender, unsigned event);
    void OnCutLevelLeftUp(engine::Ref* sender, unsigned event);
    void OnCutLevelRightUp(engine::Ref* sender, unsigned event);
    void OnStateLeftUp(engine::Ref* sender, unsigned event);
    void OnStateRightUp(engine::Ref* sender, unsigned event);
    void OnCreateUp(engine::Ref* sender, unsigned event);
    void OnFixDoneUp(engine::Ref* sender, unsigned event);
    void OnGuildDelUp(engine::Ref* sender, unsigned event);

    void SetSelectMarkIdx(int mark);
    int GetCutLevel() const { return m_CutLevel; }
    int GetStatus() const { return m_Status; }
    int GetMark() const { return m_Mark; }
    const std::vector<std::unique_ptr<stUiGuildMarkItem>>& GetMarkItems() const { return m_MarkItem; }

    // The notice as it may be sent: cut to its length at a character boundary, prohibited words masked.
    static std::string CleanNotice(const std::string& typed);

private:
    void InitEditBox();
    void InitMark();
    void ShowCutLevel();
    void ShowStatus();
    void ShowNotice(const std::string& text);
    std::string NoticeText() const;

    // Index i holds marks 5 * i to 5 * i + 4. InitMark appends, so it must start from an empty
    // list or the marks would shift.
    std::vector<std::unique_ptr<stUiGuildMarkItem>> m_MarkItem;
    bool m_bCreateMode = true;
    // Kept within 1 to kMaxCutLevel by the arrows and on loading.
    int m_CutLevel = 1;
    // Runs from 0 to kStatusCount - 1.
    int m_Status = 0;
    // Sprite index in kMarkSheet, and also the value sent to the server.
    int m_Mark = 0;
};
