#pragma once

#include "ui/NUiPane.h"

namespace engine {
class SpriteBatchNode;
}

// A whole number drawn from the digit frames of a sheet (frames 0 to 9; frame 10 the prefix sign).
class NUiNumberPane : public NUiPane {
public:
    enum eNUMBER_ALIGN { eNUMBER_ALIGN_LEFT = 0, eNUMBER_ALIGN_CENTER = 1, eNUMBER_ALIGN_RIGHT = 2 };
    static constexpr int kPrefixFrame = 10;
    // Drawn before the digits of a negative number when the sheet has it.
    static constexpr int kMinusFrame = 11;
    static constexpr int kMaxEntries = 20;

    static NUiNumberPane* createNUi();
    NUiNumberPane();

    bool Load(File* file, short version) override;
    int CopyUi(NUiPane* source, int tagOffset) override;
    int SetSamsFile(const char* name) override;
    void setOpacity(uint8_t opacity) override;

    // -1 when the value is already shown (nothing is redrawn).
    float SetNumber(int value);
    int GetNumber() const { return m_nNumber; }
    void SetAlignType(int align);
    void SetIsX(bool on);
    void SetDigitGap(float gap) { m_fGap = gap; }
    float UpdateNumber();
    const char* GetImgSamsName() const;
    engine::SpriteBatchNode* GetBatch() const;

private:
    int m_nAlign = 0;
    int m_nNumber = 0;
    bool m_bIsX = false;
    float m_fGap = 0;
    engine::Color3B m_DigitColor{255, 255, 255};
};
