// What the game program takes from its command line: the installation folder, the expected
// digest of "data.mix", how the main loop runs, whether to report the start-up. Everything
// else on the line is the launcher's (its language, resolution and window switches).
#pragma once
#include <string>
#include <vector>

#include "platform/render/Engine.h"

struct ProgramOptions {
    // Empty: the folder of the program's file.
    std::string installation;
    // 40 hexadecimal characters; empty: the build's own setting.
    std::string dataMixDigest;
    ZUN::SRunOptions run;
    // Print which start-up steps ran and which are not built yet.
    bool report = false;
    // The answer every question to the player gets ("YES", "NO" ...); empty: none.
    std::string answer;
    // The director's phase ("MainMenu" ...) whose entry ends the main loop; empty: none.
    std::string stopIn;
    // A script of player inputs played from the main loop's first frame; empty: none.
    std::string inputScript;
    // The wall-clock seconds the script waits for one state before the run ends as failed;
    // 0: for good.
    float scriptPatience = 0.0f;
    // The port a hosted match is bound to: 0 any free one, below 0 the protocol's own.
    int hostingPort = -1;
    // What the sound device plays through: "openal", "record", or empty for the mode's own
    // choice (the window's OpenAL, the headless run's recording).
    std::string sound;
    // A WAV file the sound is mixed into, exactly each frame's time (OpenAL's loopback
    // device, no output needed); empty: none.
    std::string soundCapture;
    // A CSV file listing each frame's voices; empty: none.
    std::string soundTrace;
    // The game's window: "--game-window" asks for it also with the launcher's "--no-window";
    // "--headless" keeps the recording device whatever else the line says.
    bool gameWindow = false;
    bool headless = false;
    // "--computer-drives-player": a test run's switch by which the computer driver of each
    // local player's car drives it from the start to the finish (a key script cannot steer a
    // stage of bends); the car still counts as the player's.
    bool computerDrivesPlayer = false;
    // "--stage-stand-in=KEY": a test run's switch by which every road stage of the database
    // (all but the super special stages) is raced on the graphics entry KEY of the tracks'
    // list: a key script steers the test stage's straight, not kilometres of bends. The
    // stage's own records (its length, its reference times) stay. Empty: none.
    std::string stageStandIn;
    // Pictures of the window written as PNG files: at a frame (counted from 1) or at the
    // frame the input script passes a "wait" for a phase.
    struct Screenshot {
        int64_t frame = 0; // 0: at the phase
        std::string phase;
        int64_t after = 0; // frames after the phase's frame ("wait:PHASE+N")
        std::string file;
    };
    std::vector<Screenshot> screenshots;
    // "--draw-for-screenshots=N": a test run's switch by which the window draws its picture
    // only in the N frames up to each screenshot (and whenever a screenshot's frame cannot be
    // told ahead); the game runs and draws its own targets every frame. 0: every frame.
    int64_t drawForScreenshots = 0;
    // "--help" (or "-h") anywhere on the line: the usage is printed and nothing starts.
    bool help = false;
    // The whole command line after the program name, for the launcher.
    std::vector<std::string> arguments;
};

// Reads the arguments after the program name:
//   --installation=DIR  --data-mix-digest=HEX  --data-mix-digest-file=FILE
//   --frames=N  --frame-time=SECONDS  --close-at-frame=N  --report  --answer=NAME
//   --stop-in=PHASE  --input-script=FILE  --wait-seconds=S  --hosting-port=N  --sound=openal|record  --sound-capture=FILE.wav
//   --sound-trace=FILE.csv  --game-window  --headless  --computer-drives-player  --stage-stand-in=KEY
//   --screenshot=FRAME:FILE.png  --screenshot=wait:PHASE:FILE.png (repeatable)  --draw-for-screenshots=N  --help
// False, with the reason naming the argument, for a value that is missing or malformed. A
// line asking for help is answered whatever else it holds: only `help` is set.
bool ParseProgramOptions(int argc, const char* const* argv, ProgramOptions& o_options, std::string& o_error);

// The program's command line, its own switches and the launcher's, as "Qel2 --help" prints it.
const char* ProgramUsage();
