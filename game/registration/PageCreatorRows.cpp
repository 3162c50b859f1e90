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
#include "libs/widget/Plugin.h"
#include "libs/widget/View.h"
#include "libs/widget/Widget.h"

namespace Registration {

using Widgets::Descriptors::CPageFactory;
using Widgets::Descriptors::CreateWidgetObject;

void RegisterWidgetCreators(CPageFactory& factory)
{
    using namespace Widgets;
    factory.RegisterViewFactory(&Descriptors::CreateViewObject<View>, View::kType.GetId());
    factory.RegisterPluginCreator(&Descriptors::CreatePluginObject<Plugin>, Plugin::kType.GetId());
    factory.RegisterWidgetCreator(&CreateWidgetObject<Widget>, Widget::kType.GetId());
}

void RegisterViewProperties(CPropertiesRegister& properties)
{
    using Widgets::View;
    constexpr const char* kNone = CPropertiesRegister::kNullValue;
    properties.RegisterProperty("FlashFile", &View::SetFlashFile, kNone);
    properties.RegisterProperty("LayerType", &View::SetLayerType, "standard");
    properties.RegisterProperty("LayerPosition", &View::SetLayerPosition, "default");
    properties.RegisterProperty("BackgroundVisible", &View::SetBackgroundVisible, kNone);
    properties.RegisterProperty("NavigationEnabled", &View::SetNavigationEnabled, kNone);
    properties.RegisterProperty("Visible", &View::SetVisible, kNone);
    properties.RegisterProperty("TextureLibrary", &View::AddTextureLibrary, kNone);
    properties.RegisterProperty("TextureLibrarySet", &View::AddTextureLibrarySet, kNone);
    properties.RegisterProperty("Texture", &View::AddTexture, kNone);
    properties.RegisterProperty("ExpectedTransitions", &View::AddExpectedTransitions, kNone);
    properties.RegisterProperty("NavigationInputBind", &View::SetNavigationInputBind, kNone);
    properties.RegisterProperty("3DPosition", &View::Set3DPosition, kNone);
    properties.RegisterProperty("3DXAxis", &View::Set3DXAxis, kNone);
    properties.RegisterProperty("3DYAxis", &View::Set3DYAxis, kNone);
    properties.RegisterProperty("3DWorldWrapper", &View::Set3DWorldWrapper, kNone);
    properties.RegisterProperty("DataView", &View::SetDataView, kNone);
    properties.RegisterProperty("SkinningEnabled", &View::SetSkinningEnabled, kNone);
    properties.RegisterProperty("EventNotification", &View::AddEventNotification, kNone);
}

void RegisterPluginProperties(CPropertiesRegister& properties)
{
    using Widgets::Plugin;
    properties.RegisterProperty("Visible", &Plugin::SetVisible, CPropertiesRegister::kNullValue);
    properties.RegisterProperty("SaveData", &Plugin::SetSaveData, CPropertiesRegister::kNullValue);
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

const std::vector<PagePropertyStep>& GetPagePropertySteps()
{
    // Classes join at their place in this order with their rows and copies.
    static const std::vector<PagePropertyStep> s_steps = {
        {"View", &RegisterViewProperties, nullptr},
        {"Plugin", &RegisterPluginProperties, nullptr},
        {"Widget", &RegisterWidgetProperties, nullptr},
    };
    return s_steps;
}

void RegisterPageProperties(CPropertiesRegister& properties)
{
    for (const PagePropertyStep& step : GetPagePropertySteps()) {
        if (step.own) step.own(properties);
        else properties.InheritProperties(ZUN::CObjectId(step.base), ZUN::CObjectId(step.cls));
    }
}

void RegisterPageCreators(CPageFactory& factory)
{
    RegisterWidgetCreators(factory);
    RegisterPageProperties(factory.GetPropertiesRegister());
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
