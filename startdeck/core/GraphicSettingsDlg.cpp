// The graphics page: switches of the game's effects in the settings record.
#include "startdeck/core/GraphicSettingsDlg.h"

#include "startdeck/core/LauncherDialog.h"

namespace Startdeck {

bool CGraphicSettingsDlg::InitPage()
{
    ResetDefaults();
    return AttachToLauncher();
}

bool CGraphicSettingsDlg::SaveToSettings()
{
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
    m_bSwitches[s] = !m_bSwitches[s];
    // Particles and wet effects play no part in photo uploads.
    if (s != Particles && s != WetEffects && m_pLauncher) m_pLauncher->OnPhotoStateChanged();
}

void CGraphicSettingsDlg::PublishPhotoRequirements()
{
    if (!m_pPhoto) return;
    m_pPhoto->fog = m_bSwitches[Fog] ? 1 : 0;
    m_pPhoto->depthOfField = m_bSwitches[DepthOfField] ? 1 : 0;
    m_pPhoto->motionBlur = m_bSwitches[MotionBlur] ? 1 : 0;
    m_pPhoto->shadows = m_bSwitches[DynamicShadows] ? 1 : 0;
    m_pPhoto->hiResTextures = m_bSwitches[HiResTextures] ? 1 : 0;
}

void CGraphicSettingsDlg::RefreshPhotoNotice()
{
    if (m_pPhoto) m_bPhotoWarning = !IsPhotoUploadAvailable(*m_pPhoto);
}

bool CGraphicSettingsDlg::Localize()
{
    LocalizeCaption("GFXSETTINGSDLG_CAPTION");
    return true;
}

void CGraphicSettingsDlg::ResetDefaults()
{
    for (bool& s : m_bSwitches) s = true;
}

} // namespace Startdeck
