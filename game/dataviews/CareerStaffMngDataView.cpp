// The staff hiring page's properties by name, in the order the page binds them.
#include "game/dataviews/CareerStaffMngDataView.h"

namespace DataView {

const ZUN::CObjectId& CareerStaffMngDataView::ClassId()
{
    static const ZUN::CObjectId kId("CareerStaffMngDataView");
    return kId;
}

// The four arrow pictures are raw string pointers and start as null explicitly, so that each has a
// defined value before a candidate is compared with the present staff.
CareerStaffMngDataView::CareerStaffMngDataView()
    : ImgDeltaOverallLevel(nullptr), ImgDeltaPRLevel(nullptr), ImgDeltaNegotiationLevel(nullptr),
      ImgDeltaEfficiencyLevel(nullptr)
{
    RegisterProperty("Team", &Team);
    RegisterProperty("ImgDeltaOverallLevel", &ImgDeltaOverallLevel);
    RegisterProperty("ImgDeltaPRLevel", &ImgDeltaPRLevel);
    RegisterProperty("ImgDeltaNegotiationLevel", &ImgDeltaNegotiationLevel);
    RegisterProperty("ImgDeltaEfficiencyLevel", &ImgDeltaEfficiencyLevel);
    // The current and the new staff member use the same record type and so offer the same inner
    // names. The visibility flag and the salary with its colour sit outside the records, as each
    // applies to only one of the two.
    RegisterProperty("CurrentStaffMember", &CurrentStaffMember);
    RegisterProperty("CurrentStaffMemberVisible", &CurrentStaffMemberVisible);
    RegisterProperty("NewStaffMember", &NewStaffMember);
    RegisterProperty("NewStaffMemberSalary", &NewStaffMemberSalary);
    RegisterProperty("NewStaffMemberSalaryColor", &NewStaffMemberSalaryColor);
    RegisterProperty("NewsTxtVisible", &NewsTxtVisible);
    RegisterProperty("NewsTxt", &NewsTxt);
}

} // namespace DataView
