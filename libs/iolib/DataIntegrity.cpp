// The integrity mark of the game's data and the expected digest of "data.mix".
#include "libs/iolib/DataIntegrity.h"

#include <atomic>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>

#include "libs/genericlib/PathUtils.h"
#include "libs/iolib/MixerRTLib.h"
#include "platform/engine/String.h"

#ifndef QEL_DATA_MIX_SHA1
#define QEL_DATA_MIX_SHA1 ""
#endif

namespace {
// Guards g_expected; the mark is atomic and is used without the lock.
std::mutex g_lock;
std::string g_expected = QEL_DATA_MIX_SHA1;
std::atomic<bool> g_modified{false};
} // namespace

bool IsDataMixDigestText(const char* text)
{
    if (!text) return false;
    size_t n = 0;
    for (; text[n]; ++n) {
        const char c = text[n];
        // The length test comes first, so a 41st character ends the scan at once, whatever it is
        // and however long the text.
        if (n == 40 || !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    }
    return n == 40;
}

// Stores the text unchecked; RegisterDataMixDigest tests its form. Null clears the setting.
void SetExpectedDataMixDigest(const char* digest)
{
    std::lock_guard<std::mutex> g(g_lock);
    g_expected = digest ? digest : "";
}

const char* GetExpectedDataMixDigest()
{
    std::lock_guard<std::mutex> g(g_lock);
    // The pointer leads into g_expected itself, so it must not be kept across a call of
    // SetExpectedDataMixDigest.
    return g_expected.c_str();
}

bool RegisterDataMixDigest()
{
    // The setting is copied under the lock, and the archive layer is then called without holding
    // it.
    std::string digest;
    {
        std::lock_guard<std::mutex> g(g_lock);
        digest = g_expected;
    }
    if (!IsDataMixDigestText(digest.c_str())) return false;
    CMixerRTLib::RegisterExpectedDigest("data.mix", digest.c_str());
    return true;
}

bool GetDataIntegrityMark() { return g_modified; }
void ClearDataIntegrityMark() { g_modified = false; }

bool OnDataArchiveCheckFailed(const char* registeredName)
{
    // A null name or another archive's name leaves the mark as it was, and nothing here resets a
    // mark already set.
    if (registeredName && ZUN::EqualsNoCaseAscii(registeredName, "data.mix")) g_modified = true;
    return true;
}

namespace {

constexpr const char kDigestOption[] = "--data-mix-digest=";
constexpr const char kDigestFileOption[] = "--data-mix-digest-file=";
// A setting file is one short line; anything longer is not a digest setting.
constexpr std::streamsize kMaxSettingBytes = 256;

bool ReadDigestSetting(const std::string& path, std::string& o_digest, std::string& o_error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        o_error = "cannot read the digest setting " + path;
        return false;
    }
    // One byte more than the limit is asked for, so that a file of 257 bytes shows as too long
    // while one of 256 passes.
    std::string text(size_t(kMaxSettingBytes) + 1, '\0');
    in.read(text.data(), kMaxSettingBytes + 1);
    text.resize(size_t(in.gcount()));
    const std::string digest(TrimView(text));
    // A short file ends the read with the end-of-file and fail bits set, which is the normal case,
    // so only bad() counts as an error. The length is tested before trimming, so surrounding white
    // space counts towards the 256 bytes.
    if (in.bad() || text.size() > size_t(kMaxSettingBytes) || !IsDataMixDigestText(digest.c_str())) {
        o_error = "the digest setting " + path + " does not hold 40 hexadecimal characters";
        return false;
    }
    o_digest = digest;
    return true;
}

} // namespace

// On a refusal o_digest keeps its former value, and o_error is written only then.
int ParseDataMixDigestArgument(const char* arg, std::string& o_digest, std::string& o_error)
{
    const std::string_view option(arg ? arg : "");
    // The order of the two tests does not matter: after the common start one option has an equals
    // sign where the other has a hyphen, so no argument matches both.
    if (option.starts_with(kDigestOption)) {
        const std::string digest(option.substr(std::strlen(kDigestOption)));
        if (!IsDataMixDigestText(digest.c_str())) {
            o_error = std::string("not a digest of 40 hexadecimal characters: ") + arg;
            return -1;
        }
        o_digest = digest;
        return 1;
    }
    if (option.starts_with(kDigestFileOption))
        return ReadDigestSetting(std::string(option.substr(std::strlen(kDigestFileOption))), o_digest, o_error) ? 1
                                                                                                                 : -1;
    return 0;
}
