#include "game/flow/director/DUN_GameModel.h"

#include "game/audio/SoundManager.h"
#include "game/flow/modules/DUNSettings.h"
#include "game/flow/director/SettingsOptionsOutput.h"
#include "libs/genericlib/Memory.h"

namespace {

// The sound manager exists before the settings, so that their volume defaults apply; true
// when it had to be made here.
bool EnsureSoundManager()
{
    const bool made = CXR_SoundManager::PeekInstance() == nullptr;
    CXR_SoundManager::GetInstance();
    return made;
}

} // namespace

CDUN_GameModel::CDUN_GameModel() : m_bMadeSoundManager(EnsureSoundManager()), m_pSettings(MemNew<CDUNSettings>())
{
    if (!m_pSettings) return;
    m_pOptionsOutput = std::make_unique<SettingsOptionsOutput>(m_pSettings);
    GameData::OptionsOutput::Set(m_pOptionsOutput.get());
}

CDUN_GameModel::~CDUN_GameModel()
{
    if (m_pOptionsOutput && GameData::OptionsOutput::Get() == m_pOptionsOutput.get())
        GameData::OptionsOutput::Set(nullptr);
    m_pOptionsOutput.reset();
    MemDeleteObject(m_pSettings);
    m_pSettings = nullptr;
    // A sound manager that was there before the model belongs to whoever made it (the
    // application, with the engine): only the one made here goes with the model.
    if (m_bMadeSoundManager) CXR_SoundManager::DestroyInstance();
}

void CDUN_GameModel::SetStartupState(int32_t state)
{
    if (state == 1 || state == 2) m_iStartupState = state;
}
