// Start-up settings of sampleload: the installation folder and the expected digest of
// "data.mix" from the command line or the build's setting file.
#include "tools/sampleload/SampleSettings.h"

#include <string_view>

#include "libs/iolib/DataIntegrity.h"

// Goes through the arguments once and offers each to ParseDataMixDigestArgument first; what that
// leaves with a zero is an unknown option or the one folder. The values gather in a local
// SampleSettings that is copied out only at the end, so on failure o_settings stays as the caller
// had it.
bool ParseSampleSettings(int argc, const char* const* argv, const char* defaultInstallation,
                         SampleSettings& o_settings, std::string& o_error)
{
    SampleSettings settings;
    bool haveFolder = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const std::string_view option(arg);
        const int digest = ParseDataMixDigestArgument(arg, settings.dataMixDigest, o_error);
        if (digest < 0) return false;
        if (digest > 0) continue;
        // The digest options begin with "--" too, so they have to be taken before this test or
        // they would be refused as unknown.
        if (option.starts_with("--")) {
            o_error = std::string("unknown option ") + arg;
            return false;
        } else if (haveFolder) {
            o_error = std::string("more than one installation folder: ") + arg;
            return false;
        } else {
            settings.installation = arg;
            haveFolder = true;
        }
    }
    if (!haveFolder) settings.installation = defaultInstallation ? defaultInstallation : "";
    o_settings = settings;
    return true;
}
