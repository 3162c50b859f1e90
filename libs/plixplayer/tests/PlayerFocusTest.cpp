#include "libs/plixplayer/NavigationMng.h"
#include "libs/plixplayer/tests/MovieTestSupport.h"

namespace {
struct Movies {
    CXR_ZPlayer player;
    std::string file = MovieTest::Write("Focus/Page.mwf", MovieTest::EmptyFrames(50));
    CXR_ZFlashFile* Open(bool focus, int32_t layer = 1, int32_t position = 1)
    {
        const int32_t key = player.OpenMovie(file.c_str(), focus, 0, {}, layer, position);
        EXPECT_NE(0, key) << player.GetLastError();
        return player.FindMovie(key);
    }
    static bool Held(CXR_ZFlashFile* m) { return m->GetNavigationMng()->IsHeld(); }
};
} // namespace

TEST(PlayerFocus, AMovieOpenedOverTheFocusTakesItAndGivesItBackWithTheHoldFlag)
{
    Movies s;
    CXR_ZFlashFile* a = s.Open(true);
    ASSERT_EQ(a, s.player.GetFocusMovie());
    CXR_ZFlashFile* b = s.Open(true); // equal layer and position
    EXPECT_EQ(b, s.player.GetFocusMovie());
    EXPECT_TRUE(Movies::Held(a));
    EXPECT_FALSE(Movies::Held(b));
    s.player.CloseMovie(b->GetKey());
    EXPECT_EQ(a, s.player.GetFocusMovie());
    EXPECT_FALSE(Movies::Held(a)) << "its hold flag as it was before";
}

TEST(PlayerFocus, AMovieOpenedBelowTheFocusIsHeld)
{
    Movies s;
    CXR_ZFlashFile* top = s.Open(true, 3, 1);
    CXR_ZFlashFile* below = s.Open(true, 1, 1);
    CXR_ZFlashFile* passive = s.Open(false, 4, 9);
    EXPECT_EQ(top, s.player.GetFocusMovie());
    EXPECT_TRUE(Movies::Held(below));
    EXPECT_TRUE(Movies::Held(passive)) << "one that wants no focus is held while another has it";
    EXPECT_FALSE(s.player.HasInputFocus(below));
}

TEST(PlayerFocus, DuringAHoldNewMoviesAreHeldAndResumingRestoresAll)
{
    Movies s;
    CXR_ZFlashFile* page = s.Open(true);
    CXR_ZFlashFile* overlay = s.Open(false);
    EXPECT_TRUE(Movies::Held(overlay));
    s.player.Hold();
    EXPECT_FALSE(Movies::Held(page)) << "the focus movie itself keeps reading";
    CXR_ZFlashFile* dialog = s.Open(true, 3, 1);
    EXPECT_EQ(dialog, s.player.GetFocusMovie());
    EXPECT_TRUE(Movies::Held(dialog)) << "during the hold the new movie is held, not the old focus";
    EXPECT_FALSE(Movies::Held(page));
    s.player.ResumeAfterHold();
    EXPECT_FALSE(Movies::Held(dialog));
    EXPECT_FALSE(Movies::Held(overlay)) << "every held movie back to its flag when first held";
    s.player.CloseMovie(dialog->GetKey());
    EXPECT_EQ(page, s.player.GetFocusMovie());
}

// A panel over the focused page borrows the input: the page is held and the panel, held as
// one that wants no focus, reads and has the focus; lent back, each is as it was.
TEST(PlayerFocus, ALentInputGoesToThePanelAndComesBackToThePage)
{
    Movies s;
    CXR_ZFlashFile* page = s.Open(true, 1, 0);
    CXR_ZFlashFile* panel = s.Open(false, 1, 2);
    ASSERT_EQ(page, s.player.GetFocusMovie());
    ASSERT_TRUE(Movies::Held(panel));
    s.player.PassInput(page, panel);
    EXPECT_EQ(panel, s.player.GetFocusMovie());
    EXPECT_TRUE(s.player.HasInputFocus(panel));
    EXPECT_FALSE(Movies::Held(panel));
    EXPECT_TRUE(Movies::Held(page));
    s.player.PassInput(panel, page);
    EXPECT_EQ(page, s.player.GetFocusMovie());
    EXPECT_FALSE(Movies::Held(page));
    EXPECT_TRUE(Movies::Held(panel));
    // Nothing is lent to itself or by a movie that is not open.
    s.player.PassInput(page, page);
    s.player.PassInput(nullptr, panel);
    EXPECT_EQ(page, s.player.GetFocusMovie());
    EXPECT_TRUE(Movies::Held(panel));
}

// A question opened while the panel has the borrowed input takes the input, however it ranks
// against the panel, and hands it back to the panel (not to the page that lent it) on closing.
TEST(PlayerFocus, AQuestionOverTheBorrowerTakesTheInputAndGivesItBackToTheBorrower)
{
    struct Case {
        int32_t layer, position;
    };
    for (const Case c : {Case{1, 1}, Case{1, 3}, Case{3, 1}}) {
        SCOPED_TRACE(testing::Message() << "question at layer " << c.layer << ", position " << c.position);
        Movies s;
        CXR_ZFlashFile* page = s.Open(true, 1, 0);
        CXR_ZFlashFile* panel = s.Open(false, 2, 2);
        s.player.PassInput(page, panel);
        ASSERT_EQ(panel, s.player.GetInputBorrower());
        CXR_ZFlashFile* question = s.Open(true, c.layer, c.position);
        EXPECT_EQ(question, s.player.GetFocusMovie());
        EXPECT_FALSE(Movies::Held(question));
        EXPECT_TRUE(Movies::Held(panel));
        EXPECT_TRUE(Movies::Held(page));
        s.player.CloseMovie(question->GetKey());
        EXPECT_EQ(panel, s.player.GetFocusMovie());
        EXPECT_FALSE(Movies::Held(panel));
        EXPECT_TRUE(Movies::Held(page)) << "the page stays lent out";
        s.player.PassInput(panel, page);
        EXPECT_EQ(nullptr, s.player.GetInputBorrower());
        EXPECT_EQ(page, s.player.GetFocusMovie());
        EXPECT_FALSE(Movies::Held(page));
        // Nothing borrows now: a movie opened below the page ranks as before and is held.
        CXR_ZFlashFile* below = s.Open(true, 0, 0);
        EXPECT_EQ(page, s.player.GetFocusMovie());
        EXPECT_TRUE(Movies::Held(below));
    }
}

// Of two pages side by side the one given the focus takes the input for good: nothing is lent,
// so the page it came from gets it again only when the holder closes, and a page opened over
// them takes it as over any focus.
TEST(PlayerFocus, AnInputMovedToThePageBesideStaysThereUntilItCloses)
{
    Movies s;
    CXR_ZFlashFile* bar = s.Open(true, 1, 0);
    CXR_ZFlashFile* content = s.Open(true, 1, 1);
    ASSERT_EQ(content, s.player.GetFocusMovie());
    ASSERT_TRUE(Movies::Held(bar));
    s.player.MoveInput(bar);
    EXPECT_EQ(bar, s.player.GetFocusMovie());
    EXPECT_FALSE(Movies::Held(bar));
    EXPECT_TRUE(Movies::Held(content));
    EXPECT_EQ(s.player.GetInputBorrower(), nullptr) << "moved, not lent";
    s.player.MoveInput(bar);
    s.player.MoveInput(nullptr);
    EXPECT_EQ(bar, s.player.GetFocusMovie());
    s.player.MoveInput(content);
    EXPECT_EQ(content, s.player.GetFocusMovie());
    EXPECT_TRUE(Movies::Held(bar));
    CXR_ZFlashFile* next = s.Open(true, 1, 2);
    EXPECT_EQ(next, s.player.GetFocusMovie());
    s.player.CloseMovie(next->GetKey());
    EXPECT_EQ(content, s.player.GetFocusMovie());
    EXPECT_FALSE(Movies::Held(content));
}
