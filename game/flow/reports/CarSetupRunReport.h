// The car set-up and service park lines of the program's run report: the running mode's
// player set-up (the preset he drives and its values) and the state of his car's damage
// between stages. Nothing is printed while no game mode runs, but the set-up the last race
// gave the player's car, which the run keeps once read.
#pragma once
#include <cstdio>

class CMacroController;

class CarSetupRunReport {
public:
    // "Qel2 car set-up: NAME (KIND): PROPERTY VALUE, ...": the preset's name in the game's
    // words, whether it is a stock preset, a player's slot or the unnamed changed set-up, and
    // each value by its property's name (its id in hexadecimal when the database names none).
    static void PrintSetUp(const CMacroController& mode, std::FILE* out);
    // "Qel2 players' set-ups: player N NAME (KIND): PROPERTY VALUE, ...; ...": with more
    // than one player, each player's own set-up as the choices hold it.
    static void PrintPlayersSetUps(const CMacroController& mode, std::FILE* out);
    // "Qel2 player presets: NAME in slot N: PROPERTY VALUE, ...; ..." (or none): the player's
    // slots that hold a preset.
    static void PrintPlayerPresets(const CMacroController& mode, std::FILE* out);
    // "Qel2 service park: damaged G, ... (or none), time left S s, penalty P s": the damages
    // of the configuration the car carries into the next stage.
    static void PrintServicePark(const CMacroController& mode, std::FILE* out);
    // "Qel2 service park seen: damaged G, ... (or none); then ...": the running mode's damaged
    // groups each time they changed over the run (a stage's damage, then the service park's
    // repairs), read each frame; nothing while no mode had a damage record.
    static void PrintServiceParkSeen(std::FILE* out);
    // Read each frame: the service park's damaged groups as above; the set-up editing page
    // while it is shown; while a race runs, the set-up box of its first human car
    // ("PROPERTY VALUE, ..." by the property's name) is kept, a later race's replacing an
    // earlier one's, and each race's is listed with its driver.
    static void OnFrame();
    // "Qel2 race car set-up: PROPERTY VALUE, ...": the set-up the last race read gave the
    // player's car; nothing before a race. Then "Qel2 race car stage: STAGE, ideal set-up
    // NAME: PROPERTY VALUE, ...": that race's stage and the ideal set-up the database names
    // for it, every value it holds ("none" for a stage without one).
    static void PrintRaceCar(std::FILE* out);
    // "Qel2 race car set-ups seen: DRIVER: PROPERTY VALUE, ...; then ...": each race's first
    // human car, its driver and its set-up as last read in the race.
    static void PrintRaceCarsSeen(std::FILE* out);
    // "Qel2 car set-up pages: player P D, editing player S's set-up: PROPERTY VALUE, ...;
    // then ...": each coming of the set-up editing page, the player its hot-seat panel names
    // ("alone" with a lone player), the player whose set-up its changes go to and the values
    // it held when last seen; then "Qel2 car set-up page player icons: player P ICON shown;
    // then ...": the same comings' hot-seat pictures as PlayerPictureReading reads them.
    static void PrintSetUpPages(std::FILE* out);
    // The race cars', the set-up pages' and the service park history's lines, then those for
    // the game director's running game mode, if any.
    static void PrintRunning(std::FILE* out);
};
