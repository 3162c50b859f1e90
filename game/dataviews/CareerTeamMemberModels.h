// The rows the career office and garage pages bind their people to: a team member (the
// office's staff with their PR, negotiation and efficiency, the garage's mechanics with their
// research, development and ability), the state of one member or negotiation slot, and the
// racing team's skill totals.
#pragma once
#include <cstdint>

#include "libs/text/TextEntry.h"
#include "libs/widget/WrappedDataViewProperty.h"
#include "libs/widget/WrappedProperty.h"
#include "platform/engine/Math.h"

namespace DataView {

// A person: the short name, "MALE" or "FEMALE" with its icon, the overall level (the sum of
// the three skills, as a number) and the nation's flag.
class CareerTeamMember : public Widgets::DataView::IModel {
public:
    CareerTeamMember();

    Widgets::DataView::WrappedProperty<TextLib::TextEntry> Name;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> Gender;
    Widgets::DataView::WrappedProperty<const char*> IconGender;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> Level;
    Widgets::DataView::WrappedProperty<const char*> NationalityFlag;
};

// An office staff member.
class CareerStaffMember : public CareerTeamMember {
public:
    CareerStaffMember();

    Widgets::DataView::WrappedProperty<uint32_t> PRLevel;
    Widgets::DataView::WrappedProperty<uint32_t> NegotiationLevel;
    Widgets::DataView::WrappedProperty<uint32_t> EfficiencyLevel;
};

// A garage mechanic.
class CareerMechanic : public CareerTeamMember {
public:
    CareerMechanic();

    Widgets::DataView::WrappedProperty<uint32_t> ResearchLevel;
    Widgets::DataView::WrappedProperty<uint32_t> DevelopmentLevel;
    Widgets::DataView::WrappedProperty<uint32_t> AbilityLevel;
};

// Which of a slot's three panels shows (a new slot shows the locked one) and, for a locked
// slot, what unlocks it.
class CareerTeamResourceSlot : public Widgets::DataView::IModel {
public:
    CareerTeamResourceSlot();

    Widgets::DataView::WrappedProperty<bool> EmptySlotInfoVisible;
    Widgets::DataView::WrappedProperty<bool> FilledSlotInfoVisible;
    Widgets::DataView::WrappedProperty<bool> LockedSlotInfoVisible;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> UnlockingCondition;
};

// One staff slot of the office page: its person, its panels, the hire or change balloon,
// the response its button sends ("HIRE_CHANGE_<n>", "NORESPONSE" when locked) and whether
// the slot is shown at all ("Shown": not for a slot the team's table never opens).
class CareerDynamicTeamMember : public CareerTeamMember {
public:
    CareerDynamicTeamMember();

    Widgets::DataView::WrappedDataViewProperty<CareerTeamResourceSlot> Slot;
    Widgets::DataView::WrappedProperty<bool> UnlockedSlotInfoVisible;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> AvailableAction;
    Widgets::DataView::WrappedProperty<const char*> BtnResponse;
    Widgets::DataView::WrappedProperty<bool> Shown;
};

// One negotiation slot of the office page: the slot's panels, the kind of contract and the
// sponsor's or event's name, and how far the negotiation has gone (weeks).
class CareerOfficeNegotiation : public CareerTeamResourceSlot {
public:
    CareerOfficeNegotiation();

    Widgets::DataView::WrappedProperty<TextLib::TextEntry> ContractCategory;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> SponsorEventName;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> ProgressStatus;
    Widgets::DataView::WrappedProperty<ZUN::GVector2> ProgressRange;
    Widgets::DataView::WrappedProperty<uint32_t> ProgressValue;
};

// The racing team's name and the office's skill totals with their sum.
class CareerOfficeTeamProperties : public Widgets::DataView::IModel {
public:
    CareerOfficeTeamProperties();

    Widgets::DataView::WrappedProperty<TextLib::TextEntry> Name;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> OverallLevel;
    Widgets::DataView::WrappedProperty<uint32_t> PRLevel;
    Widgets::DataView::WrappedProperty<uint32_t> NegotiationLevel;
    Widgets::DataView::WrappedProperty<uint32_t> EfficiencyLevel;
};

} // namespace DataView
