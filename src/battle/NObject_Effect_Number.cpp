/*
 * Shows one number on a pane that the object owns, then reports its own end when the pane's
 * animation finishes. InitObject has to run before SetNumber, because it builds the pane that
 * SetNumber fills, places and animates.
 */
#include "battle/NObject_Effect_Number.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Shake.h"
#include "engine/base/Random.h"
#include "ui/NUiNumberPane.h"

bool NObject_Effect_Number::InitObject() {
    NObject_Effect::InitObject();
    eObjType = eOBJECT_TYPE_EFFECT_NUMBER;
    // The old pane leaves the node tree here, since setNumberUI only drops the reference and a
    // second init would otherwise leave two panes attached.
    if (NumberUI) NumberUI->removeFromParentAndCleanup(true);
    NUiNumberPane* pane = NUiNumberPane::createNUi();
    setNumberUI(pane);
    pane->SetSamsFile("ui_numbers.nspr");
    pane->SetAlignType(NUiNumberPane::eNUMBER_ALIGN_CENTER);
    pane->SetDigitGap(-5);
    pane->UpdateNumber();
    pane->setContentSize(engine::Size(0, 0));
    pane->setScale(1.5f);
    addChild(pane);
    return true;
}

void NObject_Effect_Number::Clear() {
    setNumberUI(nullptr);
    NObject_Effect::Clear();
}

// Retains the new pane before releasing the old one. Passing null, as Clear does, just gives up
// the reference.
void NObject_Effect_Number::setNumberUI(NUiNumberPane* pane) {
    if (pane == NumberUI) return;
    if (pane) pane->retain();
    if (NumberUI) NumberUI->release();
    NumberUI = pane;
}

void NObject_Effect_Number::SetNumber(int number, bool big, int style) {
    NUiNumberPane* pane = NumberUI;
    if (!pane) return;
    pane->SetNumber(number);
    // Style 1 replaces the sheet InitObject chose, and the pane keeps it until InitObject builds a
    // new one.
    if (style == 1) pane->SetSamsFile("ui_numbers2.nspr");
    // Numbers of one blow never stack exactly.
    pane->setPosition(static_cast<float>(engine::Random::nextInt(0, 100) - 50),
                      static_cast<float>(engine::Random::nextInt(0, 60) - 50));
    auto* end = engine::CallFunc::create([this] { OnAniActionEndCallback(this); });
    if (big) {
        pane->setScale(0.5f);
        // A spawn lasts as long as its longest part, here the 1.0 s shake, so the end callback
        // comes after 1.0 + 0.5 + 0.5 = 2 s. The other branch ends after its 1.5 s fade.
        pane->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::MoveBy::create(0.1f, engine::Vec2(0, 10)),
                                  engine::ScaleTo::create(0.25f, 1.5f), engine::Shake::create(1.0f, 2)),
            engine::DelayTime::create(0.5f), engine::FadeOut::create(0.5f), end));
    } else {
        pane->setScale(3);
        pane->runAction(
            engine::Sequence::create(engine::Spawn::create(engine::ScaleTo::create(0.5f, 1.5f),
                                                           engine::MoveBy::create(1.0f, engine::Vec2(0, 80)),
                                                           engine::FadeOut::create(1.5f)),
                                     end));
    }
}
