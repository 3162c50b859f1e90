/*
 * Checks a list model that wraps a source list and puts one open entry, key -1, in front of the
 * source's own keys. The wrapper's caption is the text of -1 in column 0; texts of the source's
 * keys come from the source, and so do pictures, even for -1. The wrapper owns its source, so the
 * tests make sources with MemNew and hand them over, or pass null.
 */
#include "libs/widget/PTK_OLServerSearchFilterModel.h"

#include <gtest/gtest.h>

#include <string>

#include "libs/genericlib/Memory.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/PTK_ImageMapListModel.h"
#include "libs/widget/PTK_TextfieldMapListModel.h"
#include "platform/engine/Log.h"

namespace {

// A source with keys 101 and 102; counts its releases.
class Modes : public PTK_TextfieldMapListModel {
public:
    // The counter belongs to the test, not to the source, so it can still be read after the source
    // is gone.
    explicit Modes(int* destroyed) : m_destroyed(destroyed)
    {
        const Entry entries[] = {{101, TextLib::TextEntry("MODE", 0)}, {102, TextLib::TextEntry("MODE", 1)}};
        SetTexts(entries, 2);
    }
    ~Modes() override { ++*m_destroyed; }

private:
    int* m_destroyed;
};

int g_filterAsserts = 0;
void CountFilterAssert(const char*, const char*) { ++g_filterAsserts; }

} // namespace

TEST(SearchFilterModel, PutsTheOpenEntryInFrontOfTheSource)
{
    int destroyed = 0;
    {
        PTK_OLServerSearchFilterModel model(MemNew<Modes>(&destroyed), "OL_SEARCH_NOT_IMPORTANT");
        EXPECT_EQ(model.GetFirst(), -1);
        EXPECT_EQ(model.GetLast(), 102);
        EXPECT_EQ(model.Next(-1), 101);
        EXPECT_EQ(model.Next(101), 102);
        EXPECT_EQ(model.Next(102), 102);
        EXPECT_EQ(model.Previous(102), 101);
        EXPECT_EQ(model.Previous(101), -1);
        EXPECT_EQ(model.Previous(-1), -1) << "passed to the source, which stays on an absent key";
        EXPECT_TRUE(model.IsValidIndex(-1));
        EXPECT_TRUE(model.IsValidIndex(102));
        EXPECT_FALSE(model.IsValidIndex(103));
        EXPECT_EQ(model.HasTextColumns(), 1);

        // The marker text shows that a refused GetText leaves the output as it was.
        TextLib::TextEntry out("UNTOUCHED", 4);
        EXPECT_FALSE(model.GetText(-1, 1, &out));
        EXPECT_TRUE(out.HasId(ZUN::CObjectId("UNTOUCHED")));
        ASSERT_TRUE(model.GetText(-1, 0, &out));
        EXPECT_TRUE(out.HasId(ZUN::CObjectId("OL_SEARCH_NOT_IMPORTANT")));
        EXPECT_EQ(out.GetRow(), 0);
        ASSERT_TRUE(model.GetText(102, 0, &out));
        EXPECT_TRUE(out.HasId(ZUN::CObjectId("MODE")));
        EXPECT_EQ(out.GetRow(), 1);
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1) << "the wrapper takes its source with it";
}

TEST(SearchFilterModel, AnEmptySourceOffersOnlyTheOpenEntry)
{
    PTK_OLServerSearchFilterModel model(MemNew<PTK_TextfieldMapListModel>(), "OL_SEARCH_NOT_IMPORTANT");
    EXPECT_TRUE(model.IsValidIndex(-1));
    EXPECT_FALSE(model.IsValidIndex(0));
    EXPECT_EQ(model.GetFirst(), -1);
    EXPECT_EQ(model.Next(-1), model.GetSource()->GetFirst());

    // Without a source the open entry is both first and last, so Next stays on -1 and other keys
    // have no text.
    PTK_OLServerSearchFilterModel without(nullptr, "OL_SEARCH_NOT_IMPORTANT");
    EXPECT_EQ(without.GetLast(), -1);
    EXPECT_EQ(without.Next(-1), -1);
    EXPECT_FALSE(without.IsValidIndex(0));
    TextLib::TextEntry out;
    EXPECT_FALSE(without.GetText(3, 0, &out));
}

TEST(SearchFilterModel, PicturesOfEveryRowComeFromTheSource)
{
    auto* images = MemNew<PTK_ImageMapListModel>();
    // The 0 is a column, not a key: the picture set here answers for key -1 in column 0, and
    // column 1 has none.
    images->SetImageName(0, "IMG_any");
    PTK_OLServerSearchFilterModel model(images, "OL_SEARCH_NOT_IMPORTANT");
    ZUN::CObjectId id;
    ASSERT_TRUE(model.GetImage(-1, 0, &id));
    EXPECT_TRUE(id.EqualsName("IMG_any"));
    EXPECT_FALSE(model.GetImage(-1, 1, &id));
    EXPECT_EQ(model.HasImageColumns(), 1);
}

TEST(SearchFilterModel, ALongCaptionIsCutAndReported)
{
    // The hook is in place only while the model is built and the old one returns before the
    // checks, so the single count belongs to the cut: of 80 characters 63 are kept.
    ZUN::AssertHookFn previous = ZUN::SetAssertHook(CountFilterAssert);
    g_filterAsserts = 0;
    const std::string caption(80, 'X');
    PTK_OLServerSearchFilterModel model(nullptr, caption.c_str());
    ZUN::SetAssertHook(previous);
    EXPECT_EQ(g_filterAsserts, 1);
    EXPECT_EQ(std::string(model.GetCaption()), caption.substr(0, 63));
}
