// The menu records' enumerations read and written as text through a record member.
#include "game/dataviews/DataViewStates.h"

#include <gtest/gtest.h>

#include "libs/genericlib/Metadata.h"

namespace {

// Puts two enumerations into a small record and reads and writes them through its metadata
// properties. Each case sets a member from text, compares the number stored in the object, then
// asks for the text again. A new StateProbe per case keeps one case's value from reaching the
// next.
struct StateProbe {
    DataView::ItemState State = DataView::DEFAULT;
    DataView::PhotoModeState Mode = DataView::eAIMING_CAMERA;
    ZUN_METADATA_DECLARE(StateProbe);
};

ZUN_METADATA_DEFINE(StateProbe, "DataViewTest::StateProbe")
{
    c.Member("State", &StateProbe::State);
    c.Member("Mode", &StateProbe::Mode);
}

} // namespace

TEST(DataViewStates, StateNamesAndValuesConvertBothWays)
{
    const ZUN::Metadata::Class* cls = StateProbe::GetMetaClass();
    const ZUN::Metadata::Property* state = cls->FindProperty("State");
    const ZUN::Metadata::Property* mode = cls->FindProperty("Mode");
    ASSERT_NE(state, nullptr);
    ASSERT_NE(mode, nullptr);
    // The member must point at the same enumeration object that GetXmlEnum returns for its type.
    EXPECT_EQ(state->psEnum, DataView::GetXmlEnum(DataView::ItemState{}));
    // Eight names though the values reach 99: they run 0 to 5, then 7 and 99.
    EXPECT_EQ(state->psEnum->iItemCount, 8);
    EXPECT_EQ(mode->psEnum->iItemCount, 3);

    struct Case {
        const ZUN::Metadata::Property* member;
        const char* text;
        int32_t value;
    } cases[] = {
        {state, "ALL", 99},         {state, "DEFAULT", 0}, {state, "DISABLED", 1},
        {state, "SELECTED", 2},     {state, "NOT_SELECTED", 3}, {state, "LOCKED", 4},
        {state, "HIGHLIGHTED", 5},  {state, "MAX_ALLOWED_STATES", 7},
        {mode, "eAIMING_CAMERA", 0}, {mode, "eAFTER_EFFECTS", 1}, {mode, "eSNAPSHOT", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        StateProbe probe;
        ASSERT_TRUE(c.member->SetFromText(&probe, 0, c.text));
        // The two members have different enum types, so both are brought to int32_t before the
        // comparison.
        const int32_t read = c.member == state ? int32_t(probe.State) : int32_t(probe.Mode);
        EXPECT_EQ(read, c.value);
        EXPECT_EQ(c.member->GetText(&probe), c.text);
    }
    EXPECT_EQ(state->psEnum->FindByValue(6), nullptr) << "no state has the value 6";
}
