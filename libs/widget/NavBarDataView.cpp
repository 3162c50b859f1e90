// The nav bar's properties by name, and where pages find the shared instance.
#include "libs/widget/NavBarDataView.h"

#include "libs/widget/PageFactory.h"
#include "libs/widget/ToolkitClassDescriptors.h"

namespace Widgets::DataView {

NavBarDataView::NavBarDataView()
{
    RegisterProperty("Description", &Description);
    RegisterProperty("Buttons", &Buttons);
    RegisterProperty("ResetButtonState", &ResetButtonState);
}

const ZUN::CObjectId& NavBarDataView::ClassId() { return kNavBarDataViewTypeDescriptor.GetId(); }

NavBarDataView* GetNavBarDataView()
{
    using Descriptors::CPageFactory;
    // Looking the bar up never makes a factory.
    CPageFactory* factory = CPageFactory::HasInstance() ? CPageFactory::GetInstance() : nullptr;
    Descriptors::IDataViewSource* source = factory ? factory->GetDataViewSource() : nullptr;
    if (!source) return nullptr;
    // Another model filed under the id is no nav bar: it is never written as one.
    return dynamic_cast<NavBarDataView*>(source->GetDataView(kNavBarDataViewTypeDescriptor.GetId()));
}

bool SetNavBarDescription(const TextLib::TextEntry& text)
{
    NavBarDataView* bar = GetNavBarDataView();
    if (!bar) return false;
    bar->Description.GetValue().Assign(text);
    bar->Description.SetChanged(true);
    bar->CommitChanges();
    return true;
}

bool SetNavBarButtonShown(const char* name, bool shown)
{
    NavBarDataView* bar = GetNavBarDataView();
    Button* button = bar && name ? bar->Buttons.FindButton(name) : nullptr;
    if (!button) return false;
    if (button->Visible.Get() == shown) return true;
    button->Visible.Set(shown);
    button->Visible.SetChanged(true);
    bar->CommitChanges();
    return true;
}

} // namespace Widgets::DataView
