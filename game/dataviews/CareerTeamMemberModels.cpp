// The office rows' properties by the names the movies bind, in the order they bind them.
#include "game/dataviews/CareerTeamMemberModels.h"

namespace DataView {

namespace {

// Wraps the three steps of making a numeric text entry in one expression, so a constructor's
// initialiser list can use it.
TextLib::TextEntry Number(int32_t value)
{
    TextLib::TextEntry text;
    text.SetNumber(value);
    return text;
}

} // namespace

// Only the two pointer properties are given a start value, null for no picture yet. Derived rows
// run this constructor first, so these five names are registered ahead of their own.
CareerTeamMember::CareerTeamMember() : IconGender(nullptr), NationalityFlag(nullptr)
{
    RegisterProperty("Name", &Name);
    RegisterProperty("Gender", &Gender);
    RegisterProperty("IconGender", &IconGender);
    RegisterProperty("Level", &Level);
    RegisterProperty("NationalityFlag", &NationalityFlag);
}

// The base constructor has already registered its five names, so a staff row answers to eight. The
// three skills are plain numbers, while the inherited Level is a text entry.
CareerStaffMember::CareerStaffMember()
{
    RegisterProperty("PRLevel", &PRLevel);
    RegisterProperty("NegotiationLevel", &NegotiationLevel);
    RegisterProperty("EfficiencyLevel", &EfficiencyLevel);
}

CareerMechanic::CareerMechanic()
{
    RegisterProperty("ResearchLevel", &ResearchLevel);
    RegisterProperty("DevelopmentLevel", &DevelopmentLevel);
    RegisterProperty("AbilityLevel", &AbilityLevel);
}

// The three panel flags are independent properties and nothing here keeps them exclusive, so code
// that opens a slot has to clear LockedSlotInfoVisible as well as set another flag.
CareerTeamResourceSlot::CareerTeamResourceSlot() : LockedSlotInfoVisible(true)
{
    RegisterProperty("EmptySlotInfoVisible", &EmptySlotInfoVisible);
    RegisterProperty("FilledSlotInfoVisible", &FilledSlotInfoVisible);
    RegisterProperty("LockedSlotInfoVisible", &LockedSlotInfoVisible);
    RegisterProperty("UnlockingCondition", &UnlockingCondition);
}

CareerDynamicTeamMember::CareerDynamicTeamMember() : BtnResponse(nullptr)
{
    // The slot is a nested model with its own names, so EmptySlotInfoVisible is reached through
    // Slot, whereas UnlockedSlotInfoVisible sits on the row itself.
    RegisterProperty("Slot", &Slot);
    RegisterProperty("UnlockedSlotInfoVisible", &UnlockedSlotInfoVisible);
    RegisterProperty("AvailableAction", &AvailableAction);
    RegisterProperty("BtnResponse", &BtnResponse);
    RegisterProperty("Shown", &Shown);
}

// The slot constructor runs first, so a new negotiation starts with the locked panel showing.
CareerOfficeNegotiation::CareerOfficeNegotiation()
{
    RegisterProperty("ContractCategory", &ContractCategory);
    RegisterProperty("SponsorEventName", &SponsorEventName);
    RegisterProperty("ProgressStatus", &ProgressStatus);
    RegisterProperty("ProgressRange", &ProgressRange);
    RegisterProperty("ProgressValue", &ProgressValue);
}

// The total starts as the number 0 and not as an empty entry. Nothing here derives it: levels 3, 4
// and 5 show 12 only if the caller sets it.
CareerOfficeTeamProperties::CareerOfficeTeamProperties() : OverallLevel(Number(0))
{
    RegisterProperty("Name", &Name);
    RegisterProperty("OverallLevel", &OverallLevel);
    RegisterProperty("PRLevel", &PRLevel);
    RegisterProperty("NegotiationLevel", &NegotiationLevel);
    RegisterProperty("EfficiencyLevel", &EfficiencyLevel);
}

} // namespace DataView
