// The graphics page: switches of the game's effects in the settings record.
#include "startdeck/core/GraphicSettingsDlg.h"

#include "startdeck/core/LauncherDialog.h"

namespace Startdeck {

// Keeps the effect switches in one array and carries them between the check boxes, the settings
// record and the photo record. A click passes through OnCheckClicked to OnSwitchClicked, which
// flips the switch and may notify the launcher; UpdateControls then writes the array back to the
// boxes. Loading or resetting changes the array alone, so the boxes follow at the next
// UpdateControls. InitPage therefore builds the controls first and refreshes them last, even when
// attaching to the launcher failed.
bool CGraphicSettingsDlg::InitPage()
{
    BuildControls();
    ResetDefaults();
    const bool attached = AttachToLauncher();
    UpdateControls();
    return attached;
}

void CGraphicSettingsDlg::BuildControls()
{
    // A second run would add another set of controls under the same ids.
    if (m_bControls) return;
    using S = CTransparentStatic;
    AddStatic(kCaptionText, {20, 0, 555, 36}, S::kStyleCenterImage);
    AddStatic(kPostRenderText, {20, 40, 555, 58}, 0);
    // Fog, depth of field and wet effects are always on: their boxes stay hidden.
    const struct {
        Switch which;
        S::Rect rect;
        const char* text; // the template's own text
        bool visible;
    } boxes[] = {{Fog, {20, 62, 280, 84}, "Fog", false},
                 {DepthOfField, {300, 62, 555, 84}, "Dof", false},
                 {Particles, {20, 62, 280, 84}, "Particles", true},
                 {WetEffects, {300, 88, 555, 110}, "Wet Effects", false},
                 {DynamicShadows, {20, 88, 280, 110}, "Dynamic Shadows", true},
                 {MotionBlur, {20, 114, 280, 136}, "Motion Blur", true},
                 {HiResTextures, {20, 140, 280, 162}, "Hi-Res Textures", true}};
    // Ids are looked up by switch, so the table's order is free. Fog and Particles share one
    // rectangle, which works only while at least one of them is hidden.
    for (const auto& b : boxes) AddCheckBox(kSwitchIds[b.which], b.rect, b.text, b.visible);
    AddStatic(kPhotoText, {20, 244, 555, 264}, 0);
    AddStatic(kPhotoWarning, {20, 270, 555, 294}, S::kStyleCenter | S::kStyleCenterImage).SetTextColor(Rgb(255, 0, 0));
    AddStatic(kVersionText, {20, 302, 555, 322}, S::kStyleRight);
    m_bControls = true;
}

void CGraphicSettingsDlg::UpdateControls()
{
    // The lookups below are dereferenced unchecked, so nothing may be touched before BuildControls
    // has made the controls.
    if (!m_bControls) return;
    const std::pair<int, const char*> texts[] = {{kCaptionText, "GFXSETTINGSDLG_CAPTION"},
                                                 {kPostRenderText, "POSTRENDER"},
                                                 {kPhotoText, "PHOTO_ISTRUCTIONS"},
                                                 {kPhotoWarning, "PHOTO_DISABLED"},
                                                 {kVersionText, "VERSION"}};
    for (const auto& [id, textId] : texts) Static(id)->SetWindowText(Text(textId));
    Static(kPhotoWarning)->Show(m_bPhotoWarning);
    const std::pair<Switch, const char*> localized[] = {{Fog, "FOG"},
                                                        {DepthOfField, "DOF"},
                                                        {Particles, "PARTICLES"},
                                                        {WetEffects, "WETFX"},
                                                        {DynamicShadows, "DYNSHADOWS"},
                                                        {MotionBlur, "BLUR"},
                                                        {HiResTextures, "HIRESTEXTURES"}};
    for (const auto& [which, textId] : localized) {
        // Relies on BuildControls having added a box for each switch; a new switch needs an entry
        // in kSwitchIds, in the box table and in the list above.
        CTransparentCheckBox& box = *CheckBox(kSwitchIds[which]);
        box.SetWindowText(Text(textId));
        box.SetCheck(m_bSwitches[which]);
    }
}

void CGraphicSettingsDlg::OnCheckClicked(int id)
{
    // An id that belongs to no switch runs through the loop and changes nothing.
    for (int s = 0; s < kSwitchCount; ++s)
        if (kSwitchIds[s] == id) {
            // The box has toggled itself; the switch follows it.
            if (m_bSwitches[s] != CheckBox(id)->GetCheck()) OnSwitchClicked(Switch(s));
            UpdateControls();
            return;
        }
}

bool CGraphicSettingsDlg::SaveToSettings()
{
    // Without a launcher there is no record to fill, and that counts as success.
    if (!m_pLauncher) return true;
    LauncherSettings& r = m_pLauncher->Settings();
    // Fog, bloom, depth of field and wet effects are always on in the game; their switches
    // are not offered to the user.
    r.fog = r.bloom = r.depthOfField = r.wetEffects = 1;
    r.dynamicShadows = m_bSwitches[DynamicShadows] ? 1 : 0;
    r.motionBlur = m_bSwitches[MotionBlur] ? 1 : 0;
    r.particles = m_bSwitches[Particles] ? 1 : 0;
    r.hiResTextures = m_bSwitches[HiResTextures] ? 1 : 0;
    return true;
}

bool CGraphicSettingsDlg::LoadFromSettings()
{
    if (!m_pLauncher) return true;
    const LauncherSettings& r = m_pLauncher->Settings();
    // Any nonzero number in the record means on. Bloom has no switch here, so it is written by
    // SaveToSettings but not read back.
    m_bSwitches[Fog] = r.fog != 0;
    m_bSwitches[DepthOfField] = r.depthOfField != 0;
    m_bSwitches[Particles] = r.particles != 0;
    m_bSwitches[WetEffects] = r.wetEffects != 0;
    m_bSwitches[DynamicShadows] = r.dynamicShadows != 0;
    m_bSwitches[MotionBlur] = r.motionBlur != 0;
    m_bSwitches[HiResTextures] = r.hiResTextures != 0;
    return true;
}

void CGraphicSettingsDlg::OnSwitchClicked(Switch s)
{
    // The flip comes before the notification, so a launcher that reads the switches during the
    // call sees the new state.
    m_bSwitches[s] = !m_bSwitches[s];
    // Particles and wet effects play no part in photo uploads.
    if (s != Particles && s != WetEffects && m_pLauncher) m_pLauncher->OnPhotoStateChanged();
}

void CGraphicSettingsDlg::PublishPhotoRequirements()
{
    // Only the switches that matter for photo uploads are copied, as 1 or 0. The availability
    // check in RefreshPhotoNotice reads this same record, so it sees switch changes only after
    // they are published here.
    if (!m_pPhoto) return;
    m_pPhoto->fog = m_bSwitches[Fog] ? 1 : 0;
    m_pPhoto->depthOfField = m_bSwitches[DepthOfField] ? 1 : 0;
    m_pPhoto->motionBlur = m_bSwitches[MotionBlur] ? 1 : 0;
    m_pPhoto->shadows = m_bSwitches[DynamicShadows] ? 1 : 0;
    m_pPhoto->hiResTextures = m_bSwitches[HiResTextures] ? 1 : 0;
}

void CGraphicSettingsDlg::RefreshPhotoNotice()
{
    // Without a photo record the notice keeps its last state, which starts as shown. The flag is
    // kept even before the controls exist, and UpdateControls applies it later.
    if (m_pPhoto) m_bPhotoWarning = !IsPhotoUploadAvailable(*m_pPhoto);
    if (m_bControls) Static(kPhotoWarning)->Show(m_bPhotoWarning);
}

bool CGraphicSettingsDlg::Localize()
{
    LocalizeCaption("GFXSETTINGSDLG_CAPTION");
    UpdateControls();
    return true;
}

void CGraphicSettingsDlg::ResetDefaults()
{
    // Neither the boxes nor the launcher are told; callers refresh them as InitPage does.
    for (bool& s : m_bSwitches) s = true;
}

} // namespace Startdeck
