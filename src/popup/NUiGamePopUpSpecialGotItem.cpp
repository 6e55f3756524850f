/*
 * Reveals a prize in steps timed by an animation. CustomizeByType binds the layout's widgets,
 * hides the buttons and starts the motion; its triggers are counted, and the count selects the
 * sound, text or button step in OnRevealStep. SetItemImage and SetTopText may supply the prize
 * while the reveal is under way, because both keep their value and the callbacks use the stored
 * state later. With no animation the same steps run at once.
 */
#include "popup/NUiGamePopUpSpecialGotItem.h"

#include "battle/NStage.h"
#include "lobby/NLobby.h"
#include "lobby/NUiGameGotcha.h"
#include "lobby/NUiGameLobbyMgr.h"
#include "popup/NUiGamePopUpOpenCapsule.h"

namespace {

// The size the reveal gives the prize picture.
const engine::Size kItemBox(119, 92);

}  // namespace

NUiGamePopUpSpecialGotItem::NUiGamePopUpSpecialGotItem() = default;

NUiGamePopUpSpecialGotItem::~NUiGamePopUpSpecialGotItem() {
    setSpecialLayOut(nullptr);
    setAniGotItem(nullptr);
    setAniPane(nullptr);
    setGotItemText(nullptr);
    setBackBtn(nullptr);
    setBtnDone(nullptr);
    setBtnContinue(nullptr);
}

bool NUiGamePopUpSpecialGotItem::Init(eUI_POPUP_TYPE type) {
    SetNguiName(kNgui);
    return NUiGamePopUpBase::Init(type);
}

void NUiGamePopUpSpecialGotItem::CustomizeByType() {
    setSpecialLayOut(GetFindTagUi(0));
    if (NUiPane* scene = getSpecialLayOut()) {
        scene->setVisible(true);
        NUiGamePopUpOpenCapsule::AddOpenParticle(scene);
    }
    setAniPane(GetFindTagUi(2));
    setGotItemText(dynamic_cast<NUiText*>(GetFindTagUi(4)));
    setBackBtn(dynamic_cast<NUiButton*>(GetFindTagUi(3)));
    // No reveal step shows this button again.
    if (NUiButton* back = getBackBtn()) back->setVisible(false);
    // Hides the button and hooks its touch-up handler; a missing tag yields null, which the
    // setters below store as it is.
    auto bind = [this](int tag, engine::SEL_ControlHandler handler) {
        auto* button = dynamic_cast<NUiButton*>(GetFindTagUi(tag));
        if (!button) return button;
        button->setVisible(false);
        button->addTargetWithActionForControlEvents(this, handler, eUI_EVENT_TOUCH_UP_INSIDE);
        return button;
    };
    setBtnDone(bind(5, cccontrol_selector(NUiGamePopUpSpecialGotItem::OnResultBtn)));
    setBtnContinue(bind(8, cccontrol_selector(NUiGamePopUpSpecialGotItem::OnGotchaContinue)));
    if (auto* t = dynamic_cast<NUiText*>(GetFindTagUi(10))) t->SetTextTable(1159);
    if (auto* t = dynamic_cast<NUiText*>(GetFindTagUi(7))) t->SetTextTable(22);
    if (NUiPane* pane = getAniPane()) {
        setAniGotItem(NKoAniAction::createForUi("ui_nqb_ef_gotcha2.nani", pane));
        if (NKoAniAction* ani = getAniGotItem()) {
            // Both callbacks are registered before PlayMotion, so triggers from the start of
            // motion 0 are counted.
            ani->AddCallbackTrigger(this,
                                    kocallfunc_selector(NUiGamePopUpSpecialGotItem::OnSpecialGotItemTrigger));
            ani->AddCallbackChangeMot(
                this, kocallfunc_selector(NUiGamePopUpSpecialGotItem::OnSpecialGotItemChangeMot));
            ani->PlayMotion(0, pane);
        }
    }
    if (!getAniGotItem()) {
        // No reveal to wait for: its steps come at once.
        for (int count = 2; count <= 4; ++count) OnRevealStep(count);
    }
}

// A null sheet is stored as an empty name, which leaves the ITEM layer untouched. The name and
// frame are kept so that a motion change can apply them again.
void NUiGamePopUpSpecialGotItem::SetItemImage(const char* samsFile, int frame) {
    m_ItemSamsFile = samsFile ? samsFile : "";
    m_ItemFrame = frame;
    if (!m_ItemSamsFile.empty())
        NUiGamePopUpOpenCapsule::SetLayerImage(getAniGotItem(), "ITEM", m_ItemSamsFile.c_str(), m_ItemFrame,
                                               &kItemBox);
}

// The text is set at once but stays hidden until the third trigger, so it cannot give the prize
// away early. If it arrives after that trigger, it is shown straight away.
void NUiGamePopUpSpecialGotItem::SetTopText(const char* text) {
    m_TopText = text ? text : "";
    if (NUiText* t = getGotItemText()) {
        t->SetText(m_TopText.c_str());
        // Without the reveal nothing would show it later.
        t->setVisible(!getAniGotItem() || m_TriggerCount >= 3);
    }
}

void NUiGamePopUpSpecialGotItem::OnSpecialGotItemChangeMot(engine::Node*, void*) {
    if (!m_ItemSamsFile.empty()) SetItemImage(m_ItemSamsFile.c_str(), m_ItemFrame);
}

// Counts up before acting: the first trigger gives 1, which does nothing, and the second gives 2,
// which starts the sounds.
void NUiGamePopUpSpecialGotItem::OnSpecialGotItemTrigger(engine::Node*, void*) {
    OnRevealStep(++m_TriggerCount);
}

void NUiGamePopUpSpecialGotItem::OnRevealStep(int count) {
    switch (count) {
        case 2:
            g_pNStage->PlayEffectSound("FX_capsuleopen_01");
            // Only the second sound's id is kept, so step 4 stops that one and leaves the first to
            // run out.
            m_SoundId = static_cast<int32_t>(g_pNStage->PlayEffectSound("FX_capsuleopen_02"));
            break;
        case 3:
            if (NUiText* t = getGotItemText()) t->setVisible(true);
            break;
        case 4:
            g_pNStage->StopEfectSound(static_cast<unsigned>(m_SoundId));
            // The two buttons appear as a pair: if either is missing from the layout, neither is
            // shown.
            if (getBtnDone() && getBtnContinue()) {
                getBtnDone()->setVisible(true);
                getBtnContinue()->setVisible(true);
            }
            break;
        default:
            break;
    }
}

void NUiGamePopUpSpecialGotItem::OnResultBtn(engine::Ref*, unsigned) {
    SetUiVisible(false);
}

// Hands over to the draw screen and does not close this popup itself; without that screen the tap
// does nothing.
void NUiGamePopUpSpecialGotItem::OnGotchaContinue(engine::Ref*, unsigned) {
    if (NUiGameGotcha* screen = g_pNLobby->GetUiGameLobbyMgr()->getUiGameGotcha())
        screen->OnGotchaContinue(2, 0);
}
