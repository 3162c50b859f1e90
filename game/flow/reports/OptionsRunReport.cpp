/*
 * Builds the options lines of the run report by setting stored option values beside the ones the
 * running game uses. The four line builders are static and keep no state: each turns the options
 * it is handed, plus a live value where there is one, into a string with no line end.
 * PrintProgression finds the options by going from the director through the main menu to the
 * progression, then writes the four strings in a fixed order. It is entered in the program's
 * report while static objects are set up, so nothing here calls it directly.
 */
#include "game/flow/reports/OptionsRunReport.h"

#include "fsm/FSMMenuState.h"
#include "game/flow/modules/DUNSettings.h"
#include "game/flow/director/GDController.h"
#include "game/flow/director/MainMenuMacroController.h"
#include "game/flow/modules/DefaultOptionsModule.h"
#include "game/flow/program/ProgramReportLines.h"
#include "game/gamedata/config/MainMenuConfig.h"
#include "game/gamedata/config/Options.h"

// The kept volumes come from the options and the heard ones from the settings object, so a value
// changed in one but not carried to the other shows as two different numbers in the same line.
std::string OptionsRunReport::AudioLine(const GameData::Options& options, const CDUNSettings* settings)
{
    std::string line = "Qel2 audio options: menu effects " + std::to_string(options.GetMenuSfx()) +
                       ", race effects " + std::to_string(options.GetRaceSfx()) + ", music " +
                       std::to_string(options.GetMusic()) + ", co-driver " + std::to_string(options.GetCoDriverVol()) +
                       ", co-driver timing " + std::to_string(options.GetCoDriverTiming()) + "; heard: ";
    // Without settings the kept half is still reported. Co-driver timing appears in the kept half
    // alone, as no live value is read for it.
    if (!settings) return line + "none";
    return line + "menu effects " + std::to_string(settings->m_iMenuFXVolume) + ", race effects " +
           std::to_string(settings->m_iSoundFXVolume) + ", music " + std::to_string(settings->m_iMusicVolume) +
           ", co-driver " + std::to_string(settings->m_iVoiceVolume);
}

std::string OptionsRunReport::GammaLine(const GameData::Options& options, float picture)
{
    // The text is cut to the buffer if it should ever outgrow it, and the return below copies it
    // into a string before the array goes away.
    char line[96];
    std::snprintf(line, sizeof(line), "Qel2 gamma: %.2f, picture %.2f", double(options.GetGammaCorrectionValue()),
                  double(picture));
    return line;
}

std::string OptionsRunReport::DisplayLine(const GameData::Options& options)
{
    // Wrapping the first literal in std::string is what lets the plain character pointers after it
    // be joined with +.
    auto onOff = [](bool on) { return on ? "on" : "off"; };
    return std::string("Qel2 display options: rev gauge ") + onOff(options.GetGauge()) + ", start lights " +
           onOff(options.GetSemaphore()) + ", stage time " + onOff(options.GetStageTime()) + ", damage " +
           onOff(options.GetDamageIndicator()) + ", speed in " + (options.GetKMSpeedUnitActive() ? "km/h" : "mph");
}

std::string OptionsRunReport::WheelLine(const GameData::Options& options)
{
    return "Qel2 wheel options: steering dead zone " + std::to_string(options.GetSteeringDeadzone()) +
           ", steering linearity " + std::to_string(options.GetSteeringLinearity()) + ", accelerator dead zone " +
           std::to_string(options.GetAccDeadzone()) + ", accelerator sensitivity " +
           std::to_string(options.GetAccSensitivity()) + ", brake dead zone " +
           std::to_string(options.GetBrakeDeadzone()) + ", brake sensitivity " +
           std::to_string(options.GetBrakeSensitivity());
}

void OptionsRunReport::PrintProgression(std::FILE* out)
{
    CGDController* director = CGDController::GetInstance();
    // Each step down to the progression passes a null on, and the cast also gives null for a
    // controller of another type, so the one test below covers a missing link at any step.
    FSMMenuState* menus = director ? director->GetPhaseState("MainMenu") : nullptr;
    auto* mainMenu = dynamic_cast<CMainMenuMacroController*>(menus ? menus->GetMacroController() : nullptr);
    GameData::MainMenuConfig* progression = mainMenu ? mainMenu->GetProgression() : nullptr;
    if (!progression) return;
    // The race overlays the player's display options show, the volumes kept and heard, the
    // gamma kept and shown, the wheel's response.
    const GameData::Options& options = *progression->GetOptions();
    std::fprintf(out, "%s\n", DisplayLine(options).c_str());
    std::fprintf(out, "%s\n", AudioLine(options, CDUNSettings::GetInstance()).c_str());
    std::fprintf(out, "%s\n", GammaLine(options, DefaultOptionsModule::GetProcessGamma()).c_str());
    std::fprintf(out, "%s\n", WheelLine(options).c_str());
}

namespace {

// The constant exists for its initialiser, which hands the printer over before it is needed; the
// place argument puts these lines with the progression's.
const bool s_optionsReportAdded =
    ProgramReportLines::Add(&OptionsRunReport::PrintProgression, ProgramReportLines::Place::kProgression);

} // namespace
