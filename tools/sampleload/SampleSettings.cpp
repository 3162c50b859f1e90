// Start-up settings of sampleload: the installation folder and the expected digest of
// "data.mix" from the command line or the build's setting file.
#include "tools/sampleload/SampleSettings.h"

#include <cstring>
#include <fstream>
#include <string_view>

#include "libs/genericlib/PathUtils.h"
#include "libs/iolib/DataIntegrity.h"

namespace {

constexpr const char kDigestOption[] = "--data-mix-digest=";
constexpr const char kDigestFileOption[] = "--data-mix-digest-file=";
// A setting file is one short line; anything longer is not a digest setting.
constexpr std::streamsize kMaxSettingBytes = 256;

// The digest held by a setting file: one line of 40 hexadecimal characters (white space
// around it is ignored). False, with the reason, otherwise.
bool ReadDigestSetting(const std::string& path, std::string& o_digest, std::string& o_error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        o_error = "cannot read the digest setting " + path;
        return false;
    }
    std::string text(size_t(kMaxSettingBytes) + 1, '\0');
    in.read(text.data(), kMaxSettingBytes + 1);
    text.resize(size_t(in.gcount()));
    const std::string digest(TrimView(text));
    if (in.bad() || text.size() > size_t(kMaxSettingBytes) || !IsDataMixDigestText(digest.c_str())) {
        o_error = "the digest setting " + path + " does not hold 40 hexadecimal characters";
        return false;
    }
    o_digest = digest;
    return true;
}

} // namespace

bool ParseSampleSettings(int argc, const char* const* argv, const char* defaultInstallation,
                         SampleSettings& o_settings, std::string& o_error)
{
    SampleSettings settings;
    bool haveFolder = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const std::string_view option(arg);
        if (option.starts_with(kDigestOption)) {
            settings.dataMixDigest = arg + std::strlen(kDigestOption);
            if (!IsDataMixDigestText(settings.dataMixDigest.c_str())) {
                o_error = std::string("not a digest of 40 hexadecimal characters: ") + arg;
                return false;
            }
        } else if (option.starts_with(kDigestFileOption)) {
            if (!ReadDigestSetting(arg + std::strlen(kDigestFileOption), settings.dataMixDigest, o_error))
                return false;
        } else if (option.starts_with("--")) {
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
