// The two hiring pages' differences: the department, the slot the hub hands on, the page's
// data view and its member and team rows, the records, the new marks, the texts and the
// tutorial's step after a signature.
#pragma once
#include <cstdint>

#include "game/dataviews/CareerMechanicsMngDataView.h"
#include "game/dataviews/CareerStaffMngDataView.h"
#include "game/dataviews/CareerTeamMemberModels.h"

// Forward declarations are enough, since these types appear below only as pointers and references.
class ICareerCustomTeamModule;
class ICareerOffice;
namespace DB {
class CareerStaffMember;
}

// The office's staff.
struct CareerStaffPageTraits {
    using PageDataView = DataView::CareerStaffMngDataView;
    using Member = DataView::CareerStaffMember;
    using Team = DataView::CareerOfficeTeamProperties;
    // Names the department in the page's calls to the office, from skill totals to the hire
    // itself.
    static constexpr const char* kResource = "OFFICE";
    // The key under which ReadInputPackage looks for the slot; the page that opens this one must
    // store an int32_t under the same name.
    static constexpr const char* kSlotMember = "SelectedStaffMemberSlotIndex";
    // The page that holds the clip and gives up the focus, while the menu bar page below takes it.
    static constexpr const char* kContentPage = "CareerStaffMngContent";
    static constexpr const char* kMenuBarPage = "DynamicMenuBarCareerStaff";
    // The unlockables' kind of the new marks.
    static constexpr int32_t kNewKind = 6;
    static constexpr const char* kButtonImage = "icon_staff_num";
    // The description given to each candidate's button; the next text goes to the bottom bar.
    static constexpr const char* kBalloon = "BALOON_CAREER_NEW_STAFF_CONTRACT";
    static constexpr const char* kBottomText = "SCROLL_BAR_CAREER_NEW_STAFF_CONTRACT";
    // Sent to the tutorial by TriggerFirstHireTutorial after a signature.
    static constexpr const char* kTutorialTag = "TUTORIAL_FIRST_HIRE_STAFF";

    // Null when there is no record for the id; the page's callers test for it.
    static const DB::CareerStaffMember* FindRecord(const ZUN::CObjectId& id);
    static void FillMember(Member& row, const DB::CareerStaffMember& record);
    // The page calls this only with an office at hand, but customTeam comes straight from the
    // module lookup and may be null.
    static void FillTeam(Team& team, const ICareerOffice* office, const ICareerCustomTeamModule* customTeam);
    // Fills out[0] to out[2] in the order PR, negotiation, efficiency, which SetSkills and ArrowOf
    // share.
    static void GetSkills(const Member& row, int32_t out[3]);
    static void SetSkills(Team& team, const int32_t levels[3]);
    // These accessors return references into the data view, so what the page sets through them
    // lands in the view itself. They let the template reach fields whose names differ between the
    // two views.
    static auto& TeamOf(PageDataView& d) { return d.Team; }
    static auto& CurrentOf(PageDataView& d) { return d.CurrentStaffMember; }
    static auto& CurrentVisibleOf(PageDataView& d) { return d.CurrentStaffMemberVisible; }
    static auto& NewOf(PageDataView& d) { return d.NewStaffMember; }
    // Holds the salary of whoever FillMemberModel loaded last, which is the focused candidate once
    // one is focused.
    static auto& SalaryOf(PageDataView& d) { return d.NewStaffMemberSalary; }
    static auto& SalaryColorOf(PageDataView& d) { return d.NewStaffMemberSalaryColor; }
    // 0 the overall level's arrow, 1 to 3 the skills'.
    static auto& ArrowOf(PageDataView& d, int k)
    {
        // UpdateHirePreview passes k + 1 for skill k, so skill 0 gets the PR arrow; 3 falls
        // through to efficiency. The four fields must share one type, or the expression could not
        // be returned by reference.
        return k == 0 ? d.ImgDeltaOverallLevel : k == 1 ? d.ImgDeltaPRLevel : k == 2 ? d.ImgDeltaNegotiationLevel
                                                                                    : d.ImgDeltaEfficiencyLevel;
    }
};

// The garage's mechanics.
struct CareerMechanicsPageTraits {
    using PageDataView = DataView::CareerMechanicsMngDataView;
    using Member = DataView::CareerMechanic;
    using Team = DataView::CareerGarageTeamProperties;
    static constexpr const char* kResource = "GARAGE";
    static constexpr const char* kSlotMember = "SelectedMechanicSlotIndex";
    static constexpr const char* kContentPage = "CareerMechanicsMngContent";
    static constexpr const char* kMenuBarPage = "DynamicMenuBarCareerMechanics";
    // Differs from the staff's kind, so seeing a new mechanic clears no staff mark.
    static constexpr int32_t kNewKind = 5;
    static constexpr const char* kButtonImage = "icon_mechanic_num";
    static constexpr const char* kBalloon = "BALOON_CAREER_NEW_MECHANICS_CONTRACT";
    static constexpr const char* kBottomText = "SCROLL_BAR_CAREER_NEW_MECHANICS_CONTRACT";
    // The tag also covers replacing a mechanic, as Sign sends it for empty and occupied slots
    // alike.
    static constexpr const char* kTutorialTag = "TUTORIAL_HIRE_CHANGE_MECHANIC";

    static const DB::CareerStaffMember* FindRecord(const ZUN::CObjectId& id);
    static void FillMember(Member& row, const DB::CareerStaffMember& record);
    static void FillTeam(Team& team, const ICareerOffice* office, const ICareerCustomTeamModule* customTeam);
    // Order: research, development, ability.
    static void GetSkills(const Member& row, int32_t out[3]);
    static void SetSkills(Team& team, const int32_t levels[3]);
    static auto& TeamOf(PageDataView& d) { return d.Team; }
    static auto& CurrentOf(PageDataView& d) { return d.CurrentMechanic; }
    static auto& CurrentVisibleOf(PageDataView& d) { return d.CurrentMechanicVisible; }
    static auto& NewOf(PageDataView& d) { return d.NewMechanic; }
    static auto& SalaryOf(PageDataView& d) { return d.NewMechanicSalary; }
    static auto& SalaryColorOf(PageDataView& d) { return d.NewMechanicSalaryColor; }
    static auto& ArrowOf(PageDataView& d, int k)
    {
        // Same numbering as the staff's: 0 is overall, 1 research, 2 development, and 3 falls
        // through to ability.
        return k == 0 ? d.ImgDeltaOverallLevel : k == 1 ? d.ImgDeltaResearchLevel : k == 2 ? d.ImgDeltaDevelopmentLevel
                                                                                          : d.ImgDeltaAbilityLevel;
    }
};
