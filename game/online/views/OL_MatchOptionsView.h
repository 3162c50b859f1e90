// The host's match options page (opened from the lobby): the game-mode switch shows the
// match's mode, "SubOption0" its car category, "SubOption1" its number of stages and
// "SubOption2" its number of rallies, each list from the page's descriptor and each set by
// value from the controller's "Controller/Options"; a count the mode does not have is
// disabled. The background behind the rows in use shows ("MOV_bkg_1row" to "MOV_bkg_3row").
// A change of an option switch (the pad's left and right on its row) tells the controller
// ("CHANGE_CATEGORY", "CHANGE_NUM_STAGES", "CHANGE_NUM_RALLIES" with the switch's value).
#pragma once
#include <cstdint>

#include "game/online/views/OL_BaseView.h"

namespace Widgets {
class Switch;
class Widget;
}

inline constexpr ZUN::TypeDescriptor kOL_MatchOptionsViewTypeDescriptor{"OL_MatchOptionsView",
                                                                         &kOL_BaseViewTypeDescriptor};

class OL_MatchOptionsView : public OL_BaseView {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_MatchOptionsViewTypeDescriptor;
    static constexpr int32_t kOptions = 3;
    static constexpr int32_t kBackgrounds = 6;
    // The rows' names ("TXT_label"): the game mode's first, then the options' in their order.
    static constexpr const char* kRowNamesText = "OL_MATCH_OPTIONS";

    OL_MatchOptionsView(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent);
    ~OL_MatchOptionsView() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Binds the four switches and hears the three option switches.
    void OnShow() override;
    void OnDetach() override;
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;

    Widgets::Switch* GetOptionSwitch(int32_t option) const { return m_apOptions[option]; }
    Widgets::Switch* GetModeSwitch() const { return m_pMode; }
    // The changes sent to the controller, for the page's tests and the run's report.
    int32_t GetChangesSent() const { return m_iChangesSent; }

private:
    void StopHearing();
    // Writes the row's name into its "TXT_label".
    static void NameRow(Widgets::Switch* row, uint16_t index);

    Widgets::Switch* m_pMode = nullptr;
    Widgets::Switch* m_apOptions[kOptions] = {};
    Widgets::Widget* m_apBackgrounds[kBackgrounds] = {};
    // While the page data is applied the switches' changes are not echoed back.
    bool m_bApplying = false;
    int32_t m_iChangesSent = 0;
};
