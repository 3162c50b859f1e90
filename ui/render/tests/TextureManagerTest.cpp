#include <gtest/gtest.h>

#include "ui/render/MT_Renderer.h"
#include "ui/render/TextureManager.h"

TEST(TextureManager, EntriesAreSharedByIdAndGoWithTheirLastHolder)
{
    UI::TextureManager m("Menu\\Sample.mwf", nullptr);
    ZUN::CObjectId a("MENU_BG"), b("MENU_ICON");
    auto* e1 = m.AcquireTexture(a);
    auto* e2 = m.AcquireTexture(a);
    auto* e3 = m.AcquireTexture(b);
    EXPECT_EQ(e1, e2);
    EXPECT_NE(e1, e3);
    EXPECT_EQ(2, e1->refs);
    m.ReleaseTexture(e1);
    ASSERT_NE(nullptr, m.FindEntry(a));
    m.ReleaseTexture(e2);
    EXPECT_EQ(nullptr, m.FindEntry(a));
    EXPECT_EQ(1u, m.GetEntryCount());
    m.ReleaseAll();
    EXPECT_EQ(0u, m.GetEntryCount());
}

TEST(TextureManager, LibraryLoadsAreRecordedAndAnswerFalseHeadless)
{
    UI::TextureManager m("x", nullptr);
    EXPECT_FALSE(m.LoadTexture("GfxPak\\Sample.lib", 4));
    EXPECT_FALSE(m.RequestTexture("Menu\\One.dds", 4, true));
    ASSERT_EQ(2u, m.GetRequests().size());
    EXPECT_EQ("GfxPak\\Sample.lib", m.GetRequests()[0].name);
    EXPECT_TRUE(m.GetRequests()[0].set);
    EXPECT_FALSE(m.GetRequests()[1].set);
    EXPECT_FALSE(m.GetRequests()[1].asynchronous); // no loader: read at once
}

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
    r.EndMask();
    EXPECT_EQ(before, r.GetRecords().data());
}
