#pragma once

#include <string>

#include "engine/scene/Node.h"

// The popup window base: its shown mark and the custom text that a popup's confirm action
// reads back.
class NUiGamePopUpBase : public engine::Node {
public:
    void SetCustomData(std::string data) { m_CustomData = std::move(data); }
    const std::string& GetCustomData() const { return m_CustomData; }
    bool IsShow() const { return m_bShow; }
    void SetShow(bool show) { m_bShow = show; }

protected:
    std::string m_CustomData;
    bool m_bShow = true;
};
