// The silent sound manager.
#include "libs/plixplayer/SoundMng.h"

#include "libs/plixplayer/Sound.h"

void CXR_ZSoundMng::Start(CXR_ZSound* sound, std::unique_ptr<CXR_ZSoundInfo> info)
{
    m_aStarted.push_back({sound ? sound->GetName() : std::string(), info && info->stop});
}
