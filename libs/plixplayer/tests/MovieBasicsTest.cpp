/*
 * Builds a one-shape movie in memory, opens its bytes in a player without a view, and checks that
 * an update of zero seconds leaves the parser on frame 0.
 */
#include <gtest/gtest.h>

#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/MovieWriter.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/ZBinParser.h"

TEST(MovieBasics, OpensAWrittenMovie)
{
    MovieWriter w(1280, 720, 30.0f);
    ASSERT_TRUE(w.DefineShape(1, 0, 0, 10, 10, 0xFF0000FFu));
    ASSERT_TRUE(w.PlaceObject(1, 1, MovieWriter::Matrix()));
    w.ShowFrame();
    const std::vector<uint8_t> bytes = w.Finish();
    ASSERT_FALSE(bytes.empty()) << w.GetError();
    CXR_ZPlayer player;
    // A key of 0 means the movie did not open.
    const int32_t key = player.OpenMovieImage("Menu\\Test.mwf", bytes.data(), bytes.size(), true);
    ASSERT_NE(0, key) << player.GetLastError();
    player.Update(0.0f);
    EXPECT_EQ(0, player.FindMovie(key)->GetParser()->GetCurrentFrame());
}
