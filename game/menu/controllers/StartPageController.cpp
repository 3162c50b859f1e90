#include "game/menu/controllers/StartPageController.h"

#include "game/flow/modules/IMusicGame.h"
#include "game/flow/modules/IRandomObjectModule.h"
#include "game/flow/modules/IResources3dModule.h"
#include "game/input/InputDeviceSwitcher.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "libs/db/Queries.h"
#include "libs/db/Roster.h"
#include "libs/db/VehicleRecords.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/Player.h"
#include "libs/savesystem/ProfileMng.h"
#include "platform/engine/InputManager.h"
#include "platform/engine/Window.h"

namespace {

void BindMenuPads()
{
    CXR_ZPlayer* player = CXR_ZPlayer::GetInstance();
    if (!player) return;
    CXR_ZInputMng& input = player->GetInputMng();
    input.SetEnabledOnlyDefPad(0);
    for (int pad = 0; pad < CXR_ZInputMng::kPadCount; ++pad) input.BindPad(pad);
}

void SendToSelf(ViewController& controller, const char* name, const ZUN::GVariant& value = ZUN::GVariant())
{
    controller.SendEvent(name, value, ZUN::CObjectId());
}

} // namespace

StartPageController::StartPageController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                         IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner)
{
    BindMenuPads();
    ChooseMenuCar(*this);
}

void StartPageController::ChooseMenuCar(const ViewController& controller)
{
    IRandomObjectModule* random = FrontEnd::GetModule<IRandomObjectModule>(controller);
    IResources3dModule* resources = FrontEnd::GetModule<IResources3dModule>(controller);
    if (!random || !resources) return;
    const ZUN::CObjectId category = random->GetRandomItem(ZUN::CObjectId("Categories"));
    const ZUN::CObjectId driver = random->GetRandomItem(category);
    ZUN::CObjectId vehicle;
    if (const DB::Roster* roster = DB::GetOfficialRoster(category))
        if (const DB::Vehicle* car = DB::GetRosterEntryVehicle(roster->GetId(), driver)) vehicle = car->GetId();
    ZUN::CGrowableArray<ZUN::CObjectId> drivers, vehicles, extras;
    drivers.PushBack(driver);
    vehicles.PushBack(vehicle);
    extras.PushBack(ZUN::CObjectId());
    resources->SetMenuCars(0, drivers, vehicles, extras);
}

void StartPageController::Update(float dt)
{
    m_fIdleTime += dt;
    if (m_fIdleTime >= kAttractDelay && m_bAttractEnabled && !m_bAttractFired) {
        m_bAttractFired = true;
        SendToSelf(*this, "ATTRACT_TRIGGER");
    }
}

void StartPageController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    using FrontEnd::EventIs;
    if (EventIs(name, "ENTER_START")) {
        if (IMusicGame* music = FrontEnd::GetModule<IMusicGame>(*this)) music->PlayTrack(0);
    } else if (EventIs(name, "PROCEED")) {
        FrontEnd::RefreshContentTables();
        FrontEnd::FireLabel(*this, "SKIP_DLC");
    } else if (EventIs(name, "ATTRACT_TRIGGER")) {
        if (IMusicGame* music = FrontEnd::GetModule<IMusicGame>(*this)) music->Stop();
        FrontEnd::FireLabel(*this, "ATTRACT_MODE");
    } else if (EventIs(name, "SELECT_PAD")) {
        SelectPad(value.GetInt());
    } else if (EventIs(name, "VIEW_DISPLAYED")) {
        if (m_bPadCheckPending) {
            m_bPadCheckPending = false;
            CheckChosenPad();
        }
    } else if (EventIs(name, "QUIT_REQUEST")) {
        if (ZUN::CWindow* window = FrontEnd::GetGameWindow()) window->PostMessage(ZUN::WM_CLOSE, 0, 0);
    }
}

void StartPageController::CheckChosenPad()
{
    CXR_ProfileMng* profiles = GetProfileManager();
    if (!profiles) return;
    const uint8_t committed = profiles->GetActiveController();
    if (committed != CXR_ProfileMng::kNoController && profiles->GetProfileIndex(int32_t(int8_t(committed))) != -1)
        return;
    // The platform never picks the pad itself here: a pad that pressed start earlier and
    // was not committed is chosen again.
    const uint8_t pending = profiles->GetPendingController();
    if (pending != CXR_ProfileMng::kNoController) SendToSelf(*this, "SELECT_PAD", ZUN::GVariant::FromInt(pending));
}

void StartPageController::SelectPad(int32_t pad)
{
    // The menus report pads 0 to 6 only; anything else chooses nothing.
    if (pad < 0 || pad >= CXR_ZInputMng::kPadCount) return;
    CMacroController* owner = GetOwner();
    const bool mainMenuOwner = owner && owner->GetType().IsA(ZUN::kCMainMenuMacroControllerTypeDescriptor);
    CXR_ProfileMng* profiles = GetProfileManager();
    if (profiles) profiles->SetPendingController(uint8_t(pad));
    CXR_ZPlayer* player = CXR_ZPlayer::GetInstance();
    if (player) player->GetInputMng().SetEnabledOnlyDefPad(0);
    // The chosen device takes the first slot of each map (UI pads 5 and 6 are no device of
    // the engine's). The menus' map first gives the device it holds back, as the switcher
    // does with the race's maps, so that a second start leaves every other slot on its own
    // device and the controls page names the device that drives.
    if (pad <= CXR_InputDeviceSwitcher::kKeyboard) {
        if (ZUN::CInputManager* input = ZUN::CInputManager::GetCurrent())
            CXR_InputDeviceSwitcher::MoveFirstSlot(*input, kMenuMap, input->GetSlotSource(kMenuMap, 0), pad);
        // The device that pressed start drives the race and photo mode too.
        SwapGameInputDevice(pad);
        // The device chosen here holds over one the progression's load brings from a save.
        CXR_InputDeviceSwitcher::GetInstance()->m_bChosenThisRun = true;
    }
    if (player)
        for (int p = 0; p < CXR_ZInputMng::kPadCount; ++p) player->GetInputMng().BindPad(p);
    m_bAttractEnabled = false;
    if (mainMenuOwner && profiles) FrontEnd::CommitMenuDevice(*profiles, ZUN::CInputManager::GetCurrent());
    SendToSelf(*this, "PROCEED");
}
