// The race programme page's content over the sample database and a new career: the focused
// programme's details (its unlock condition while locked) and a row per event, the rows
// past its events hidden, shown again on each focus.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/career/CareerMacroController.h"
#include "game/careerpages/CareerProgramSelectionController.h"
#include "game/careerpages/tests/SampleCareerDatabase.h"
#include "game/dataviews/CareerRaceProgramDataView.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"

namespace career_program_page_test {

using ZUN::CObjectId;

class Views : public Widgets::Descriptors::IDataViewSource {
public:
    Widgets::DataView::IModel* GetDataView(const CObjectId& classId) override
    {
        return classId.IsEqual(DataView::CareerRaceProgramDataView::ClassId()) ? &programme : nullptr;
    }
    DataView::CareerRaceProgramDataView programme;
};

std::string Narrow(const TextLib::TextEntry& text)
{
    std::string out;
    for (char16_t c : text.GetLiteralText()) out += char(c);
    return out;
}

class CareerProgramPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        database.Load(&views);
        career = CareerMacroController::Create();
        ASSERT_NE(career, nullptr);
    }
    void TearDown() override
    {
        career.reset();
        database.Unload();
    }
    Views views;
    SampleCareerDatabase database;
    std::unique_ptr<CareerMacroController> career;
};

// The sample's rookie programme: locked for a new career, its condition with the reputation
// level it asks, a row for each of its two events and the other five hidden.
TEST_F(CareerProgramPage, TheFocusedProgrammeShowsItsEventsAndItsLock)
{
    CareerProgramSelectionController page(nullptr, nullptr, nullptr, career.get());
    // Rows a longer programme left shown go.
    for (size_t k = 0; k < views.programme.Events.GetCount(); ++k) views.programme.Events.Row(k).Visible.Set(true);
    page.OnActivate();
    ASSERT_GT(page.GetProgrammes().Count(), page.GetFocused());
    const DB::CareerRaceProgram* record = DB::FindCareerRaceProgram(page.GetProgrammes()[page.GetFocused()]);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(views.programme.Name.Get().HasId(record->m_Name.GetId()));
    EXPECT_STREQ(views.programme.Preview.Get(), record->m_szPreview.c_str());
    EXPECT_EQ(Narrow(views.programme.ProgramNumber.Get()), std::to_string(page.GetFocused() + 1));
    ASSERT_TRUE(record->GetId().EqualsName("PROGRAM_ROOKIE"));
    EXPECT_TRUE(views.programme.Locked.Get()) << "the rookie programme waits for its token";
    EXPECT_TRUE(views.programme.Description.Get().HasId(record->m_CustomUnlockCondition.GetId()));
    EXPECT_EQ(views.programme.Description.Get().GetParamCount(), 1u);
    ASSERT_EQ(views.programme.Events.GetCount(), DataView::CareerRaceProgramDataView::kEvents);
    ASSERT_LT(record->m_aCareerEvent.Count(), DataView::CareerRaceProgramDataView::kEvents);
    for (size_t k = 0; k < views.programme.Events.GetCount(); ++k) {
        SCOPED_TRACE(k);
        const DataView::CareerRaceProgramEvent& row = views.programme.Events[k].Get();
        EXPECT_EQ(row.Visible.Get(), k < record->m_aCareerEvent.Count());
        if (!row.Visible.Get()) continue;
        const DB::CareerEvent* event = DB::FindCareerEvent(record->m_aCareerEvent[k]);
        ASSERT_NE(event, nullptr);
        EXPECT_TRUE(row.EventName.Get().HasId(event->m_Name.GetId()));
        EXPECT_EQ(Narrow(row.EventNum.Get()), std::to_string(k + 1));
        EXPECT_TRUE(row.EventInfo.Get().HasId(CObjectId("CAREER_RALLIES")));
        EXPECT_TRUE(row.BestResult.Get().HasId(CObjectId("CAREER_UNKNOWN_POSITION")));
        EXPECT_NE(row.Locked.Get(), row.NotLocked.Get());
    }
    // Past the list: nothing changes.
    views.programme.Name.Set(TextLib::TextEntry("MARK", 0));
    page.HandleAction("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(int32_t(page.GetProgrammes().Count())),
                      CObjectId());
    EXPECT_TRUE(views.programme.Name.Get().HasId(CObjectId("MARK")));
    // Focusing the programme again shows it; the menu bar's choice alone does not.
    page.HandleAction("MenuBarItemSelected", ZUN::GVariant::FromInt(0), CObjectId());
    EXPECT_TRUE(views.programme.Name.Get().HasId(CObjectId("MARK")));
    page.HandleAction("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(0), CObjectId());
    EXPECT_FALSE(views.programme.Name.Get().HasId(CObjectId("MARK")));
}

} // namespace career_program_page_test
