#include "game/registration/PageCreatorRows.h"

#include "fsm/FSMCreators.h"
#include "fsm/FSMFactory.h"
#include "fsm/OLMenuFSM.h"
#include "fsm/ProceedState.h"
#include "fsm/SavedState.h"
#include "fsm/ViewState.h"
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

void RegisterStateCreators(CFSMFactory& factory)
{
    factory.RegisterFSMCreator(&CreateFSMObject<MenuFSM>, MenuFSM::kType.GetId());
    factory.RegisterFSMCreator(&CreateFSMObject<OLMenuFSM>, OLMenuFSM::kType.GetId());
    factory.RegisterStateCreator(&CreateStateObject<DefaultState>, DefaultState::kType.GetId());
    factory.RegisterStateCreator(&CreateStateObject<ProceedState>, ProceedState::kType.GetId());
    factory.RegisterStateCreator(&CreateStateObject<ViewState>, ViewState::kType.GetId());

    // Every property of the flow files defaults to the empty text.
    CPropertiesRegister& properties = factory.GetPropertiesRegister();
    properties.RegisterProperty("EntryPoint", &MenuFSM::SetEntryPoint, "");
    properties.RegisterProperty("AltEntryPoint", &MenuFSM::AddAltEntryPoint, "");
    properties.RegisterProperty("ExitTransition", &MenuFSM::AddExitTransition, "");
    properties.RegisterProperty("Transition", &State::AddTransition, "");
    properties.RegisterProperty("NoBackHistory", &State::SetNoBackHistory, "");
    properties.RegisterProperty("Tag", &State::AddTag, "");
    properties.RegisterProperty("SetBackHistory", &State::SetBackHistory, "");
    properties.RegisterProperty("WaitFrames", &ProceedState::SetWaitFrames, "");
    properties.RegisterProperty("WaitSeconds", &ProceedState::SetWaitSeconds, "");
    properties.RegisterProperty("CloseAllLayers", &ProceedState::SetCloseAllLayers, "");

    properties.InheritProperties<State, DefaultState>();
    properties.InheritProperties<DefaultState, ProceedState>();
    // A saved state is no default state in code, yet answers to the same keys.
    properties.InheritProperties(DefaultState::kType.GetId(), SavedState::kType.GetId());
    properties.InheritProperties<SavedState, ViewState>();
    properties.RegisterProperty("View", &ViewState::SetView, "");
    properties.InheritProperties<MenuFSM, OLMenuFSM>();
}

} // namespace Registration
