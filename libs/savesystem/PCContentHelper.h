// The PC's downloadable-content helper: the package folders are the sub-folders of "DLC"
// under the installation folder.
#pragma once
#include <string>
#include <vector>

#include "libs/savesystem/ContentHelper.h"

class PCContentHelper : public ContentHelper {
public:
    // The process's helper, made and registered on the first call (null when it cannot be).
    static PCContentHelper* GetInstance();

    // `root` is the game path of the folder holding the packages ("DLC").
    explicit PCContentHelper(std::string root = "DLC") : m_root(std::move(root)) {}
    ~PCContentHelper() override;

    int32_t ScanFolders() override;
    bool LoadAll(ILoadResult* listener) override;
    const std::vector<std::string>& GetFolders() const { return m_folders; }

private:
    std::string m_root;
    std::vector<std::string> m_folders;
};
