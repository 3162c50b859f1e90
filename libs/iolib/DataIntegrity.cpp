// The integrity mark of the game's data and the expected digest of "data.mix".
#include "libs/iolib/DataIntegrity.h"

#include <atomic>
#include <mutex>
#include <string>

#include "libs/iolib/MixerRTLib.h"
#include "platform/engine/String.h"

#ifndef QEL_DATA_MIX_SHA1
#define QEL_DATA_MIX_SHA1 ""
#endif

namespace {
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
        if (n == 40 || !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    }
    return n == 40;
}

void SetExpectedDataMixDigest(const char* digest)
{
    std::lock_guard<std::mutex> g(g_lock);
    g_expected = digest ? digest : "";
}

const char* GetExpectedDataMixDigest()
{
    std::lock_guard<std::mutex> g(g_lock);
    return g_expected.c_str();
}

bool RegisterDataMixDigest()
{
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
    if (registeredName && ZUN::EqualsNoCaseAscii(registeredName, "data.mix")) g_modified = true;
    return true;
}
