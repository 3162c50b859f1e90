// Plays "Menu\Sample.mwf" (which imports its background from "Menu\SampleShared.mwf") at
// 30 updates a second until its entry stops on "FRM_NAV_EN", then draws one frame and
// prints the stage.
#include "tools/sampleload/SampleMovie.h"

#include <cstdio>
#include <string>

#include "libs/genericlib/ObjectId.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/StageDump.h"
#include "libs/plixplayer/ZBinParser.h"
#include "libs/text/ZTextDictionary.h"
#include "platform/engine/String.h"
#include "tools/sampleload/SampleReport.h"

using SampleReport::Fail;

void ShowSampleMovie()
{
    const char* name = "Menu\\Sample.mwf";
    CXR_ZPlayer player;
    const int32_t key = player.OpenMovie(name, true);
    if (!key) {
        Fail(player.GetLastError());
        return;
    }
    CXR_ZFlashFile* movie = player.FindMovie(key);
    // The entry lasts a few frames; a page that never stops is a fault of the page.
    int updates = 0;
    for (; updates < 90 && player.FindMovie(key) && !movie->GetParser()->IsStopped(); ++updates)
        player.Update(1.0f / 30.0f);
    if (!player.FindMovie(key)) {
        Fail(std::string(name) + " ended and was closed before its stop");
        return;
    }
    if (!movie->GetParser()->IsStopped()) Fail(std::string(name) + " did not stop within 3 seconds");
    player.Draw(1.0f / 30.0f);
    const int frame = movie->GetParser()->GetCurrentFrame();
    std::printf("%s: stopped after %d updates at frame %d (\"FRM_NAV_EN\" is frame %d), %zu draw calls, "
                "%zu shared movie(s)\n",
                name, updates, frame, movie->GetParser()->FindFrameLabel("FRM_NAV_EN", nullptr),
                player.GetRenderer().GetRecords().size(), player.GetSharedMovies().size());
    if (frame != movie->GetParser()->FindFrameLabel("FRM_NAV_EN", nullptr)) Fail("the page did not stop on its entry's end");
    if (movie->GetImportedMovies().empty()) Fail("the page's background was not imported");
    const char16_t* title = player.GetTextDictionarySet().GetString(ZUN::CObjectId("SAMPLE_MENU_TITLE"), 0);
    std::printf("  title text: \"%s\"\n", ZUN::Utf16ToUtf8(title).c_str());
    if (CXR_ZTextDictionary::IsMissing(title)) Fail("the page's texts Menu\\Text\\Sample.ztd are missing");
    std::fputs(StageDump::Dump(*movie).c_str(), stdout);
    for (const std::string& report : movie->GetReports()) Fail(report);
}
