// The properties of the edit-car page's data view and its row models by name, in the
// order the page binds them, with the lists' rows made.
#include "game/dataviews/CareerEditCarDataView.h"

namespace DataView {

// Called by each row kind at the end of its own constructor. A base constructor would run before
// the derived one and put these names ahead of "Visible", so the shared part is a separate step.
void CareerEditCarDataView::MovDevelopRow::RegisterCommon()
{
    RegisterProperty("Component", &Component);
    RegisterProperty("DevelopProgress", &DevelopProgress);
    RegisterProperty("ShowDevelop1", &ShowDevelop1);
    RegisterProperty("ShowDevelop2", &ShowDevelop2);
    RegisterProperty("ShowDevelop3", &ShowDevelop3);
}

CareerEditCarDataView::MovDevelopFully::MovDevelopFully()
{
    // "Visible" is a member of the base row but is registered here, because it has to come before
    // the row kind's own names.
    RegisterProperty("Visible", &Visible);
    RegisterProperty("Fully", &Fully);
    RegisterCommon();
}

CareerEditCarDataView::MovDevelopReq::MovDevelopReq()
{
    RegisterProperty("Visible", &Visible);
    RegisterProperty("Request", &Request);
    RegisterCommon();
}

CareerEditCarDataView::MovDevelop::MovDevelop()
{
    RegisterProperty("Visible", &Visible);
    RegisterProperty("ClippedImage", &ClippedImage);
    RegisterProperty("WeeksLeft", &WeeksLeft);
    RegisterCommon();
}

CareerEditCarDataView::MovDevelopList::MovDevelopList()
{
    RegisterProperty("DevelopFully", &DevelopFully);
    RegisterProperty("DevelopReq", &DevelopReq);
    RegisterProperty("Develop", &Develop);
    RegisterProperty("TitleDevelop", &TitleDevelop);
    // Each of the three lists gets a row for all 6 categories, so a category can change state by
    // switching rows, with no resizing.
    DevelopFully.Resize(kRows);
    DevelopReq.Resize(kRows);
    Develop.Resize(kRows);
    // Done last, so that any change mark left by the steps above is cleared and a new list starts
    // as unchanged.
    SetChanged(false);
}

// Holds one row of each kind under the same three names as the list, so there is nothing to
// resize.
CareerEditCarDataView::MovDevelopPart::MovDevelopPart()
{
    RegisterProperty("DevelopFully", &DevelopFully);
    RegisterProperty("DevelopReq", &DevelopReq);
    RegisterProperty("Develop", &Develop);
    RegisterProperty("Visible", &Visible);
    RegisterProperty("TitleDevelop", &TitleDevelop);
}

CareerEditCarDataView::MovNewComponent::MovNewComponent()
{
    RegisterProperty("Visible", &Visible);
    RegisterProperty("Text", &Text);
}

const ZUN::CObjectId& CareerEditCarDataView::ClassId()
{
    static const ZUN::CObjectId kId("CareerEditCarDataView");
    return kId;
}

// The nested models are members, so their constructors have already registered their own names
// when this body runs; only the top level is added here.
CareerEditCarDataView::CareerEditCarDataView()
{
    RegisterProperty("Visible", &Visible);
    RegisterProperty("DevelopList", &DevelopList);
    RegisterProperty("DevelopPart", &DevelopPart);
    RegisterProperty("InfoList", &InfoList);
    RegisterProperty("NewComponent", &NewComponent);
}

} // namespace DataView
