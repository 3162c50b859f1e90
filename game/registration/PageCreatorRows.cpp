#include "game/registration/PageCreatorRows.h"

#include "fsm/FSMCreators.h"
#include "fsm/FSMFactory.h"
#include "fsm/OLMenuFSM.h"
#include "fsm/ProceedState.h"
#include "fsm/SavedState.h"
#include "fsm/ViewState.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/PropertiesRegister.h"
#include "libs/text/TextEntryProperty.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Box.h"
#include "libs/widget/Button.h"
#include "libs/widget/ClippedImage.h"
#include "libs/widget/Label.h"
#include "libs/widget/PageCreators.h"
#include "libs/widget/PageFactory.h"
#include "libs/widget/ProgressBar.h"
#include "libs/widget/Time.h"
#include "libs/widget/Widget.h"

namespace Registration {

using Widgets::Descriptors::CPageFactory;
using Widgets::Descriptors::CreateWidgetObject;

namespace {
// Pages make clipped images that keep the bottom of the picture and cut both ways.
Widgets::Widget* CreateClippedImage(const char* name)
{
    return MemNew<Widgets::ClippedImage>(name, true, uint8_t(Widgets::ClippedImage::kVertical | Widgets::ClippedImage::kHorizontal));
}
} // namespace

void RegisterWidgetCreators(CPageFactory& factory)
{
    factory.RegisterWidgetCreator(&CreateWidgetObject<Widgets::Widget>, Widgets::Widget::kType.GetId());
    factory.RegisterWidgetCreator(&CreateWidgetObject<Widgets::Label>, Widgets::Label::kType.GetId());
    factory.RegisterWidgetCreator(&CreateWidgetObject<Widgets::Button>, Widgets::Button::kType.GetId());
    factory.RegisterWidgetCreator(&CreateWidgetObject<Widgets::Bitmap>, Widgets::Bitmap::kType.GetId());
    factory.RegisterWidgetCreator(&CreateWidgetObject<Widgets::Image>, Widgets::Image::kType.GetId());
    factory.RegisterWidgetCreator(&CreateClippedImage, Widgets::ClippedImage::kType.GetId());
    factory.RegisterWidgetCreator(&CreateWidgetObject<Widgets::ProgressBar>, Widgets::ProgressBar::kType.GetId());
    factory.RegisterWidgetCreator(&CreateWidgetObject<Widgets::Time>, Widgets::Time::kType.GetId());
    factory.RegisterWidgetCreator(&CreateWidgetObject<Widgets::Box>, Widgets::Box::kType.GetId());
    factory.RegisterWidgetCreator(&CreateWidgetObject<Widgets::FillBar>, Widgets::FillBar::kType.GetId());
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
    RegisterBasicWidgetProperties(properties);
}

void RegisterBasicWidgetProperties(CPropertiesRegister& properties)
{
    using namespace Widgets;
    constexpr const char* kNull = CPropertiesRegister::kNullValue;
    // Every class answers to the widget's five as well.
    properties.InheritProperties<Widget, Label>();
    properties.RegisterProperty("Text", &Label::SetText, kNull);
    properties.RegisterProperty("TextScaleIfTooBig", &Label::SetTextScaleIfTooBigVector, kNull);
    properties.RegisterProperty("AutomaticScaleIfTooBig", &Label::SetAutomaticScaleIfTooBig, kNull);
    properties.RegisterProperty("TextAlignment", &Label::SetTextAlignmentByName, kNull);
    properties.RegisterProperty("ScrollingSpeed", &Label::SetScrollingSpeed, kNull);
    properties.RegisterProperty("VerticalScrool", &Label::SetVerticalScroll, kNull);
    properties.RegisterProperty("TimeBeforeScrolling", &Label::SetTimeBeforeScrolling, kNull);
    properties.RegisterProperty("TextOffset", &Label::SetTextOffsetVector, kNull);
    properties.RegisterProperty("ForceScrolling", &Label::SetForceScrolling, kNull);

    properties.InheritProperties<Widget, Button>();
    properties.RegisterProperty("Image", &Button::SetImageByName, kNull);
    properties.RegisterProperty("Response", &Button::SetResponse, kNull);
    properties.RegisterProperty("Text", &Button::SetIconText, kNull);
    properties.RegisterProperty<Button, const ZUN::GVector2&, void>("TextScaleIfTooBig", &Button::SetTextScaleIfTooBig,
                                                                    kNull);
    properties.RegisterProperty("AutomaticScaleIfTooBig", &Button::SetAutomaticScaleIfTooBig, kNull);
    properties.RegisterProperty("CanHaveFocus", &Button::SetSelectable, kNull);
    properties.RegisterProperty("Description", &Button::SetDescription, kNull);
    properties.RegisterProperty("LongDescription", &Button::SetLongDescription, kNull);
    properties.RegisterProperty("DescriptionAlignment", &Button::SetDescriptionAlignmentByName, kNull);

    properties.InheritProperties<Widget, Bitmap>();
    properties.RegisterProperty("Image", &Bitmap::SetTextureByName, kNull);
    properties.InheritProperties<Widget, Image>();
    properties.InheritProperties<Image, ClippedImage>();
    properties.RegisterProperty("DirectionY", &ClippedImage::SetDirectionY, kNull);
    properties.RegisterProperty("StretchDirection", &ClippedImage::SetStretchDirectionByName, kNull);

    properties.InheritProperties<Widget, ProgressBar>();
    properties.RegisterProperty("Mode", &ProgressBar::SetMode, kNull);
    properties.RegisterProperty("Range", &ProgressBar::SetRangeVector, kNull);
    properties.RegisterProperty("Value", &ProgressBar::SetValue, kNull);
    properties.RegisterProperty("SliderName", &ProgressBar::SetSliderName, kNull);

    properties.InheritProperties<Widget, Time>();
    properties.RegisterProperty("TimeFormat", &Time::SetTimeFormat, kNull);
    properties.RegisterProperty("TitleName", &Time::SetLabelObjectName, kNull);
    properties.RegisterProperty("TitleText", &Time::SetTitleText, kNull);

    properties.InheritProperties<Widget, Box>();
    properties.InheritProperties<Widget, FillBar>();
    properties.RegisterProperty("Vertical", &FillBar::SetVertical, kNull);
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
