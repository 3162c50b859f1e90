// The loading page's manager: one page at a time, the page protected while open, the
// controller only where the description names one, and the steps its observers see.
#include "game/flow/states/LoadingManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Only the event codes are kept, in order of arrival. The sender and the argument are dropped, so
// the tests compare which steps were announced and in what order.
struct LoadingRecorder : IObject {
    std::vector<int32_t> events;
    void OnNotify(IObject*, int32_t event, uintptr_t) override { events.push_back(event); }
};

struct FakePage : CXR_LoadingManager::Page {
    // The counters are static because the manager builds and holds the pages itself: a test can
    // still read them after its page has gone. They also outlast each test, so SetUp has to zero
    // them.
    static inline int built = 0, exits = 0, controllers = 0, released = 0;
    static inline uint8_t movieFlag = 0;
    void SetMovieFlag(uint8_t flag) override { movieFlag = flag; }
    void PlayExit() override { ++exits; }
    bool AttachController(const ZUN::CObjectId&, CMacroController*) override
    {
        ++controllers;
        return true;
    }
    void ReleaseController() override { ++released; }
};

// The page is handed over as a raw pointer and no test deletes it.
CXR_LoadingManager::Page* MakePage(const ZUN::CObjectId&)
{
    ++FakePage::built;
    return new FakePage();
}

class LoadingPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        FakePage::built = FakePage::exits = FakePage::controllers = FakePage::released = 0;
        // The factory belongs to the class, not to m_manager, so TearDown has to take it back or
        // it would stay set for later tests.
        CXR_LoadingManager::SetPageFactory(&MakePage);
        m_manager.AddObserver(&m_recorder);
        m_page.m_oPageId = ZUN::CObjectId("LoadingPage");
        m_page.m_oControllerId = ZUN::CObjectId("LoadingController");
        m_page.m_bMovieFlag = 1;
    }
    void TearDown() override
    {
        // m_recorder is declared after m_manager and is destroyed first, so it must stop observing
        // while both still exist.
        m_manager.RemoveObserver(&m_recorder);
        CXR_LoadingManager::SetPageFactory(nullptr);
    }
    CXR_LoadingManager m_manager;
    LoadingRecorder m_recorder;
    CXR_LoadingManager::PageDescription m_page;
};

TEST_F(LoadingPages, ASecondOpenWhileOpenBuildsNothing)
{
    EXPECT_TRUE(m_manager.OpenPage(m_page, nullptr));
    EXPECT_TRUE(m_manager.OpenPage(m_page, nullptr));
    EXPECT_EQ(FakePage::built, 1);
    EXPECT_EQ(FakePage::movieFlag, 1);
    EXPECT_EQ(FakePage::controllers, 1);
    // The second open returned at once: no second notification.
    EXPECT_EQ(m_recorder.events, (std::vector<int32_t>{0}));
}

TEST_F(LoadingPages, ThePageStaysUntilClosingHasBegun)
{
    m_manager.OpenPage(m_page, nullptr);
    // Before BeginClose this call leaves the page in place: no exit plays, and the single
    // controller release counted below comes from the real closing.
    m_manager.ReleasePage();
    EXPECT_NE(m_manager.GetPage(), nullptr);
    EXPECT_EQ(FakePage::exits, 0);
    m_manager.BeginClose();
    m_manager.OnExitPlayed();
    // With a page open, BeginClose announces 3 and stops there; 4 and 5 come only with the two
    // calls after it.
    m_manager.ReleaseAndNotify();
    EXPECT_EQ(m_manager.GetPage(), nullptr);
    EXPECT_EQ(FakePage::exits, 1);
    EXPECT_EQ(FakePage::released, 1);
    EXPECT_EQ(m_recorder.events, (std::vector<int32_t>{0, 3, 4, 5}));
}

TEST_F(LoadingPages, APageWithoutControllerGetsNone)
{
    m_page.m_oControllerId = ZUN::CObjectId();
    EXPECT_TRUE(m_manager.OpenPage(m_page, nullptr));
    EXPECT_EQ(FakePage::controllers, 0);
    EXPECT_FALSE(m_manager.HasController());
}

TEST_F(LoadingPages, WithoutAPageTheClosingStepsFollowAtOnce)
{
    // Without a factory OpenPage returns false yet still announces 0. BeginClose then has no exit
    // to wait for and runs through 3, 4 and 5 by itself.
    CXR_LoadingManager::SetPageFactory(nullptr);
    EXPECT_FALSE(m_manager.OpenPage(m_page, nullptr));
    m_manager.BeginClose();
    EXPECT_EQ(m_recorder.events, (std::vector<int32_t>{0, 3, 4, 5}));
}

TEST_F(LoadingPages, AClosingPageIsReplacedOnlyWhenTheDescriptionSaysSo)
{
    for (const uint8_t replace : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(int(replace));
        // Both passes share one fixture, so the counts start again here. With replace 0 the second
        // open fails and built stays 1; with replace 1 it succeeds, giving built 2 and released 1.
        FakePage::built = FakePage::released = 0;
        m_recorder.events.clear();
        ASSERT_TRUE(m_manager.OpenPage(m_page, nullptr));
        m_manager.BeginClose();
        CXR_LoadingManager::Page* closing = m_manager.GetPage();
        ASSERT_NE(closing, nullptr) << "its exit has not played yet";
        m_page.m_bReleasePrevious = replace;
        const bool open = m_manager.OpenPage(m_page, nullptr);
        EXPECT_EQ(open, replace == 1);
        EXPECT_EQ(FakePage::built, replace ? 2 : 1);
        EXPECT_EQ(FakePage::released, replace ? 1 : 0) << "the replaced page's controller goes with it";
        if (!replace) EXPECT_EQ(m_manager.GetPage(), closing);
        EXPECT_EQ(m_recorder.events, (std::vector<int32_t>{0, 3, 0})) << "the opening state hears of it either way";
        // Back to no page for the next case.
        m_manager.BeginClose();
        m_manager.ReleaseAndNotify();
        ASSERT_EQ(m_manager.GetPage(), nullptr);
    }
}

} // namespace
