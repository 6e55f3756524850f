/*
 * Shows hit points, an attribute sprite and one of two turn displays. Init binds the widgets and
 * refuses a layout that lacks the battle-turn mark, which lets SetTurn use those panes without
 * checks. SetTurn picks its display by visibility: a visible plain number wins, otherwise the mark
 * is updated if its main pane is shown. SetVisibleTurn and SetVisibleBtTurn must therefore be
 * called before SetTurn for a value to appear.
 */
#include "battle/NUiGameMobHp.h"

#include "anim/NKoAniAction.h"
#include "engine/actions/ActionInterval.h"
#include "foundation/NHelper.h"
#include "ui/NUiNode.h"
#include "ui/NUiNumberPane.h"
#include "ui/NUiProgressBar.h"
#include "ui/NUiText.h"

namespace {
using NUiNode::Show;

// A pop still running under the same tag is stopped first, or two scale actions would work on the
// node together. The new one starts again from 1.5.
void Pop(engine::Node* n, int tag) {
    n->stopActionByTag(tag);
    n->setScale(1.5f);
    engine::Action* a = engine::ScaleTo::create(0.2f, 1.0f);
    a->setTag(tag);
    n->runAction(a);
}
}  // namespace

NUiGameMobHp* NUiGameMobHp::create() {
    return new NUiGameMobHp();  // NUiGame puts itself into the pool
}

bool NUiGameMobHp::Init() {
    if (!NUiGame::Init() || !Load(kLayout)) return false;
    setUiPaneHp(GetFindTagUi(1));
    setUiBarHp(dynamic_cast<NUiProgressBar*>(GetFindTagUi(2)));
    setUiPaneEle(GetFindTagUi(4));
    setUiNumTurn(dynamic_cast<NUiNumberPane*>(GetFindTagUi(5)));
    // Scaling goes around the anchor point, so a centred anchor makes the number pop in place.
    if (getUiNumTurn()) getUiNumTurn()->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setpPaneTurnMain(GetFindTagUi(6));
    setpPaneCircle(GetFindTagUi(7));
    setpPaneOkAni(GetFindTagUi(8));
    setpPaneGoAni(GetFindTagUi(9));
    setpTextTurn(dynamic_cast<NUiText*>(GetFindTagUi(10)));
    // The battle-turn mark needs all of its widgets; a layout without them is refused.
    if (!getpPaneTurnMain() || !getpPaneCircle() || !getpPaneOkAni() || !getpPaneGoAni() || !getpTextTurn())
        return false;
    NKoAniAction* ready = NKoAniAction::createForUi("ui_qb_battle2.nani", getpPaneOkAni());
    NKoAniAction* go = NKoAniAction::createForUi("ui_qb_battle2.nani", getpPaneGoAni());
    if (!ready || !go) return false;
    ready->PlayMotion(3, getpPaneOkAni());
    // SetTurn finds this animation again on its pane by the tag.
    ready->setTag(kReadyActionTag);
    go->PlayMotion(1, getpPaneGoAni());
    SetVisibleBtTurn(false);
    return true;
}

void NUiGameMobHp::SetHp(int cur, int max) {
    m_nCur = cur;
    m_nMax = max;
    // The casts keep the fraction, so 50 of 200 gives 0.25 and not 0. A maximum of 0 or less gives
    // an empty bar instead of a division by zero.
    if (NUiProgressBar* bar = getUiBarHp())
        bar->SetRate(max > 0 ? static_cast<float>(cur) / static_cast<float>(max) : 0.0f);
}

void NUiGameMobHp::SetAttribute(char attribute) {
    // Attribute sprites start at index 7: attribute 2 shows sprite 9.
    if (getUiPaneEle()) getUiPaneEle()->SetSprIdx(attribute + 7);
}

void NUiGameMobHp::SetTurn(int turns) {
    if (NUiNumberPane* num = getUiNumTurn(); num && num->isVisible()) {
        num->SetNumber(turns);
        Pop(num, kPopActionTag);
        return;
    }
    NUiPane* main = getpPaneTurnMain();
    if (!main || !main->isVisible()) return;
    NUiPane* circle = getpPaneCircle();
    NUiPane* ready = getpPaneOkAni();
    // A circle pop from the previous turn may still be running, and the branches below may hide
    // the circle.
    circle->stopActionByTag(kPopActionTag);
    getpTextTurn()->SetText(NHelper::GetCommaString(turns).c_str());
    auto* ani = dynamic_cast<NKoAniAction*>(ready->getActionByTag(kReadyActionTag));
    if (turns != 0) {
        SetTurnGo(false);
        // From 1 to 5 turns the ready pane plays motion 5 in place of the circle. Larger counts,
        // and negative ones, pop the circle.
        if (turns >= 1 && turns <= 5) {
            if (ani) ani->PlayMotion(5, ready);
            ready->setVisible(true);
            circle->setVisible(false);
        } else {
            ready->setVisible(false);
            circle->setVisible(true);
            Pop(circle, kPopActionTag);
        }
        return;
    }
    circle->setVisible(false);
    if (ani) ani->PlayMotion(3, ready);
    ready->setVisible(true);
    getpTextTurn()->SetText("OK");
}

void NUiGameMobHp::SetTurnGo(bool go) {
    Show(getpPaneGoAni(), go);
    Show(getpPaneOkAni(), !go);
    Show(getpTextTurn(), !go);
}

void NUiGameMobHp::SetVisibleHp(bool visible) {
    Show(getUiPaneHp(), visible);
}

void NUiGameMobHp::SetVisibleTurn(bool visible) {
    Show(getUiNumTurn(), visible);
}

void NUiGameMobHp::SetVisibleBtTurn(bool visible) {
    Show(getpPaneTurnMain(), visible);
}
