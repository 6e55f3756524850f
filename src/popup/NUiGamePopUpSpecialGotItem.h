/*
 * Declares a result popup whose content and progress live in a few plain fields: the picture's
 * sheet and frame, the text, a trigger count and a sound id. The setters fill the content, and the
 * animation callbacks advance the count and show what was stored.
 */
#pragma once

#include <cstdint>
#include <string>

#include "anim/NKoAniAction.h"
#include "popup/NUiGamePopUpBase.h"
#include "ui/NUiHolder.h"

// The special-draw result: the prize revealed with its picture (a sheet and frame) and its text.
class NUiGamePopUpSpecialGotItem : public NUiGamePopUpBase {
public:
    static constexpr const char* kNgui = "gui_popup_special_got_item.ngui";

    // These stay null when the layout lacks the widget, so users test them first.
    NUI_HOLD(NUiPane, SpecialLayOut)
    NUI_HOLD(NKoAniAction, AniGotItem)
    NUI_HOLD(NUiPane, AniPane)
    NUI_HOLD(NUiText, GotItemText)
    NUI_HOLD(NUiButton, BackBtn)
    NUI_HOLD(NUiButton, BtnDone)
    NUI_HOLD(NUiButton, BtnContinue)

public:
    NUiGamePopUpSpecialGotItem();
    ~NUiGamePopUpSpecialGotItem() override;

    bool Init(eUI_POPUP_TYPE type) override;
    void CustomizeByType() override;

    void SetItemImage(const char* samsFile, int frame);
    void SetTopText(const char* text);

    void OnResultBtn(engine::Ref* sender, unsigned event);
    void OnGotchaContinue(engine::Ref* sender, unsigned event);
    void OnSpecialGotItemTrigger(engine::Node* node, void* data);
    void OnSpecialGotItemChangeMot(engine::Node* node, void* data);

    // What the answer gave it; an empty sheet name means no picture.
    const std::string& GetImageSheet() const { return m_ItemSamsFile; }
    int GetImageFrame() const { return m_ItemFrame; }
    const std::string& GetTopText() const { return m_TopText; }

    std::string m_ItemSamsFile;
    int32_t m_ItemFrame = 0;
    // Stays 0 when the steps run without an animation, so SetTopText tests for the animation as
    // well.
    int32_t m_TriggerCount = 0;
    int32_t m_SoundId = 0;

private:
    void OnRevealStep(int count);
    std::string m_TopText;
};
