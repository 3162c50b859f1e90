/*
 * Logs changes of the jukebox's album usage with the page found on the lowest layer that names
 * one. OnFrame samples both once a frame, Read appends an entry when the usage differs from the
 * last, and Print joins the entries in order.
 */
#include "game/flow/reports/MusicWatch.h"

#include "fsm/LayerManager.h"
#include "fsm/ViewLayer.h"
#include "libs/soundlib/AudioManager.h"
#include "libs/soundlib/JukeBox.h"

void MusicWatch::OnFrame()
{
    int usage = kMusicUsageNone;
    if (CXR_AudioManager* audio = CXR_AudioManager::GetInstance(); audio && audio->jukeBox)
        usage = audio->jukeBox->GetCurrentUsage();
    std::string page;
    if (Layers::LayerManager::HasInstance())
        for (int32_t position = 0; position < Layers::kLayerCount && page.empty(); ++position)
            if (const Layers::ViewLayer* layer = Layers::LayerManager::GetInstance()->GetCurrent().Get(position))
                page = layer->GetRequest().view.c_str();
    Read(usage, page);
}

void MusicWatch::Read(int usage, const std::string& page)
{
    // A page change under the same usage adds nothing, so an entry names the page where the music
    // changed.
    if (usage == m_lastUsage) return;
    m_lastUsage = usage;
    m_changes.push_back(std::string(CXR_JukeBox::UsageText(usage)) + " at " + (page.empty() ? "no page" : page));
}

void MusicWatch::Print(std::FILE* out) const
{
    std::string joined;
    for (const std::string& change : m_changes) joined += (joined.empty() ? "" : ", ") + change;
    std::fprintf(out, "Qel2 music: %s\n", joined.empty() ? "none" : joined.c_str());
}
