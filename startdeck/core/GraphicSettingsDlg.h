// The graphics page: the game's optional effects, kept as switches of the settings record.
#pragma once
#include "startdeck/core/PhotoUploadRequirements.h"
#include "startdeck/core/TabDialogTemplate.h"

namespace Startdeck {

class CGraphicSettingsDlg : public TabDialogTemplate {
public:
    enum Switch { Fog, DepthOfField, Particles, WetEffects, DynamicShadows, MotionBlur, HiResTextures, kSwitchCount };

    bool InitPage() override;
    bool SaveToIni() override { return true; }
    bool LoadFromIni() override { return true; }
    bool SaveToSettings() override;
    bool LoadFromSettings() override;
    bool Localize() override;
    void ResetDefaults() override;

    bool IsChecked(Switch s) const { return m_bSwitches[s]; }
    void SetCheck(Switch s, bool on) { m_bSwitches[s] = on; }
    // The user's click on a switch: toggles it; the switches the photo record holds tell the
    // launcher at once.
    void OnSwitchClicked(Switch s);

    void SetPhotoRecord(PhotoUploadRequirements* record) { m_pPhoto = record; }
    void PublishPhotoRequirements();
    void RefreshPhotoNotice();
    bool IsPhotoWarningShown() const { return m_bPhotoWarning; }

    // The check box of each switch, and the page's texts.
    static constexpr int kSwitchIds[kSwitchCount] = {1031, 1032, 1034, 1038, 1035, 1036, 1055};
    enum ControlId { kPostRenderText = 1053, kVersionText = 1071, kCaptionText = 1087, kPhotoText = 1089, kPhotoWarning = 1090 };
    void UpdateControls() override;
    void OnCheckClicked(int id) override;

private:
    void BuildControls();

    bool m_bSwitches[kSwitchCount] = {true, true, true, true, true, true, true};
    PhotoUploadRequirements* m_pPhoto = nullptr;
    bool m_bPhotoWarning = true;
};

} // namespace Startdeck
