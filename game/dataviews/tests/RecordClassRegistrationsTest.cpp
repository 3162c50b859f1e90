// The start-up list of the menu record classes: every record once, each found by its name,
// none with an instancer, an action or a saved member.
#include "game/dataviews/RecordClassRegistrations.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/dataviews/DataViewTypes.h"
#include "libs/genericlib/Metadata.h"

TEST(RecordClassRegistrations, EveryRecordClassIsBuiltOnceAndFoundByName)
{
    // The second call must give back the same object, so a caller may keep the reference, and the
    // pointers compared below belong to one list rather than to a copy built per call.
    const DataView::RecordClasses& list = DataView::GetRecordClasses();
    EXPECT_EQ(&list, &DataView::GetRecordClasses());
    // The favourite statistics record makes the 160th; it registers with the statistics.
    EXPECT_EQ(list.count, 159u);
    std::set<std::string> names;
    for (const ZUN::Metadata::Class* cls : list) {
        ASSERT_NE(cls, nullptr);
        SCOPED_TRACE(cls->GetName());
        // The second member of insert's result is false when the name is already in the set, so a
        // class registered twice fails here under its own name.
        EXPECT_TRUE(names.insert(cls->GetName()).second) << "listed once";
        // Pointers are compared, not names: the lookup has to return the very object in the list,
        // not another class of the same name.
        EXPECT_EQ(ZUN::Metadata::FindClass(cls->GetName()), cls);
        EXPECT_EQ(cls->GetInstancer(), nullptr);
        EXPECT_EQ(cls->GetActionCount(), 0u);
        EXPECT_EQ(cls->GetParent(), nullptr);
        for (int32_t i = 0; i < cls->GetOwnPropertyCount(); ++i) EXPECT_FALSE(cls->GetOwnProperties()[i].bSaved);
    }
    EXPECT_EQ(names.count("DataView::Terrain"), 1u);
    EXPECT_EQ(names.count("Pilot"), 1u);
}

TEST(RecordClassRegistrations, TheDataViewDescriptorsAreRootsNamedForTheirViews)
{
    const ZUN::TypeDescriptor* views[] = {&DataView::kCarShowroomDataViewType,       &DataView::kEndRaceDataViewType,
                                          &DataView::kSocialShareDataViewType,       &DataView::kTimeAttackResultsDataViewType,
                                          &DataView::kTournamentResultsDataViewType, &DataView::kTournamentStandingsDataViewType};
    const char* names[] = {"CarShowroomDataView",       "EndRaceDataView",           "SocialShareDataView",
                           "TimeAttackResultsDataView", "TournamentResultsDataView", "TournamentStandingsDataView"};
    // The two arrays are paired by index and the bound comes from the descriptors, so a new view
    // needs its name at the same place.
    for (size_t i = 0; i < std::size(views); ++i) {
        EXPECT_TRUE(views[i]->GetId().EqualsName(names[i]));
        // A root is expected to report 1 here, not 0.
        EXPECT_EQ(views[i]->GetParentCount(), 1u);
    }
}
