// The academy challenge's result: two rows (number, driver, value, car), the time to beat,
// the car's name, and the outcome: passed shows "MOV_won" with the "NavBarWin" bar and plays
// the victory clip ("FRM_vict_start" the first time, "FRM_vict_end" after), mastered plays
// the mastered clip the same way; failed shows "MOV_fail" with "NavBarFail". The page's
// "PCBTN_confirm" goes to the confirm button of the bar shown.
#pragma once
#include "game/menu/views/FrontEndViewDescriptors.h"
#include "game/menu/views/StandingsTableView.h"

class ChallengeResultsView : public StandingsTableView {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kChallengeResultsViewType;

    ChallengeResultsView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The rows, the outcome's flags, the time to beat and the car's name; the outcome's
    // bars and clips shown.
    void BindDataRequesters(ZUN::CXR_MetadataRegistryContext* context) override;
    // Plays the victory clip once (when passed), then the mastered clip once (when mastered).
    void Update(float dt) override;
    // "PCBTN_confirm" asks for the shown bar's confirm instead.
    int32_t OnTransition(CXR_ZTransitionSlot& slot) override;

    bool IsPassed() const { return m_bPassed; }
    bool IsMastered() const { return m_bMastered; }
    bool WasVictoryPlayed() const { return m_bVictoryPlayed; }
    bool WasMasteredPlayed() const { return m_bMasteredPlayed; }

protected:
    void BindWidgets() override;

private:
    bool m_bPassed = false;
    bool m_bPassedFirstTime = false;
    bool m_bMastered = false;
    bool m_bMasteredFirstTime = false;
    bool m_bVictoryPlayed = false;
    bool m_bMasteredPlayed = false;
    Widgets::Widget* m_pVictory = nullptr;
    Widgets::Widget* m_pMastered = nullptr;
};
