// Module and file presence checks for hosts of the launcher library.
#include "startdeck/core/ModuleChecks.h"

#include "startdeck/core/MessageBox.h"

#include "platform/engine/LocalFiles.h"
#include "platform/engine/ProcessQueries.h"
#include "platform/engine/String.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace Startdeck {

// Both checks give a yes or no and stop at the first failure, which they usually put in a message
// box; a null argument and a failed module query return false without one. The module check cuts
// the caller's list into names and looks each one up among the process's module names.
bool CheckForLoadedModules(unsigned processId, char* moduleList)
{
    if (!moduleList) return false;
    std::vector<std::string> modules;
    if (!ZUN::LoadedModuleFileNames(processId, modules, nullptr)) return false;

    std::vector<char*> wanted;
    for (char* p = moduleList;;) {
        char* sep = std::strchr(p, ';');
        // The names stay in the caller's buffer, so it must be writable. "a.dll;;b.dll" gives two
        // names, as empty pieces are skipped; an empty list leaves nothing to miss and passes.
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
    std::string folder, error;
    if (!ZUN::CurrentLocalFolder(folder, &error)) {
        ShowMessageBox("Cannot look for [" + std::string(fileName) + "]: " + error + "!");
        return false;
    }
    if (folder.empty() || folder.back() != '/') folder.push_back('/');
    if (ZUN::LocalPathExists(folder + fileName)) return true;
    ShowMessageBox(std::string("Filename [") + fileName + "] not found at path [" + folder + "]!");
    return false;
}

} // namespace Startdeck
