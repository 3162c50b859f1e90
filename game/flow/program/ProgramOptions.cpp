/*
 * Turns the command line into a ProgramOptions value and holds the usage text. The arguments are
 * walked twice: first for a help request, then switch by switch, with each number or screenshot
 * handed to a small reader that checks its whole text and returns false when it does not fit.
 * Results gather in a local object that is copied out only once the entire line has passed, so a
 * refused line leaves the caller's options as they were. Arguments that no branch knows are no
 * error: they stay in `arguments` for the launcher.
 */
#include "game/flow/program/ProgramOptions.h"

#include <cerrno>
#include <cmath>
#include <cctype>
#include <cstdlib>
#include <string_view>

#include "libs/iolib/DataIntegrity.h"

namespace {

// Reads a whole decimal number from 0 up; `o_value` is written only on success. "12" gives 12,
// while "12x", "-3", an empty text and a number too large for long long are refused.
bool ReadCount(std::string_view text, int64_t& o_value)
{
    if (text.empty()) return false;
    // The view may end in the middle of a longer argument, as the "10" of "10:a.png" does, and
    // strtoll reads on to a null character, so it needs a copy of its own.
    const std::string s(text);
    char* end = nullptr;
    // strtoll sets errno on overflow but never clears it, so a value left by an earlier call would
    // refuse a good number.
    errno = 0;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    // A text without digits is caught here too: strtoll then leaves `end` at the start, which is
    // not the terminator.
    if (errno != 0 || *end != '\0' || v < 0) return false;
    o_value = v;
    return true;
}

// A positive time of at most `most` seconds (a frame of more than a minute is no frame time a
// race could run with).
bool ReadSeconds(std::string_view text, float& o_value, double most = 60.0)
{
    if (text.empty()) return false;
    const std::string s(text);
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // strtod also takes "inf" and "nan" and turns an overflow into infinity; the finiteness test
    // refuses all three. The limit itself is still accepted, so 60 passes and 60.5 does not under
    // the default.
    if (*end != '\0' || !std::isfinite(v) || v <= 0.0 || v > most) return false;
    o_value = float(v);
    return true;
}

// FRAME:FILE.png or wait:PHASE:FILE.png.
bool ReadScreenshot(std::string_view text, ProgramOptions::Screenshot& o_shot)
{
    // Compares the last four characters without regard to case, so "A.PNG" passes. A bare ".png"
    // has no name before the extension and is refused by the size test.
    const auto isPng = [](std::string_view file) {
        if (file.size() <= 4) return false;
        std::string end(file.substr(file.size() - 4));
        // tolower is undefined for negative values other than EOF, which a plain char above 127
        // can become; hence the cast.
        for (char& c : end) c = char(std::tolower(static_cast<unsigned char>(c)));
        return end == ".png";
    };
    // Filled locally and copied out at the end, so a malformed text leaves `o_shot` untouched.
    ProgramOptions::Screenshot shot;
    if (text.starts_with("wait:")) {
        // After the prefix is gone, "MainMenu+3:a.png" splits at index 10 into the phase
        // "MainMenu+3" and the file "a.png"; the plus then gives the phase "MainMenu" and `after`
        // 3. For "dialog:Quit:b.png" the search starts at index 7, finds the colon at 11 and keeps
        // "dialog:Quit" as the phase.
        text.remove_prefix(5);
        // A dialog's wait ("dialog:NAME") holds a colon of its own.
        const size_t colon = text.find(':', text.starts_with("dialog:") ? 7 : 0);
        if (colon == std::string_view::npos || colon == 0) return false;
        std::string_view phase = text.substr(0, colon);
        // "PHASE+N": N frames after the frame the script passes the wait.
        if (const size_t plus = phase.find('+'); plus != std::string_view::npos) {
            // N starts at 1: the wait's own frame is asked for by leaving "+N" out, which keeps
            // `after` at 0.
            if (plus == 0 || !ReadCount(phase.substr(plus + 1), shot.after) || shot.after < 1) return false;
            phase = phase.substr(0, plus);
        }
        // `frame` stays 0 on this path, which marks the shot as tied to a phase rather than to a
        // frame number.
        shot.phase = std::string(phase);
        shot.file = std::string(text.substr(colon + 1));
    } else {
        const size_t colon = text.find(':');
        // Frame 0 has to be refused because 0 in `frame` means "at the phase". Only the first
        // colon splits, so a file name may hold further ones: "10:C:/a.png" is frame 10 and
        // "C:/a.png".
        if (colon == std::string_view::npos || !ReadCount(text.substr(0, colon), shot.frame) || shot.frame < 1)
            return false;
        shot.file = std::string(text.substr(colon + 1));
    }
    if (!isPng(shot.file)) return false;
    o_shot = shot;
    return true;
}

} // namespace

// Later switches overwrite the value an earlier one stored, while screenshots add up. `o_error`
// gets the text of the first bad argument, and reading stops there.
bool ParseProgramOptions(int argc, const char* const* argv, ProgramOptions& o_options, std::string& o_error)
{
    ProgramOptions options;
    // Help is asked before anything is read: the player who asks may not know the rest yet.
    for (int i = 1; i < argc; ++i) {
        const std::string_view option(argv[i]);
        if (option == "--help" || option == "-h") {
            // The caller's object is reset first, so nothing it held before remains beside `help`;
            // `arguments` is empty as well.
            o_options = ProgramOptions();
            o_options.help = true;
            return true;
        }
    }
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const std::string_view option(arg);
        // Stored before it is looked at, so the launcher receives the program's own switches as
        // well as those unknown here, in their order.
        options.arguments.emplace_back(arg);
        // Three outcomes: below 0 ends the parse with the reason passed through `o_error`, above 0
        // means the argument has been dealt with, and 0 leaves it to the branches below.
        const int digest = ParseDataMixDigestArgument(arg, options.dataMixDigest, o_error);
        if (digest < 0) return false;
        if (digest > 0) continue;
        // Stays true when no branch matches, which is how the launcher's switches get through.
        bool good = true;
        // Each prefix includes its equals sign, so "--sound=" cannot match "--sound-capture=" and
        // the order of the branches does not matter. The number given to substr must equal the
        // prefix's length, here 15.
        if (option.starts_with("--installation=")) {
            options.installation = std::string(option.substr(15));
            good = !options.installation.empty();
        } else if (option.starts_with("--frames=")) {
            good = ReadCount(option.substr(9), options.run.frames);
        } else if (option.starts_with("--frame-time=")) {
            good = ReadSeconds(option.substr(13), options.run.frameTime);
        } else if (option.starts_with("--close-at-frame=")) {
            good = ReadCount(option.substr(17), options.run.closeAtFrame);
        } else if (option.starts_with("--answer=")) {
            options.answer = std::string(option.substr(9));
            good = !options.answer.empty();
        } else if (option.starts_with("--stop-in=")) {
            options.stopIn = std::string(option.substr(10));
            good = !options.stopIn.empty();
        } else if (option.starts_with("--input-script=")) {
            options.inputScript = std::string(option.substr(15));
            good = !options.inputScript.empty();
        } else if (option.starts_with("--wait-seconds=")) {
            // The limit is raised to 86400 s, one day. Since 0 is refused, waiting for good is had
            // only by leaving the switch out.
            good = ReadSeconds(option.substr(15), options.scriptPatience, 86400.0);
        } else if (option.starts_with("--hosting-port=")) {
            int64_t port = 0;
            // Checked at 64 bits before narrowing to int, so 70000 is refused instead of being
            // stored. The default of -1 cannot be typed, as ReadCount takes no negative number.
            good = ReadCount(option.substr(15), port) && port >= 0 && port <= 65535;
            if (good) options.hostingPort = int(port);
        } else if (option.starts_with("--sound=")) {
            options.sound = std::string(option.substr(8));
            good = options.sound == "openal" || options.sound == "record";
        } else if (option.starts_with("--sound-capture=")) {
            options.soundCapture = std::string(option.substr(16));
            good = !options.soundCapture.empty();
        } else if (option.starts_with("--sound-trace=")) {
            options.soundTrace = std::string(option.substr(14));
            good = !options.soundTrace.empty();
        } else if (option.starts_with("--screenshot=")) {
            ProgramOptions::Screenshot shot;
            good = ReadScreenshot(option.substr(13), shot);
            if (good) options.screenshots.push_back(shot);
        } else if (option.starts_with("--draw-for-screenshots=")) {
            // Zero is refused because it stands for drawing every frame, which is the default
            // without the switch.
            good = ReadCount(option.substr(23), options.drawForScreenshots) && options.drawForScreenshots > 0;
        } else if (option == "--game-window") {
            options.gameWindow = true;
        } else if (option == "--headless") {
            options.headless = true;
        } else if (option == "--computer-drives-player") {
            options.computerDrivesPlayer = true;
        } else if (option.starts_with("--stage-stand-in=")) {
            options.stageStandIn = std::string(option.substr(17));
            good = !options.stageStandIn.empty();
        } else if (option == "--report") {
            // A switch that needs a value but came without "=" would otherwise pass as one of the
            // launcher's. A new value switch needs its bare name in this list too, besides its own
            // branch and its line in ProgramUsage.
            options.report = true;
        } else if (option == "--installation" || option == "--frames" || option == "--frame-time" ||
                   option == "--close-at-frame" || option == "--answer" || option == "--stop-in" ||
                   option == "--input-script" || option == "--wait-seconds" || option == "--hosting-port" || option == "--sound" || option == "--sound-capture" ||
                   option == "--sound-trace" || option == "--screenshot" || option == "--stage-stand-in" ||
                   option == "--draw-for-screenshots") {
            good = false;
        }
        if (!good) {
            o_error = std::string("malformed option ") + arg;
            return false;
        }
    }
    o_options = options;
    return true;
}

// Returns a string literal, which lives as long as the program and must not be freed. The text is
// kept by hand apart from the parser, so both change together.
const char* ProgramUsage()
{
    return "usage: Qel2 [SWITCH]...\n"
           "Starts the rally game from its installation; the launcher's window asks for the\n"
           "settings unless its switches give them.\n"
           "\n"
           "The game's switches:\n"
           "  --installation=DIR            the installation (default: the program's folder)\n"
           "  --data-mix-digest=HEX         the expected digest of data.mix (40 hexadecimal characters)\n"
           "  --data-mix-digest-file=FILE   the same, read from a file\n"
           "  --frames=N                    end the main loop after N frames\n"
           "  --frame-time=SECONDS          advance the clocks SECONDS a frame, without waiting\n"
           "  --close-at-frame=N            close the window at frame N\n"
           "  --answer=NAME[,NAME...]       answer every question with the first NAME it offers (YES, NO ...)\n"
           "  --stop-in=PHASE               end the main loop on entering PHASE (MainMenu ...)\n"
           "  --input-script=FILE           play the player's inputs FILE lists\n"
           "  --wait-seconds=S              end the run as failed when the script waits S s for one state\n"
           "  --hosting-port=N              bind a hosted match to port N (0: any free one)\n"
           "  --sound=openal|record         play the sound through OpenAL, or only record it\n"
           "  --sound-capture=FILE.wav      mix the sound into FILE.wav, each frame's time (no output needed)\n"
           "  --sound-trace=FILE.csv        list each frame's voices in FILE.csv\n"
           "  --report                      print the start-up's steps and where the menus stand\n"
           "  --game-window                 show the game in its window, also with --no-window\n"
           "  --headless                    draw nothing: the render device only records\n"
           "  --computer-drives-player      the computer drives the player's car, which stays the player's (tests)\n"
           "  --stage-stand-in=KEY          race every road stage on the tracks' list entry KEY, such as\n"
           "                                TestStage, keeping its length and times (tests)\n"
           "  --screenshot=FRAME:FILE.png   write the window's picture at frame FRAME (from 1)\n"
           "  --screenshot=wait:PHASE:FILE.png  ... at the frame the input script passes \"wait PHASE\"\n"
           "  --screenshot=wait:PHASE+N:FILE.png  ... N frames after that frame\n"
           "  --screenshot=wait:dialog:NAME:FILE.png  ... at the frame the script passes \"wait dialog:NAME\"\n"
           "  --draw-for-screenshots=N      draw the window's picture only in the N frames up to each\n"
           "                                screenshot (tests)\n"
           "  --help, -h                    print this and end\n"
           "\n"
           "The launcher's switches:\n"
           "  --language=ID|CODE|NAME       en, fr, it, de or es\n"
           "  --resolution=WxH              the display mode\n"
           "  --windowed, --fullscreen      the window mode\n"
           "  --vsync=0|1                   whether frames wait for the display's refresh\n"
           "  --defaults                    every setting back to its default first\n"
           "  --quit                        leave without starting the game\n"
           "  --no-window                   no launcher window\n";
}
