/*
 * Turns the command line into a ProgramOptions, stopping with a message at the first malformed
 * option. The result is built in a local copy and handed over only when the whole line has been
 * read. Unknown arguments are no error; they are just kept in the argument list.
 */
#include "game/flow/ProgramOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "libs/iolib/DataIntegrity.h"

namespace {

bool ReadCount(std::string_view text, int64_t& o_value)
{
    if (text.empty()) return false;
    const std::string s(text);
    char* end = nullptr;
    // strtoll reports overflow through errno but does not reset it on success, so an old error
    // would reject a good number.
    errno = 0;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    // The end check refuses trailing text, such as "12x", and input with no digits at all.
    if (errno != 0 || *end != '\0' || v < 0) return false;
    o_value = v;
    return true;
}

bool ReadSeconds(std::string_view text, float& o_value)
{
    if (text.empty()) return false;
    const std::string s(text);
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // A frame of more than a minute is no frame time a race could run with.
    if (*end != '\0' || !std::isfinite(v) || v <= 0.0 || v > 60.0) return false;
    o_value = float(v);
    return true;
}

} // namespace

bool ParseProgramOptions(int argc, const char* const* argv, ProgramOptions& o_options, std::string& o_error)
{
    ProgramOptions options;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const std::string_view option(arg);
        // Kept before any parsing, so the list also holds the options recognised below.
        options.arguments.emplace_back(arg);
        const int digest = ParseDataMixDigestArgument(arg, options.dataMixDigest, o_error);
        if (digest < 0) return false;
        if (digest > 0) continue;
        bool good = true;
        if (option.starts_with("--installation=")) {
            // The number is the length of the prefix, so it must change with the option's name:
            // "--frames=120" cut at 9 leaves "120".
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
        } else if (option == "--report") {
            options.report = true;
        } else if (option == "--installation" || option == "--frames" || option == "--frame-time" ||
                   option == "--close-at-frame" || option == "--answer" || option == "--stop-in" ||
                   option == "--input-script") {
            // A known option without "=" and a value is refused here; otherwise it would pass as
            // an unknown argument.
            good = false;
        }
        if (!good) {
            o_error = std::string("malformed option ") + arg;
            return false;
        }
    }
    // On failure the caller's options stay as they were.
    o_options = options;
    return true;
}
