// Start-up settings of sampleload: the installation folder and the expected digest of
// "data.mix" from the command line or the build's setting file.
#include "tools/sampleload/SampleSettings.h"

#include <cstring>
#include <fstream>

#include "libs/iolib/DataIntegrity.h"

namespace {

constexpr const char kDigestOption[] = "--data-mix-digest=";
constexpr const char kDigestFileOption[] = "--data-mix-digest-file=";
// A setting file is one short line; anything longer is not a digest setting.
constexpr std::streamsize kMaxSettingBytes = 256;

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

std::string Trim(const std::string& s)
{
    const char* space = " \t\r\n";
    size_t first = s.find_first_not_of(space);
    if (first == std::string::npos) return std::string();
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

} // namespace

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
    std::string digest = Trim(text);
    if (in.bad() || text.size() > size_t(kMaxSettingBytes) || !IsDataMixDigestText(digest.c_str())) {
        o_error = "the digest setting " + path + " does not hold 40 hexadecimal characters";
        return false;
    }
    o_digest = digest;
    return true;
}

bool ParseSampleSettings(int argc, const char* const* argv, const char* defaultInstallation,
                         SampleSettings& o_settings, std::string& o_error)
{
    SampleSettings settings;
    bool haveFolder = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (StartsWith(arg, kDigestOption)) {
            settings.dataMixDigest = arg + std::strlen(kDigestOption);
            if (!IsDataMixDigestText(settings.dataMixDigest.c_str())) {
                o_error = std::string("not a digest of 40 hexadecimal characters: ") + arg;
                return false;
            }
        } else if (StartsWith(arg, kDigestFileOption)) {
            if (!ReadDigestSetting(arg + std::strlen(kDigestFileOption), settings.dataMixDigest, o_error))
                return false;
        } else if (StartsWith(arg, "--")) {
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
