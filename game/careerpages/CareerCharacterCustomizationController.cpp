#include "game/careerpages/CareerCharacterCustomizationController.h"

#include "game/career/ICareerProgram.h"
#include "game/career/ICareerTutorial.h"
#include "game/flow/machine/MacroController.h"

void CareerCharacterCustomizationController::StartNextCareerEvent()
{
    CMacroController* owner = GetOwner();
    ICareerProgram* program = owner ? owner->GetModule<ICareerProgram>() : nullptr;
    if (!program) return;
    if (const ICareerTutorial* tutorial = owner->GetModule<ICareerTutorial>(); tutorial && tutorial->IsBlocking()) return;
    ZUN::CObjectId event;
    ZUN::CObjectId race;
    program->GetNextEvent(event, race);
    if (!program->IsEventRunning(event)) program->StartEvent(event);
    if (!program->IsEventRunning(event)) return;
    // The race's run mode: driven, or simulated by the calendar.
    switch (program->StartNextRace(event)) {
    case 0: FireLabel("START_GAME"); break;
    case 1: FireLabel("LAYERS_SIMULATE_EVENT"); break;
    default: break;
    }
}
