// The options' lines of the program's run report: what the player's options hold (as the
// progression saves them) beside what the running game does with them (the settings' live
// volumes, the process-wide gamma), so that a run can tell the options it kept from the ones
// it hears and sees.
#pragma once
#include <cstdio>
#include <string>

class CDUNSettings;

namespace GameData {
class Options;
}

class OptionsRunReport {
public:
    // "Qel2 audio options: menu effects 5, race effects 5, music 7, co-driver 5, co-driver
    // timing 0; heard: menu effects 5, race effects 5, music 7, co-driver 5" (without
    // settings the part after "heard" is "none").
    static std::string AudioLine(const GameData::Options& options, const CDUNSettings* settings);
    // "Qel2 gamma: 0.10, picture 0.10": the options' value and the process-wide one.
    static std::string GammaLine(const GameData::Options& options, float picture);
    // "Qel2 display options: rev gauge on, start lights on, stage time on, damage on, speed in km/h".
    static std::string DisplayLine(const GameData::Options& options);
    // "Qel2 wheel options: steering dead zone 50, steering linearity 52, accelerator dead zone
    // 50, accelerator sensitivity 50, brake dead zone 50, brake sensitivity 50".
    static std::string WheelLine(const GameData::Options& options);
    // The four lines above for the options of the progression the main menu holds (nothing
    // without one): printed in the report after the progression's own lines.
    static void PrintProgression(std::FILE* out);
};
