// Module and file presence checks for hosts of the launcher library.
#include "startdeck/core/ModuleChecks.h"

#include "startdeck/core/FileStore.h"
#include "startdeck/core/MessageBox.h"

#include "platform/engine/String.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Startdeck {

namespace {

constexpr size_t kModulePathLimit = 2048;

// The file names of everything mapped from a file into the process.
bool MappedFileNames(unsigned processId, std::set<std::string>& names)
{
    std::vector<uint8_t> bytes;
    std::string path = "/proc/" + std::to_string(processId) + "/maps";
    if (ReadWholeFile(path, bytes, 16 << 20, nullptr, nullptr) != ReadResult::Read) return false;
    std::string text(bytes.begin(), bytes.end());
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        size_t slash = line.find('/');
        if (slash == std::string::npos) continue;
        std::string file = line.substr(slash);
        const std::string deleted = " (deleted)";
        if (file.size() > deleted.size() && file.compare(file.size() - deleted.size(), deleted.size(), deleted) == 0)
            file.resize(file.size() - deleted.size());
        names.insert(file.substr(file.rfind('/') + 1));
    }
    return !names.empty();
}

} // namespace

bool CheckForLoadedModules(unsigned processId, char* moduleList)
{
    if (!moduleList) return false;
    std::set<std::string> modules;
    if (!MappedFileNames(processId, modules)) return false;

    std::vector<char*> wanted;
    for (char* p = moduleList;;) {
        char* sep = std::strchr(p, ';');
        if (sep) *sep = '\0';
        if (*p) wanted.push_back(p);
        if (!sep) break;
        p = sep + 1;
    }
    for (const char* name : wanted) {
        const bool found = std::any_of(modules.begin(), modules.end(),
                                       [name](const std::string& m) { return ZUN::EqualsNoCaseAscii(m, name); });
        if (!found) {
            ShowMessageBox(std::string("Error Module : ") + name + " not loaded!");
            return false;
        }
    }
    return true;
}

bool CheckForModulePresence(const char* fileName)
{
    if (!fileName) return false;
    std::vector<char> cwd(kModulePathLimit);
    if (!::getcwd(cwd.data(), cwd.size())) {
        ShowMessageBox("Allocation error!");
        return false;
    }
    std::string folder = cwd.data();
    if (folder.empty() || folder.back() != '/') folder.push_back('/');
    std::string path = folder + fileName;
    struct stat st {};
    if (path.size() < kModulePathLimit && ::stat(path.c_str(), &st) == 0) return true;
    ShowMessageBox(std::string("Filename [") + fileName + "] not found at path [" + folder + "]!");
    return false;
}

} // namespace Startdeck
