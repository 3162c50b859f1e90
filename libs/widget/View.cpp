// The view of a page built from descriptors.
#include "libs/widget/View.h"

#include <algorithm>
#include <unordered_map>

#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataProperty.h"
#include "libs/genericlib/MetadataQuery.h"
#include "libs/genericlib/MetadataTypeHandler.h"
#include "libs/plixplayer/DisplayList.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/I3dWorld.h"
#include "libs/plixplayer/NameCompare.h"
#include "libs/plixplayer/NavigationMng.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/plixplayer/ZBinParser.h"
#include "libs/plixplayer/TextureLibrarySets.h"
#include "libs/widget/ActionController.h"
#include "libs/widget/DataRequesterFunctor.h"
#include "libs/widget/Model.h"
#include "libs/widget/Plugin.h"
#include "libs/widget/TryGetValue.h"
#include "libs/widget/Widget.h"

namespace Widgets {

// Runs one page or part of a page: a view owns widgets, plugins and child views, ties them to its
// movie and passes data, input and events between them and a controller. Each step goes
// controller, plugins, then the base view, while frame labels, transitions and placed objects come
// back from the movie and are offered to the owned parts in a fixed order. Navigation holds are
// shared by a tree of views through a stack kept on the root, so taking and releasing must be
// paired. Most setters also store their value, or walk on into the child views, even when there is
// no movie yet.
View::View(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent)
    : CXR_ZPluginView(movie), m_szName(name), m_oId(std::string_view(name)), m_pParent(parent)
{
    m_aNavigationStack.reserve(kNavigationStackRoom);
    m_o3DTransform.SetIdentity();
    m_pDebugger = std::make_unique<BaseViewDebugger>();
}

// A null debugger is replaced by a plain base one, as the constructor does, because Update calls
// through the pointer without testing it.
void View::SetDebugger(std::unique_ptr<BaseViewDebugger> debugger)
{
    m_pDebugger = debugger ? std::move(debugger) : std::make_unique<BaseViewDebugger>();
}

// When the view names a 3D world, the movie's target 0 is redirected to that world's render target
// before the plugins hear of the show. Without a player, display list or world found, the target
// stays as it was and the plugins are still told.
void View::OnShow()
{
    m_bShown = true;
    CXR_ZFlashFile* movie = GetMovie();
    if (m_pPlayer && movie && movie->GetDisplayList() && !m_o3DWorldWrapper.IsEmpty())
        if (I3dWorld* world = m_pPlayer->FindNamedObject(m_o3DWorldWrapper))
            movie->GetDisplayList()->SetRenderTarget(0, world->GetRenderTarget());
    for (Plugin* plugin : m_aPlugins) plugin->OnShow();
}

// The counterpart of OnShow's redirection: target 0 is reset to null so that the display list no
// longer points at the world's target once the view is detached.
void View::OnDetach()
{
    CXR_ZPluginView::OnDetach();
    if (CXR_ZFlashFile* movie = GetMovie())
        if (movie->GetDisplayList()) movie->GetDisplayList()->SetRenderTarget(0, nullptr);
}

// The view deletes the widgets, plugins and child views in its tables, including those set aside
// when another of the same id replaced them. The order matters: outsiders are told first, then
// owned objects go, and the movie is let go last.
View::~View()
{
    // A child view deleted by someone else than its parent leaves the parent's table.
    if (m_pParent) m_pParent->RemoveChildView(this);
    // Frees the stepping role, so another view serving the same controller can take it at its next
    // Update.
    ReleaseControllerStep();
    // Observers are told while the widgets, plugins and child views still exist; after this the
    // list is destroyed and no later step can notify anyone.
    m_oLifeTime.NotifyAll(&LifeTimeObserver::OnViewDestroyed, this);
    m_oLifeTime.Destroy();
    for (auto it = m_aWidgets.rbegin(); it != m_aWidgets.rend(); ++it) MemDeleteObject(*it);
    for (auto it = m_aReplacedWidgets.rbegin(); it != m_aReplacedWidgets.rend(); ++it) MemDeleteObject(*it);
    for (auto it = m_aPlugins.rbegin(); it != m_aPlugins.rend(); ++it) MemDeleteObject(*it);
    for (auto it = m_aReplacedPlugins.rbegin(); it != m_aReplacedPlugins.rend(); ++it) MemDeleteObject(*it);
    // The views of a page go with its root; each forgets its parent first.
    std::vector<View*> children;
    // The table is emptied before any child is deleted. A child's destructor calls RemoveChildView
    // on its parent, which would erase from the vector being walked; with the parent pointer
    // cleared as well, that call isn't made.
    children.swap(m_aChildViews);
    children.insert(children.end(), m_aReplacedViews.begin(), m_aReplacedViews.end());
    m_aReplacedViews.clear();
    for (View* child : children) child->m_pParent = nullptr;
    for (auto it = children.rbegin(); it != children.rend(); ++it) MemDeleteObject(*it);
    // The texture files it named go back; libraries and sets stay with the manager, which
    // loads each once for all its users.
    if (m_pPlayer)
        for (const ZUN::CObjectId& id : m_aHeldTextures) m_pPlayer->GetTextureManager().ReleaseTexture(id);
    CXR_ZFlashFile* movie = GetMovie();
    if (!movie) return;
    // The movie would call this view again when it goes: it forgets the view first.
    if (movie->GetView() == this) movie->SetView(nullptr, 0);
    // The movie is closed only if the player still finds this very object under its key, so
    // another movie that has since taken the key is left alone.
    if (m_pPlayer && m_pPlayer->FindMovie(movie->GetKey()) == movie) m_pPlayer->CloseMovie(movie->GetKey());
}

// Drops the link to the movie and tells the observers afterwards, so they find the view already
// without one. A second call finds no movie and notifies nobody.
void View::Release()
{
    const bool had = GetMovie() != nullptr;
    SetMovie(nullptr);
    if (had) m_oLifeTime.NotifyAll(&LifeTimeObserver::OnViewMovieGone, this);
}

// The controller is stepped before the plugins and the base view, so what it changes can be seen
// by them in the same step. The 3D placement is refreshed first and skipped when no world is named
// or found.
void View::Update(float dt)
{
    CXR_ZFlashFile* movie = GetMovie();
    if (m_pPlayer && movie && movie->GetDisplayList() && !m_o3DWorldWrapper.IsEmpty())
        if (I3dWorld* world = m_pPlayer->FindNamedObject(m_o3DWorldWrapper)) {
            // The debugger gets the current placement and is updated before the axes are read
            // below.
            m_pDebugger->SetPosition(m_v3DPosition);
            m_pDebugger->SetXAxis(m_v3DXAxis);
            m_pDebugger->SetYAxis(m_v3DYAxis);
            m_pDebugger->Update(dt);
            const ZUN::GVector3& x = m_v3DXAxis;
            const ZUN::GVector3& y = m_v3DYAxis;
            // The rows are the X axis, the Y axis, their cross product and the position. With x =
            // (1,0,0) and y = (0,1,0) the third row comes to (0, 0, 1*1 - 0*0) = (0,0,1). The axes
            // aren't normalised here, so their lengths scale the page.
            const float rows[4][3] = {{x.x, x.y, x.z},
                                      {y.x, y.y, y.z},
                                      {x.y * y.z - x.z * y.y, x.z * y.x - x.x * y.z, x.x * y.y - x.y * y.x},
                                      {m_v3DPosition.x, m_v3DPosition.y, m_v3DPosition.z}};
            // Only three columns are written; the fourth keeps the values of the identity set in
            // the constructor.
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 3; ++c) m_o3DTransform(r, c) = rows[r][c];
            movie->GetDisplayList()->Set3DTransform(world->GetViewMatrix(), world->GetProjectionMatrix(),
                                                    m_o3DTransform);
        }
    if (m_pController && TakesControllerStep()) m_pController->Update(dt);
    for (Plugin* plugin : m_aPlugins) plugin->Update(dt);
    CXR_ZPluginView::Update(dt);
}

namespace {

// The view that steps each controller: the first of the views serving it to be stepped, as
// long as it serves it. A controller serves several views (the child views of a page, each
// stepped by a movie of its own, and the pages of a state that has no controller of its own
// borrow its main one), and is stepped once a step however many they are. Keys are never
// followed: a controller may be gone before the views that served it.
std::unordered_map<const IActionController*, const View*>& ControllerSteppers()
{
    static std::unordered_map<const IActionController*, const View*> s_steppers;
    return s_steppers;
}

} // namespace

// Asking also claims: a controller without an entry gets this view as its stepper. If views A and
// B share one controller and A is updated first, A is entered and gets true, and B gets false
// until A releases the role. Call it with a controller set, since the pointer is the key.
bool View::TakesControllerStep() const
{
    const View*& stepper = ControllerSteppers()[m_pController];
    if (!stepper) stepper = this;
    return stepper == this;
}

// Erases the entry only when this view holds the role; a view that merely shares the controller
// must not take it from the one stepping it.
void View::ReleaseControllerStep()
{
    if (!m_pController) return;
    auto& steppers = ControllerSteppers();
    auto found = steppers.find(m_pController);
    if (found != steppers.end() && found->second == this) steppers.erase(found);
}

// The whole subtree is given the same controller. The role is released before the pointer is
// overwritten, because ReleaseControllerStep looks the entry up by the old controller; setting the
// same controller again keeps the role.
void View::SetController(IActionController* controller)
{
    for (View* child : m_aChildViews) child->SetController(controller);
    if (controller != m_pController) ReleaseControllerStep();
    m_pController = controller;
}

// Events sent this way carry the view's id and are dropped, not queued, while the player is
// holding. OnFrameLabel and OnTransition also send some events to the controller directly, past
// this test.
void View::SendEventToController(const char* name, const ZUN::GVariant& value)
{
    if (!m_pController || !name) return;
    if (m_pPlayer && m_pPlayer->IsHolding()) return;
    m_pController->SendEvent(name, value, m_oId);
}

// Each matching entry sends its own event, so one occurrence may send several. An entry without a
// condition passes the published value on; one with a condition sends only when the value equals
// it, and then passes its stored parameter instead.
void View::PublishEvent(const ZUN::CObjectId& event, const ZUN::GVariant& value)
{
    for (const EventNotification& entry : m_aEventNotifications) {
        if (!entry.event.IsEqual(event)) continue;
        if (entry.condition.GetType() == ZUN::GVariant::kEmpty)
            SendEventToController(entry.eventName.c_str(), value);
        else if (entry.condition == value)
            SendEventToController(entry.eventName.c_str(), entry.parameter);
    }
}

// The section is remembered even without a movie or player, but the player is told only when both
// are there.
void View::SetRenderSection(const ZUN::CObjectId& section)
{
    m_oRenderSection = section;
    if (m_pPlayer && GetMovie()) m_pPlayer->SetMovieRenderSection(GetMovie(), section);
}

void View::SetMenuContext(CXR_ZDefaultTransitionBehaviour* context)
{
    m_pMenuContext = context;
    for (View* child : m_aChildViews) child->SetMenuContext(context);
}

// The two functions are kept until replaced, so whatever they capture has to outlive this view.
// Either may be empty: the callers test before calling, since calling an empty std::function
// throws.
void View::SetNavigationCallbacks(std::function<void()> suspend, std::function<void()> restore)
{
    m_fnSuspendNavigation = std::move(suspend);
    m_fnRestoreNavigation = std::move(restore);
}

void View::SuspendAllNavigation() const
{
    if (m_fnSuspendNavigation) m_fnSuspendNavigation();
}

void View::RestoreAllNavigation() const
{
    if (m_fnRestoreNavigation) m_fnRestoreNavigation();
}

bool View::IsNavigationEnabled() const
{
    CXR_ZFlashFile* movie = GetMovie();
    return movie && movie->GetNavigationMng() && movie->GetNavigationMng()->IsEnabled();
}

void View::ClearNavigationFocus()
{
    if (CXR_ZFlashFile* movie = GetMovie())
        if (CXR_ZNavigationMng* navigation = movie->GetNavigationMng()) navigation->SetFocus(nullptr);
}

// Plugins see the label first, then the navigation labels are acted on, then the base view runs,
// and its result is returned. Notifications are published last. A null label is treated as empty
// text here but is handed to the base view as it came.
int32_t View::OnFrameLabel(const char* label)
{
    const char* text = label ? label : "";
    for (Plugin* plugin : m_aPlugins) plugin->OnFrameLabel(text);
    if (PlixName::EqualNoCase(text, "FRM_NAV_EXIT")) {
        // Copied: closing a child's movie may reach back into this view.
        const std::vector<View*> children = m_aChildViews;
        for (View* child : children) {
            CXR_ZFlashFile* movie = child->GetMovie();
            if (!movie) continue;
            // A child that exits by closing has its movie closed at once instead of playing an
            // exit, and this page's navigation is marked as ended.
            if (child->m_bExitByClosing) {
                if (m_pPlayer && m_pPlayer->FindMovie(movie->GetKey()) == movie) m_pPlayer->CloseMovie(movie->GetKey());
                m_bNavigationEnded = true;
                continue;
            }
            // The child stops taking navigation before its exit label is looked up, so it can't be
            // navigated while it leaves.
            if (CXR_ZNavigationMng* navigation = movie->GetNavigationMng()) navigation->SetEnabled(false);
            CXR_ZBinParser* parser = movie->GetParser();
            if (parser && parser->FindFrameLabel("FRM_NAV_EXIT", nullptr) >= 0) parser->GoToLabel("FRM_NAV_EXIT", nullptr);
            // A child movie without an exit would rest where it stopped and hold the page's
            // exit for ever: its exit ends at once, said, as a page's own does.
            else child->StartExit();
        }
    } else if (PlixName::EqualNoCase(text, "FRM_NAV_DIS")) {
        // Clears the end mark that a closed child or the MOVIEEND transition sets.
        m_bNavigationEnded = false;
    } else if (PlixName::EqualNoCase(text, "FRM_NAV_EN")) {
        // Observers hear that the page is displayed before the controller gets its event.
        m_oLifeTime.NotifyAll(&LifeTimeObserver::OnViewDisplayed, this);
        if (m_pController) m_pController->SendEvent(kViewDisplayedEvent, ValuelessVariant(), ZUN::CObjectId());
    }
    const int32_t result = CXR_ZPluginView::OnFrameLabel(label);
    static const ZUN::CObjectId kLabelEvent(kFrameLabelReached);
    // The text is only wrapped and matched when somebody has registered a notification.
    if (!m_aEventNotifications.empty()) PublishEvent(kLabelEvent, ZUN::GVariant::FromText(text));
    return result;
}

// A result of -1 means "not handled" and lets the next candidate try: first the child views that
// expect the name, then the plugins, then the base view. Any other result ends the search.
int32_t View::OnTransition(CXR_ZTransitionSlot& slot)
{
    const std::string_view name(slot.name);
    // The mark may stand anywhere in the name. A button whose widget has an action queues that
    // action as a transition, sends it to the controller and returns 0, so children and plugins
    // don't see it. A button without an action goes on like any other transition.
    if (name.find("BTN_") != std::string_view::npos) {
        if (const char* action = GetButtonAction(slot.name)) {
            if (CXR_ZFlashFile* movie = GetMovie())
                if (CXR_ZTransitionMng* transitions = movie->GetTransitionMng())
                    transitions->AddTransition(action, kButtonTransitionKind, nullptr);
            if (m_pController) m_pController->SendEvent(action, ValuelessVariant(), ZUN::CObjectId());
            return 0;
        }
    }
    // Only the flag is set; the transition is still offered to the children, the plugins and the
    // base view.
    if (PlixName::EqualNoCase(slot.name, "MOVIEEND")) m_bNavigationEnded = true;
    for (View* child : m_aChildViews)
        if (child->ExpectsTransition(slot.name)) {
            const int32_t result = child->OnTransition(slot);
            if (result != -1) return result;
        }
    for (Plugin* plugin : m_aPlugins)
        if (plugin) {
            const int32_t result = plugin->OnTransition(slot);
            if (result != -1) return result;
        }
    return CXR_ZPluginView::OnTransition(slot);
}

// Plugins and the base view handle the change before it is published. A focus without a name is
// published as empty text, so a condition can still be compared with it.
void View::OnFocusChanged(const CXR_ZPlacedObjRef& focus)
{
    for (Plugin* plugin : m_aPlugins) plugin->OnFocusChanged(focus);
    CXR_ZPluginView::OnFocusChanged(focus);
    if (m_aEventNotifications.empty()) return;
    static const ZUN::CObjectId kFocusEvent(kFocusChanged);
    const char* name = focus.GetName();
    PublishEvent(kFocusEvent, ZUN::GVariant::FromText(name ? name : ""));
}

// A plugin that returns false consumes the press: later plugins and the base view don't get it.
// OnInputRelease follows the same rule on its own, so a plugin that takes a press must also decide
// about the release.
bool View::OnInputPress(const SInputMessage& message)
{
    for (Plugin* plugin : m_aPlugins)
        if (plugin && !plugin->OnInputPress(message)) return false;
    return CXR_ZPluginView::OnInputPress(message);
}

bool View::OnInputRelease(const SInputMessage& message)
{
    for (Plugin* plugin : m_aPlugins)
        if (plugin && !plugin->OnInputRelease(message)) return false;
    return CXR_ZPluginView::OnInputRelease(message);
}

// The first taker wins: widgets in table order, then plugins, then the base view. This serves
// objects placed after a widget was added; BindPlacedObjects covers those already on the display
// list.
bool View::OnObjectEvent(CXR_ZPlacedObj* object)
{
    // By name only: a widget's children bind inside its own object, whose binding is
    // offered the objects placed there first.
    for (Widget* widget : m_aWidgets)
        if (widget->Attach(object)) return true;
    for (Plugin* plugin : m_aPlugins)
        if (plugin->OfferObject(object)) return true;
    return CXR_ZPluginView::OnObjectEvent(object);
}

void View::RegisterDataProperties()
{
    using Functor = DataView::DataRequesterFunctor<View>;
    m_oData.Add(ZUN::CObjectId("Visible"), std::make_unique<Functor>(this, &View::OnVisibleData));
    m_oData.Add(ZUN::CObjectId("Position"), std::make_unique<Functor>(this, &View::OnPositionData));
}

// A model that holds no usable position leaves the stage origin as it was. OnVisibleData treats
// visibility the same way.
bool View::OnPositionData(DataView::IModel* model)
{
    ZUN::GVector2 position{};
    if (DataView::TryGetValue(model, &position)) SetStageOrigin(position.x, position.y);
    return false;
}

bool View::OnVisibleData(DataView::IModel* model)
{
    bool value = false;
    if (DataView::TryGetValue(model, &value)) SetVisible(value);
    return false;
}

bool View::BindProperty(std::unique_ptr<DataView::DataRequesterDecorator> decorator, const ZUN::CObjectId& property,
                        DataView::IModel* model)
{
    return m_oData.Bind(std::move(decorator), property, model);
}

namespace {

// The named objects below one a binding took, offered down its chain as the movie offers
// the objects it places inside a bound one.
void OfferDescendants(Widget& widget, CXR_ZPlacedObj* object)
{
    for (CXR_ZPlacedObj* child = object->GetFirstChild(); child; child = child->GetNext()) {
        const char* name = child->GetInstanceName();
        if (name && *name) widget.Offer(child);
        OfferDescendants(widget, child);
    }
}

} // namespace

// A widget may be added after the movie has placed its objects, so the top-level objects are
// offered here in display-list order. The first one it attaches to ends the search, and only that
// object's named descendants are offered on.
void View::BindPlacedObjects(Widget& widget)
{
    CXR_ZFlashFile* movie = GetMovie();
    if (!movie || !movie->GetDisplayList()) return;
    for (CXR_ZPlacedObj* object = movie->GetDisplayList()->GetFirstObject(); object; object = object->GetNext())
        if (widget.Attach(object)) {
            OfferDescendants(widget, object);
            return;
        }
}

// Goes through the plugin's own widgets and then, recursively, its nested plugins.
void View::BindPlacedObjects(Plugin& plugin)
{
    for (size_t i = 0; i < plugin.GetWidgetCount(); ++i) BindPlacedObjects(*plugin.GetWidget(i));
    for (size_t i = 0; i < plugin.GetPluginCount(); ++i) BindPlacedObjects(*plugin.GetPlugin(i));
}

namespace {

// Enters the object, or replaces the entry of the same id (the replaced one is kept aside).
template <typename T, typename IdOf>
void PutById(std::vector<T*>& table, std::vector<T*>& replaced, T* object, IdOf idOf)
{
    const ZUN::CObjectId id = idOf(*object);
    for (T*& entry : table)
        if (idOf(*entry).IsEqual(id)) {
            // Adding the same object again must not set it aside: it would then be in both tables
            // and be deleted twice by the destructor. A replacement takes the old entry's place,
            // so the table order is kept.
            if (entry != object) replaced.push_back(entry);
            entry = object;
            return;
        }
    table.push_back(object);
}

} // namespace

// From here on the child is deleted by this view's destructor unless RemoveChildView takes it out.
// Its parent pointer isn't set here; it comes from the child's constructor.
void View::AddChildView(View* child)
{
    if (!child) return;
    PutById(m_aChildViews, m_aReplacedViews, child, [](const View& v) { return v.GetId(); });
}

// Looks in both tables, since a replaced child is still owned, and clears the child's parent
// pointer only if it names this view. The child isn't deleted. The destructor of a child calls
// this too, so OnChildViewRemoved may receive a view that is being destroyed.
void View::RemoveChildView(View* child)
{
    auto at = std::find(m_aChildViews.begin(), m_aChildViews.end(), child);
    if (at != m_aChildViews.end()) m_aChildViews.erase(at);
    auto aside = std::find(m_aReplacedViews.begin(), m_aReplacedViews.end(), child);
    if (aside != m_aReplacedViews.end()) m_aReplacedViews.erase(aside);
    if (child && child->m_pParent == this) child->m_pParent = nullptr;
    OnChildViewRemoved(child);
}

// Clears the parent pointer in every view of the subtree, so GetRoot then returns each view
// itself. The tables of children, and so the ownership, stay as they are.
void View::DetachSubtree()
{
    m_pParent = nullptr;
    for (View* child : m_aChildViews) child->DetachSubtree();
}

// The plugin goes into the ordered table that events walk and into the id table that FindPlugin
// searches. Binding comes last, when both can already find it.
void View::AddPlugin(Plugin* plugin)
{
    if (!plugin) return;
    PutById(m_aPlugins, m_aReplacedPlugins, plugin, [](const Plugin& p) { return p.GetId(); });
    PutPluginById(m_aPluginsById, plugin);
    BindPlacedObjects(*plugin);
}

void View::AddWidget(Widget* widget)
{
    if (!widget) return;
    PutById(m_aWidgets, m_aReplacedWidgets, widget, [](const Widget& w) { return w.GetId(); });
    BindPlacedObjects(*widget);
}

// The first part may match a widget at any depth, through FindWidget; each later part must be a
// direct child of the one before. For "List/Row/Icon" the first cut is at 4, giving "List"; the
// rest is "Row/Icon" with a cut at 3, then "Icon" with no cut, which ends the loop.
Widget* View::FindWidgetByPath(std::string_view path) const
{
    size_t cut = path.find('/');
    char part[128];
    auto copy = [&part](std::string_view text) {
        // A part needs room for its closing zero, so 127 characters fit and a part of 128 or more
        // makes the whole search return null instead of being cut short.
        if (text.size() >= sizeof(part)) return false;
        std::copy(text.begin(), text.end(), part);
        part[text.size()] = 0;
        return true;
    };
    if (!copy(path.substr(0, cut))) return nullptr;
    Widget* found = FindWidget(part);
    while (found && cut != std::string_view::npos) {
        path.remove_prefix(cut + 1);
        cut = path.find('/');
        if (!copy(path.substr(0, cut))) return nullptr;
        found = found->FindDirectChild(ZUN::CObjectId(std::string_view(part)));
    }
    return found;
}

namespace {

// Empty action text counts as no action, so callers need to test only for null.
const char* ActionOf(const Widget* widget)
{
    const char* action = widget ? widget->GetAction() : nullptr;
    return action && *action ? action : nullptr;
}

// Depth first: each widget is tried itself and then with its children before the next one, and
// nested plugins come after all the widgets of this one.
Widget* FindWidgetInPlugin(const Plugin& plugin, const char* name)
{
    const ZUN::CObjectId id(name);
    for (size_t i = 0; i < plugin.GetWidgetCount(); ++i) {
        Widget* widget = plugin.GetWidget(i);
        if (widget->GetId().IsEqual(id)) return widget;
        if (Widget* found = widget->FindChild(name)) return found;
    }
    for (size_t i = 0; i < plugin.GetPluginCount(); ++i)
        if (Widget* found = FindWidgetInPlugin(*plugin.GetPlugin(i), name)) return found;
    return nullptr;
}

} // namespace

// Direct plugins are tried before nested ones, so an id used at both levels gives the direct
// plugin.
Plugin* View::FindPlugin(const char* name) const
{
    const ZUN::CObjectId id(name && name[0] ? name : nullptr);
    if (Plugin* direct = FindPluginById(m_aPluginsById, id)) return direct;
    for (const auto& entry : m_aPluginsById)
        if (Plugin* found = entry.second->FindPlugin(id)) return found;
    return nullptr;
}

// Looks in the view, then its plugins, then its direct child views, and stops at the first widget
// of that name. If that widget has no action the answer is null, even if a later one of the same
// name has an action.
const char* View::GetButtonAction(const char* name) const
{
    if (!name) return nullptr;
    if (Widget* widget = FindWidget(name)) return ActionOf(widget);
    for (Plugin* plugin : m_aPlugins)
        if (Widget* widget = FindWidgetInPlugin(*plugin, name)) return ActionOf(widget);
    for (View* child : m_aChildViews)
        if (Widget* widget = child->FindWidget(name)) return ActionOf(widget);
    return nullptr;
}

// A parent's OnTransition asks this before it offers a transition to the child, so a child gets
// only the names given to AddExpectedTransitions.
bool View::ExpectsTransition(const char* name) const
{
    const ZUN::CObjectId id(name ? name : "");
    for (const ZUN::CObjectId& expected : m_aExpectedTransitions)
        if (expected.IsEqual(id)) return true;
    return false;
}

View* View::GetRoot()
{
    View* root = this;
    while (root->m_pParent) root = root->m_pParent;
    return root;
}

void View::HoldNavigation(bool hold)
{
    if (CXR_ZFlashFile* movie = GetMovie())
        if (CXR_ZNavigationMng* navigation = movie->GetNavigationMng()) navigation->SetHold(hold);
}

// Holds the root and its direct children, leaving out views with independent navigation.
// TakeNavigation and ReleaseNavigation call it first, then lift the hold of the one view that is
// to navigate.
void View::DisableNavigationTree()
{
    View* root = GetRoot();
    if (!root->m_bIndependentNavigation) root->HoldNavigation(true);
    for (View* child : root->m_aChildViews)
        if (!child->m_bIndependentNavigation) child->HoldNavigation(true);
}

// The order is needed: the tree-wide hold may include this view, so its own hold is lifted
// afterwards. The stack lives on the root, where every view of the tree finds the same one.
void View::TakeNavigation()
{
    DisableNavigationTree();
    HoldNavigation(false);
    View* root = GetRoot();
    root->m_aNavigationStack.push_back(this);
}

// Removes the top entry, whichever view calls, and lifts the hold of the one beneath. With the
// stack [page, dialog], the dialog is popped and the page navigates again. A last remaining entry
// isn't popped, and the tree then stays held.
void View::ReleaseNavigation()
{
    DisableNavigationTree();
    View* root = GetRoot();
    if (root->m_aNavigationStack.size() <= 1) return;
    root->m_aNavigationStack.pop_back();
    root->m_aNavigationStack.back()->HoldNavigation(false);
}

// The state is saved on the first call only; a second would otherwise save the "disabled" set by
// the first. The movie is switched directly because SetNavigationEnabled, once the flag is set,
// merely records its value.
void View::SuspendNavigation()
{
    if (!m_bNavigationSuspended) {
        m_bSavedNavigation = IsNavigationEnabled();
        m_bNavigationSuspended = true;
        if (CXR_ZFlashFile* movie = GetMovie()) movie->SetNavigationEnabled(false);
    }
    for (View* child : m_aChildViews) child->SuspendNavigation();
}

// The flag is cleared first, or SetNavigationEnabled would only store the value again. Suspensions
// aren't counted: one resume ends however many suspends came before it.
void View::ResumeNavigation()
{
    if (m_bNavigationSuspended) {
        m_bNavigationSuspended = false;
        SetNavigationEnabled(m_bSavedNavigation);
    }
    for (View* child : m_aChildViews) child->ResumeNavigation();
}

// Reaches this view and its direct children, not the views below them; SetVisibleTree has the same
// reach.
void View::SetNavigationEnabledTree(bool enabled)
{
    SetNavigationEnabled(enabled);
    for (View* child : m_aChildViews) child->SetNavigationEnabled(enabled);
}

void View::SetVisibleTree(bool visible)
{
    SetVisible(visible);
    for (View* child : m_aChildViews) child->SetVisible(visible);
}

// ---- actions ----

void View::SetActionEntry(const char* name, void (View::*body)(const ActionArguments&))
{
    const uint64_t key = ZUN::CObjectId(name).Get64();
    auto at = std::lower_bound(m_aActions.begin(), m_aActions.end(), key,
                               [](const auto& e, uint64_t k) { return e.first < k; });
    if (at == m_aActions.end() || at->first != key) at = m_aActions.insert(at, {key, Action{}});
    at->second.run = [this, body](const ActionArguments& arguments) { (this->*body)(arguments); };
}

void View::RegisterActions()
{
    SetActionEntry("SetVisibleAction", &View::SetVisibleAction);
    SetActionEntry("DisableFocusAction", &View::DisableFocusAction);
    SetActionEntry("EnableFocusAction", &View::EnableFocusAction);
    SetActionEntry("PlayAction", &View::PlayAction);
    SetActionEntry("StopAction", &View::StopAction);
    SetActionEntry("GoToFrameAction", &View::GoToFrameAction);
    SetActionEntry("GoToLabelAction", &View::GoToLabelAction);
    SetActionEntry("DirectLoadTexture", &View::DirectLoadTexture);
    SetActionEntry("DirectLoadTextureLib", &View::DirectLoadTextureLib);
    SetActionEntry("DirectUnloadTexture", &View::DirectUnloadTexture);
}

// An unknown id gives the shared empty action, not null. The reference points into the table, so
// it shouldn't be kept across a later registration.
const Action& View::GetParameterById(const ZUN::CObjectId& id) const
{
    const uint64_t key = id.Get64();
    auto at = std::lower_bound(m_aActions.begin(), m_aActions.end(), key,
                               [](const auto& e, uint64_t k) { return e.first < k; });
    return at != m_aActions.end() && at->first == key ? at->second : EmptyAction();
}

// The first argument must be a string holding a widget path; anything else, or a path that leads
// nowhere, gives null, and the actions then leave the widget part out.
Widget* View::ActionTarget(const ActionArguments& arguments) const
{
    if (arguments.empty() || arguments[0].GetType() != ZUN::GVariant::kString) return nullptr;
    return FindWidgetByPath(std::string_view(arguments[0].GetStringRef()));
}

void View::SetVisibleAction(const ActionArguments& arguments)
{
    if (!arguments.empty()) SetVisible(arguments[0].GetBool());
}

// The focus is cleared before the lock is set, so nothing stays focused while it is locked.
// EnableFocusAction lifts the lock.
void View::DisableFocusAction(const ActionArguments&)
{
    CXR_ZFlashFile* movie = GetMovie();
    CXR_ZNavigationMng* navigation = movie ? movie->GetNavigationMng() : nullptr;
    if (!navigation) return;
    navigation->SetFocus(nullptr);
    navigation->SetFocusLock(true);
}

void View::EnableFocusAction(const ActionArguments& arguments)
{
    CXR_ZFlashFile* movie = GetMovie();
    CXR_ZNavigationMng* navigation = movie ? movie->GetNavigationMng() : nullptr;
    if (!navigation) return;
    // The lock is lifted and the input moved before the widget asks for the focus, which the lock
    // is there to prevent. Without a widget argument the first two steps still take place.
    navigation->SetFocusLock(false);
    // Of pages side by side only the one holding the player's input reads the pad: the page
    // given the focus takes the input over from the one that had it.
    if (CXR_ZPlayer* player = movie->GetPlayer()) player->MoveInput(movie);
    if (Widget* widget = ActionTarget(arguments)) widget->RequestFocus();
}

void View::PlayAction(const ActionArguments& arguments)
{
    if (Widget* widget = ActionTarget(arguments)) widget->PlayLabel(nullptr);
}

void View::StopAction(const ActionArguments& arguments)
{
    if (Widget* widget = ActionTarget(arguments)) widget->StopAnimation();
}

// Needs both the path and the frame. The number is narrowed to 16 bits, so frames from 0 to 65535
// pass unchanged.
void View::GoToFrameAction(const ActionArguments& arguments)
{
    if (arguments.size() < 2) return;
    if (Widget* widget = ActionTarget(arguments)) widget->GoToFrame(uint16_t(arguments[1].GetUInt()));
}

void View::GoToLabelAction(const ActionArguments& arguments)
{
    if (arguments.size() < 2 || arguments[1].GetType() != ZUN::GVariant::kString) return;
    if (Widget* widget = ActionTarget(arguments)) widget->PlayLabel(arguments[1].GetStringRef().c_str());
}

void View::DirectLoadTexture(const ActionArguments& arguments)
{
    CXR_ZFlashFile* movie = GetMovie();
    if (!movie || arguments.empty() || arguments[0].GetType() != ZUN::GVariant::kString) return;
    const bool flag = arguments.size() > 1 && arguments[1].GetBool();
    movie->LoadTextureSet(arguments[0].GetStringRef().c_str(), flag);
}

// Goes to the player's texture manager, not to the movie as DirectLoadTexture does. The name isn't
// entered among the held textures, so the destructor doesn't release it; DirectUnloadTexture can,
// by the same name.
void View::DirectLoadTextureLib(const ActionArguments& arguments)
{
    if (!m_pPlayer || arguments.empty() || arguments[0].GetType() != ZUN::GVariant::kString) return;
    m_pPlayer->GetTextureManager().LoadTexture(arguments[0].GetStringRef().c_str(), UI::TextureManager::kDefaultKind);
}

void View::DirectUnloadTexture(const ActionArguments& arguments)
{
    if (!m_pPlayer || arguments.empty() || arguments[0].GetType() != ZUN::GVariant::kString) return;
    m_pPlayer->GetTextureManager().ReleaseTexture(ZUN::CObjectId(std::string_view(arguments[0].GetStringRef())));
}

// Two passes, so that a widget of the view itself is preferred to a nested one with the same id,
// wherever they stand in the table.
Widget* View::FindWidget(const char* name) const
{
    const ZUN::CObjectId id(name ? name : "");
    for (Widget* widget : m_aWidgets)
        if (widget->GetId().IsEqual(id)) return widget;
    for (Widget* widget : m_aWidgets)
        if (Widget* found = widget->FindChild(name)) return found;
    return nullptr;
}

// The index in the list is the layer number, so the order of the names must not change: "dialog"
// is at index 3 and gives 3. The comparison is case-sensitive, and unknown text gives the standard
// layer.
int32_t View::LayerTypeFromText(std::string_view text)
{
    static constexpr std::string_view kNames[] = {"always_on_background", "standard", "always_on_top", "dialog",
                                                  "system"};
    for (int32_t i = 0; i < 5; ++i)
        if (text == kNames[i]) return i;
    return kLayerStandard;
}

int32_t View::LayerPositionFromText(std::string_view text)
{
    if (text == "bottom") return kPositionBottom;
    if (text == "top") return kPositionTop;
    return kPositionDefault;
}

// The number is passed down to the child views at every depth, each setting it on its own movie.
void View::SetStack(int32_t stack)
{
    if (CXR_ZFlashFile* movie = GetMovie(); m_pPlayer && movie) m_pPlayer->SetMovieStack(movie, stack);
    for (View* child : m_aChildViews)
        if (child) child->SetStack(stack);
}

void View::PlaceMovie(int32_t layer, int32_t position)
{
    CXR_ZFlashFile* movie = GetMovie();
    if (m_pPlayer && movie) m_pPlayer->SetMovieOrder(movie, layer, position);
}

// Empty text means "not given" and changes nothing. Otherwise the layer is remembered, and the
// movie moves to it with the position it already has.
void View::SetLayerType(const ZUN::TString& text)
{
    if (text.empty()) return;
    m_iLayerType = LayerTypeFromText(text);
    if (CXR_ZFlashFile* movie = GetMovie()) PlaceMovie(m_iLayerType, movie->GetPosition());
}

// The mirror of SetLayerType: the layer is kept and the position changes. Direct children with a
// movie get the same position, each within its own layer.
void View::SetLayerPosition(const ZUN::TString& text)
{
    if (text.empty()) return;
    m_iLayerPosition = LayerPositionFromText(text);
    if (CXR_ZFlashFile* movie = GetMovie()) PlaceMovie(movie->GetLayer(), m_iLayerPosition);
    for (View* child : m_aChildViews)
        if (CXR_ZFlashFile* movie = child->GetMovie()) child->PlaceMovie(movie->GetLayer(), m_iLayerPosition);
}

void View::SetBackgroundVisible(bool visible)
{
    if (CXR_ZFlashFile* movie = GetMovie()) movie->SetBackgroundVisible(visible);
}

// While navigation is suspended the request is only noted and takes effect in ResumeNavigation.
// For example, enabled, suspended, then set to false: the resume leaves it disabled.
void View::SetNavigationEnabled(bool enabled)
{
    if (m_bNavigationSuspended) {
        m_bSavedNavigation = enabled;
        return;
    }
    if (CXR_ZFlashFile* movie = GetMovie()) movie->SetNavigationEnabled(enabled);
}

void View::SetVisible(bool visible)
{
    if (CXR_ZFlashFile* movie = GetMovie()) movie->SetVisible(visible);
}

// Names are compared without regard to case and a known one isn't loaded again. The name is
// recorded even without a player, but then no load is asked for.
void View::AddTextureLibrary(const ZUN::TString& library)
{
    for (const std::string& known : m_aTextureLibraries)
        if (PlixName::EqualNoCase(known, library)) return;
    m_aTextureLibraries.push_back(library);
    if (m_pPlayer) m_pPlayer->GetTextureManager().LoadTexture(m_aTextureLibraries.back().c_str(),
                                                              UI::TextureManager::kDefaultKind);
}

void View::AddTextureLibrarySet(const ZUN::TString& set)
{
    const ZUN::CObjectId id{std::string_view(set)};
    for (const ZUN::CObjectId& known : m_aTextureLibrarySets)
        if (known.IsEqual(id)) return;
    m_aTextureLibrarySets.push_back(id);
    if (m_pPlayer)
        if (TextureLibrarySets* sets = TextureLibrarySets::GetInstance()) sets->LoadSet(&m_pPlayer->GetTextureManager(), id);
}

void View::AddTexture(const ZUN::TString& texture)
{
    for (const std::string& known : m_aTextures)
        if (PlixName::EqualNoCase(known, texture)) return;
    m_aTextures.push_back(texture);
    // Only a request that succeeds is entered among the held textures, so the destructor releases
    // just what this view obtained, once for each name.
    if (m_pPlayer && m_pPlayer->GetTextureManager().RequestTexture(m_aTextures.back().c_str(),
                                                                   UI::TextureManager::kDefaultKind, false))
        m_aHeldTextures.emplace_back(m_aTextures.back());
}

void View::AddExpectedTransitions(const PropertyStringList32& names)
{
    for (const auto& name : names) m_aExpectedTransitions.push_back(ZUN::CObjectId(name.view()));
}

void View::SetNavigationInputBind(const ZUN::CObjectId& binding)
{
    m_oNavigationInputBind = binding;
    CXR_ZFlashFile* movie = GetMovie();
    if (m_pPlayer && movie && movie->GetNavigationMng())
        m_pPlayer->ApplyNavigationConfig(*movie->GetNavigationMng(), binding);
}

// Reads the input configuration from the page's controller data. A page without the property, or
// with no result, keeps its present binding; of several results the first is used.
void View::ApplyNavigationInputConfig(ZUN::CXR_MetadataRegistryContext* context)
{
    const MetadataQuery page(context);
    if (!page.HasRegisteredProperty("Controller", "NavigationInputConfig")) return;
    MetadataQuery found;
    if (!page.Select("Controller/NavigationInputConfig", found) || found.GetCount() == 0) return;
    const ZUN::Metadata::Property* member = found.GetResults().GetProperty();
    const void* at = found.GetItem(0);
    if (!member || !at) return;
    // The value may be stored as an object id, as characters in place or as a string object, and
    // the address must be read as the matching type. Any other type is ignored rather than
    // misread.
    if (member->GetValueClass() == ZUN::Metadata::GetObjectIdTypeHandler())
        SetNavigationInputBind(*static_cast<const ZUN::CObjectId*>(at));
    else if (member->eType == ZUN::Metadata::kTypeString)
        SetNavigationInputBind(ZUN::CObjectId(static_cast<const char*>(at)));
    else if (member->psStruct == ZUN::Metadata::GetStringTypeHandler())
        SetNavigationInputBind(ZUN::CObjectId(*static_cast<const ZUN::TString*>(at)));
}

void View::SetSkinningEnabled(bool on)
{
    if (CXR_ZFlashFile* movie = GetMovie()) movie->SetSkinSwitch(on);
}

void View::AddEventNotification(const PropertyStringList32& items)
{
    // Needs at least one item, the event listened for, because items[0] is read next.
    if (items.Empty()) return;
    EventNotification notification;
    notification.event = ZUN::CObjectId(items[0].view());
    if (items.Count() >= 3) {
        notification.valueType[0] = std::string(items[1].view());
        notification.value[0] = std::string(items[2].view());
        notification.valueCount = 1;
    }
    if (items.Count() == 6) {
        notification.valueType[1] = std::string(items[4].view());
        notification.value[1] = std::string(items[5].view());
        notification.valueCount = 2;
    }
    // With one or two items the event is passed on under its own name and without a condition, so
    // PublishEvent forwards the published value itself.
    if (items.Count() < 3) {
        notification.eventName = std::string(items[0].view());
    } else {
        notification.eventName = notification.value[0];
        notification.condition.FromString(notification.value[0].c_str(), notification.valueType[0].c_str());
        if (notification.valueCount == 2)
            notification.parameter.FromString(notification.value[1].c_str(), notification.valueType[1].c_str());
    }
    m_aEventNotifications.push_back(std::move(notification));
}

// ---- the view as a data requester ----

void View::AttachModel(DataView::IModel* model)
{
    if (!model) return;
    model->AddObserver(this);
    OnModelAttached(model);
}

void View::DetachModel(DataView::IModel* model)
{
    if (!model) return;
    model->RemoveObserver(this);
    OnModelDetached(model);
}

void View::BindDataRequesters(ZUN::CXR_MetadataRegistryContext* context)
{
    for (View* child : m_aChildViews)
        if (child) child->BindDataRequesters(context);
}

// Counts the deliveries to this view, then passes the same context down; each child keeps its own
// count.
void View::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    ++m_uiDataReceived;
    for (View* child : m_aChildViews)
        if (child) child->ReceiveData(context);
}

// Child views come before plugins, and FillInternalPackage and ReadInternalPackage walk in the
// same order. Keep the three alike when changing one.
void View::DeclareInternalPackage(ZUN::Metadata::DataPackageClass* package)
{
    for (View* child : m_aChildViews)
        if (child) child->DeclareInternalPackage(package);
    for (Plugin* plugin : m_aPlugins)
        if (plugin) plugin->DeclareInternalPackage(package);
}

void View::FillInternalPackage(ZUN::Metadata::DataPackageClass* package)
{
    for (View* child : m_aChildViews)
        if (child) child->FillInternalPackage(package);
    for (Plugin* plugin : m_aPlugins)
        if (plugin) plugin->FillInternalPackage(package);
}

void View::ReadInternalPackage(ZUN::Metadata::DataPackageClass* package)
{
    for (View* child : m_aChildViews)
        if (child) child->ReadInternalPackage(package);
    for (Plugin* plugin : m_aPlugins)
        if (plugin) plugin->ReadInternalPackage(package);
}

void View::Notify4(int32_t value)
{
    for (View* child : m_aChildViews)
        if (child) child->Notify4(value);
    for (Plugin* plugin : m_aPlugins)
        if (plugin) plugin->Notify4(value);
}

void View::Notify5(int32_t value)
{
    for (View* child : m_aChildViews)
        if (child) child->Notify5(value);
    for (Plugin* plugin : m_aPlugins)
        if (plugin) plugin->Notify5(value);
}

void View::InitFromParameters()
{
    for (View* child : m_aChildViews)
        if (child) child->InitFromParameters();
}

// The pointers are stored, not owned, so both objects must outlive their use here. Null leaves
// that place empty.
void View::SetLayerCallbacks(LayerCallback* first, LayerCallback* second)
{
    m_aLayerCallbacks[0] = first;
    m_aLayerCallbacks[1] = second;
}

// Valid numbers are 0 and 1, for the first and second callback. Another number or an empty place
// gives false and calls nothing.
bool View::CallLayerCallback(int32_t which)
{
    if (which < 0 || which > 1 || !m_aLayerCallbacks[which]) return false;
    m_aLayerCallbacks[which]->OnLayerCallback(this);
    return true;
}

// ---- placement down the nested views ----

void View::SetParameters(const NamedParameters* params)
{
    m_pViewParameters = params;
    for (View* child : m_aChildViews)
        if (child) child->SetParameters(params);
}

void View::SetLayerOffset(float x, float y, float z)
{
    m_vLayerOffset = ZUN::GVector3{x, y, z};
    for (View* child : m_aChildViews)
        if (child) child->SetLayerOffset(x, y, z);
}

// The layer is stored in each view and handed to its movie's transition manager when there is one.
// Unlike the layer offset, which is only stored, it reaches a movie that is already there at once.
void View::SetTransitionLayer(int32_t layer)
{
    m_iTransitionLayer = layer;
    if (CXR_ZFlashFile* movie = GetMovie())
        if (CXR_ZTransitionMng* transitions = movie->GetTransitionMng()) transitions->SetLayer(layer);
    for (View* child : m_aChildViews)
        if (child) child->SetTransitionLayer(layer);
}

} // namespace Widgets
