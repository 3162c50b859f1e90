// The pan bar's four pictures: different images drawn from the list, repeatable from a
// seed, the clock's microseconds as the show's seed, and lists shorter or longer than the
// four slots.
#include "libs/widget/PanBar.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "libs/genericlib/Memory.h"
#include "libs/genericlib/Random.h"
#include "libs/widget/Bitmap.h"
#include "platform/engine/Threads.h"

namespace {

using Widgets::Bitmap;
using Widgets::PanBar;

// A bar with its four bitmaps (or the slots named) and the images given.
struct Bar {
    explicit Bar(const std::vector<std::string>& images,
                 std::vector<const char*> slots = {"IMG_pan1", "IMG_pan2", "IMG_pan3", "IMG_pan4"})
    {
        // Each bitmap is allocated here and handed straight to the bar; this struct keeps no
        // pointer to it and never frees it.
        for (const char* slot : slots) bar.AddWidget(MemNew<Bitmap>(slot));
        for (const std::string& image : images) bar.AddPanImage(image.c_str());
    }
    // Gives one entry per slot, in slot order: an index into the image list, or -1 where no image
    // was drawn.
    std::vector<int32_t> Shown() const
    {
        std::vector<int32_t> shown;
        for (size_t s = 0; s < PanBar::kSlotCount; ++s) shown.push_back(bar.GetShownIndex(s));
        return shown;
    }
    PanBar bar{"PanBar", nullptr};
};

// The number in each name equals its place in the list, so Images(2) gives pan_0 and pan_1, and a
// test can rebuild the expected texture name from a shown index.
std::vector<std::string> Images(size_t n)
{
    std::vector<std::string> images;
    for (size_t i = 0; i < n; ++i) images.push_back("pan_" + std::to_string(i));
    return images;
}

TEST(PanBarTest, FourImagesAreAllShownInTheOrderTheSeedDraws)
{
    Bar b(Images(4));
    b.bar.ShowImages(1234u);
    const std::vector<int32_t> shown = b.Shown();
    EXPECT_EQ(std::set<int32_t>(shown.begin(), shown.end()), (std::set<int32_t>{0, 1, 2, 3}));
    // The first slot is the first draw of the seed.
    uint32_t seed = 1234u;
    // RandomUnitFloat advances the seed through the pointer, so this needs its own copy, still at
    // 1234. The cast cuts the fraction off: with four images a draw of 0.6 gives 2.4, hence index
    // 2.
    EXPECT_EQ(shown[0], int32_t(4.0f * RandomUnitFloat(&seed)));
    for (size_t s = 0; s < 4; ++s) {
        ASSERT_NE(b.bar.GetSlot(s), nullptr);
        EXPECT_TRUE(b.bar.GetSlot(s)->GetTextureId().EqualsName(("pan_" + std::to_string(shown[s])).c_str())) << s;
    }
    // A fresh bar, so nothing left from the first show can account for the equal order.
    Bar again(Images(4));
    again.bar.ShowImages(1234u);
    EXPECT_EQ(again.Shown(), shown) << "the same seed draws the same order";
}

TEST(PanBarTest, ManyImagesGiveFourDifferentOnesAndEveryImageCanBeDrawn)
{
    std::set<int32_t> seen;
    // The 199 fixed seeds make 796 picks over 30 images, about 26 for each, and the outcome is the
    // same on every run.
    for (uint32_t seed = 1; seed < 200; ++seed) {
        Bar b(Images(30));
        b.bar.ShowImages(seed * 7919u);
        const std::vector<int32_t> shown = b.Shown();
        EXPECT_EQ(std::set<int32_t>(shown.begin(), shown.end()).size(), 4u) << seed;
        seen.insert(shown.begin(), shown.end());
    }
    EXPECT_TRUE(seen.count(29)) << "images past the twentieth are drawn too";
    EXPECT_EQ(seen.size(), 30u);
}

TEST(PanBarTest, FewerImagesThanSlotsAreEachShownOnceAndTheOtherSlotsLeftAlone)
{
    Bar b(Images(2));
    b.bar.GetSlot(0); // nothing found before the show
    b.bar.ShowImages(99u);
    const std::vector<int32_t> shown = b.Shown();
    // Only the first two slots are compared, as a set, because the seed decides which image comes
    // first.
    EXPECT_EQ(std::set<int32_t>(shown.begin(), shown.begin() + 2), (std::set<int32_t>{0, 1}));
    EXPECT_EQ(shown[2], -1);
    EXPECT_EQ(shown[3], -1);
    EXPECT_TRUE(b.bar.GetSlot(2)->GetTextureId().IsEmpty());

    Bar none({});
    none.bar.ShowImages(5u);
    EXPECT_EQ(none.Shown(), (std::vector<int32_t>{-1, -1, -1, -1}));
    none.bar.AddPanImage("");
    EXPECT_TRUE(none.bar.GetPanImages().empty()) << "an empty name is no picture";
}

TEST(PanBarTest, AMissingBitmapLeavesItsSlotUnpaintedAndTheOthersStillDifferent)
{
    // Slots count from zero while the names count from one: IMG_pan1 is slot 0 and IMG_pan3 is
    // slot 2, so slots 1 and 3 have no bitmap.
    Bar b(Images(6), {"IMG_pan1", "IMG_pan3"});
    b.bar.ShowImages(42u);
    EXPECT_EQ(b.bar.GetSlot(1), nullptr);
    ASSERT_NE(b.bar.GetSlot(2), nullptr);
    const std::vector<int32_t> shown = b.Shown();
    // Slots without a bitmap still take an image index, so four different ones are expected with
    // only two bitmaps present.
    EXPECT_EQ(std::set<int32_t>(shown.begin(), shown.end()).size(), 4u);
    EXPECT_TRUE(b.bar.GetSlot(2)->GetTextureId().EqualsName(("pan_" + std::to_string(shown[2])).c_str()));
}

// Kept at namespace scope because the counter source is a plain function pointer and cannot carry
// a value of its own.
int64_t g_counter = 0;
bool FixedCounter(int64_t* count)
{
    *count = g_counter;
    return true;
}

TEST(PanBarTest, TheShowSeedsTheDrawWithTheClocksMicroseconds)
{
    int64_t frequency = 0;
    ASSERT_TRUE(ZUN::QueryPerformanceFrequency(&frequency));
    // Scaling by the frequency makes this three seconds at whatever tick rate the platform
    // reports.
    g_counter = frequency * 3; // three seconds: seed 3,000,000
    ZUN::SetPerformanceCounterSource(&FixedCounter);
    Bar shownBar(Images(12));
    shownBar.bar.OnShow();
    // Cleared as soon as OnShow has run, so later tests do not read the fixed counter.
    ZUN::SetPerformanceCounterSource(nullptr);
    Bar seeded(Images(12));
    seeded.bar.ShowImages(3000000u);
    EXPECT_EQ(shownBar.Shown(), seeded.Shown());
}

} // namespace
