// The texture browser: the items entering a browser's window load their textures once,
// leaving it releases them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/render/TextureManager.h"
#include "ui/render/TextureManagerBrowser.h"
#include "ui/render/tests/UiTextureTestSupport.h"

namespace {

TEST(TextureManagerBrowser, ItemsInTheWindowLoadOnceAndLeaveWithTheirTextures)
{
    UiTextureTest::DataRoot root("browser");
    for (const char* f : {"GfxPak/P0.dds", "GfxPak/P1.dds", "GfxPak/P2.dds", "GfxPak/P3.dds"}) root.WriteTexture(f, 8, 8);
    UI::TextureManager m(nullptr, "Gallery", nullptr);
    const std::vector<std::string> flat = {"P0.dds", "P1.dds", "P2.dds"};
    UI::TextureManagerBrowser browser(&m);
    browser.LoadRange(0, 2, false, true); // no list yet: nothing
    EXPECT_EQ(m.GetEntryCount(), 0u);
    browser.SetNames(&flat);
    browser.LoadRange(0, 2, false, true);
    browser.LoadRange(1, 5, false, true); // past the list's end, and item 1 is there already
    EXPECT_EQ(m.GetEntryCount(), 3u);
    UI::TextureEntry* e = nullptr;
    ASSERT_TRUE(m.FindTexture(ZUN::CObjectId("P1.dds"), &e));
    EXPECT_EQ(e->GetReferenceCount(), 1) << "only-if-absent skips what is loaded";
    browser.LoadRange(0, 1, false, false);
    ASSERT_TRUE(m.FindTexture(ZUN::CObjectId("P0.dds"), &e));
    EXPECT_EQ(e->GetReferenceCount(), 2);
    browser.ReleaseItems(1, 2);
    EXPECT_FALSE(m.IsLoaded(ZUN::CObjectId("P1.dds")));
    EXPECT_FALSE(m.IsLoaded(ZUN::CObjectId("P2.dds")));
    EXPECT_TRUE(m.IsLoaded(ZUN::CObjectId("P0.dds")));

    const std::vector<std::vector<std::string>> lists = {{"P3.dds", "P2.dds"}};
    UI::TextureManagerBrowser both(&m);
    both.SetNameLists(&lists);
    both.LoadRange(0, 1, false, true);
    EXPECT_TRUE(m.IsLoaded(ZUN::CObjectId("P3.dds")));
    EXPECT_TRUE(m.IsLoaded(ZUN::CObjectId("P2.dds")));
    both.SetNames(&flat);
    both.ReleaseItems(0, 1);
    ASSERT_TRUE(m.FindTexture(ZUN::CObjectId("P0.dds"), &e));
    EXPECT_EQ(e->GetReferenceCount(), 1) << "with both lists the flat one is used";
    EXPECT_TRUE(m.IsLoaded(ZUN::CObjectId("P3.dds")));
}

// An item without a picture asks the manager for nothing (no file is looked for), in
// either kind of list; the items beside it load as usual.
TEST(TextureManagerBrowser, AnItemWithoutAPictureLoadsNothing)
{
    UiTextureTest::DataRoot root("browsernone");
    root.WriteTexture("GfxPak/P0.dds", 8, 8);
    UI::TextureManager m(nullptr, "Gallery", nullptr);
    const std::vector<std::string> flat = {"", "P0.dds", ""};
    UI::TextureManagerBrowser browser(&m);
    browser.SetNames(&flat);
    browser.LoadRange(0, 3, false, true);
    EXPECT_EQ(m.GetEntryCount(), 1u);
    EXPECT_TRUE(m.IsLoaded(ZUN::CObjectId("P0.dds")));
    browser.ReleaseItems(0, 3);
    EXPECT_FALSE(m.IsLoaded(ZUN::CObjectId("P0.dds")));

    const std::vector<std::vector<std::string>> lists = {{"", "P0.dds"}, {""}};
    UI::TextureManagerBrowser both(&m);
    both.SetNameLists(&lists);
    both.LoadRange(0, 2, false, true);
    EXPECT_EQ(m.GetEntryCount(), 1u);
    EXPECT_TRUE(m.IsLoaded(ZUN::CObjectId("P0.dds")));
    EXPECT_EQ(m.GetLastError(), "") << "no file looked for";
}

} // namespace
