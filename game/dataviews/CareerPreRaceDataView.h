// What the career's pre-race page shows of the event about to be run: the sponsors' titles,
// pictures, names and levels, the objectives they set with what each pays, the rally (or
// the tournament's stage) with its difficulty, the cars the event allows and the player's
// car with its rating.
#pragma once
#include <cstdint>

#include "game/dataviews/GlobalDataView.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/WrappedProperty.h"

namespace DataView {

// A flat view: the sponsor, objective, stage and car values are direct properties, with no nested
// models or arrays. Members are declared in the same order as the constructor registers them,
// which makes the two lists easy to compare; a property missing from the constructor is not
// registered under a name there.
class CareerPreRaceDataView : public GlobalDataView {
public:
    // Static, so the id can be had without creating a view.
    static const ZUN::CObjectId& ClassId();
    CareerPreRaceDataView();
    // Gives the same id through a base reference, so code holding only a GlobalDataView can still
    // tell which page it has.
    const ZUN::CObjectId& GetClassId() const override { return ClassId(); }

    Widgets::DataView::WrappedProperty<bool> bQELProgram;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> EligCars;
    Widgets::DataView::WrappedProperty<bool> ChampEnabled;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> MainSponsorTitle;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> SideSponsorTitle;
    Widgets::DataView::WrappedProperty<const char*> MainSponsorImage;
    Widgets::DataView::WrappedProperty<const char*> SideSponsorImage;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> MainSponsorName;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> SideSponsorName;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> MainLvl;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> SideLvl;
    // The main sponsor has two objectives, numbered 1 and 2, each with its credits, reputation and
    // description. The side sponsor has a single one, so its three members carry no number. The
    // rewards are text entries, so amounts are put into text before they are set.
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> Main1Cred;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> Main2Cred;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> Main1Rep;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> Main2Rep;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> Main1Description;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> Main2Description;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> SideDescription;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> SideCred;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> SideRep;
    // The two bars take integers, unlike the levels and rewards above, which are text.
    Widgets::DataView::WrappedProperty<int32_t> BarDifficult;
    Widgets::DataView::WrappedProperty<int32_t> BarRating;
    // A const char* like the picture members, and set to null with them in the constructor,
    // although its name does not say so.
    Widgets::DataView::WrappedProperty<const char*> Category;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> StageName;
    Widgets::DataView::WrappedProperty<const char*> StageImage;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> LengthM;
    // Three separate pointers rather than an array, because each is registered under its own name;
    // a fourth would need its own member, null and registration.
    Widgets::DataView::WrappedProperty<const char*> RallyMap0;
    Widgets::DataView::WrappedProperty<const char*> RallyMap1;
    Widgets::DataView::WrappedProperty<const char*> RallyMap2;
    Widgets::DataView::WrappedProperty<bool> IsVehicle;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> CarName;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> EleCarName;
    Widgets::DataView::WrappedProperty<const char*> ElegImg;
};

} // namespace DataView
