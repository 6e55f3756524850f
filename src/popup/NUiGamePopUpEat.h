#pragma once

#include <vector>

#include "anim/NKoAniAction.h"
#include "popup/NUiGamePopUpBase.h"
#include "ui/NUiHolder.h"

// The evolution cut-scene (type 11): the old monster turns into the new one, then the new one's card opens.
// Type 10 is the same window in enhancement mode, which plays nothing of its own.
class NUiGamePopUpEat : public NUiGamePopUpBase {
    NUI_HOLD(NUiPane, UiPaneAni)
    NUI_HOLD(NKoAniAction, Ani)

public:
    static constexpr const char* kNgui = "gui_popup_eat.ngui";
    static constexpr const char* kEvolutionAni = "UI_EF_evolution2.nani";

    ~NUiGamePopUpEat() override;
    bool Init(eUI_POPUP_TYPE type) override;
    void CustomizeByType() override;
    void SetUiVisible(bool visible) override;
    void OnCompleteOpen(engine::Node* node) override;

    void AddDeleteID(int tableId) { m_DeleteIds.push_back(tableId); }
    const std::vector<int>& GetDeleteIDs() const { return m_DeleteIds; }
    // Builds the cut-scene from what the answer handed over and lets it play.
    virtual void UpdateInfo();
    void UpdateEvolution();
    bool IsEvolution() const { return m_bEvolution; }

    void OnAniSound(engine::Node* node, void* value);
    void OnAniEnd(engine::Node* node, void* data);

    int m_ResultIdx = -1;

private:
    // Puts a sheet's frame into an animation layer in place of what the file draws there.
    void DressLayer(const char* layer, NSpriteTexture* sheet, int frame, const engine::Vec2& anchor);

    bool m_bEvolution = true;
    bool m_bEnded = false;
    bool m_bAnnounced = false;
    std::vector<int> m_DeleteIds;
};
