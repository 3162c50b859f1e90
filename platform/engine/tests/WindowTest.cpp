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
