// The view of a page built from descriptors.
#include "libs/widget/View.h"

#include "libs/genericlib/Memory.h"
#include "libs/plixplayer/DisplayList.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/NameCompare.h"
#include "libs/plixplayer/NavigationMng.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/TextureLibrarySets.h"
#include "libs/widget/ActionController.h"
#include "libs/widget/DataRequesterFunctor.h"
#include "libs/widget/Plugin.h"
#include "libs/widget/TryGetValue.h"
#include "libs/widget/Widget.h"

namespace Widgets {

View::View(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent)
    : CXR_ZPluginView(movie), m_szName(name), m_pParent(parent)
{
}

View::~View()
{
    m_oLifeTime.NotifyAll(&LifeTimeObserver::OnViewDestroyed, this);
    m_oLifeTime.Destroy();
    for (auto it = m_aWidgets.rbegin(); it != m_aWidgets.rend(); ++it) MemDeleteObject(*it);
    for (auto it = m_aPlugins.rbegin(); it != m_aPlugins.rend(); ++it) MemDeleteObject(*it);
    for (auto it = m_aChildViews.rbegin(); it != m_aChildViews.rend(); ++it) MemDeleteObject(*it);
    // The texture files it named go back; libraries and sets stay with the manager, which
    // loads each once for all its users.
    if (m_pPlayer)
        for (const ZUN::CObjectId& id : m_aHeldTextures) m_pPlayer->GetTextureManager().ReleaseTexture(id);
    CXR_ZFlashFile* movie = GetMovie();
    if (!movie) return;
    // The movie would call this view again when it goes: it forgets the view first.
    if (movie->GetView() == this) movie->SetView(nullptr, 0);
    if (m_pPlayer && m_pPlayer->FindMovie(movie->GetKey()) == movie) m_pPlayer->CloseMovie(movie->GetKey());
}

void View::Release()
{
    const bool had = GetMovie() != nullptr;
    SetMovie(nullptr);
    if (had) m_oLifeTime.NotifyAll(&LifeTimeObserver::OnViewMovieGone, this);
}

void View::Update(float dt)
{
    CXR_ZPluginView::Update(dt);
    if (m_pController) m_pController->Update(dt);
}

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

int32_t View::OnFrameLabel(const char* label)
{
    const int32_t result = CXR_ZPluginView::OnFrameLabel(label);
    if (label && PlixName::EqualNoCase(label, "FRM_NAV_EN"))
        m_oLifeTime.NotifyAll(&LifeTimeObserver::OnViewNavigationEnabled, this);
    return result;
}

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

void View::BindPlacedObjects(Plugin& plugin)
{
    for (size_t i = 0; i < plugin.GetWidgetCount(); ++i) BindPlacedObjects(*plugin.GetWidget(i));
    for (size_t i = 0; i < plugin.GetPluginCount(); ++i) BindPlacedObjects(*plugin.GetPlugin(i));
}

void View::AddChildView(View* child)
{
    if (child) m_aChildViews.push_back(child);
}

void View::AddPlugin(Plugin* plugin)
{
    if (!plugin) return;
    m_aPlugins.push_back(plugin);
    BindPlacedObjects(*plugin);
}

void View::AddWidget(Widget* widget)
{
    if (!widget) return;
    m_aWidgets.push_back(widget);
    BindPlacedObjects(*widget);
}

Widget* View::FindWidget(const char* name) const
{
    const ZUN::CObjectId id(name ? name : "");
    for (Widget* widget : m_aWidgets)
        if (widget->GetId().IsEqual(id)) return widget;
    for (Widget* widget : m_aWidgets)
        if (Widget* found = widget->FindChild(name)) return found;
    return nullptr;
}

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

void View::PlaceMovie(int32_t layer, int32_t position)
{
    CXR_ZFlashFile* movie = GetMovie();
    if (m_pPlayer && movie) m_pPlayer->SetMovieOrder(movie, layer, position);
}

void View::SetLayerType(const ZUN::TString& text)
{
    if (text.empty()) return;
    m_iLayerType = LayerTypeFromText(text);
    if (CXR_ZFlashFile* movie = GetMovie()) PlaceMovie(m_iLayerType, movie->GetPosition());
}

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

void View::SetNavigationEnabled(bool enabled)
{
    if (m_bDeferNavigation) {
        m_bPendingNavigation = enabled;
        return;
    }
    if (CXR_ZFlashFile* movie = GetMovie()) movie->SetNavigationEnabled(enabled);
}

void View::SetVisible(bool visible)
{
    if (CXR_ZFlashFile* movie = GetMovie()) movie->SetVisible(visible);
}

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

void View::SetSkinningEnabled(bool on)
{
    if (CXR_ZFlashFile* movie = GetMovie()) movie->SetSkinSwitch(on);
}

void View::AddEventNotification(const PropertyStringList32& items)
{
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
    m_aEventNotifications.push_back(std::move(notification));
}

} // namespace Widgets
