// The text keys no dictionary holds, each told once.
#include "libs/text/MissingTextKeys.h"

#include <cstdio>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "libs/genericlib/ReportSink.h"

namespace {

std::mutex s_lock;
std::unordered_map<uint64_t, std::string> s_names;
std::unordered_set<uint64_t> s_told;
std::vector<std::string> s_kept;

std::string NameLocked(const ZUN::CObjectId& id)
{
    const auto found = s_names.find(id.Get64());
    if (found != s_names.end()) return found->second;
    char hex[20];
    std::snprintf(hex, sizeof hex, "#%016llx", static_cast<unsigned long long>(id.Get64()));
    return hex;
}

} // namespace

void MissingTextKeys::NoteName(const char* name)
{
    if (!name || !*name) return;
    const ZUN::CObjectId id{std::string_view(name)};
    std::lock_guard<std::mutex> guard(s_lock);
    if (s_names.size() >= kMaxNames) return;
    s_names.try_emplace(id.Get64(), name);
}

void MissingTextKeys::Report(const ZUN::CObjectId& id, const char* where)
{
    if (id.IsEmpty()) return;
    std::string line;
    {
        std::lock_guard<std::mutex> guard(s_lock);
        if (s_told.size() >= kMaxNames || !s_told.insert(id.Get64()).second) return;
        const std::string name = NameLocked(id);
        if (s_kept.size() < kMaxKept) s_kept.push_back(name);
        line = "the text key " + name + " is in no dictionary" + (where && *where ? std::string(" (") + where + ")" : "");
    }
    ReportSink::Send("texts", line);
}

std::vector<std::string> MissingTextKeys::Get()
{
    std::lock_guard<std::mutex> guard(s_lock);
    return s_kept;
}

void MissingTextKeys::Clear()
{
    std::lock_guard<std::mutex> guard(s_lock);
    s_told.clear();
    s_kept.clear();
}

std::string MissingTextKeys::NameOf(const ZUN::CObjectId& id)
{
    std::lock_guard<std::mutex> guard(s_lock);
    return NameLocked(id);
}
