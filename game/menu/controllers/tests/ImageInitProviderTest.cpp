// The photo-sharing initialisation's step results: the home page from "CommonData", the
// player's name records, the photos fetched; other steps and other tasks change nothing.
#include <gtest/gtest.h>

#include <string>

#include "game/menu/controllers/ImageInitProvider.h"
#include "libs/db/RemotePictureState.h"
#include "libs/genericlib/Memory.h"
#include "libs/network/GSSearchSake.h"

namespace {

using ZUN::GVariant;

// A search whose results are already in: the test fills its record set.
class FinishedSearch : public NET::GSSearchSake {
protected:
    void SendRequest() override {}
    void CheckRequestSent() override {}
};

// Another kind of task: it carries no record set.
class OtherTask : public NET::GSTask {
protected:
    void SendRequest() override {}
    void CheckRequestSent() override {}
};

// Tasks live in the online memory pool; the pool is opened for the test when no one has.
class StepResults : public ::testing::Test {
protected:
    void SetUp() override
    {
        bool wasOpen = false;
        ASSERT_TRUE(CreateLockedHeap(kLockedHeapSize, &wasOpen));
        m_bOpened = !wasOpen;
        pictures.m_wszHomePage = u"http://photos.example/old";
        pictures.m_iRecordLimit = 7;
    }
    void TearDown() override
    {
        if (m_bOpened) DestroyLockedHeap();
    }
    // A finished search with the columns and records given.
    static SharedHandle<NET::GSTask> Search(const NET::NamedVariantArray& columns,
                                            const std::vector<NET::SakeRecordSet::Record>& records, int32_t limit = -1)
    {
        auto search = SharedHandle<FinishedSearch>::Make();
        EXPECT_NE(search.Get(), nullptr);
        if (!search.Get()) return {};
        search->GetRecordSet().SetColumns(columns);
        for (const auto& r : records) search->GetRecordSet().AppendRecord(r);
        search->GetRecordSet().SetRecordLimit(limit);
        return SharedHandle<NET::GSTask>(search);
    }

    DB::RemotePictureState pictures;
    ImageInitProvider provider{pictures};

private:
    bool m_bOpened = false;
};

TEST_F(StepResults, TheHomePageComesFromTheFirstRecordsHomePageFieldOnly)
{
    const NET::NamedVariantArray homeColumns{{"HOMEPAGE", GVariant()}};
    const struct {
        const char* what;
        NET::NamedVariantArray columns;
        std::vector<NET::SakeRecordSet::Record> records;
        const char16_t* homePage; // afterwards
    } cases[] = {
        {"no records: the home page stays", homeColumns, {}, u"http://photos.example/old"},
        {"no HOMEPAGE field: the home page stays",
         {{"DLCINFO_ID", GVariant()}},
         {{GVariant::FromText("12")}},
         u"http://photos.example/old"},
        {"a value that is no text: the home page stays", homeColumns, {{GVariant::FromInt(5)}}, u"http://photos.example/old"},
        {"the first record's text",
         homeColumns,
         {{GVariant::FromWideText(u"http://photos.example/new")}, {GVariant::FromText("http://second")}},
         u"http://photos.example/new"},
    };
    for (const auto& c : cases) {
        pictures.m_wszHomePage = u"http://photos.example/old";
        provider.OnStepDone("GETGAMEDATA", Search(c.columns, c.records));
        EXPECT_EQ(pictures.m_wszHomePage, c.homePage) << c.what;
    }
    // A finished task of another kind has no result to read.
    pictures.m_wszHomePage = u"kept";
    provider.OnStepDone("GETGAMEDATA", SharedHandle<NET::GSTask>::MakeAs<OtherTask>());
    provider.OnStepDone("GETGAMEDATA", SharedHandle<NET::GSTask>());
    EXPECT_EQ(pictures.m_wszHomePage, u"kept");
}

TEST_F(StepResults, TheNameSearchReplacesTheProvidersCopyOfFieldsRecordsAndLimit)
{
    provider.OnStepDone("GETNICK", Search({{"recordid", GVariant()}, {"STAT_NICK", GVariant()}},
                                          {{GVariant::FromInt(3), GVariant::FromText("First")},
                                           {GVariant::FromInt(4), GVariant::FromText("Second")}},
                                          10));
    ASSERT_EQ(provider.GetNickRecords().GetRecordCount(), 2u);
    provider.OnStepDone("GETNICK", Search({{"STAT_XUID", GVariant()}}, {{GVariant::FromText("77")}}, 3));
    const NET::SakeRecordSet& copy = provider.GetNickRecords();
    ASSERT_EQ(copy.GetColumns().size(), 1u);
    EXPECT_EQ(copy.GetColumns()[0].first, "STAT_XUID");
    ASSERT_EQ(copy.GetRecordCount(), 1u) << "replaced, not appended";
    ASSERT_NE(copy.GetFieldValue(0, "STAT_XUID"), nullptr);
    EXPECT_EQ(copy.GetFieldValue(0, "STAT_XUID")->GetString(), "77");
    EXPECT_EQ(copy.GetFieldValue(0, "STAT_NICK"), nullptr);
    EXPECT_EQ(copy.GetRecordLimit(), 3);
    EXPECT_EQ(pictures.m_wszHomePage, u"http://photos.example/old") << "the photo data is not touched";
}

TEST_F(StepResults, OtherStepsChangeNothingAndTheTableMarksThePhotosFetched)
{
    const SharedHandle<NET::GSTask> found = Search({{"HOMEPAGE", GVariant()}, {"STAT_NICK", GVariant()}},
                                                  {{GVariant::FromText("http://other"), GVariant::FromText("Nick")}}, 9);
    const char* const others[] = {"GETRECORDLIMIT", "SETNICK", "getgamedata", "GETGAMEDATA ", "", nullptr};
    for (const char* step : others) {
        provider.OnStepDone(step, found);
        EXPECT_EQ(pictures.m_wszHomePage, u"http://photos.example/old") << (step ? step : "null");
        EXPECT_EQ(pictures.m_iRecordLimit, 7);
        EXPECT_FALSE(pictures.m_bPhotosLoaded);
        EXPECT_EQ(provider.GetNickRecords().GetRecordCount(), 0u);
        EXPECT_TRUE(provider.GetNickRecords().GetColumns().empty());
    }
    provider.OnStepDone("GETTABLE", found);
    EXPECT_TRUE(pictures.m_bPhotosLoaded);
    EXPECT_EQ(pictures.m_wszHomePage, u"http://photos.example/old");
    pictures.Reset();
    EXPECT_FALSE(pictures.m_bPhotosLoaded);
    EXPECT_EQ(pictures.m_iRecordLimit, -1);
    EXPECT_TRUE(pictures.m_wszHomePage.empty());
}

} // namespace
