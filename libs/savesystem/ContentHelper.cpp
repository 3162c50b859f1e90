#include "libs/savesystem/ContentHelper.h"

#include <atomic>

namespace {
std::atomic<ContentHelper*> g_helper{nullptr};
}

ContentHelper* ContentHelper::GetInstance()
{
    return g_helper.load();
}

void ContentHelper::SetInstance(ContentHelper* helper)
{
    g_helper.store(helper);
}

int32_t ContentHelper::ScanPackages()
{
    ContentHelper* helper = GetInstance();
    return helper ? helper->ScanFolders() : 0;
}
