// The common operations of the front-end page controllers.
#include "game/menu/controllers/ControllerFrame.h"

#include <string_view>

#include "fsm/LayerManager.h"
#include "game/menu/controllers/FrontEndIds.h"
#include "libs/widget/PageFactory.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/OnlineTrackKeys.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/savesystem/ProfileMng.h"
#include "libs/text/TextEntry.h"
#include "platform/engine/InputManager.h"
#include "libs/widget/NavBarDataView.h"

namespace FrontEnd {

namespace {
ZUN::CWindow* s_pGameWindow = nullptr;
}

void SetGameWindow(ZUN::CWindow* window)
{
    s_pGameWindow = window;
}

ZUN::CWindow* GetGameWindow()
{
    return s_pGameWindow;
}

bool CommitMenuDevice(CXR_ProfileMng& profiles, const ZUN::CInputManager* input)
{
    const uint8_t pending = profiles.GetPendingController();
    if (pending == CXR_ProfileMng::kNoController || pending == profiles.GetActiveController()) return false;
    const int source = input ? input->GetSlotSource(CXR_ZInputMng::kActionMapName, 0) : -1;
    profiles.SetActiveController(source >= 0 ? uint8_t(source) : pending);
    return true;
}

Widgets::DataView::IModel* FindExistingDataView(const ZUN::CObjectId& classId)
{
    using Widgets::Descriptors::CPageFactory;
    CPageFactory* factory = CPageFactory::HasInstance() ? CPageFactory::GetInstance() : nullptr;
    Widgets::Descriptors::IDataViewSource* source = factory ? factory->GetDataViewSource() : nullptr;
    if (!source) return nullptr;
    if (auto* layers = dynamic_cast<Layers::LayerManager*>(source)) return layers->FindDataView(classId);
    return source->GetDataView(classId);
}

bool ChangeNavBarDescription(const TextLib::TextEntry& description)
{
    Widgets::DataView::NavBarDataView* bar = Widgets::DataView::GetNavBarDataView();
    if (!bar) return false;
    bar->Description.GetValue().Assign(description);
    bar->Description.SetChanged(true);
    bar->CommitChanges();
    return true;
}

bool EventIs(const char* event, const char* expected, EventCase rule)
{
    if (!event || !expected) return false;
    const EventName name(event);
    const std::string_view want(expected);
    if (rule == EventCase::kAnyCase) return ZUN::EqualsNoCaseAscii(name.view(), want);
    return name.view() == want;
}

bool FireLabel(ViewController& controller, const char* label)
{
    if (!label) return false;
    const LabelName fixed(label);
    return controller.FireLabel(fixed.c_str());
}

void RefreshPage(ViewController& controller)
{
    controller.SendEvent(ViewController::kRefreshEvent, ZUN::GVariant(), ZUN::CObjectId());
}

void PostLayerMessage(ViewController& controller, const char* message, const char* targetPage,
                      ZUN::CXR_MetadataRegistryContext* registry, const char* text)
{
    if (!message || !targetPage) return;
    controller.NotifyListeners(ZUN::CObjectId(message), registry, text, ZUN::CObjectId(targetPage));
}

CMacroController* GetCheckedOwner(const ViewController& controller, const ZUN::TypeDescriptor& expected)
{
    CMacroController* owner = controller.GetOwner();
    if (!owner) return nullptr;
    const ZUN::TypeDescriptor& type = owner->GetType();
    return type.IsA(expected) || expected.IsA(type) ? owner : nullptr;
}

void RefreshContentTables()
{
    ONLINE::RebuildTrackKeys();
    // The packs this machine offers when it joins a match, and against which the found
    // matches' packs are told installed or missing.
    if (ONLINE::CXR_OnlineManager* manager = ONLINE::CXR_OnlineManager::GetInstance())
        manager->RefreshInstalledContentMask();
}

} // namespace FrontEnd
