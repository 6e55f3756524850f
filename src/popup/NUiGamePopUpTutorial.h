#pragma once

#include "model/NAccountRecord.h"
#include "popup/NUiGamePopUpBase.h"

// The tutorial overlay: it keeps the step it was started for.
class NUiGamePopUpTutorial : public NUiGamePopUpBase {
public:
    bool Init(eUI_POPUP_TYPE type) override { return InitWithoutLayout(type); }
    void SetTutorialType(eTUTORIAL_TYPE type) { m_TutorialType = type; }
    eTUTORIAL_TYPE GetTutorialType() const { return m_TutorialType; }

private:
    eTUTORIAL_TYPE m_TutorialType = eTUTORIAL_TYPE_FIRST;
};
