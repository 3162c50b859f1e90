// The vehicle, driver and team records as the menus see them: members in the order the
// pages list them, none saved, no instancer, no actions.
#include "game/dataviews/VehicleRecords.h"

namespace DataView {

// Gives the bound fields their text names, type by type, from nations and cars up to drivers and
// teams. The records nest by value: a team holds a DriverList, a driver holds a Vehicle, and a
// path of names follows that nesting. The names are strings apart from the C++ fields, so renaming
// a field leaves the bound paths as they are, while changing a string breaks them. A field without
// a line here can be read only from the record itself.
ZUN_METADATA_DEFINE(Nation, "DataView::Nation")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Key", &Nation::Key);
    c.Member("Name", &Nation::Name);
    c.Member("Logo", &Nation::Logo);
    c.Member("BigLogo", &Nation::BigLogo);
    c.Member("New", &Nation::New);
    c.Member("InUse", &Nation::InUse);
}

ZUN_METADATA_DEFINE(LiveryIconList, "DataView::LiveryIconList")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    // The elements are plain image names, not records, so there is no further level to name below
    // this one.
    c.Member("LiveryIcon", &LiveryIconList::LiveryIcon);
}

ZUN_METADATA_DEFINE(Manufacturer, "DataView::Manufacturer")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Key", &Manufacturer::Key);
}

ZUN_METADATA_DEFINE(PowerData, "DataView::PowerData")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("CV", &PowerData::CV);
    c.Member("RPM", &PowerData::RPM);
}

ZUN_METADATA_DEFINE(Vehicle, "DataView::Vehicle")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Key", &Vehicle::Key);
    c.Member("Icon", &Vehicle::Icon);
    c.Member("Logo", &Vehicle::Logo);
    c.Member("LogoBig", &Vehicle::LogoBig);
    c.Member("LogoPic", &Vehicle::LogoPic);
    c.Member("Name", &Vehicle::Name);
    c.Member("Description", &Vehicle::Description);
    c.Member("TyresLogo", &Vehicle::TyresLogo);
    // Each of the four bars is paired with a limit of its own, stored as a separate float; nothing
    // here holds a bar to its limit.
    c.Member("MaxSpeedBar", &Vehicle::MaxSpeedBar);
    c.Member("MaxSpeedBarLimit", &Vehicle::MaxSpeedBarLimit);
    c.Member("AccelerationBar", &Vehicle::AccelerationBar);
    c.Member("AccelerationBarLimit", &Vehicle::AccelerationBarLimit);
    c.Member("HandlingBar", &Vehicle::HandlingBar);
    c.Member("HandlingBarLimit", &Vehicle::HandlingBarLimit);
    c.Member("OverallBar", &Vehicle::OverallBar);
    c.Member("OverallBarLimit", &Vehicle::OverallBarLimit);
    // A nested PowerData record, so its figures are reached as Power and then CV or RPM.
    c.Member("Power", &Vehicle::Power);
    c.Member("Traction", &Vehicle::Traction);
    c.Member("Price", &Vehicle::Price);
    c.Member("State", &Vehicle::State);
    c.Member("New", &Vehicle::New);
    c.Member("InUse", &Vehicle::InUse);
    c.Member("Bought", &Vehicle::Bought);
}

ZUN_METADATA_DEFINE(VehicleList, "DataView::VehicleList")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Vehicle", &VehicleList::Vehicle);
}

ZUN_METADATA_DEFINE(Category, "DataView::Category")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Key", &Category::Key);
    c.Member("Name", &Category::Name);
    c.Member("Description", &Category::Description);
    c.Member("Logo", &Category::Logo);
    c.Member("MiniLogo", &Category::MiniLogo);
    // A list of Manufacturer records, of which only Key has a bound name.
    c.Member("EligibleCarBrandList", &Category::EligibleCarBrandList);
    c.Member("Enabled", &Category::Enabled);
    c.Member("IsDerived", &Category::IsDerived);
    c.Member("New", &Category::New);
    // The parent is held as an id, not as a nested Category, so its names and logos cannot be
    // reached through this member.
    c.Member("ParentKey", &Category::ParentKey);
    c.Member("State", &Category::State);
}

ZUN_METADATA_DEFINE(CategoryList, "DataView::CategoryList")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Category", &CategoryList::Category);
}

ZUN_METADATA_DEFINE(Driver, "DataView::Driver")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Key", &Driver::Key);
    c.Member("TeamName", &Driver::TeamName);
    c.Member("RaceNumber", &Driver::RaceNumber);
    c.Member("Name", &Driver::Name);
    // Driver and co-driver each carry a whole Nation record of their own, so a change to one
    // leaves the other as it was.
    c.Member("Nation", &Driver::Nation);
    c.Member("CoDriverName", &Driver::CoDriverName);
    c.Member("CoDriverNation", &Driver::CoDriverNation);
    c.Member("Preview", &Driver::Preview);
    c.Member("SpecialStageWins", &Driver::SpecialStageWins);
    c.Member("RallyWins", &Driver::RallyWins);
    c.Member("ChampionshipWins", &Driver::ChampionshipWins);
    // A whole Vehicle held by value, so one path runs from a driver down into the car, as in Car,
    // Power, RPM.
    c.Member("Car", &Driver::Car);
    c.Member("Enabled", &Driver::Enabled);
    c.Member("Trivia", &Driver::Trivia);
    // Stored apart from RaceNumber above; neither is derived from the other here.
    c.Member("Number", &Driver::Number);
}

ZUN_METADATA_DEFINE(DriverList, "DataView::DriverList")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Driver", &DriverList::Driver);
}

ZUN_METADATA_DEFINE(DriverChoice, "DataView::DriverChoice")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    // Wraps a full Driver together with the player number, so the driver's own fields are found
    // one level below this name.
    c.Member("Driver", &DriverChoice::Driver);
    c.Member("PlayerNumber", &DriverChoice::PlayerNumber);
}

ZUN_METADATA_DEFINE(DriverChoiceList, "DataView::DriverChoiceList")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("DriverChoice", &DriverChoiceList::DriverChoice);
}

ZUN_METADATA_DEFINE(DriverNumber, "DataView::DriverNumber")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Value", &DriverNumber::Value);
    c.Member("New", &DriverNumber::New);
    c.Member("InUse", &DriverNumber::InUse);
}

ZUN_METADATA_DEFINE(DriverNumberList, "DataView::DriverNumberList")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("DriverNumber", &DriverNumberList::DriverNumber);
}

ZUN_METADATA_DEFINE(Team, "DataView::Team")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Key", &Team::Key);
    c.Member("Name", &Team::Name);
    c.Member("Icon", &Team::Icon);
    c.Member("Preview", &Team::Preview);
    c.Member("Nation", &Team::Nation);
    // The member has the name of its type: DriverList here is the nested record, and its own
    // member Driver holds the rows.
    c.Member("DriverList", &Team::DriverList);
    c.Member("LiveryIconList", &Team::LiveryIconList);
}

ZUN_METADATA_DEFINE(TeamList, "DataView::TeamList")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Team", &TeamList::Team);
}

ZUN_METADATA_DEFINE(Style, "DataView::Style")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Key", &Style::Key);
    c.Member("Name", &Style::Name);
    c.Member("Description", &Style::Description);
    c.Member("Preview", &Style::Preview);
    c.Member("Enabled", &Style::Enabled);
    c.Member("Value", &Style::Value);
}

ZUN_METADATA_DEFINE(StyleList, "DataView::StyleList")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    // The array takes the singular name of its element, as in the other lists here, so a path
    // reads Style and not Styles.
    c.Member("Style", &StyleList::Style);
}
} // namespace DataView
