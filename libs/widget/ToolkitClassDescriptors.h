// The identities of the toolkit's classes, named by their short names: what type-tested
// down-casts compare, and the keys under which each class's creator and descriptor
// properties are registered. Constant data, usable before any registration runs; a class
// built later names its descriptor here as its kType.
#pragma once
#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/TypeDescriptor.h"
#include "libs/widget/Widget.h"

namespace Widgets {

// Widgets.
inline constexpr const ZUN::TypeDescriptor& kWidgetTypeDescriptor = Widget::kType;
// The second value is the parent's address. Being inline, each descriptor is one object across all
// sources that include this header, so such addresses agree everywhere. The name here carries a
// prefix that the constant's own name lacks.
inline constexpr ZUN::TypeDescriptor kAbstractObjectSetTypeDescriptor{"PTK_AbstractObjectSet", &Widget::kType};
// Two links below the widget root: Balloon, PTK_AbstractObjectSet, then Widget. A parent has to be
// declared before the descriptors that point to it, which fixes the order of these lines.
inline constexpr ZUN::TypeDescriptor kBalloonTypeDescriptor{"Balloon", &kAbstractObjectSetTypeDescriptor};
// From here to WrongWay each descriptor hangs directly under the widget root, so none of these
// classes counts as a kind of another.
inline constexpr ZUN::TypeDescriptor kBitmapTypeDescriptor{"Bitmap", &Widget::kType};
inline constexpr ZUN::TypeDescriptor kBoxTypeDescriptor{"Box", &Widget::kType};
inline constexpr ZUN::TypeDescriptor kButtonTypeDescriptor{"Button", &Widget::kType};
inline constexpr ZUN::TypeDescriptor kFillBarTypeDescriptor{"FillBar", &Widget::kType};
// Also the parent of ClippedImage below.
inline constexpr ZUN::TypeDescriptor kImageTypeDescriptor{"Image", &Widget::kType};
inline constexpr ZUN::TypeDescriptor kLabelTypeDescriptor{"Label", &Widget::kType};
inline constexpr ZUN::TypeDescriptor kPivotBarTypeDescriptor{"PivotBar", &Widget::kType};
inline constexpr ZUN::TypeDescriptor kProgressBarTypeDescriptor{"ProgressBar", &Widget::kType};
inline constexpr ZUN::TypeDescriptor kTimeTypeDescriptor{"Time", &Widget::kType};
inline constexpr ZUN::TypeDescriptor kCompositeSpeedTypeDescriptor{"CompositeSpeed", &Widget::kType};
// This one and GenericNotification are parents too: their queued forms below link to them.
inline constexpr ZUN::TypeDescriptor kGenericEventTypeDescriptor{"GenericEvent", &Widget::kType};
inline constexpr ZUN::TypeDescriptor kGenericNotificationTypeDescriptor{"GenericNotification", &Widget::kType};
inline constexpr ZUN::TypeDescriptor kLastLapTypeDescriptor{"LastLap", &Widget::kType};
inline constexpr ZUN::TypeDescriptor kPositionTypeDescriptor{"Position", &Widget::kType};
inline constexpr ZUN::TypeDescriptor kRealTimeGapTypeDescriptor{"RealTimeGap", &Widget::kType};
inline constexpr ZUN::TypeDescriptor kWrongWayTypeDescriptor{"WrongWay", &Widget::kType};
// The chain is ClippedImage, Image, Widget, so its identity includes that of a plain image.
inline constexpr ZUN::TypeDescriptor kClippedImageTypeDescriptor{"ClippedImage", &kImageTypeDescriptor};
// The queued form is a kind of the plain event, not a sibling of it.
inline constexpr ZUN::TypeDescriptor kQueuedGenericEventTypeDescriptor{"QueuedGenericEvent",
                                                                        &kGenericEventTypeDescriptor};
// Built like the queued event, but under the notification; the two queued forms have only the
// widget root in common.
inline constexpr ZUN::TypeDescriptor kQueuedGenericNotificationTypeDescriptor{"QueuedGenericNotification",
                                                                               &kGenericNotificationTypeDescriptor};

// Views.
inline constexpr ZUN::TypeDescriptor kViewTypeDescriptor{"View", nullptr};
// The view root has no parent, so the chains of views and widgets never meet.
inline constexpr ZUN::TypeDescriptor kDynamicModelViewTypeDescriptor{"DynamicModelView", &kViewTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kNavBarViewTypeDescriptor{"NavBarView", &kViewTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kStaticMenuBarViewTypeDescriptor{"StaticMenuBarView", &kViewTypeDescriptor};
// Sits under DynamicModelView, while StaticMenuBarView hangs directly under View; the two menu bar
// views therefore share View and nothing closer.
inline constexpr ZUN::TypeDescriptor kDynamicMenuBarViewTypeDescriptor{"DynamicMenuBarView",
                                                                        &kDynamicModelViewTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kDynamicTableViewTypeDescriptor{"DynamicTableView",
                                                                      &kDynamicModelViewTypeDescriptor};
// A root of its own: by these links a DialogView is a DialogViewBase but not a View.
inline constexpr ZUN::TypeDescriptor kDialogViewBaseTypeDescriptor{"DialogViewBase", nullptr};
inline constexpr ZUN::TypeDescriptor kDialogViewTypeDescriptor{"DialogView", &kDialogViewBaseTypeDescriptor};
// Neither parent nor child of the dialog views, despite the similar name.
inline constexpr ZUN::TypeDescriptor kDialogInfoTypeDescriptor{"DialogInfo", nullptr};

// Plug-ins.
inline constexpr ZUN::TypeDescriptor kPluginTypeDescriptor{"Plugin", nullptr};
// The plug-ins form a separate tree under their own root. MenuBar and Switch are its inner nodes;
// NavBar and PanBar have nothing below them here.
inline constexpr ZUN::TypeDescriptor kMenuBarTypeDescriptor{"MenuBar", &kPluginTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kNavBarTypeDescriptor{"NavBar", &kPluginTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kPanBarTypeDescriptor{"PanBar", &kPluginTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kSwitchTypeDescriptor{"Switch", &kPluginTypeDescriptor};
// Unlike their views, the dynamic and static menu bars share a closer parent than the root, namely
// MenuBar.
inline constexpr ZUN::TypeDescriptor kDynamicMenuBarTypeDescriptor{"DynamicMenuBar", &kMenuBarTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kStaticMenuBarTypeDescriptor{"StaticMenuBar", &kMenuBarTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kLabelImageSwitchTypeDescriptor{"LabelImageSwitch", &kSwitchTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kLabelSwitchTypeDescriptor{"LabelSwitch", &kSwitchTypeDescriptor};
// A slider is a kind of switch, on the same level as the two labelled switches.
inline constexpr ZUN::TypeDescriptor kSliderTypeDescriptor{"Slider", &kSwitchTypeDescriptor};

// Data views: each stands alone, without a parent.
inline constexpr ZUN::TypeDescriptor kDynamicMenuBarDataViewTypeDescriptor{"DynamicMenuBarDataView", nullptr};
inline constexpr ZUN::TypeDescriptor kDynamicTransformedMenuBarDataViewTypeDescriptor{
    "DynamicTransformedMenuBarDataView", nullptr};
// The "New" forms are identities of their own. With no parent on either side, nothing links them
// to the forms without "New".
inline constexpr ZUN::TypeDescriptor kDynamicTransformedMenuBarNewDataViewTypeDescriptor{
    "DynamicTransformedMenuBarNewDataView", nullptr};
inline constexpr ZUN::TypeDescriptor kDynamicMenuBarNewDataViewTypeDescriptor{"DynamicMenuBarNewDataView", nullptr};
inline constexpr ZUN::TypeDescriptor kDynamicMenuBarPlayerImageDataViewTypeDescriptor{
    "DynamicMenuBarPlayerImageDataView", nullptr};
inline constexpr ZUN::TypeDescriptor kDynamicMenuBarTransformedPlayerImageDataViewTypeDescriptor{
    "DynamicMenuBarTransformedPlayerImageDataView", nullptr};
inline constexpr ZUN::TypeDescriptor kDynamicMenuBarImagesTypeDescriptor{"DynamicMenuBarImages", nullptr};
inline constexpr ZUN::TypeDescriptor kNavBarDataViewTypeDescriptor{"NavBarDataView", nullptr};

// Fixed names the toolkit compares against.
namespace Ids {
// Descriptor kinds of the page factory.
inline constexpr ZUN::CObjectId kWidgetKind{"Widget"};
// Spelled like the root of the plug-in descriptors, but this is an id for a kind of descriptor and
// not a class identity; the same goes for the view kind.
inline constexpr ZUN::CObjectId kPluginKind{"Plugin"};
inline constexpr ZUN::CObjectId kViewKind{"View"};
// View actions.
inline constexpr ZUN::CObjectId kSetVisibleAction{"SetVisibleAction"};
inline constexpr ZUN::CObjectId kDisableFocusAction{"DisableFocusAction"};
inline constexpr ZUN::CObjectId kEnableFocusAction{"EnableFocusAction"};
inline constexpr ZUN::CObjectId kPlayAction{"PlayAction"};
inline constexpr ZUN::CObjectId kStopAction{"StopAction"};
inline constexpr ZUN::CObjectId kGoToLabelAction{"GoToLabelAction"};
inline constexpr ZUN::CObjectId kGoToFrameAction{"GoToFrameAction"};
// The three texture names have no "Action" ending, unlike the actions before them. The string is
// what makes the id, so its spelling has to stay as it is.
inline constexpr ZUN::CObjectId kDirectLoadTextureLib{"DirectLoadTextureLib"};
inline constexpr ZUN::CObjectId kDirectLoadTexture{"DirectLoadTexture"};
inline constexpr ZUN::CObjectId kDirectUnloadTexture{"DirectUnloadTexture"};
// Data events of a view's event notification.
inline constexpr ZUN::CObjectId kFrameLabelReached{"FRAME_LABEL_REACHED"};
inline constexpr ZUN::CObjectId kEventObjectFocusChanged{"EVENT_OBJECT_FOCUS_CHANGED"};
// Dialog responses.
inline constexpr ZUN::CObjectId kClosedResponse{"CLOSED_RESPONSE"};
// Its underscores are part of the string and so of the id.
inline constexpr ZUN::CObjectId kNoResponse{"__NO__RESPONSE__"};
// Texts of widgets.
inline constexpr ZUN::CObjectId kInvalidObject{"INVALID_OBJECT"};
inline constexpr ZUN::CObjectId kEmptyString{"EMPTY_STRING"};
// FormatTimeGap builds its own ids from the same two strings, so a renamed text has to be changed
// in both places. This one is the format with minutes.
inline constexpr ZUN::CObjectId kTimeGapFormat1{"TIME_GAP_FORMAT_1"};
// The format without minutes, used in the short form while the gap is under one minute.
inline constexpr ZUN::CObjectId kTimeGapFormat2{"TIME_GAP_FORMAT_2"};
} // namespace Ids

} // namespace Widgets
