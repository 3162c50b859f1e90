/*
 * Reads a list file in two passes, common definitions and then liveries, into local vectors. The
 * table is touched only once the liveries are known to fit, so a refused file leaves it as it was.
 */
#include "game3d/graphic_component/dressing/LiveryDefinitions.h"

#include "game3d/graphic_component/dressing/DressingListReader.h"

LiveryDefinitions* LiveryDefinitions::GetInstance()
{
    static LiveryDefinitions s_instance;
    return &s_instance;
}

bool LiveryDefinitions::Load(const char* path, std::string* error)
{
    std::vector<CCommonLiveryGfxZun> commons;
    if (!DressingList::ReadEntries(path, "CommonDefinitions", commons, error)) return false;
    std::vector<CLiveryGfxZun> entries;
    DressingList::ReadEntries(path, "Livery", entries, error);
    if (!HasRoomFor(entries.size(), path, "livery", error)) return false;
    for (const CCommonLiveryGfxZun& c : commons) AddCommon(c);
    for (const CLiveryGfxZun& e : entries) Add(e);
    return true;
}
