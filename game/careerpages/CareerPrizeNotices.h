// The prizes page's panels for the prizes that are no database item: a newly unlocked
// staff member or mechanic, an unlocked staff or mechanic slot, prize money (kept for the
// page's movie; the money is shown on the rewards page) and a championship team contract.
// Each writes the properties of its panel, marked changed, and leaves the commit to the
// caller; a missing data view does nothing.
#pragma once
#include "libs/genericlib/ObjectId.h"

namespace DataView {
class CareerPrizesDataView;
}

class CareerPrizeNotices {
public:
    static void ShowNewStaff(DataView::CareerPrizesDataView* data);
    static void ShowStaffSlot(DataView::CareerPrizesDataView* data);
    static void ShowNewMechanic(DataView::CareerPrizesDataView* data);
    static void ShowMechanicSlot(DataView::CareerPrizesDataView* data);
    static void ShowMoney(DataView::CareerPrizesDataView* data);
    // The title line of a team contract's panel.
    static constexpr const char* kContractSubTitle = "CAREER_NEW_UNLOCKED_CONTRACT";
    // The contract panel of the career team: its own title line, "OL_MATCH_LINES" until the
    // team's database team names it, the car's brand and the team's logo. False without the
    // data view, the team, its career car or that car's vehicle record (what was written
    // stays).
    static bool ShowTeamContract(DataView::CareerPrizesDataView* data, const ZUN::CObjectId& team);
};
