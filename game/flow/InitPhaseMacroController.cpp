/*
 * Builds the start-up controller: it makes the save system, declares the save packages on it and
 * registers the modules. The save system lives on the heap and can be null, while the other
 * modules are members registered by address. The packages in the table get a header, a body and a
 * slot listing; the progression and the phantoms get a body only.
 */
#include "game/flow/InitPhaseMacroController.h"

#include <new>

#include "libs/savesystem/SaveHeaderTemplates.h"
#include "libs/savesystem/TemplateBinderFactory.h"

namespace {

// The packages whose slots the player picks from a list: the header template the save system
// reads each slot's header with, and the converter that shows it.
struct ListedPackage {
    const char* package;
    SaveSystem::TemplateBinderRegistry::Creator creator;
    const char* converter;
};
const ListedPackage kListedPackages[] = {
    {"Rally", &SaveGame::SRallySaveHeaderObjTemplate::Create, "SRallySaveHeaderObjConverter"},
    {"PartyRally", &SaveGame::PartyRallySaveHeaderObjTemplate::Create, "PartyRallySaveHeaderObjConverter"},
    {"Championship", &SaveGame::SingleChampSaveHeaderObjTemplate::Create, "SingleChampSaveHeaderObjConverter"},
    {"PartyChampionship", &SaveGame::PartyChampSaveHeaderObjTemplate::Create, "PartyChampSaveHeaderObjConverter"},
    {"Career", &SaveGame::CareerSaveHeaderObjTemplate::Create, "CareerSaveHeaderObjConverter"},
};

} // namespace

CInitPhaseMacroController::CInitPhaseMacroController(void* package)
    : CMacroController(package), m_pSaveSystem(new (std::nothrow) SaveSystemModule())
{
    // A save-system module that could not be made is refused and its steps are skipped.
    RegisterModule(m_pSaveSystem);
    DeclareSavePackages();
    m_menuPreload.EnableAll();
    RegisterModule(&m_profileChange);
    RegisterModule(&m_invite);
    RegisterModule(&m_menuPreload);
    RegisterModule(&m_music);
    RegisterModule(&m_gameAudio);
    RegisterModule(&m_resources3d);
}

void CInitPhaseMacroController::DeclareSavePackages()
{
    // Null when the constructor's nothrow allocation failed; the rest of the controller still
    // works without the declarations.
    if (!m_pSaveSystem) return;
    const ZUN::CObjectId body("Body"), header("Header"), view("ItemSelectionUIView");
    // The main menu controller looks this binding up by the same two names to attach its
    // progression, so a rename must be made in both places.
    m_pSaveSystem->BindFile(ZUN::CObjectId("GameProgression"), body);
    SaveSystem::TemplateBinderFactory* templates = SaveSystem::TemplateBinderFactory::GetInstance();
    for (const ListedPackage& p : kListedPackages) {
        const ZUN::CObjectId package(p.package);
        m_pSaveSystem->BindFile(package, header);
        m_pSaveSystem->BindFile(package, body);
        // Without the factory only the template registration is skipped; the bindings and the slot
        // listing still go ahead.
        if (templates) templates->Register(package, p.creator);
        m_pSaveSystem->ListSlots(package, view, p.converter);
    }
    m_pSaveSystem->BindFile(ZUN::CObjectId("Phantom"), body);
}

CInitPhaseMacroController::~CInitPhaseMacroController()
{
    // Owned through a raw pointer, unlike the member modules; deleting null does nothing.
    delete m_pSaveSystem;
    m_pSaveSystem = nullptr;
}
