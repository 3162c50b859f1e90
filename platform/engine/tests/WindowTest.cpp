// The window's message queue: messages come out in the order they were posted, however the
// posting and the taking interleave.
#include "platform/engine/Window.h"

#include <gtest/gtest.h>

TEST(Window, MessagesComeOutInTheOrderTheyWerePosted)
{
    ZUN::CWindow window(640, 360);
    uintptr_t posted = 0, taken = 0;
    ZUN::WindowMessage m;
    // Rounds of posting and taking that leave the queue empty, nearly empty or long.
    const struct {
        int post, take;
    } rounds[] = {{3, 3}, {100, 70}, {10, 5}, {1, 20}, {200, 199}, {0, 5}, {2, 1}, {0, 1}};
    for (const auto& r : rounds) {
        for (int i = 0; i < r.post; ++i) window.PostMessage(ZUN::WM_KEYDOWN, posted++, 0);
        for (int i = 0; i < r.take && window.TakeMessage(m); ++i) EXPECT_EQ(m.wParam, taken++);
        EXPECT_EQ(window.GetQueuedCount(), size_t(posted - taken));
    }
    while (window.TakeMessage(m)) EXPECT_EQ(m.wParam, taken++);
    EXPECT_EQ(taken, posted);
    EXPECT_FALSE(window.TakeMessage(m));
    EXPECT_EQ(window.GetPostedCount(ZUN::WM_KEYDOWN), uint32_t(posted));
}

// What reached the window is counted per message: mouse presses, wheel notches and a close
// each keep their own count, whatever else came between them.
TEST(Window, PostsAreCountedPerMessage)
{
    ZUN::CWindow window(640, 360);
    const struct {
        uint32_t message;
        uint32_t posts;
    } kinds[] = {{ZUN::WM_LBUTTONDOWN, 3}, {ZUN::WM_RBUTTONDOWN, 1}, {ZUN::WM_MOUSEWHEEL, 4}, {ZUN::WM_CLOSE, 2}};
    for (uint32_t round = 0; round < 4; ++round)
        for (const auto& k : kinds)
            if (round < k.posts) window.PostMessage(k.message, round, 0);
    ZUN::WindowMessage m;
    while (window.TakeMessage(m)) {
    }
    for (const auto& k : kinds) EXPECT_EQ(window.GetPostedCount(k.message), k.posts) << k.message;
    EXPECT_EQ(window.GetPostedCount(ZUN::WM_MBUTTONDOWN), 0u);
}
