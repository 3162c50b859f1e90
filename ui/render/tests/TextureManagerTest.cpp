/*
 * Sends a mask sequence around one character draw to the renderer and checks the records it keeps.
 */
#include <gtest/gtest.h>

#include "ui/render/MT_Renderer.h"
#include "ui/render/TextureManager.h"

TEST(MT_Renderer, RecordsCallsInOrderAndReusesStorage)
{
    UI::MT_Renderer r;
    const float m[6] = {1, 0, 0, 1, 10, 20};
    const int16_t c[8] = {256, 256, 256, 128, 0, 0, 0, 0};
    r.BeginMask();
    r.DrawCharacter(4, 7, m, c);
    r.ApplyMask();
    r.EndMask();
    ASSERT_EQ(4u, r.GetRecords().size());
    EXPECT_EQ(UI::MT_Renderer::kCharacter, r.GetRecords()[1].call);
    EXPECT_EQ(7, r.GetRecords()[1].id);
    EXPECT_EQ(128, r.GetRecords()[1].colourTransform[3]);
    EXPECT_FLOAT_EQ(20.0f, r.GetRecords()[1].matrix[5]);
    EXPECT_EQ(1u, r.Count(UI::MT_Renderer::kEndMask));
    const void* before = r.GetRecords().data();
    r.BeginFrame();
    EXPECT_TRUE(r.GetRecords().empty());
    // One new record after the reset must land in the same memory: BeginFrame empties the list
    // without giving up its capacity.
    r.EndMask();
    EXPECT_EQ(before, r.GetRecords().data());
}
