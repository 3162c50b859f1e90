#include "game/menu/controllers/MainMenuController.h"

#include "game/menu/controllers/ControllerFrame.h"
#include "libs/iolib/DataIntegrity.h"
#include "libs/text/TextEntry.h"
#include "platform/engine/Window.h"

namespace {
bool s_bDataWarningGiven = false;
}

namespace FrontEnd {

bool HandleDescriptionRequest(const char* name, const ZUN::GVariant& value)
{
    if (!EventIs(name, "DESCRIPTION_CHANGED_REQUEST")) return false;
    TextLib::TextEntry entry;
    return ReadDescriptionValue(value, entry) && ChangeNavBarDescription(entry);
}

bool ReadDescriptionValue(const ZUN::GVariant& value, TextLib::TextEntry& o_text)
{
    // A menu bar's page sends its item's dictionary text by id and a literal text as wide
    // text; other pages name the text.
    if (value.GetType() == ZUN::GVariant::kObjectId) o_text.SetId(ZUN::CObjectId::FromHash(value.GetObjectId()), 0);
    else if (value.GetType() == ZUN::GVariant::kWString) o_text.SetText(std::u16string_view(value.GetWString()));
    else if (value.IsText()) o_text.SetFromName(value.GetString().c_str(), 0);
    else return false;
    return true;
}

} // namespace FrontEnd

MainMenuController::MainMenuController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                       IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner)
{
    // A new menu car is asked for only when the 3D resources raise the request, which
    // nothing does: the start page's car stays.
}

void MainMenuController::OnActivate()
{
    if (GetDataIntegrityMark() && !s_bDataWarningGiven) {
        FrontEnd::FireLabel(*this, "DATAMIX_MODIFIED");
        s_bDataWarningGiven = true;
    }
}

void MainMenuController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    if (FrontEnd::HandleDescriptionRequest(name, value)) return;
    // The quit entry and the way back out of the main menu ask the quit question, as the
    // window's close does: the player always has a way out of the game.
    const bool quitEntry = FrontEnd::EventIs(name, "MenuBarItemSelected") && value.IsText() && value.GetStringRef() == "QUIT";
    if (quitEntry || FrontEnd::EventIs(name, "BACK")) {
        if (ZUN::CWindow* window = FrontEnd::GetGameWindow()) window->PostMessage(ZUN::WM_CLOSE, 0, 0);
        return;
    }
    // The menu bar's chosen item: its response is the label of the flow's next state.
    if (FrontEnd::EventIs(name, "MenuBarItemSelected") && value.IsText() && !value.GetStringRef().empty())
        FrontEnd::FireLabel(*this, value.GetStringRef().c_str());
}

bool MainMenuController::WasDataWarningGiven()
{
    return s_bDataWarningGiven;
}

void MainMenuController::ForgetDataWarning()
{
    s_bDataWarningGiven = false;
}
