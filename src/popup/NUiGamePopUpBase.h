#pragma once

#include <string>

#include "popup/NUiGamePopUpMgr.h"
#include "ui/NUiGame.h"

// The base of every popup window: its type, its shown mark, the layout it loads and the texts an opener
// attaches for the confirm action to read back.
class NUiGamePopUpBase : public NUiGame {
public:
    static constexpr int kNguiNameSize = 32;

    NUiGamePopUpBase();
    ~NUiGamePopUpBase() override;

    using NUiGame::Init;
    void SetUiVisible(bool visible) override;
    void OnCompleteClose(engine::Node* node) override;
    void Clear() override;

    virtual bool Init(eUI_POPUP_TYPE type);
    virtual void CustomizeByType() {}
    virtual bool IsBackKeyClose();
    virtual void SetTitleText(const char* title) {}
    virtual void SetContentsText(const char* text) {}
    virtual void Update(float dt) {}
    virtual void SetCustomData(std::string data) { m_CustomData = std::move(data); }
    virtual void SetCustomData2(std::string data) { m_CustomData2 = std::move(data); }
    virtual void UpdateCustomizeByType() {}

    std::string GetCustomData() const { return m_CustomData; }
    eUI_POPUP_TYPE GetPopUpType() const { return m_PopUpType; }
    bool IsShow() const { return m_bShow; }
    void SetShow(bool show) { m_bShow = show; }
    // A close has started and no open has followed it.
    bool IsClosing() const { return m_bClosing; }

    // The layer animation and back-key rule of each type.
    static int OpenTypeOf(int type);
    static bool IsBackKeyCloseType(int type);

protected:
    // Opens as a window of the type with no layout (windows whose layout comes later, or that draw
    // themselves).
    bool InitWithoutLayout(eUI_POPUP_TYPE type);
    // Copies a layout name in, cut to the buffer.
    void SetNguiName(const char* name);
    // Marks the start of a close for classes that animate their panes before the layer.
    void BeginClose() { m_bClosing = true; }
    // The custom texts as numbers; empty or not a number reads as 0.
    int CustomNumber() const;
    int CustomNumber2() const;

    eUI_POPUP_TYPE m_PopUpType = eUI_POPUP_TYPE_NONE;
    bool m_bShow = false;
    char m_NguiName[kNguiNameSize] = {};
    std::string m_CustomData;
    std::string m_CustomData2;

private:
    bool m_bClosing = false;
};
