// A gauge that fills.
#include "libs/widget/FillBar.h"

namespace Widgets {

FillBar::FillBar(const char* name) : Widget(name)
{
    m_aParts[kBar].SetName("IMG_bar_stamina");
    m_aParts[kFluid].SetName("MOV_fluid");
    m_aParts[kSize].SetName("IMG_size_stamina");
}

// Release while m_aParts still exists: members are destroyed before the Widget base.
FillBar::~FillBar() { ReleaseObject(); }

bool FillBar::OnOffer(CXR_ZPlacedObj* object)
{
    // The first part to take the object ends the search.
    for (Widget& part : m_aParts)
        if (part.Attach(object) || part.Offer(object)) return true;
    return false;
}

} // namespace Widgets
