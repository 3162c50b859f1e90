// The overprint views as the application's factory makes them for the overprint movies, and
// an installation of blank overprint movies for the tests that load them.
#pragma once
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/overprints/ChallengeView.h"
#include "game/overprints/GenericOverprintView.h"
#include "game/overprints/HotSeatView.h"
#include "game/overprints/NavigatorMapView.h"
#include "game/overprints/OverprintManager.h"
#include "game/overprints/SingleStageView.h"
#include "game/overprints/ZVGOGaugeDynamicRPM.h"
#include "game/overprints/ZVGOStartingGrid.h"
#include "libs/plixplayer/MovieWriter.h"

namespace OverprintTest {

inline CXR_ZView* MakeOverprintView(CXR_ZFlashFile* movie, const char* name)
{
    const std::string file = name ? name : "";
    if (file == OverprintManager::kSingleStageMovie) return new SingleStageView(movie);
    if (file == OverprintManager::kBaseMovie) return new GenericOverprintView(movie);
    if (file == OverprintManager::kNavigatorMovie) return new NavigatorMapView(movie);
    if (file == OverprintManager::kHotSeatMovie) return new HotSeatView(movie);
    if (file == OverprintManager::kChallengeMovie) return new ChallengeView(movie);
    if (file == OverprintManager::kStartLightsMovie) return new CXR_ZVGOStartingGrid(movie);
    if (file.rfind("Menu\\rpm_gauge", 0) == 0) return new CXR_ZVGOGaugeDynamicRPM(movie);
    return nullptr;
}

// One empty frame under "Menu/" of `root` for each of the three race overprints.
inline void WriteBlankOverprintMovies(const std::string& root)
{
    std::filesystem::create_directories(root + "/Menu");
    for (const char* name : {"SS_overprint.mwf", "base_overprint.mwf", "navigator_map.mwf"}) {
        MovieWriter writer(1280, 720, 30.0f);
        writer.ShowFrame();
        const std::vector<uint8_t> bytes = writer.Finish(false);
        std::ofstream(root + "/Menu/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
}

} // namespace OverprintTest
