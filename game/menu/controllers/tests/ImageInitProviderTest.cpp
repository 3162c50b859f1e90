// The photo-sharing initialisation's step results: the home page from "CommonData", the
// player's name records, the photos fetched; other steps and other tasks change nothing.
#include <gtest/gtest.h>

#include <string>

#include "game/menu/controllers/ImageInitProvider.h"
#include "libs/db/PhotoRecord.h"
#include "libs/db/RemotePictureState.h"
#include "libs/genericlib/Memory.h"
#include "libs/network/service/GSCreateSake.h"
#include "libs/network/service/GSRecordLimitSake.h"
#include "libs/network/service/GSSearchSake.h"
#include "libs/network/service/GSUpdateSake.h"
#include "libs/savesystem/PCProfile.h"
#include "libs/savesystem/PCProfileMng.h"

namespace {

using ZUN::GVariant;

// A search whose results are already in: the test fills its record set.
class FinishedSearch : public NET::GSSearchSake {
protected:
    // With both hooks empty no request is sent, so the record set holds just what Search() puts
    // into it.
    void SendRequest() override {}
    void CheckRequestSent() override {}
};

// Another kind of task: it carries no record set.
class OtherTask : public NET::GSTask {
protected:
    // The hooks are empty here too. What matters is that this type is a GSTask but not a
    // GSSearchSake, so the provider can be handed a finished task it must not read as a search.
    void SendRequest() override {}
    void CheckRequestSent() override {}
};

// Tasks live in the online memory pool; the pool is opened for the test when no one has.
class StepResults : public ::testing::Test {
protected:
    void SetUp() override
    {
        bool wasOpen = false;
        // wasOpen tells whether the pool existed before this call. m_bOpened takes the opposite,
        // so TearDown() destroys only a pool this fixture created and leaves one opened elsewhere
        // in place.
        ASSERT_TRUE(CreateLockedHeap(kLockedHeapSize, &wasOpen));
        m_bOpened = !wasOpen;
        // Both values differ from what Reset() leaves (an empty page and a limit of -1), so a test
        // can tell data left alone from data cleared.
        pictures.m_wszHomePage = u"http://photos.example/old";
        photos.SetRecordLimit(7);
    }
    void TearDown() override
    {
        if (m_bOpened) DestroyLockedHeap();
    }
    // A finished search with the columns and records given.
    static SharedHandle<NET::GSTask> Search(const NET::NamedVariantArray& columns,
                                            const std::vector<NET::SakeRecordSet::Record>& records, int32_t limit = -1)
    {
        // The handle can come back empty. This function returns a value, so it cannot use the
        // ASSERT macros; it records the failure and returns an empty handle instead of
        // dereferencing null.
        auto search = SharedHandle<FinishedSearch>::Make();
        EXPECT_NE(search.Get(), nullptr);
        if (!search.Get()) return {};
        search->GetRecordSet().SetColumns(columns);
        // Values belong to columns by position: with the columns recordid and STAT_NICK, the
        // record {3, "First"} has recordid 3 and STAT_NICK "First".
        for (const auto& r : records) search->GetRecordSet().AppendRecord(r);
        search->GetRecordSet().SetRecordLimit(limit);
        return SharedHandle<NET::GSTask>(search);
    }

    DB::RemotePictureState pictures;
    DB::PhotoRecord photos;
    // The provider works on the two objects above, not on copies: tests change them directly and
    // see its answers change. They are declared first so that they exist before it and are
    // destroyed after it.
    ImageInitProvider provider{pictures, photos};

private:
    // Stays false when the pool was already open or could not be created; in both cases TearDown()
    // has nothing to destroy.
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
        // Set again for each row, so a page changed by one row cannot decide the result of the
        // next.
        pictures.m_wszHomePage = u"http://photos.example/old";
        provider.OnStepDone("GETGAMEDATA", Search(c.columns, c.records));
        EXPECT_EQ(pictures.m_wszHomePage, c.homePage) << c.what;
    }
    // A finished task of another kind has no result to read.
    pictures.m_wszHomePage = u"kept";
    // The step name is the right one in both calls, so only the task can stop the provider: first
    // a task of the wrong type, then an empty handle.
    provider.OnStepDone("GETGAMEDATA", SharedHandle<NET::GSTask>::MakeAs<OtherTask>());
    provider.OnStepDone("GETGAMEDATA", SharedHandle<NET::GSTask>());
    EXPECT_EQ(pictures.m_wszHomePage, u"kept");
}

TEST_F(StepResults, TheNameSearchReplacesTheProvidersCopyOfFieldsRecordsAndLimit)
{
    // The first answer has two columns, two records and a limit of 10, so anything left over from
    // it will show after the second.
    provider.OnStepDone("GETNICK", Search({{"recordid", GVariant()}, {"STAT_NICK", GVariant()}},
                                          {{GVariant::FromInt(3), GVariant::FromText("First")},
                                           {GVariant::FromInt(4), GVariant::FromText("Second")}},
                                          10));
    ASSERT_EQ(provider.GetNickRecords().GetRecordCount(), 2u);
    // The second answer differs in all three parts: two columns become one, two records become
    // one, and the limit goes from 10 to 3. Appending would give three records.
    provider.OnStepDone("GETNICK", Search({{"STAT_XUID", GVariant()}}, {{GVariant::FromText("77")}}, 3));
    const NET::SakeRecordSet& copy = provider.GetNickRecords();
    ASSERT_EQ(copy.GetColumns().size(), 1u);
    EXPECT_EQ(copy.GetColumns()[0].first, "STAT_XUID");
    ASSERT_EQ(copy.GetRecordCount(), 1u) << "replaced, not appended";
    // GetFieldValue() returns null for a field the set has no column for, as STAT_NICK shows
    // below, so the pointer is checked before it is dereferenced.
    ASSERT_NE(copy.GetFieldValue(0, "STAT_XUID"), nullptr);
    EXPECT_EQ(copy.GetFieldValue(0, "STAT_XUID")->GetString(), "77");
    EXPECT_EQ(copy.GetFieldValue(0, "STAT_NICK"), nullptr);
    EXPECT_EQ(copy.GetRecordLimit(), 3);
    EXPECT_EQ(pictures.m_wszHomePage, u"http://photos.example/old") << "the photo data is not touched";
}

TEST_F(StepResults, OtherStepsChangeNothingAndTheTableMarksThePhotosFetched)
{
    // One answer carries a home page, a name and a limit of 9, so a step handled by mistake would
    // alter at least one of the values checked in the loop.
    const SharedHandle<NET::GSTask> found = Search({{"HOMEPAGE", GVariant()}, {"STAT_NICK", GVariant()}},
                                                  {{GVariant::FromText("http://other"), GVariant::FromText("Nick")}}, 9);
    // Step names must match exactly: another letter case, a trailing space, an empty name and null
    // all count as unknown steps.
    const char* const others[] = {"GETRECORDLIMIT", "SETNICK", "getgamedata", "GETGAMEDATA ", "", nullptr};
    for (const char* step : others) {
        provider.OnStepDone(step, found);
        EXPECT_EQ(pictures.m_wszHomePage, u"http://photos.example/old") << (step ? step : "null");
        EXPECT_EQ(photos.GetRecordLimit(), 7);
        EXPECT_FALSE(photos.IsSearched());
        EXPECT_EQ(provider.GetNickRecords().GetRecordCount(), 0u);
        EXPECT_TRUE(provider.GetNickRecords().GetColumns().empty());
    }
    // Finishing this step sets the searched mark and takes nothing else from the answer: the page
    // stays although the answer has a HOMEPAGE field.
    provider.OnStepDone("GETTABLE", found);
    EXPECT_TRUE(photos.IsSearched());
    EXPECT_EQ(pictures.m_wszHomePage, u"http://photos.example/old");
    // Reset() brings back the "not known yet" state: an empty page, a limit of -1 and no searched
    // mark. StartStep() looks at these values to decide whether a fetch is needed.
    pictures.Reset();
    photos.Reset();
    EXPECT_FALSE(photos.IsSearched());
    EXPECT_EQ(photos.GetRecordLimit(), -1);
    EXPECT_TRUE(pictures.m_wszHomePage.empty());
}

// What each step starts: nothing when the photo data knows it already, else the request
// on its table for its fields.
class StepRequests : public StepResults {
protected:
    // Starts a step that must yield a task of the given type. The raw pointer returned stays valid
    // because held keeps the handle until TearDown(); it is null, with the failure already
    // recorded, when the type is wrong.
    template <typename Task>
    Task* Started(const char* step)
    {
        SharedHandle<NET::GSTask> task;
        EXPECT_EQ(provider.StartStep(step, task), NET::TaskListDecision_TaskStarted) << step;
        // Casting a null pointer gives null, so a step that started nothing fails the next check
        // instead of crashing.
        auto* typed = dynamic_cast<Task*>(task.Get());
        EXPECT_NE(typed, nullptr) << step;
        held.push_back(task);
        return typed;
    }
    // For steps that may start nothing. It also checks both directions of the rule that a task is
    // handed out exactly when the decision is TaskStarted.
    int32_t Decision(const char* step)
    {
        SharedHandle<NET::GSTask> task;
        const int32_t decision = provider.StartStep(step, task);
        EXPECT_EQ(task.Get() != nullptr, decision == NET::TaskListDecision_TaskStarted) << step;
        held.push_back(task);
        return decision;
    }
    void TearDown() override
    {
        // The tasks live in the pool that the base TearDown() may destroy, so their handles have
        // to be released first.
        held.clear();
        StepResults::TearDown();
    }
    // In starting order, so back() is the handle of the latest step; it is empty if that step
    // started no task.
    std::vector<SharedHandle<NET::GSTask>> held;
};

// The names are appended: "FIRST" stays in front. GETGAMEDATA, GETNICK and SETNICK are not in this
// list, although StartStep() answers them as well.
TEST_F(StepRequests, TheListNamesTheLimitThenTheTable)
{
    std::vector<std::string> names{"FIRST"};
    provider.FillStepNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"FIRST", "GETRECORDLIMIT", "GETTABLE"}));
}

TEST_F(StepRequests, EachFetchRunsOnlyWhileThePhotoDataLacksIt)
{
    EXPECT_EQ(Decision("GETGAMEDATA"), NET::TaskListDecision_NoTask) << "a home page is known";
    EXPECT_EQ(Decision("GETRECORDLIMIT"), NET::TaskListDecision_NoTask) << "a limit is known";
    // SetUp() supplied a page and a limit but no searched mark, so the mark is set by hand before
    // GETTABLE can be expected to start nothing.
    photos.SetSearched();
    EXPECT_EQ(Decision("GETTABLE"), NET::TaskListDecision_NoTask);

    pictures.Reset();
    photos.Reset();
    // Started() has already reported a null result, so the block is merely skipped and the
    // remaining steps are still checked.
    if (auto* home = Started<NET::GSSearchSake>("GETGAMEDATA")) {
        EXPECT_EQ(home->GetTableName(), "CommonData");
        EXPECT_EQ(home->GetFieldNames(), (std::vector<ZUN::TString>{"HOMEPAGE"}));
    }
    if (auto* limit = Started<NET::GSRecordLimitSake>("GETRECORDLIMIT")) EXPECT_EQ(limit->GetTableName(), "Photos");
    if (auto* search = Started<NET::GSSearchSake>("GETTABLE")) {
        EXPECT_EQ(search->GetTableName(), "Photos");
        EXPECT_EQ(search->GetFieldNames(), ImageInitProvider::GetPhotoFields());
        // Compared by address: the search must fill this very PhotoRecord. GETTABLE's OnStepDone()
        // then has only the mark left to set.
        EXPECT_EQ(search->GetRecordSet().GetTarget(), &photos) << "the photos found go to the photo record";
    }
    if (auto* names = Started<NET::GSSearchSake>("GETNICK")) {
        EXPECT_EQ(names->GetTableName(), "Gamernames");
        EXPECT_EQ(names->GetFieldNames(),
                  (std::vector<ZUN::TString>{"recordid", "ownerid", "STAT_XUID", "STAT_NICK"}));
    }
}

TEST_F(StepRequests, TheLimitRequestsAnswerBecomesThePhotoLimit)
{
    // The fixture's limit of 7 would make the step answer NoTask; -1 makes it unknown, so a
    // request is started.
    photos.SetRecordLimit(-1);
    NET::GSRecordLimitSake* limit = Started<NET::GSRecordLimitSake>("GETRECORDLIMIT");
    ASSERT_NE(limit, nullptr);
    int32_t answered = -5, owned = -5;
    // The expected number is read from the request itself, so the test holds for whichever limit
    // the request carries, provided it is not -1.
    limit->GetLimits(answered, owned);
    provider.OnStepDone("GETRECORDLIMIT", held.back());
    EXPECT_EQ(photos.GetRecordLimit(), answered) << "the request's limit, not the unknown -1";
    EXPECT_NE(photos.GetRecordLimit(), -1);
}

TEST_F(StepRequests, TheNameIsWrittenOnlyWhenTheStoredOneDiffers)
{
    // The program's profile manager while the test runs, its first profile signed in.
    CXR_PCProfileMng profiles;
    // The provider is given no profile manager, so the player's name has to be reached through
    // this global one; the local object must therefore be the one registered.
    ASSERT_EQ(GetProfileManager(), &profiles);
    profiles.Initialize(1, 2);
    ASSERT_NE(profiles.GetFirstProfile(), nullptr);
    profiles.GetFirstProfile()->SetAccount("Driver", "driver@example", "secret");
    profiles.SetActiveController(0);
    // Read back through the current profile index instead of repeating the literal, so the
    // comparison uses the name exactly as the profile holds it.
    const std::string nick = profiles.GetProfile(profiles.GetCurrentProfileIndex())->GetAccountName();
    ASSERT_FALSE(nick.empty());

    // The stored name decides between three outcomes: no record creates one, "Someone else"
    // updates the record, and the player's own name starts nothing.
    EXPECT_NE(Started<NET::GSCreateSake>("SETNICK"), nullptr) << "no name record yet: one is made";
    provider.OnStepDone("GETNICK", Search({{"recordid", GVariant()}, {"STAT_NICK", GVariant()}},
                                          {{GVariant::FromInt(12), GVariant::FromText("Someone else")}}));
    NET::GSUpdateSake* update = Started<NET::GSUpdateSake>("SETNICK");
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(update->GetTableName(), "Gamernames");
    provider.OnStepDone("GETNICK", Search({{"recordid", GVariant()}, {"STAT_NICK", GVariant()}},
                                          {{GVariant::FromInt(12), GVariant::FromText(nick)}}));
    EXPECT_EQ(Decision("SETNICK"), NET::TaskListDecision_NoTask);
}

TEST_F(StepRequests, AFailedListMakesThePhotoDataForgetWhatItKnew)
{
    // Together with SetUp() this makes everything known: a page, a limit of 7, the mark and one
    // record. OnFailed() must clear all four, after which the fetch steps would start requests
    // again.
    photos.SetSearched();
    photos.AppendRecordFrom({{"recordid", GVariant::FromInt(5)}});
    provider.OnFailed(OnlineTaskResult());
    EXPECT_FALSE(photos.IsSearched());
    EXPECT_EQ(photos.GetRecordLimit(), -1);
    EXPECT_EQ(photos.GetFoundCount(), 0u);
    EXPECT_TRUE(pictures.m_wszHomePage.empty());
}

} // namespace
