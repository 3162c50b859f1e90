// The properties of SocialShareDataView by name.
#include "game/dataviews/SocialShareDataView.h"

namespace DataView {

const ZUN::CObjectId& SocialShareDataView::ClassId()
{
    static const ZUN::CObjectId kId("SocialShareDataView");
    return kId;
}

SocialShareDataView::SocialShareDataView()
{
    RegisterProperty("ShareThisVisible", &ShareThisVisible);
    ShareThisVisible.Set(false);
}

} // namespace DataView
