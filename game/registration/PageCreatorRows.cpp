#include "game/registration/PageCreatorRows.h"

#include "libs/genericlib/PropertiesRegister.h"
#include "libs/widget/PageCreators.h"
#include "libs/widget/PageFactory.h"
#include "libs/widget/Widget.h"

namespace Registration {

using Widgets::Descriptors::CPageFactory;
using Widgets::Descriptors::CreateWidgetObject;

void RegisterWidgetCreators(CPageFactory& factory)
{
    factory.RegisterWidgetCreator(&CreateWidgetObject<Widgets::Widget>, Widgets::Widget::kType.GetId());
}

void RegisterWidgetProperties(CPropertiesRegister& properties)
{
    using Widgets::Widget;
    // No defaults: "USE_DEFAULT" leaves a widget as its movie object made it.
    properties.RegisterProperty("Visible", &Widget::SetVisible, CPropertiesRegister::kNullValue);
    // The binding's own setter, named as the widget's so the row files under "Widget".
    properties.RegisterProperty<Widget, bool, CXR_ZCallbackInterface&>("Enabled", &Widget::SetEnabled,
                                                                       CPropertiesRegister::kNullValue);
    properties.RegisterProperty("SkinningEnabled", &Widget::SetSkinningEnabled, CPropertiesRegister::kNullValue);
    properties.RegisterProperty("Alpha", &Widget::SetAlpha, CPropertiesRegister::kNullValue);
    properties.RegisterProperty("Color", &Widget::SetColorFromVector, CPropertiesRegister::kNullValue);
}

void RegisterPageCreators(CPageFactory& factory)
{
    RegisterWidgetCreators(factory);
    RegisterWidgetProperties(factory.GetPropertiesRegister());
}

void RegisterCareerPageCreators(CPageFactory&) {}

void RegisterStateCreators() {}

} // namespace Registration
