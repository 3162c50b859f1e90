/*
 * Routes a page's events and keeps the tables through which a controller reaches pages, actions
 * and other controllers. An event goes from SendEvent to the dialog helper first, to HandleAction
 * if no dialog took it, and then to the listener. Pages, controllers and actions sit in vectors
 * sorted by 64-bit id, so each lookup is a binary search and each insertion must keep the order.
 * The pages, controllers, registry and helper are plain pointers that this class does not delete,
 * so they must outlive their use here.
 */
#include "fsm/ViewController.h"

#include <algorithm>
#include <cstring>

#include "fsm/FSMTransitionHandler.h"
#include "game/dialogs/DialogHelper.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/widget/NamedParameters.h"
#include "libs/widget/View.h"

ViewController::ViewController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                               IFSMTransitionHandler* labelTarget, CMacroController* owner)
    : m_pPage(page), m_pRegistry(registry), m_pLabelTarget(labelTarget), m_pOwner(owner)
{
}

ViewController::~ViewController()
{
    if (m_pRegistry && m_pPublishedPackage) {
        // The name as published, without a page context's prefix (see ReadInputPackage).
        const ZUN::RegistryBinding* published = m_pRegistry->FindById(ZUN::CObjectId(kDataPackageName).Get64());
        // Compares addresses, so a record published later under the same name by another
        // controller stays in place.
        if (published && published->pObject == m_pPublishedPackage)
            m_pRegistry->ZUN::CXR_MetadataRegistryContext::Unregister(kDataPackageName);
    }
    m_publisher.Destroy();
}

void ViewController::SendEvent(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId& sender)
{
    if (!name) return;
    if (std::strcmp(name, kRefreshEvent) == 0) {
        if (m_pPage) m_pPage->ReceiveData(m_pRegistry);
        return;
    }
    if (!HandleEventFromDescriptor(name)) HandleAction(name, value, sender);
    if (m_pListener) m_pListener->SendEvent(name, value, sender);
}

void ViewController::ReadInputPackage(DataPackage& package)
{
    ZUN::Metadata::DataPackageClass* cls = package.GetClass();
    // A package without storage has no record to publish, so this returns before the registry is
    // touched.
    if (!m_pRegistry || !cls || !cls->GetStorage()) return;
    // Published as the controllers publish theirs, under the plain name the page's paths
    // ("DataPackage/...") look up, also in a page's prefixed context.
    if (m_pRegistry->Insert(kDataPackageName, cls->GetStorage(), cls->EnsureClass(), 0))
        m_pPublishedPackage = cls->GetStorage();
}

const Widgets::Action& ViewController::GetParameterById(const ZUN::CObjectId& id) const
{
    const uint64_t key = id.Get64();
    // The search gives the first id not below the key, which may be a larger one, so equality is
    // checked too: with ids 3 and 9, key 5 lands on 9 and yields the empty action.
    auto at = std::lower_bound(m_aActions.begin(), m_aActions.end(), key,
                               [](const auto& e, uint64_t k) { return e.first < k; });
    return at != m_aActions.end() && at->first == key ? at->second : Widgets::IActionProvider::EmptyAction();
}

void ViewController::SetAction(const ZUN::CObjectId& id, Widgets::ActionArguments values)
{
    const uint64_t key = id.Get64();
    auto at = std::lower_bound(m_aActions.begin(), m_aActions.end(), key,
                               [](const auto& e, uint64_t k) { return e.first < k; });
    // Inserting at the found place keeps the order: key 5 goes in before 9. An insertion can move
    // the elements, so a reference from GetParameterById must not be held across this call.
    if (at == m_aActions.end() || at->first != key) at = m_aActions.insert(at, {key, Widgets::Action{}});
    at->second.arguments = std::move(values);
}

const Widgets::Action& ViewController::GetPageAction(const ZUN::CObjectId& action, const ZUN::CObjectId& page) const
{
    const Widgets::View* found = FindPage(page);
    return found ? found->GetParameterById(action) : Widgets::IActionProvider::EmptyAction();
}

const Widgets::Action& ViewController::GetMainPageAction(const ZUN::CObjectId& action) const
{
    // A page can be registered as null, hence the second test.
    if (m_aPages.empty() || !m_aPages.front().second) return Widgets::IActionProvider::EmptyAction();
    return m_aPages.front().second->GetParameterById(action);
}

const Widgets::Action& ViewController::GetControllerAction(const ZUN::CObjectId& action,
                                                           const ZUN::CObjectId& controller) const
{
    const ViewController* found = FindController(controller);
    return found ? found->GetParameterById(action) : Widgets::IActionProvider::EmptyAction();
}

bool ViewController::GetParameter(const char* name, ZUN::GVariant& out) const
{
    if (!m_pParams || !name) return false;
    const ZUN::GVariant* found = m_pParams->Find(name);
    if (!found) return false;
    // Written only on success, so a caller's default survives a missing name.
    out = *found;
    return true;
}

void ViewController::NotifyListeners(const ZUN::CObjectId& message, ZUN::CXR_MetadataRegistryContext* registry,
                                     const char* name, const ZUN::CObjectId& target)
{
    LayerMessage sent;
    // The descriptor call is virtual, so a subclass that overrides it sends its own id, and two
    // controllers of one class send the same one.
    sent.sender = GetTypeDescriptor()->GetId();
    sent.target = target;
    sent.message = message;
    sent.registry = registry;
    sent.name = name;
    m_publisher.NotifyAll(&LayerMessageObserver::OnLayerMessage, sent);
}

bool ViewController::TriggerDialog(const ZUN::CObjectId& trigger)
{
    if (!m_pDialogHelper) return true;
    return m_pDialogHelper->OpenTrigger(trigger, this, m_pRegistry, m_pOwner);
}

bool ViewController::HandleEventFromDescriptor(const char* name)
{
    // Tested here because TriggerDialog answers true without a helper, which would make SendEvent
    // skip HandleAction.
    if (!m_pDialogHelper) return false;
    ZUN::CObjectId trigger;
    // A trigger the helper finds for the event wins; otherwise the event's own name is tried as
    // the trigger.
    if (m_pDialogHelper->FindTriggerByEvent(name, &trigger)) return TriggerDialog(trigger);
    return TriggerDialog(ZUN::CObjectId(name));
}

bool ViewController::FireLabel(const char* label)
{
    if (!m_pLabelTarget) return false;
    m_pLabelTarget->FireLabel(label);
    // True means the label was handed over, not that a transition followed.
    return true;
}

void ViewController::DropPageLinkIfFlagged()
{
    // After this a REFRESH event finds no page and does nothing.
    if (m_bDropPageLink) m_pPage = nullptr;
}

template <typename T>
void ViewController::Put(IdTable<T>& table, const ZUN::CObjectId& id, T* value)
{
    const uint64_t key = id.Get64();
    auto at = std::lower_bound(table.begin(), table.end(), key,
                               [](const std::pair<uint64_t, T*>& e, uint64_t k) { return e.first < k; });
    // A second registration under the same id replaces the pointer; the old object is not deleted.
    if (at != table.end() && at->first == key) at->second = value;
    else table.insert(at, {key, value});
}

template <typename T>
void ViewController::Remove(IdTable<T>& table, const ZUN::CObjectId& id)
{
    const uint64_t key = id.Get64();
    auto at = std::lower_bound(table.begin(), table.end(), key,
                               [](const std::pair<uint64_t, T*>& e, uint64_t k) { return e.first < k; });
    // An unknown id is ignored, so a second removal changes nothing.
    if (at != table.end() && at->first == key) table.erase(at);
}

template <typename T>
T* ViewController::Get(const IdTable<T>& table, const ZUN::CObjectId& id)
{
    const uint64_t key = id.Get64();
    auto at = std::lower_bound(table.begin(), table.end(), key,
                               [](const std::pair<uint64_t, T*>& e, uint64_t k) { return e.first < k; });
    // Null means either an unknown id or an entry registered as null.
    return at != table.end() && at->first == key ? at->second : nullptr;
}

void ViewController::RegisterPage(const ZUN::CObjectId& pageId, Widgets::View* page) { Put(m_aPages, pageId, page); }
void ViewController::RegisterController(const ZUN::CObjectId& controllerId, ViewController* controller)
{
    Put(m_aControllers, controllerId, controller);
}
void ViewController::UnregisterPage(const ZUN::CObjectId& pageId) { Remove(m_aPages, pageId); }
void ViewController::UnregisterController(const ZUN::CObjectId& controllerId) { Remove(m_aControllers, controllerId); }
Widgets::View* ViewController::FindPage(const ZUN::CObjectId& pageId) const { return Get(m_aPages, pageId); }
ViewController* ViewController::FindController(const ZUN::CObjectId& controllerId) const
{
    return Get(m_aControllers, controllerId);
}
