/*
 * Holds one shared race set-up pointer along with the mode that handed it over, so that a mode can
 * take back its own set-up and no other.
 */
#include "game/flow/race/IRaceGameMode.h"

#include "game/flow/machine/MacroController.h"
#include "libs/genericlib/TypeDescriptor.h"

namespace {

void* g_raceHandOver = nullptr;
// The mode whose set-up the hand-over holds; null for one no mode owns.
const IRaceGameMode* g_raceHandOverOwner = nullptr;

} // namespace

void* IRaceGameMode::GetRaceHandOver() { return g_raceHandOver; }

void IRaceGameMode::SetRaceHandOver(void* setUp)
{
    g_raceHandOver = setUp;
    g_raceHandOverOwner = nullptr;
}

void IRaceGameMode::HandOverRace(void* setUp)
{
    g_raceHandOver = setUp;
    g_raceHandOverOwner = setUp ? this : nullptr;
}

void IRaceGameMode::TakeBackRaceHandOver()
{
    // A set-up from another mode, or from none, must survive this mode's end.
    if (g_raceHandOverOwner != this) return;
    g_raceHandOver = nullptr;
    g_raceHandOverOwner = nullptr;
}

void IRaceGameMode::ClearRaceHandOver() { g_raceHandOver = nullptr; }

IRaceGameMode* IRaceGameMode::From(CMacroController* controller)
{
    if (!controller) return nullptr;
    const ZUN::TypeDescriptor& mode = ZUN::kGameModeMacroControllerTypeDescriptor;
    const ZUN::TypeDescriptor& type = controller->GetType();
    // A type related in either direction passes, so a more general controller type gets through
    // too; the cast below then decides.
    if (!type.IsA(mode) && !mode.IsA(type)) return nullptr;
    return dynamic_cast<IRaceGameMode*>(controller);
}
