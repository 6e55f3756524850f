#pragma once

#include "ui/NUiPane.h"

// Masks its children with the shape of its own frame through the stencil buffer, one stencil bit per level
// of nesting.
class NUiClipPane : public NUiPane {
public:
    static NUiClipPane* createNUi();
    NUiClipPane();
    ~NUiClipPane() override;

    bool Init() override;
    bool Load(File* file, short version) override;
    int CopyUi(NUiPane* source, int tagOffset) override;
    int SetSamsFile(const char* name) override;

    engine::Node* getStencil() const { return m_pStencil; }
    void setStencil(engine::Node* stencil);
    float getAlphaThreshold() const { return m_fAlphaThreshold; }
    void setAlphaThreshold(float threshold) { m_fAlphaThreshold = threshold; }
    bool isInverted() const { return m_bInverted; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void visit() override;

    // The nesting depth being drawn, -1 outside every clipping pane.
    static int GetCurrentLayer() { return s_nLayer; }

private:
    engine::Node* m_pStencil = nullptr;  // retained
    float m_fAlphaThreshold = 1.0f;
    bool m_bInverted = false;

    static int s_nStencilBits;
    static int s_nLayer;
};
