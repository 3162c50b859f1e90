/*
 * Tells the page factory and the flow factory which object to create for a class id and which
 * setter to call for a property name. RegisterPageCreators does this for pages: list column kinds,
 * creators, property rows, then data views. RegisterStateCreators does it for the state machines
 * and their states. Property rows belong to one class and reach a derived class only through an
 * explicit copy step, so the order of registration matters throughout: a base must have its rows
 * before they are copied on.
 */
#include "game/registration/PageCreatorRows.h"

#include "game/registration/GameValueFormatters.h"
#include "libs/widget/ValueFormatters.h"

#include "game/registration/FrontEndCreatorRows.h"
#include "game/registration/PageDataViewRows.h"

#include "game/menu/views/FrontEndViewDescriptors.h"
#include "game/menu/views/SlideShow.h"

#include "fsm/FSMCreators.h"
#include "fsm/FSMFactory.h"
#include "fsm/LayeredViewState.h"
#include "fsm/OLMenuFSM.h"
#include "fsm/ProceedState.h"
#include "fsm/SavedState.h"
#include "fsm/ViewState.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/PropertiesRegister.h"
#include "libs/text/TextEntryProperty.h"
#include "libs/widget/Balloon.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Box.h"
#include "libs/widget/Button.h"
#include "libs/widget/ClippedImage.h"
#include "libs/widget/DynamicMenuBar.h"
#include "libs/widget/DynamicMenuBarView.h"
#include "libs/widget/DynamicModelView.h"
#include "libs/widget/DynamicTableView.h"
#include "game/online/views/OL_BaseResultsView.h"
#include "game/online/views/OL_ChampionshipStandingsView.h"
#include "game/online/views/OL_RallyStandingsView.h"
#include "game/online/views/OL_StartingGridView.h"
#include "game/online/widgets/EventWidget.h"
#include "libs/widget/FillBar.h"
#include "libs/widget/Image.h"
#include "libs/widget/Label.h"
#include "libs/widget/MenuBar.h"
#include "libs/widget/PageCreators.h"
#include "libs/widget/PageFactory.h"
#include "libs/widget/Plugin.h"
#include "libs/widget/ProgressBar.h"
#include "libs/widget/NavBar.h"
#include "libs/widget/PanBar.h"
#include "libs/widget/NavBarView.h"
#include "libs/widget/LabelImageSwitch.h"
#include "libs/widget/LabelSwitch.h"
#include "libs/widget/Slider.h"
#include "libs/widget/Switch.h"
#include "libs/widget/StaticMenuBar.h"
#include "libs/widget/StaticMenuBarView.h"
#include "libs/widget/Time.h"
#include "libs/widget/View.h"
#include "libs/widget/Widget.h"

namespace Registration {

using Widgets::Descriptors::CPageFactory;
using Widgets::Descriptors::CreateWidgetObject;

namespace {

// Clipped images made from descriptors: direction 1 (the vertical cut keeps the bottom of
// the picture) and both axes cut.
Widgets::Widget* CreateClippedImage(const char* name)
{
    // The constructor takes a direction and a set of axes besides the name, which is why this
    // class has a creator of its own instead of a CreateWidgetObject instance. Combining the two
    // axis flags yields an int, hence the cast back. The direction and axes given here are what a
    // descriptor starts from when it sets neither "DirectionY" nor "StretchDirection".
    return MemNew<Widgets::ClippedImage>(name, true,
                                         uint8_t(Widgets::ClippedImage::kVertical | Widgets::ClippedImage::kHorizontal));
}

// No defaults: "USE_DEFAULT" leaves an object as its movie or constructor made it.
constexpr const char* kNone = CPropertiesRegister::kNullValue;

// As in the functions that follow, no class name is passed: the register takes it from the type of
// the setter's address. In C++ the address of a member inherited from a base has the base's type,
// so a setter named here must be declared by the class itself for its row to be filed under that
// class.
void RegisterBitmapProperties(CPropertiesRegister& properties)
{
    properties.RegisterProperty("Image", &Widgets::Bitmap::SetTextureByName, kNone);
}

void RegisterEventWidgetProperties(CPropertiesRegister& properties)
{
    properties.RegisterProperty("LabelNames", &EventWidget::SetLabelNames, kNone);
}

void RegisterSlideShowProperties(CPropertiesRegister& properties)
{
    properties.RegisterProperty("AnimationStopLabel", &Widgets::SlideShow::SetAnimationStopLabel, kNone);
}

// Button's first group of rows; the descriptions follow in a function of their own. A key need not
// resemble its setter: "Text" goes to the icon text and "CanHaveFocus" to the selectable flag, so
// look up the row before concluding that a descriptor key is not supported.
void RegisterButtonProperties(CPropertiesRegister& properties)
{
    using Widgets::Button;
    properties.RegisterProperty("Image", &Button::SetImageByName, kNone);
    properties.RegisterProperty("Response", &Button::SetResponse, kNone);
    properties.RegisterProperty("Text", &Button::SetIconText, kNone);
    // With the template arguments written out, the class, the parameter and the return type are
    // fixed here instead of being deduced from the setter's address.
    properties.RegisterProperty<Button, const ZUN::GVector2&, void>("TextScaleIfTooBig", &Button::SetTextScaleIfTooBig,
                                                                    kNone);
    properties.RegisterProperty("AutomaticScaleIfTooBig", &Button::SetAutomaticScaleIfTooBig, kNone);
    properties.RegisterProperty("CanHaveFocus", &Button::SetSelectable, kNone);
}

// Kept apart from the other Button rows because the step table runs Label's rows between the two
// groups. Both groups come before the step that copies Widget's rows to Button.
void RegisterButtonDescriptionProperties(CPropertiesRegister& properties)
{
    using Widgets::Button;
    properties.RegisterProperty("Description", &Button::SetDescription, kNone);
    properties.RegisterProperty("LongDescription", &Button::SetLongDescription, kNone);
    properties.RegisterProperty("DescriptionAlignment", &Button::SetDescriptionAlignmentByName, kNone);
}

// Label and Button share keys such as "Text" and "AutomaticScaleIfTooBig", but neither takes rows
// from the other, so each registers its own setter. A key added to one does not reach the other.
void RegisterLabelProperties(CPropertiesRegister& properties)
{
    using Widgets::Label;
    properties.RegisterProperty("Text", &Label::SetText, kNone);
    properties.RegisterProperty("TextScaleIfTooBig", &Label::SetTextScaleIfTooBigVector, kNone);
    properties.RegisterProperty("AutomaticScaleIfTooBig", &Label::SetAutomaticScaleIfTooBig, kNone);
    properties.RegisterProperty("TextAlignment", &Label::SetTextAlignmentByName, kNone);
    properties.RegisterProperty("ScrollingSpeed", &Label::SetScrollingSpeed, kNone);
    // Descriptors reach the setter by this key and not by the setter's name, so changing the key
    // means changing the descriptors that use it.
    properties.RegisterProperty("VerticalScrool", &Label::SetVerticalScroll, kNone);
    properties.RegisterProperty("TimeBeforeScrolling", &Label::SetTimeBeforeScrolling, kNone);
    properties.RegisterProperty("TextOffset", &Label::SetTextOffsetVector, kNone);
    properties.RegisterProperty("ForceScrolling", &Label::SetForceScrolling, kNone);
}

void RegisterProgressBarProperties(CPropertiesRegister& properties)
{
    using Widgets::ProgressBar;
    properties.RegisterProperty("Mode", &ProgressBar::SetMode, kNone);
    properties.RegisterProperty("Range", &ProgressBar::SetRangeVector, kNone);
    properties.RegisterProperty("Value", &ProgressBar::SetValue, kNone);
    properties.RegisterProperty("SliderName", &ProgressBar::SetSliderName, kNone);
}

// FillBar copies from Widget and not from ProgressBar in the step table, so "Mode", "Range" and
// "Value" are not passed on to it from there.
void RegisterFillBarProperties(CPropertiesRegister& properties)
{
    properties.RegisterProperty("Vertical", &Widgets::FillBar::SetVertical, kNone);
}

// These two override what CreateClippedImage passed to the constructor. Left out of a descriptor,
// they keep the creator's direction and axes.
void RegisterClippedImageProperties(CPropertiesRegister& properties)
{
    using Widgets::ClippedImage;
    properties.RegisterProperty("DirectionY", &ClippedImage::SetDirectionY, kNone);
    properties.RegisterProperty("StretchDirection", &ClippedImage::SetStretchDirectionByName, kNone);
}

void RegisterTimeProperties(CPropertiesRegister& properties)
{
    using Widgets::Time;
    properties.RegisterProperty("TimeFormat", &Time::SetTimeFormat, kNone);
    properties.RegisterProperty("TitleName", &Time::SetLabelObjectName, kNone);
    properties.RegisterProperty("TitleText", &Time::SetTitleText, kNone);
}

// MenuBar has no creator row in RegisterWidgetCreators; its rows are there to be copied to
// StaticMenuBar and DynamicMenuBar, together with those it takes from Plugin. A row added here
// reaches both kinds of bar.
void RegisterMenuBarProperties(CPropertiesRegister& properties)
{
    using Widgets::MenuBar;
    properties.RegisterProperty("DynamicAlignment", &MenuBar::SetDynamicAlignment, kNone);
    properties.RegisterProperty("AlignmentSpacing", &MenuBar::SetAlignmentSpacing, kNone);
}

// The view's side of a static menu: "MenuBarName" ties it to a bar, while navigation and the
// focused button are properties of the bar itself, registered separately below.
// OL_LobbyStaticMenuBarView takes these rows too.
void RegisterStaticMenuBarViewProperties(CPropertiesRegister& properties)
{
    using Widgets::StaticMenuBarView;
    properties.RegisterProperty("MenuBarName", &StaticMenuBarView::SetMenuBarName, kNone);
    properties.RegisterProperty("OnFocusChangedAction", &StaticMenuBarView::AddFocusChangedAction, kNone);
    properties.RegisterProperty("RequestFocus", &StaticMenuBarView::SetRequestFocus, kNone);
}

void RegisterStaticMenuBarProperties(CPropertiesRegister& properties)
{
    using Widgets::StaticMenuBar;
    properties.RegisterProperty("FocusedButton", &StaticMenuBar::SetFocusedButton, kNone);
    properties.RegisterProperty("CircularNavigation", &StaticMenuBar::SetCircularNavigation, kNone);
    properties.RegisterProperty("ManagePressInput", &StaticMenuBar::SetManagePressInput, kNone);
}

// Many of these keys repeat those of DynamicTableView. That class is created as a view and this
// one as a plugin, and no copy step links them, so a table key meant for both has to be registered
// in both places.
void RegisterDynamicMenuBarProperties(CPropertiesRegister& properties)
{
    using Widgets::DynamicMenuBar;
    properties.RegisterProperty("Scrolling", &DynamicMenuBar::SetScrolling, kNone);
    properties.RegisterProperty("CircularNavigation", &DynamicMenuBar::SetCircularNavigation, kNone);
    properties.RegisterProperty("NumTableWidgets", &DynamicMenuBar::SetNumTableWidgets, kNone);
    properties.RegisterProperty("NumTableImages", &DynamicMenuBar::SetNumTableImages, kNone);
    properties.RegisterProperty("NumTableTexts", &DynamicMenuBar::SetNumTableTexts, kNone);
    properties.RegisterProperty("NumTableSubRenderer", &DynamicMenuBar::SetNumTableSubRenderer, kNone);
    properties.RegisterProperty("TableImage", &DynamicMenuBar::AddTableImage, kNone);
    properties.RegisterProperty("TableWidget", &DynamicMenuBar::AddTableWidget, kNone);
    properties.RegisterProperty("TableText", &DynamicMenuBar::AddTableText, kNone);
    properties.RegisterProperty("RowPrefix", &DynamicMenuBar::SetRowPrefix, kNone);
    properties.RegisterProperty("WindowedImageLoading", &DynamicMenuBar::SetWindowedImageLoading, kNone);
    properties.RegisterProperty("WindowedImageLoadingSize", &DynamicMenuBar::SetWindowedImageLoadingSize, kNone);
    // A bar whose rows stand in a column: up and down step it.
    properties.RegisterProperty("Vertical", &DynamicMenuBar::SetVertical, kNone);
}

// This view takes its inherited rows from DynamicModelView and not from StaticMenuBarView, so the
// keys the two menu views share are registered again here. The focus key differs:
// "RequestFocusOnInit" here, "RequestFocus" for the static view.
void RegisterDynamicMenuBarViewProperties(CPropertiesRegister& properties)
{
    using Widgets::DynamicMenuBarView;
    properties.RegisterProperty("MenuBarName", &DynamicMenuBarView::SetMenuBarName, kNone);
    properties.RegisterProperty("DescriptionQuery", &DynamicMenuBarView::SetDescriptionQuery, kNone);
    properties.RegisterProperty("OnFocusChangedAction", &DynamicMenuBarView::AddFocusChangedAction, kNone);
    properties.RegisterProperty("ResetOnDataSizeChange", &DynamicMenuBarView::SetResetOnDataSizeChange, kNone);
    properties.RegisterProperty("RequestFocusOnInit", &DynamicMenuBarView::SetRequestFocusOnInit, kNone);
}

void RegisterNavBarProperties(CPropertiesRegister& properties)
{
    properties.RegisterProperty("DynamicRealignment", &Widgets::NavBar::SetDynamicRealignment, kNone);
}

void RegisterPanBarProperties(CPropertiesRegister& properties)
{
    // kNone is an alias of this same constant, so the two spellings in these functions register
    // the same default.
    properties.RegisterProperty("PanImages", &Widgets::PanBar::AddPanImages, CPropertiesRegister::kNullValue);
}

// These rows travel far: LabelSwitch and LabelImageSwitch copy them from Switch, and Slider gets
// them through LabelSwitch. A change to a key here affects descriptors of all four classes.
void RegisterSwitchProperties(CPropertiesRegister& properties)
{
    using Widgets::Switch;
    properties.RegisterProperty("ModelType", &Switch::SetModelType, kNone);
    properties.RegisterProperty("RootWidget", &Switch::SetRootWidgetName, kNone);
    properties.RegisterProperty("SaveModel", &Switch::SetSaveModel, kNone);
    properties.RegisterProperty("AlwaysVisibleButtons", &Switch::SetAlwaysVisibleButtons, kNone);
    properties.RegisterProperty("ReadOnly", &Switch::SetReadOnly, kNone);
    properties.RegisterProperty("Value", &Switch::SetValue, kNone);
}

// Slider inherits this row, since it copies from LabelSwitch. LabelImageSwitch does not, because
// it copies straight from Switch.
void RegisterLabelSwitchProperties(CPropertiesRegister& properties)
{
    properties.RegisterProperty("AutomaticScaleIfTooBig", &Widgets::LabelSwitch::SetAutomaticScaleIfTooBig, kNone);
}

void RegisterSliderProperties(CPropertiesRegister& properties)
{
    properties.RegisterProperty("ShowSlider", &Widgets::Slider::SetShowSlider, kNone);
}

} // namespace

// Connects class ids to creator functions in three groups: views, plugins and widgets. The class
// appears twice in a row, as the template argument and as the owner of the id, and the two must
// agree; a mismatch would still compile and create the wrong object for that id. A creator brings
// no properties with it: a new class also needs its place in GetPagePropertySteps, or its
// descriptor keys have no rows to match.
void RegisterWidgetCreators(CPageFactory& factory)
{
    using namespace Widgets;
    using Descriptors::CreateWidgetObject;
    factory.RegisterViewFactory(&Descriptors::CreateViewObject<View>, View::kType.GetId());
    factory.RegisterViewFactory(&Descriptors::CreateViewObject<DynamicModelView>, DynamicModelView::kType.GetId());
    factory.RegisterViewFactory(&Descriptors::CreateViewObject<DynamicTableView>, DynamicTableView::kType.GetId());
    factory.RegisterViewFactory(&Descriptors::CreateViewObject<StaticMenuBarView>, StaticMenuBarView::kType.GetId());
    factory.RegisterViewFactory(&Descriptors::CreateViewObject<NavBarView>, NavBarView::kType.GetId());
    // Plugins have a table of their own within the factory, so a bar or switch registered as a
    // widget would not be found where plugins are looked up.
    factory.RegisterPluginCreator(&Descriptors::CreatePluginObject<Plugin>, Plugin::kType.GetId());
    factory.RegisterPluginCreator(&Descriptors::CreatePluginObject<StaticMenuBar>, StaticMenuBar::kType.GetId());
    factory.RegisterViewFactory(&Descriptors::CreateViewObject<DynamicMenuBarView>, DynamicMenuBarView::kType.GetId());
    factory.RegisterPluginCreator(&Descriptors::CreatePluginObject<DynamicMenuBar>, DynamicMenuBar::kType.GetId());
    factory.RegisterPluginCreator(&Descriptors::CreatePluginObject<NavBar>, NavBar::kType.GetId());
    factory.RegisterPluginCreator(&Descriptors::CreatePluginObject<PanBar>, PanBar::kType.GetId());
    factory.RegisterPluginCreator(&Descriptors::CreatePluginObject<Switch>, Switch::kType.GetId());
    factory.RegisterPluginCreator(&Descriptors::CreatePluginObject<LabelSwitch>, LabelSwitch::kType.GetId());
    factory.RegisterPluginCreator(&Descriptors::CreatePluginObject<LabelImageSwitch>, LabelImageSwitch::kType.GetId());
    factory.RegisterPluginCreator(&Descriptors::CreatePluginObject<Slider>, Slider::kType.GetId());
    factory.RegisterWidgetCreator(&CreateWidgetObject<Widget>, Widget::kType.GetId());
    factory.RegisterWidgetCreator(&CreateWidgetObject<Button>, Button::kType.GetId());
    factory.RegisterWidgetCreator(&CreateWidgetObject<Label>, Label::kType.GetId());
    factory.RegisterWidgetCreator(&CreateWidgetObject<Image>, Image::kType.GetId());
    factory.RegisterWidgetCreator(&CreateWidgetObject<Bitmap>, Bitmap::kType.GetId());
    factory.RegisterWidgetCreator(&CreateWidgetObject<SlideShow>, SlideShow::kType.GetId());
    // The online pages' timeline-label widget.
    factory.RegisterWidgetCreator(&CreateWidgetObject<EventWidget>, EventWidget::kType.GetId());
    // The one row in this function that does not use a toolkit template, because the image needs
    // extra constructor arguments.
    factory.RegisterWidgetCreator(&CreateClippedImage, ClippedImage::kType.GetId());
    factory.RegisterWidgetCreator(&CreateWidgetObject<ProgressBar>, ProgressBar::kType.GetId());
    factory.RegisterWidgetCreator(&CreateWidgetObject<Time>, Time::kType.GetId());
    factory.RegisterWidgetCreator(&CreateWidgetObject<Box>, Box::kType.GetId());
    factory.RegisterWidgetCreator(&CreateWidgetObject<FillBar>, FillBar::kType.GetId());
    factory.RegisterWidgetCreator(&CreateWidgetObject<Balloon>, Balloon::kType.GetId());
}

// The base rows for pages. The step table copies them to the listed view classes, directly or
// through another view, and InheritFromNearestAncestor passes them on to front-end views without
// rows of their own. A key removed here therefore disappears from those classes as well.
void RegisterViewProperties(CPropertiesRegister& properties)
{
    using Widgets::View;
    properties.RegisterProperty("FlashFile", &View::SetFlashFile, kNone);
    // The two layer rows are the only page properties in these functions with a default of their
    // own; the others use the null value, which leaves the object as it was made. Copied with the
    // rest of View's rows, these defaults apply to the derived views too.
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

// "Visible" is registered three times, for View, Plugin and Widget. The three share no base rows,
// so each needs its own setter under the key. MenuBar, NavBar, PanBar and Switch copy these two
// rows directly, and their derived plugins get them from there.
void RegisterPluginProperties(CPropertiesRegister& properties)
{
    using Widgets::Plugin;
    properties.RegisterProperty("Visible", &Plugin::SetVisible, CPropertiesRegister::kNullValue);
    properties.RegisterProperty("SaveData", &Plugin::SetSaveData, CPropertiesRegister::kNullValue);
}

// The rows common to everything drawn by a widget. The step table copies them to the widget
// classes listed there, so a key added here becomes available to Button, Label, Image and the
// others without further rows.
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

// There is one query key for each of the four kinds of converter that RegisterGameValueFormatters
// fills: state, image, text and widget. DynamicTableView and DynamicMenuBarView receive these keys
// by copying from this class.
void RegisterDynamicModelViewProperties(CPropertiesRegister& properties)
{
    using Widgets::DynamicModelView;
    properties.RegisterProperty("StateQuery", &DynamicModelView::SetStateQuery, CPropertiesRegister::kNullValue);
    properties.RegisterProperty("ImageQuery", &DynamicModelView::SetImageQuery, CPropertiesRegister::kNullValue);
    properties.RegisterProperty("TextQuery", &DynamicModelView::SetTextQuery, CPropertiesRegister::kNullValue);
    properties.RegisterProperty("WidgetQuery", &DynamicModelView::SetWidgetQuery, CPropertiesRegister::kNullValue);
}

// Only the layout of the table is registered here. The query keys come from the copy of
// DynamicModelView's rows, so they must not be looked for, or added, in this list.
void RegisterDynamicTableViewProperties(CPropertiesRegister& properties)
{
    using Widgets::DynamicTableView;
    properties.RegisterProperty("NumRows", &DynamicTableView::SetNumRows, kNone);
    properties.RegisterProperty("NumTableWidgets", &DynamicTableView::SetNumTableWidgets, kNone);
    properties.RegisterProperty("NumTableImages", &DynamicTableView::SetNumTableImages, kNone);
    properties.RegisterProperty("NumTableTexts", &DynamicTableView::SetNumTableTexts, kNone);
    properties.RegisterProperty("TableImage", &DynamicTableView::SetTableImage, kNone);
    properties.RegisterProperty("TableText", &DynamicTableView::SetTableText, kNone);
    properties.RegisterProperty("TableWidget", &DynamicTableView::SetTableWidget, kNone);
    properties.RegisterProperty("RowsAreButtons", &DynamicTableView::SetRowsAreButtons, kNone);
    properties.RegisterProperty("Highlightable", &DynamicTableView::SetHighlightable, kNone);
    properties.RegisterProperty("RowPrefix", &DynamicTableView::SetRowPrefix, kNone);
    properties.RegisterProperty("HighlightedRowPrefix", &DynamicTableView::SetHighlightedRowPrefix, kNone);
}

// The starting grid's column bindings, as a dynamic model view takes them.
void RegisterStartingGridViewProperties(CPropertiesRegister& properties)
{
    // The grid copies its rows from View and not from DynamicModelView, so the query keys have to
    // be registered for it directly. There is no "WidgetQuery" among them, so that key works for
    // dynamic model views but not for the grid.
    properties.RegisterProperty("StateQuery", &OL_StartingGridView::SetStateQuery, CPropertiesRegister::kNullValue);
    properties.RegisterProperty("ImageQuery", &OL_StartingGridView::SetImageQuery, CPropertiesRegister::kNullValue);
    properties.RegisterProperty("TextQuery", &OL_StartingGridView::SetTextQuery, CPropertiesRegister::kNullValue);
}

// The online results pages' column bindings, as the starting grid takes them.
void RegisterBaseResultsViewProperties(CPropertiesRegister& properties)
{
    // Five results views copy these rows from OL_BaseResultsView: special stage, SSS, sectors,
    // rally and championship. OL_ChampionshipFinalResultsView is the exception: it copies from
    // DynamicModelView and so has "WidgetQuery" as well.
    properties.RegisterProperty("StateQuery", &OL_BaseResultsView::SetStateQuery, CPropertiesRegister::kNullValue);
    properties.RegisterProperty("ImageQuery", &OL_BaseResultsView::SetImageQuery, CPropertiesRegister::kNullValue);
    properties.RegisterProperty("TextQuery", &OL_BaseResultsView::SetTextQuery, CPropertiesRegister::kNullValue);
}

// The online standings overviews' column bindings, as the results pages'.
template <class OverviewView>
void RegisterStandingsOverviewProperties(CPropertiesRegister& properties)
{
    // Instantiated for the rally and the championship standings, which have no common base in the
    // step table below View. The setters must be declared in the view class itself: taken from a
    // base, their address would have the base's type and the row would be filed there.
    properties.RegisterProperty("StateQuery", &OverviewView::SetStateQuery, CPropertiesRegister::kNullValue);
    properties.RegisterProperty("ImageQuery", &OverviewView::SetImageQuery, CPropertiesRegister::kNullValue);
    properties.RegisterProperty("TextQuery", &OverviewView::SetTextQuery, CPropertiesRegister::kNullValue);
}

// The steps run from top to bottom, and a row either registers a class's own properties or copies
// those of a base; the unused pointer is null. A copy must stand below the steps that complete its
// base: DynamicModelView first gets its own rows, then View's, and only then does DynamicTableView
// copy it, so "FlashFile" reaches DynamicTableView by both routes. With the last two swapped, a
// class depending on that copy alone would miss View's keys. A new class goes after its base and
// before the classes that copy from it.
const std::vector<PagePropertyStep>& GetPagePropertySteps()
{
    // Classes join at their place in this order with their rows and copies.
    static const std::vector<PagePropertyStep> s_steps = {
        {"View", &RegisterViewProperties, nullptr},
        {"DynamicModelView", &RegisterDynamicModelViewProperties, nullptr},
        {"DynamicTableView", &RegisterDynamicTableViewProperties, nullptr},
        {"Plugin", &RegisterPluginProperties, nullptr},
        {"Widget", &RegisterWidgetProperties, nullptr},
        {"Bitmap", &RegisterBitmapProperties, nullptr},
        {"Button", &RegisterButtonProperties, nullptr},
        {"Label", &RegisterLabelProperties, nullptr},
        {"Button", &RegisterButtonDescriptionProperties, nullptr},
        {"ProgressBar", &RegisterProgressBarProperties, nullptr},
        {"FillBar", &RegisterFillBarProperties, nullptr},
        {"ClippedImage", &RegisterClippedImageProperties, nullptr},
        {"Time", &RegisterTimeProperties, nullptr},
        {"SlideShow", &RegisterSlideShowProperties, nullptr},
        {"Button", nullptr, "Widget"},
        {"Label", nullptr, "Widget"},
        {"Image", nullptr, "Widget"},
        {"Bitmap", nullptr, "Widget"},
        {"ClippedImage", nullptr, "Widget"},
        {"ClippedImage", nullptr, "Image"},
        {"ProgressBar", nullptr, "Widget"},
        {"FillBar", nullptr, "Widget"},
        {"Time", nullptr, "Widget"},
        {"SlideShow", nullptr, "Widget"},
        {"Box", nullptr, "Widget"},
        {"Balloon", nullptr, "Widget"},
        {"DynamicModelView", nullptr, "View"},
        {"DynamicTableView", nullptr, "View"},
        {"DynamicTableView", nullptr, "DynamicModelView"},
        {"MenuBar", nullptr, "Plugin"},
        {"MenuBar", &RegisterMenuBarProperties, nullptr},
        {"StaticMenuBar", nullptr, "MenuBar"},
        {"StaticMenuBar", &RegisterStaticMenuBarProperties, nullptr},
        {"StaticMenuBarView", nullptr, "View"},
        {"StaticMenuBarView", &RegisterStaticMenuBarViewProperties, nullptr},
        {"NavBar", nullptr, "Plugin"},
        {"NavBar", &RegisterNavBarProperties, nullptr},
        {"NavBarView", nullptr, "View"},
        {"PanBar", nullptr, "Plugin"},
        {"PanBar", &RegisterPanBarProperties, nullptr},
        {"Switch", nullptr, "Plugin"},
        {"Switch", &RegisterSwitchProperties, nullptr},
        {"LabelSwitch", nullptr, "Switch"},
        {"LabelSwitch", &RegisterLabelSwitchProperties, nullptr},
        {"LabelImageSwitch", nullptr, "Switch"},
        {"Slider", nullptr, "LabelSwitch"},
        {"Slider", &RegisterSliderProperties, nullptr},
        {"DynamicMenuBar", nullptr, "MenuBar"},
        {"DynamicMenuBar", &RegisterDynamicMenuBarProperties, nullptr},
        {"DynamicMenuBarView", nullptr, "DynamicModelView"},
        {"DynamicMenuBarView", &RegisterDynamicMenuBarViewProperties, nullptr},
        {"OL_StartingGridView", nullptr, "View"},
        {"OL_StartingGridView", &RegisterStartingGridViewProperties, nullptr},
        {"OL_StartingGridSSSView", nullptr, "OL_StartingGridView"},
        {"OL_MainView", nullptr, "View"},
        {"OL_LeaderboardGhostView", nullptr, "View"},
        {"OL_LeaderboardRankingView", nullptr, "View"},
        {"OL_LeaderboardSSSView", nullptr, "View"},
        {"OL_ProgressionTable", nullptr, "View"},
        {"OL_FriendsListView", nullptr, "View"},
        {"OL_RemoteImageView", nullptr, "View"},
        {"OL_SearchResultInfoView", nullptr, "View"},
        {"CXR_ZVOLSearchResult", nullptr, "View"},
        {"OL_CreateMatchView", nullptr, "View"},
        {"OL_SearchMatchView", nullptr, "View"},
        {"OL_PictureView", nullptr, "View"},
        {"OL_LobbyLoadView", nullptr, "View"},
        {"CXR_ZVOLLobbyStd", nullptr, "View"},
        {"OL_LobbyStaticMenuBarView", nullptr, "StaticMenuBarView"},
        {"EventWidget", nullptr, "Widget"},
        {"EventWidget", &RegisterEventWidgetProperties, nullptr},
        {"OL_BaseResultsView", nullptr, "View"},
        {"OL_BaseResultsView", &RegisterBaseResultsViewProperties, nullptr},
        {"OL_SpecialStageResultsView", nullptr, "OL_BaseResultsView"},
        {"OL_VotingView", nullptr, "View"},
        {"OL_SSSResultsView", nullptr, "OL_BaseResultsView"},
        {"OL_SectorsResultsView", nullptr, "OL_BaseResultsView"},
        {"OL_RallyResultsView", nullptr, "OL_BaseResultsView"},
        {"OL_ChampionshipResultsView", nullptr, "OL_BaseResultsView"},
        {"OL_ChampionshipFinalResultsView", nullptr, "DynamicModelView"},
        {"OL_RallyStandingsView", nullptr, "View"},
        {"OL_RallyStandingsView", &RegisterStandingsOverviewProperties<OL_RallyStandingsView>, nullptr},
        {"OL_ChampionshipStandingsView", nullptr, "View"},
        {"OL_ChampionshipStandingsView", &RegisterStandingsOverviewProperties<OL_ChampionshipStandingsView>, nullptr},
    };
    // The table is built on the first call and lives until the program ends, so callers may keep
    // the reference.
    return s_steps;
}

namespace {

// A front-end view with no rows of its own takes its nearest ancestor's, so that a page
// descriptor's "FlashFile", "DataView", "Visible" and the rest reach it.
void InheritFromNearestAncestor(CPropertiesRegister& properties, const ZUN::TypeDescriptor& type)
{
    // A class that already has rows is left alone, which ends the recursion and avoids a second
    // copy when several views share an ancestor. It also means that a view given a row of its own
    // gets nothing from its ancestors here: it then needs explicit copy steps in
    // GetPagePropertySteps.
    if (properties.FindClass(type.GetId())) return;
    for (size_t i = 0; i < type.GetParentCount(); ++i) {
        const ZUN::TypeDescriptor* parent = type.GetParent(i);
        if (!parent) continue;
        // The parent is completed first, so rows climb down one level at a time. For a view whose
        // parent has no rows but whose grandparent is View, the parent first takes View's rows,
        // then the view takes the parent's. Classes in between thus end up with rows as well.
        InheritFromNearestAncestor(properties, *parent);
        // The parent may still have no rows if none of its own ancestors has them; the loop then
        // tries the next parent. The first parent with rows wins and later ones are not merged in.
        // If no parent has rows, the type stays without them.
        if (properties.FindClass(parent->GetId())) {
            properties.InheritProperties(parent->GetId(), type.GetId());
            return;
        }
    }
}

} // namespace

void RegisterPageProperties(CPropertiesRegister& properties)
{
    // `own` takes precedence: when it is set, the class and base names of the step are not read,
    // because the setters themselves carry the class. In a copy step the base comes first and the
    // receiving class second, the reverse of their order in the table.
    for (const PagePropertyStep& step : GetPagePropertySteps()) {
        if (step.own) step.own(properties);
        else properties.InheritProperties(ZUN::CObjectId(step.base), ZUN::CObjectId(step.cls));
    }
    // This has to follow the steps above. Run earlier, it would find the ancestors without rows,
    // and the views would stay without properties. Views the table has already served are skipped.
    for (const ZUN::TypeDescriptor* view : FrontEnd::kFrontEndViewTypes) InheritFromNearestAncestor(properties, *view);
}

// The two formatter calls take no factory because they fill static tables shared by the whole
// program; the remaining calls fill the factory passed in. Calling this for a second factory would
// therefore register the column kinds again.
void RegisterPageCreators(CPageFactory& factory)
{
    // The list columns' kinds before any page is built: the toolkit's, then the game's.
    Widgets::RegisterDefaultValueFormatters();
    RegisterGameValueFormatters();
    RegisterWidgetCreators(factory);
    RegisterFrontEndViewCreators(factory);
    // The register belongs to the factory, so the rows written here serve descriptors built
    // through this factory and no other.
    RegisterPageProperties(factory.GetPropertiesRegister());
    RegisterPageDataViews(factory);
}

// Registers the flow's creators first and then its property rows. State and SavedState have
// property rows but no creator: they exist here as bases to copy from, and a flow file cannot
// create them through these rows. The copies form two chains from DefaultState, one to
// ProceedState and one through SavedState to the two view states.
void RegisterStateCreators(CFSMFactory& factory)
{
    factory.RegisterFSMCreator(&CreateFSMObject<MenuFSM>, MenuFSM::kType.GetId());
    factory.RegisterFSMCreator(&CreateFSMObject<OLMenuFSM>, OLMenuFSM::kType.GetId());
    factory.RegisterStateCreator(&CreateStateObject<DefaultState>, DefaultState::kType.GetId());
    factory.RegisterStateCreator(&CreateStateObject<ProceedState>, ProceedState::kType.GetId());
    factory.RegisterStateCreator(&CreateStateObject<ViewState>, ViewState::kType.GetId());
    factory.RegisterStateCreator(&CreateStateObject<LayeredViewState>, LayeredViewState::kType.GetId());

    // Every property of the flow files defaults to the empty text.
    CPropertiesRegister& properties = factory.GetPropertiesRegister();
    // These three are the machine's own keys, apart from those of its states. OLMenuFSM receives
    // them by the copy at the end of the function.
    properties.RegisterProperty("EntryPoint", &MenuFSM::SetEntryPoint, "");
    properties.RegisterProperty("AltEntryPoint", &MenuFSM::AddAltEntryPoint, "");
    properties.RegisterProperty("ExitTransition", &MenuFSM::AddExitTransition, "");
    // The four rows from here on belong to State and reach the other state classes through the
    // copies below. "Tag", for example, passes from State to DefaultState, then to SavedState and
    // finally to ViewState.
    properties.RegisterProperty("Transition", &State::AddTransition, "");
    properties.RegisterProperty("NoBackHistory", &State::SetNoBackHistory, "");
    properties.RegisterProperty("Tag", &State::AddTag, "");
    properties.RegisterProperty("SetBackHistory", &State::SetBackHistory, "");
    properties.RegisterProperty("WaitFrames", &ProceedState::SetWaitFrames, "");
    properties.RegisterProperty("WaitSeconds", &ProceedState::SetWaitSeconds, "");
    properties.RegisterProperty("CloseAllLayers", &ProceedState::SetCloseAllLayers, "");

    // From here the order is binding: DefaultState must hold State's rows before ProceedState and
    // SavedState copy from it, or their flow entries would lack keys such as "Transition".
    properties.InheritProperties<State, DefaultState>();
    properties.InheritProperties<DefaultState, ProceedState>();
    // A saved state is no default state in code, yet answers to the same keys.
    properties.InheritProperties(DefaultState::kType.GetId(), SavedState::kType.GetId());
    properties.InheritProperties<SavedState, ViewState>();
    // ViewState's own rows are filed under ViewState and not under SavedState, so they do not leak
    // into LayeredViewState, which copies from SavedState afterwards.
    properties.RegisterProperty("View", &ViewState::SetView, "");
    properties.RegisterProperty("Controller", &ViewState::SetController, "");
    properties.RegisterProperty("ViewParam", &ViewState::SetViewParam, "");
    properties.RegisterProperty("ControllerParam", &ViewState::SetControllerParam, "");
    properties.RegisterProperty("AutoSkipTimeMillis", &ViewState::SetAutoSkipTimeMillis, "");
    properties.RegisterProperty("Dialog", &ViewState::SetDialog, "");
    properties.RegisterProperty("DialogParam", &ViewState::SetDialogParam, "");
    properties.RegisterProperty("DialogTrigger", &ViewState::SetDialogTrigger, "");
    properties.RegisterProperty("DialogResponse", &ViewState::SetDialogResponse, "");
    properties.RegisterProperty("DialogTransition", &ViewState::SetDialogTransition, "");
    properties.RegisterProperty("Action", &ViewState::AddActionName, "");
    properties.InheritProperties<SavedState, LayeredViewState>();
    // LayeredViewState is a sibling of ViewState, so the keys they share are registered a second
    // time with its own setters. The sets differ: "Controller" and "Action" are missing here and
    // "MainController" is added, while "View" goes to AddView instead of SetView. A new dialog key
    // for both kinds of state has to be added in both blocks.
    properties.RegisterProperty("View", &LayeredViewState::AddView, "");
    properties.RegisterProperty("ViewParam", &LayeredViewState::SetViewParam, "");
    properties.RegisterProperty("ControllerParam", &LayeredViewState::SetControllerParam, "");
    properties.RegisterProperty("AutoSkipTimeMillis", &LayeredViewState::SetAutoSkipTimeMillis, "");
    properties.RegisterProperty("Dialog", &LayeredViewState::SetDialog, "");
    properties.RegisterProperty("DialogParam", &LayeredViewState::SetDialogParam, "");
    properties.RegisterProperty("DialogTrigger", &LayeredViewState::SetDialogTrigger, "");
    properties.RegisterProperty("DialogResponse", &LayeredViewState::SetDialogResponse, "");
    properties.RegisterProperty("DialogTransition", &LayeredViewState::SetDialogTransition, "");
    properties.RegisterProperty("UnfocusedLayers", &LayeredViewState::SetUnfocusedLayers, "");
    properties.RegisterProperty("ExitLayersTransitions", &LayeredViewState::SetExitLayersTransitions, "");
    properties.RegisterProperty("MainController", &LayeredViewState::SetMainController, "");
    // Stands after MenuFSM's three rows so that the copy includes them. A further MenuFSM key
    // belongs above this line, or OLMenuFSM would not know it.
    properties.InheritProperties<MenuFSM, OLMenuFSM>();
}

} // namespace Registration
