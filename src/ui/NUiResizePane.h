/*
 * Declares the pane that keeps a sheet's batch, its nine piece slots and the frame number of each,
 * together with the state of the colour pulse. The setters redo the layout themselves, so callers
 * need UpdateResize only after changing a piece directly.
 */
#pragma once

#include "ui/NUiPane.h"

namespace engine {
class SpriteBatchNode;
}

// A frame set stretched to any size as three pieces side by side, three stacked, or nine; can pulse between
// two colours.
class NUiResizePane : public NUiPane {
public:
    // Layout records store these numbers, so they must not change. Pieces count row by row from
    // the top left: the side-by-side layout uses 0, 1, 2, the stacked one 0, 3, 6.
    enum eRESIZE_TYPE { eRESIZE_THREE_H = 0, eRESIZE_THREE_V = 1, eRESIZE_NINE = 2 };
    // SetSamsFile looks for the batch among the children by this tag, so no other child should
    // carry it.
    static constexpr int kBatchTag = -1000;
    static constexpr int kPieces = 9;

    static NUiResizePane* createNUi();
    NUiResizePane();
    ~NUiResizePane() override;

    bool Load(File* file, short version) override;
    int CopyUi(NUiPane* source, int tagOffset) override;
    int SetSamsFile(const char* name) override;
    void SetHighlightedColorRate(float rate) override;
    void setContentSize(const engine::Size& size) override;
    void setColor(const engine::Color3B& color) override;
    void setOpacity(uint8_t opacity) override;

    virtual engine::SpriteBatchNode* getBatchNode() const { return m_pBatch; }
    virtual void setBatchNode(engine::SpriteBatchNode* batch);

    void SetResizeSprIdx(int piece, int frame);
    // -1 stands both for a slot without a frame and for an index out of range.
    int GetResizeSprIdx(int piece) const { return piece >= 0 && piece < kPieces ? m_nFrames[piece] : -1; }
    void SetResizeType(int type);
    int GetResizeType() const { return m_nResizeType; }
    void UpdateResize();
    float GetBaseWidth() const;
    void SetSizeWidth(float width);
    void SetColorAni(float seconds, const engine::Color3B& a, const engine::Color3B& b);
    // The pointer is borrowed; the next successful or failed change of sheet releases the piece.
    engine::Sprite* GetPiece(int piece) const {
        return piece >= 0 && piece < kPieces ? m_pPieces[piece] : nullptr;
    }

private:
    void DropPieces();
    void StepColor(float dt);

    int m_nResizeType = 0;
    engine::SpriteBatchNode* m_pBatch = nullptr;  // retained
    engine::Sprite* m_pPieces[kPieces] = {};      // retained
    // Kept beside the sprites so that CopyUi can replay them on another pane.
    int m_nFrames[kPieces] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    float m_fElapsed = 0, m_fDuration = 0;
    // True while blending from m_ColorA to m_ColorB.
    bool m_bForward = true;
    engine::Color3B m_ColorA{255, 255, 255}, m_ColorB{255, 255, 255};
};
