/*
 * Watches the race's HUD from outside and sums up what it saw for the run report. OnFrame takes
 * one sample a frame, but only while the race flow is in its "Game" state and no loading work is
 * under way, and adds it to counters kept by movie name. Print turns these totals into report
 * lines at the end and changes nothing.
 */
#include "game/flow/program/RaceHudWatch.h"

#include <algorithm>
#include <cstdio>

#include "game/overprints/GenericOverprintView.h"
#include "game/overprints/NavigatorMapView.h"
#include "game/overprints/OverprintManager.h"
#include "game/overprints/OverprintView.h"
#include "game/overprints/RespawnView.h"
#include "game/overprints/ZVGOGaugeDynamicRPM.h"
#include "game/phantom/PhantomsRegister.h"
#include "game3d/resources/WorkingThread.h"
#include "libs/gamelib/Race.h"
#include "libs/gamelib/RaceFlow.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/PathUtils.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/View.h"

#include <algorithm>

namespace {

// Gives the key of both maps, so movies whose files share this name are counted together.
std::string ShortName(const char* file)
{
    std::string name;
    GenericLib::SplitPath(file, nullptr, nullptr, &name, nullptr);
    return name;
}

} // namespace

void RaceHudWatch::OnFrame()
{
    WorkingThread& worker = WorkingThread::GetInstance();
    // Leaves the frame out while the worker still has something running or queued.
    if (worker.IsBusy() || worker.GetQueuedCount() != 0) return;
    const auto* race = dynamic_cast<const CRace*>(static_cast<CAbsRace*>(CurrentRace));
    const RaceFlow* flow = race ? race->GetRaceFlow() : nullptr;
    // The id is worked out from its name once, on the first call that gets here, then kept.
    static const uint64_t s_racing = ZUN::CObjectId("Game").Get64();
    if (!flow || flow->GetCurrentStateId() != s_racing) return;
    // Respawn plays and ghosts are read ahead of the player test, so they go on counting without a
    // player, whereas `m_iFrames` does not.
    ReadRespawnPlays();
    if (const PhantomsRegister* ghosts = PhantomsRegister::GetCurrent())
        m_uiMostGhosts = std::max(m_uiMostGhosts, ghosts->GetActiveCount());
    CXR_ZPlayer* player = CXR_ZPlayer::GetInstance();
    if (!player) return;
    ++m_iFrames;
    for (size_t i = 0; i < player->GetMovieCount(); ++i) {
        CXR_ZFlashFile* movie = player->GetMovieAt(i);
        if (!movie) continue;
        Seen& seen = m_movies[ShortName(movie->GetFileName())];
        ++seen.open;
        // The HUD's views answer the player's before-frame question by reading the show
        // count and the options only: asked again here. Other movies count as drawn.
        CXR_ZView* view = movie->GetView();
        const bool hud = dynamic_cast<OverprintView*>(view) || dynamic_cast<CXR_ZVGOGaugeDynamicRPM*>(view);
        // A movie without a view fails both casts, counts as drawn, and the short circuit keeps
        // the null view from being called.
        if (!hud || view->OnBeforeFrame(0.0f)) ++seen.drawn;
        const CXR_ZOGOTrackMap* map = nullptr;
        if (auto* base = dynamic_cast<GenericOverprintView*>(view)) map = &base->GetTrackMap();
        else if (auto* navigator = dynamic_cast<NavigatorMapView*>(view)) map = &navigator->GetTrackMap();
        if (map) {
            seen.map = true;
            // Both values are overwritten each frame, so the report shows the last sample, not a
            // sum.
            seen.mapPicture = map->GetDraw().GetMapSprite() != nullptr;
            seen.mapDraws = map->GetDraw().GetDrawCount();
            // The centre strip's four corners lie about the window's centre, where the car is.
            float u = 0.0f, v = 0.0f;
            // Adding a quarter of each corner gives their mean: v values of 0.2, 0.2, 0.4 and 0.4
            // make 0.3.
            for (int k = 9; k <= 12; ++k) {
                u += map->GetStripTexCoord(k).x / 4.0f;
                v += map->GetStripTexCoord(k).y / 4.0f;
            }
            // Each stage's description has its own entry: known by its ground scale.
            std::vector<Place>& places = m_places[ShortName(movie->GetFileName())];
            const float scale = map->GetInverseScale();
            // Exact equality is meant: the scale is a stored value read back, not a result that
            // drifts. Any other value opens a new entry.
            auto place = std::find_if(places.begin(), places.end(), [&](const Place& p) { return p.mapScale == scale; });
            if (place == places.end()) {
                places.push_back({scale, u, v, v});
                // push_back may move the elements and invalidate the iterator, so it is taken
                // again from the end.
                place = places.end() - 1;
            }
            // The position across is the latest one, while the one up is kept as a range: samples
            // of 0.30, 0.25 and 0.41 leave 0.25 to 0.41.
            place->carU = u;
            place->carLeastV = std::min(place->carLeastV, v);
            place->carMostV = std::max(place->carMostV, v);
        }
    }
}

void RaceHudWatch::ReadRespawnPlays()
{
    const OverprintManager* manager = OverprintManager::GetInstance();
    const auto* page = manager ? dynamic_cast<const RespawnView*>(manager->GetRespawnView()) : nullptr;
    if (!page) return;
    // A race set up again makes a new page, counting from 0.
    if (page != m_pRespawnPage) {
        // The old page's last count has to be banked before the new one overwrites it. With 3
        // plays on the first page and 2 on the next, 3 are kept as before and 2 as current.
        m_iRespawnPlaysBefore += m_iRespawnPlays;
        m_pRespawnPage = page;
    }
    m_iRespawnPlays = page->GetPlayCount();
}

// Without a single counted frame nothing is printed, not even respawn plays or ghosts. The two map
// lines are also left out when no movie had a map.
void RaceHudWatch::Print(std::FILE* out) const
{
    if (!m_iFrames) return;
    std::string line;
    for (const auto& [name, seen] : m_movies)
        line += (line.empty() ? "" : ", ") + name + " open " + std::to_string(seen.open) + " drawn " +
                std::to_string(seen.drawn);
    std::fprintf(out, "Qel2 race HUD in Game (%d frames): %s\n", m_iFrames, line.c_str());
    std::fprintf(out, "Qel2 respawn notice: %d plays\n", GetRespawnPlays());
    std::string maps;
    for (const auto& [name, seen] : m_movies)
        if (seen.map)
            maps += (maps.empty() ? "" : ", ") + name + " picture " + (seen.mapPicture ? "yes" : "no") + " drawn " +
                    std::to_string(seen.mapDraws);
    if (!maps.empty()) std::fprintf(out, "Qel2 race track maps: %s\n", maps.c_str());
    std::string places;
    for (const auto& [name, list] : m_places)
        for (const Place& place : list) {
            char text[160];
            std::snprintf(text, sizeof(text), "%s %.3f m per map unit, car across at %.3f, up from %.3f to %.3f",
                          name.c_str(), double(place.mapScale), double(place.carU), double(place.carLeastV),
                          double(place.carMostV));
            places += (places.empty() ? "" : "; ") + std::string(text);
        }
    if (!places.empty()) std::fprintf(out, "Qel2 race track map places: %s\n", places.c_str());
    std::fprintf(out, "Qel2 race ghosts: %zu at most\n", m_uiMostGhosts);
}
