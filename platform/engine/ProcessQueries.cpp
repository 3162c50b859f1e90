// Process queries on Linux, through /proc.
#include "platform/engine/ProcessQueries.h"

#include "platform/engine/LocalFiles.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sys/resource.h>
#include <unistd.h>
#include <cstdint>

namespace ZUN {

namespace {

constexpr size_t kProcFileLimit = size_t(16) << 20;

} // namespace

bool LoadedModuleFileNames(unsigned processId, std::vector<std::string>& names, std::string* error)
{
    names.clear();
    std::vector<uint8_t> bytes;
    const std::string path = "/proc/" + std::to_string(processId) + "/maps";
    switch (ReadLocalFile(path, bytes, kProcFileLimit, nullptr, error)) {
    case LocalReadStatus::Missing:
        if (error) *error = "no process " + std::to_string(processId);
        return false;
    case LocalReadStatus::Failed:
        return false;
    case LocalReadStatus::Read:
        break;
    }
    const std::string text(bytes.begin(), bytes.end());
    const std::string deleted = " (deleted)";
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        // The mapped file's path is the last field and the only one holding a '/'.
        const size_t slash = text.find('/', start);
        if (slash < end) {
            std::string file = text.substr(slash, end - slash);
            if (file.size() > deleted.size() &&
                file.compare(file.size() - deleted.size(), deleted.size(), deleted) == 0)
                file.resize(file.size() - deleted.size());
            std::string name = file.substr(file.rfind('/') + 1);
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
        }
        start = end + 1;
    }
    if (names.empty()) {
        if (error) *error = "process " + std::to_string(processId) + " has no mapped files";
        return false;
    }
    return true;
}

std::vector<std::string> ProcessArguments()
{
    std::vector<uint8_t> bytes;
    std::vector<std::string> args;
    if (ReadLocalFile("/proc/self/cmdline", bytes, size_t(1) << 20, nullptr, nullptr) != LocalReadStatus::Read)
        return args;
    std::string current;
    bool first = true;
    for (uint8_t b : bytes) {
        if (b != 0) {
            current.push_back(char(b));
            continue;
        }
        if (!first) args.push_back(current);
        first = false;
        current.clear();
    }
    return args;
}

std::string ExecutableFolder()
{
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return std::string();
    std::string full(path, size_t(n));
    const size_t slash = full.rfind('/');
    return slash == std::string::npos ? std::string() : full.substr(0, slash == 0 ? 1 : slash);
}

bool IsDebuggerAttached()
{
    // A traced process names its tracer in its status; 0 means none.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("TracerPid:", 0) == 0) return std::atoi(line.c_str() + 10) != 0;
    return false;
}

bool SetCurrentFolder(const std::string& folder, std::string* error)
{
    if (chdir(folder.c_str()) == 0) return true;
    if (error) *error = "cannot make " + folder + " the working folder: " + std::strerror(errno);
    return false;
}

size_t PeakResidentBytes()
{
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return size_t(usage.ru_maxrss) * 1024u; // kilobytes on Linux
}

} // namespace ZUN
