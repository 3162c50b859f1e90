// The run report's music line: each change of the jukebox's usage, with the page it came on.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/flow/reports/MusicWatch.h"
#include "game/flow/tests/PrintedReport.h"
#include "libs/soundlib/JukeBox.h"

namespace {

std::string PrintedMusic(const MusicWatch& report) { return PrintedReport(report); }

} // namespace

// The list of changes stays empty here, yet the report still prints a line. A run without music
// reads "none", so it can be told from a run that had no music watch at all.
TEST(MusicWatchTest, SilenceBeforeTheFirstAlbumIsNotAChangeAndNothingPlayedSaysNone)
{
    MusicWatch watch;
    watch.Read(kMusicUsageNone, "Start");
    watch.Read(kMusicUsageNone, "");
    EXPECT_TRUE(watch.GetChanges().empty());
    EXPECT_EQ(PrintedMusic(watch), "Qel2 music: none\n");
}

// Only a change of usage adds an entry. The page is noted at that moment and not followed
// afterwards.
TEST(MusicWatchTest, EachChangeIsKeptOnceWithItsPage)
{
    struct Frame {
        int usage;
        const char* page;
    };
    // Eight frames give four entries. Menu music staying on from Start through MainMenu to
    // GameMode is one entry, named after Start, and the second Game frame adds nothing. An empty
    // page name is written as "no page".
    const Frame frames[] = {{kMusicUsageNone, "Start"}, {kMusicUsageMenu, "Start"},    {kMusicUsageMenu, "MainMenu"},
                            {kMusicUsageMenu, "GameMode"}, {kMusicUsageNone, ""},       {kMusicUsageGame, ""},
                            {kMusicUsageGame, ""},         {kMusicUsageMenu, "GameMode"}};
    MusicWatch watch;
    for (const Frame& f : frames) watch.Read(f.usage, f.page);
    EXPECT_EQ(watch.GetChanges(),
              (std::vector<std::string>{"Menu at Start", "none at no page", "Game at no page", "Menu at GameMode"}));
    EXPECT_EQ(PrintedMusic(watch), "Qel2 music: Menu at Start, none at no page, Game at no page, Menu at GameMode\n");
}
