// The online overprint's hold: the movie opened in the front render section without focus,
// its view bound, and closed again whoever closes first; a movie that cannot be opened holds
// nothing. The movie is written into this run's folder, which is the installation while a
// test runs.
#include "game/online/race/OLOverprintHolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "game/online/race/OLOverprint.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/MovieWriter.h"
#include "libs/plixplayer/Player.h"
#include "platform/engine/FilePaths.h"
#include "ui/render/MT_Renderer.h"

namespace ol_overprint_holder_test {

// An installation holding only the overprint movie (a few frames showing one shape over an
// opaque stage colour).
class OverprintHolder : public ::testing::Test {
protected:
    // The old root is read first, because TearDown puts back exactly this string. The folder and
    // the movie are on disk before SetInstallRoot points at them, and a fatal failure in here
    // skips the test body but still runs TearDown.
    void SetUp() override
    {
        m_savedRoot = ZUN::GetInstallRoot();
        const std::string root = QelTest::TempFolder() + "overprint-installation";
        std::filesystem::create_directories(root + "/Menu");
        MovieWriter writer(1280, 720, 30.0f);
        // A stage colour is needed for the drawing test: it tells a page from an overprint by
        // whether this colour comes out as a quad.
        writer.SetBackground(0x102030FFu);
        writer.DefineShape(1, 0, 0, 10, 10, 0xFFFFFFFFu);
        MovieWriter::Place place;
        place.character = 1;
        writer.PlaceObject2(place);
        // DrawnCalls steps past the first frame, so one frame would not do. The shape is placed
        // once and nothing removes it, so the later frames show it too.
        for (int i = 0; i < 3; ++i) writer.ShowFrame();
        const std::vector<uint8_t> bytes = writer.Finish(false);
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // whole movie is on disk before a test opens it.
        std::ofstream(root + "/Menu/onlineoverprint.mwf", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        ASSERT_TRUE(ZUN::SetInstallRoot(root.c_str()));
    }
    void TearDown() override { ZUN::SetInstallRoot(m_savedRoot.c_str()); }

    // Belongs to the fixture so that it outlives the holders, which are locals of the test bodies
    // and close their movie in this player when they are destroyed.
    CXR_ZPlayer player;

private:
    std::string m_savedRoot;
};

TEST_F(OverprintHolder, TheMovieOpensInTheFrontSectionWithoutFocusAndItsViewBound)
{
    OLOverprintHolder holder(&player);
    std::string error;
    ASSERT_TRUE(holder.Open(OLOverprintHolder::kMovieName, OLOverprintHolder::kLayer, OLOverprintHolder::kPosition, &error))
        << error;
    EXPECT_TRUE(holder.IsOpen());
    // The movie is looked up by key in the player and then compared with the holder's own pointer,
    // so the test proves that both speak of the same open movie.
    CXR_ZFlashFile* movie = player.FindMovie(holder.GetKey());
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(holder.GetMovie(), movie);
    EXPECT_EQ(movie->GetLayer(), 2);
    EXPECT_EQ(movie->GetPosition(), 0);
    EXPECT_TRUE(movie->GetRenderSection().IsEqual(ZUN::CObjectId("FRONT_RENDER_SECTION")));
    EXPECT_FALSE(movie->WantsFocus());
    ASSERT_NE(holder.GetView(), nullptr);
    // The binding is checked from both ends: the movie names the view and the view names the
    // movie.
    EXPECT_EQ(movie->GetView(), holder.GetView());
    EXPECT_EQ(holder.GetView()->GetMovie(), movie);

    // Copied before Close, because the last lookup needs the key of the movie that was open and
    // the holder has let go of it by then.
    const int32_t key = holder.GetKey();
    holder.Close();
    EXPECT_FALSE(holder.IsOpen());
    EXPECT_EQ(holder.GetView(), nullptr);
    EXPECT_EQ(player.FindMovie(key), nullptr) << "closed in the player";
    holder.Close(); // nothing held: nothing happens
}

// What the player drew in its second frame: "q" a stage quad, "c" a shape.
std::string DrawnCalls(CXR_ZPlayer& player)
{
    // The first step takes no time. The second is a thirtieth of a second plus 0.0001, so rounding
    // cannot leave the clock just short of the next frame of a movie running at 30 frames a
    // second.
    player.Update(0.0f);
    player.Update(1.0f / 30.0f + 1e-4f);
    player.Draw(0.0f);
    std::string calls;
    // The letters stand in drawing order, so "qc" is a quad with a shape over it. A call of
    // another kind becomes "?" and fails the comparison instead of being passed over.
    for (const UI::MT_Renderer::Record& r : player.GetRenderer().GetRecords())
        calls += r.call == UI::MT_Renderer::kQuad ? "q" : r.call == UI::MT_Renderer::kCharacter ? "c" : "?";
    return calls;
}

TEST_F(OverprintHolder, TheOverprintDrawsItsShapesButNoStageColourOverTheRace)
{
    {
        // The same movie opened as a page covers the screen with its stage colour.
        const int32_t key = player.OpenMovie(OLOverprintHolder::kMovieName, false, 0, {}, 2, 0,
                                             ZUN::CObjectId(OLOverprintHolder::kRenderSection));
        // OpenMovie answers with a key, and 0 means that nothing was opened.
        ASSERT_NE(key, 0);
        EXPECT_EQ(DrawnCalls(player), "qc");
        // The page has to be gone before the holder opens the same movie in the same player, or
        // its quad and shape would be counted in the second string.
        player.CloseMovie(key);
    }
    OLOverprintHolder holder(&player);
    ASSERT_TRUE(holder.Open(OLOverprintHolder::kMovieName, OLOverprintHolder::kLayer, OLOverprintHolder::kPosition));
    EXPECT_EQ(DrawnCalls(player), "c");
}

TEST_F(OverprintHolder, OpeningAgainClosesTheFirstAndTheHolderClosesWhatItHoldsWhenItGoes)
{
    // Counted before the holder opens anything, so the later checks compare with this number
    // instead of assuming an empty player.
    const size_t before = player.GetMovieCount();
    int32_t second = 0;
    {
        // The inner block sets the moment the holder is destroyed: the lookups after it see what
        // its destructor left in the player.
        OLOverprintHolder holder(&player);
        ASSERT_TRUE(holder.Open(OLOverprintHolder::kMovieName, 2, 0));
        const int32_t first = holder.GetKey();
        ASSERT_TRUE(holder.Open(OLOverprintHolder::kMovieName, 2, 0));
        second = holder.GetKey();
        // The keys must differ for the next lookup to mean anything: had the second opening reused
        // the first key, finding a movie under it would say nothing about the first one.
        EXPECT_NE(first, second);
        EXPECT_EQ(player.FindMovie(first), nullptr);
        EXPECT_EQ(player.GetMovieCount(), before + 1);
    }
    EXPECT_EQ(player.FindMovie(second), nullptr);
    EXPECT_EQ(player.GetMovieCount(), before);
}

TEST_F(OverprintHolder, AMovieThePlayerClosedItselfIsNotClosedTwice)
{
    OLOverprintHolder holder(&player);
    ASSERT_TRUE(holder.Open(OLOverprintHolder::kMovieName, 2, 0));
    // The movie is closed behind the holder's back, so the Close that follows works with a key
    // that no longer names an open movie.
    player.CloseMovie(holder.GetKey());
    holder.Close();
    EXPECT_FALSE(holder.IsOpen());
    EXPECT_EQ(player.GetMovieCount(), 0u);
}

TEST_F(OverprintHolder, WithoutTheMovieNothingIsHeld)
{
    OLOverprintHolder holder(&player);
    std::string error;
    // The root is still the fixture's valid installation; the one thing wrong is the file name.
    // The holder must report it through the error text and leave neither a view nor a movie
    // behind.
    EXPECT_FALSE(holder.Open("Menu\\no_such_overprint.mwf", 2, 0, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(holder.IsOpen());
    EXPECT_EQ(holder.GetView(), nullptr);
    EXPECT_EQ(player.GetMovieCount(), 0u);
}

// A plain TEST, so no fixture creates a player. The holder is given none either, and the assertion
// makes sure that no global instance could take its place.
TEST(OverprintHolderAlone, WithoutAPlayerNothingIsHeld)
{
    ASSERT_EQ(CXR_ZPlayer::GetInstance(), nullptr) << "no UI player lives here";
    OLOverprintHolder holder;
    std::string error;
    EXPECT_FALSE(holder.Open(OLOverprintHolder::kMovieName, 2, 0, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(holder.IsOpen());
}

} // namespace ol_overprint_holder_test
