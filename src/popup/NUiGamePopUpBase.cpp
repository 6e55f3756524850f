/*
 * Runs the opening and closing of popup windows. A subclass names its layout with SetNguiName and
 * calls Init, which fixes the type and the layer animation, loads the layout, lets CustomizeByType
 * fill it and then shows it. Hiding raises the closing mark at once, while the shown mark falls in
 * OnCompleteClose, so a window still animating shut counts as shown.
 */
#include "popup/NUiGamePopUpBase.h"

#include <cstdlib>
#include <cstring>

namespace {

// Types from 8 to 62 whose popup the back key may not close.
bool BackKeyKeepsOpen(int type) {
    switch (type) {
        case 8:
        case 9:
        case 10:
        case 11:
        case 12:
        case 13:
        case 16:
        case 20:
        case 43:
        case 44:
        case 45:
        case 49:
        case 60:
        case 61:
        case 62:
            return true;
        default:
            return false;
    }
}

}  // namespace

NUiGamePopUpBase::NUiGamePopUpBase() = default;

NUiGamePopUpBase::~NUiGamePopUpBase() = default;

int NUiGamePopUpBase::OpenTypeOf(int type) {
    switch (type) {
        case 6:
        case 48:
        case 59:
        case 63:
        case 64:
        case 65:
        case 66:
            return eUI_OPEN_TOP;
        case 21:
        case 22:
        case 23:
        case 39:
        case 45:
        case 46:
            return eUI_OPEN_SCALE;
        default:
            return eUI_OPEN_NONE;
    }
}

bool NUiGamePopUpBase::IsBackKeyCloseType(int type) {
    if (type < 8 || type > 62) return true;
    return !BackKeyKeepsOpen(type);
}

bool NUiGamePopUpBase::IsBackKeyClose() {
    return IsBackKeyCloseType(m_PopUpType);
}

// The copy stops one byte short of the zeroed buffer, so the name stays terminated: of 32 bytes,
// at most 31 hold characters. Null leaves the name empty, and a second call replaces the first
// name.
void NUiGamePopUpBase::SetNguiName(const char* name) {
    std::memset(m_NguiName, 0, sizeof(m_NguiName));
    if (name) std::strncpy(m_NguiName, name, sizeof(m_NguiName) - 1);
}

int NUiGamePopUpBase::CustomNumber() const {
    return std::atoi(m_CustomData.c_str());
}

int NUiGamePopUpBase::CustomNumber2() const {
    return std::atoi(m_CustomData2.c_str());
}

bool NUiGamePopUpBase::Init(eUI_POPUP_TYPE type) {
    m_PopUpType = type;
    m_OpenType = OpenTypeOf(type);
    if (!NUiGame::Init()) return false;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    if (!Load(m_NguiName)) return false;
    // Must follow Load, which brings in the widgets that the overrides look up by tag, and precede
    // SetUiVisible, whose overrides may already use those widgets.
    CustomizeByType();
    m_bShow = true;
    SetUiVisible(true);
    return true;
}

bool NUiGamePopUpBase::InitWithoutLayout(eUI_POPUP_TYPE type) {
    m_PopUpType = type;
    m_OpenType = OpenTypeOf(type);
    if (!NUiGame::Init()) return false;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_bShow = true;
    SetUiVisible(true);
    return true;
}

void NUiGamePopUpBase::SetUiVisible(bool visible) {
    if (visible) {
        m_bClosing = false;
        NUiGame::SetUiVisible(true);
        m_bShow = true;
        return;
    }
    m_bClosing = true;
    NUiGame::SetUiVisible(false);
}

void NUiGamePopUpBase::OnCompleteClose(engine::Node* node) {
    m_bShow = false;
}

void NUiGamePopUpBase::Clear() {
    if (getParent()) removeFromParent();
}
