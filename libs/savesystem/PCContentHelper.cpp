// The PC's packages: the folders under "DLC", loaded in listing order.
#include "libs/savesystem/PCContentHelper.h"

#include "platform/engine/FilePaths.h"
#include "platform/engine/String.h"

PCContentHelper* PCContentHelper::GetInstance()
{
    // Lives as long as the process, like the other platform managers.
    static PCContentHelper* s_helper = [] {
        auto* helper = new PCContentHelper();
        ContentHelper::SetInstance(helper);
        return helper;
    }();
    return s_helper;
}

PCContentHelper::~PCContentHelper()
{
    if (ContentHelper::GetInstance() == this) ContentHelper::SetInstance(nullptr);
}

int32_t PCContentHelper::ScanFolders()
{
    if (!m_installed.empty()) UnloadAll();
    if (m_bRescanNeeded && m_bEnabled) {
        m_folders.clear();
        ZUN::ListSubfolders(m_root.c_str(), m_folders); // no folder: nothing to load
        m_bRescanNeeded = false;
    }
    return int32_t(m_folders.size());
}

bool PCContentHelper::LoadAll(ILoadResult* listener)
{
    if (!IsLoading()) return false;
    if (m_bRescanNeeded) ScanFolders();
    for (const std::string& folder : m_folders) {
        LoadResult result;
        // The folder's name as listed, kept to the result's room.
        const std::u16string wide = ZUN::Utf8ToUtf16(folder);
        for (size_t i = 0; i < wide.size() && i < kFolderLength; ++i) result.folder[i] = wide[i];
        Package package;
        package.verify = true;
        LoadPackage(package, m_root + "\\" + folder, result);
        if (listener) listener->OnPackageResult(result);
    }
    return true;
}
