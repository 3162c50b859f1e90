// The text keys no dictionary holds, each told once.
#include "libs/text/MissingTextKeys.h"

#include <cstdio>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "libs/genericlib/ReportSink.h"

namespace {

// Made on first use: a text entry of another file's static data notes its name while the
// program's statics are still being made, in whatever order the loader runs them.
struct Keys {
    std::mutex lock;
    std::unordered_map<uint64_t, std::string> names;
    std::unordered_set<uint64_t> told;
    std::vector<std::string> kept;
};

Keys& TheKeys()
{
    static Keys keys;
    return keys;
}

// The caller must hold the lock. One thread cannot take a std::mutex twice, so Report and NameOf
// lock first and share this unlocked look-up.
std::string NameLocked(const ZUN::CObjectId& id)
{
    const Keys& keys = TheKeys();
    const auto found = keys.names.find(id.Get64());
    if (found != keys.names.end()) return found->second;
    char hex[20];
    // The mark, 16 digits and the ending zero take 18 of the 20 characters.
    std::snprintf(hex, sizeof hex, "#%016llx", static_cast<unsigned long long>(id.Get64()));
    return hex;
}

} // namespace

void MissingTextKeys::NoteName(const char* name)
{
    if (!name || !*name) return;
    const ZUN::CObjectId id{std::string_view(name)};
    Keys& keys = TheKeys();
    std::lock_guard<std::mutex> guard(keys.lock);
    // Once the table is full new names are dropped, and their keys are told by id.
    if (keys.names.size() >= kMaxNames) return;
    keys.names.try_emplace(id.Get64(), name);
}

void MissingTextKeys::Report(const ZUN::CObjectId& id, const char* where)
{
    if (id.IsEmpty()) return;
    std::string line;
    {
        Keys& keys = TheKeys();
        std::lock_guard<std::mutex> guard(keys.lock);
        // The insert is also the test for a repeat, so checking and marking are one step under the
        // lock. With 65536 keys told, further ones are dropped.
        if (keys.told.size() >= kMaxNames || !keys.told.insert(id.Get64()).second) return;
        const std::string name = NameLocked(id);
        // Past 1024 kept names a key is still sent below, but Get does not list it.
        if (keys.kept.size() < kMaxKept) keys.kept.push_back(name);
        line = "the text key " + name + " is in no dictionary" + (where && *where ? std::string(" (") + where + ")" : "");
    }
    // Sent after the lock is released, so a receiver that calls back into this class does not
    // deadlock.
    ReportSink::Send("texts", line);
}

std::vector<std::string> MissingTextKeys::Get()
{
    Keys& keys = TheKeys();
    std::lock_guard<std::mutex> guard(keys.lock);
    return keys.kept;
}

void MissingTextKeys::Clear()
{
    Keys& keys = TheKeys();
    std::lock_guard<std::mutex> guard(keys.lock);
    // The remembered names stay, so a key told again after this still has its name.
    keys.told.clear();
    keys.kept.clear();
}

std::string MissingTextKeys::NameOf(const ZUN::CObjectId& id)
{
    Keys& keys = TheKeys();
    std::lock_guard<std::mutex> guard(keys.lock);
    return NameLocked(id);
}
