// What every front-end page controller does through its ViewController part: compare the
// event names of its page, fire labels at the menu flow, refresh its page, post layer
// messages to the other open pages, and reach the game through the modules of its owning
// macro controller once it has checked that the owner is of the class it expects.
#pragma once
#include <cstddef>

#include "fsm/ViewController.h"
#include "game/flow/machine/MacroController.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/TypeDescriptor.h"
#include "platform/engine/String.h"

namespace ZUN {
class CInputManager;
class CWindow;
class CXR_MetadataRegistryContext;
} // namespace ZUN
class CXR_ProfileMng;
namespace TextLib {
class TextEntry;
}
namespace Widgets::DataView {
class IModel;
}

namespace FrontEnd {

// Page event names and labels travel in fixed strings of 32 and 64 characters: a longer
// name is cut to that many characters before it is compared or fired.
inline constexpr size_t kEventNameLength = 32;
inline constexpr size_t kLabelLength = 64;
using EventName = ZUN::TFixedStringA<kEventNameLength + 1>;
using LabelName = ZUN::TFixedStringA<kLabelLength + 1>;

// How a page compares its event names: exactly (the rule), or without regard to the case
// of ASCII letters (the photo pages).
enum class EventCase { kExact, kAnyCase };

// Whether the event (cut to 32 characters) is the expected one under the page's rule;
// null matches nothing.
bool EventIs(const char* event, const char* expected, EventCase rule = EventCase::kExact);

// Fires the label (cut to 64 characters) at the controller's label target; false without
// a target.
bool FireLabel(ViewController& controller, const char* label);

// The page reads its bound values again: "REFRESH" sent to the controller itself with an
// empty value and the null sender id (it never reaches HandleEvent).
void RefreshPage(ViewController& controller);

// A layer message from the controller's class: the message id is the id of its name, the
// target the id of a page name, or kEveryPage ("*") for every open page.
void PostLayerMessage(ViewController& controller, const char* message, const char* targetPage,
                      ZUN::CXR_MetadataRegistryContext* registry = nullptr, const char* text = nullptr);

// "DESCRIPTION_CHANGED_REQUEST": the shared nav bar's "Description" takes a copy of the
// text, is marked changed and the bar commits, so its bound widgets show it. False, and
// nothing changed, while no nav bar exists.
bool ChangeNavBarDescription(const TextLib::TextEntry& description);

// The owning macro controller when its class and the expected one are related (the same
// class, or either an ancestor of the other); null for an unrelated owner or none. Only
// the macro controller's own interface is offered, so nothing is cast to a class the
// object may not be.
CMacroController* GetCheckedOwner(const ViewController& controller, const ZUN::TypeDescriptor& expected);

// The owner typed as T, only when it really is a T (its class is T's or derives from it).
template <typename T>
T* GetOwnerAs(const ViewController& controller)
{
    CMacroController* owner = controller.GetOwner();
    return owner && owner->GetType().IsA(T::kType) ? static_cast<T*>(owner) : nullptr;
}

// A module of the checked owner, filed under the module interface M; null when the owner
// is absent or unrelated, or has no such module.
template <typename M>
M* GetOwnerModule(const ViewController& controller, const ZUN::TypeDescriptor& expectedOwner)
{
    CMacroController* owner = GetCheckedOwner(controller, expectedOwner);
    return owner ? static_cast<M*>(owner->GetModule(M::kType)) : nullptr;
}

// The game's window, which the pages that let the player quit post their close message to;
// the application sets it once its engine is up (null: none, and quitting does nothing).
void SetGameWindow(ZUN::CWindow* window);
ZUN::CWindow* GetGameWindow();

// The first player's menu device is committed: when a pad is pending and differs from the
// committed device, the device read now by slot 0 of the menus' action map becomes the
// committed device (the pending pad when no such map is loaded) and the pending pad is
// cleared. False when nothing changed.
bool CommitMenuDevice(CXR_ProfileMng& profiles, const ZUN::CInputManager* input);

// After the installed content packs were looked at (the start page, the packs' loading):
// the online service's stage keys and ghost tables are made again, the packs' stages
// included, and the online manager's mask of the installed packs is taken again. The
// platform's own content hook has nothing to do here.
void RefreshContentTables();

// The shared data view of that class id when one is kept: the layer manager is asked
// without making one (another source of data views is asked as it answers). Null without
// a page factory or such a view.
Widgets::DataView::IModel* FindExistingDataView(const ZUN::CObjectId& classId);
template <typename T>
T* ExistingDataView()
{
    return dynamic_cast<T*>(FindExistingDataView(T::ClassId()));
}

// A module of the owning macro controller (or below it), whatever the owner's class; null
// without an owner or such a module.
template <typename M>
M* GetModule(const ViewController& controller)
{
    CMacroController* owner = controller.GetOwner();
    return owner ? static_cast<M*>(owner->GetModule(M::kType)) : nullptr;
}

} // namespace FrontEnd
