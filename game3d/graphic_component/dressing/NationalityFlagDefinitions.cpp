/*
 * Gathers a file's common definitions and flags in local vectors and appends both to the table
 * only after the room check.
 */
#include "game3d/graphic_component/dressing/NationalityFlagDefinitions.h"

#include "game3d/graphic_component/dressing/DressingListReader.h"

NationalityFlagDefinitions* NationalityFlagDefinitions::GetInstance()
{
    static NationalityFlagDefinitions s_instance;
    return &s_instance;
}

bool NationalityFlagDefinitions::Load(const char* path, std::string* error)
{
    std::vector<CCommonNationalityFlagGfxZun> commons;
    if (!DressingList::ReadEntries(path, "CommonDefinitions", commons, error)) return false;
    std::vector<CNationalityFlagGfxZun> entries;
    DressingList::ReadEntries(path, "NationalityFlag", entries, error);
    // The whole batch is checked at once: Add refuses single entries, which would leave a file
    // half taken.
    if (!HasRoomFor(entries.size(), path, "nationality flag", error)) return false;
    for (const CCommonNationalityFlagGfxZun& c : commons) AddCommon(c);
    for (const CNationalityFlagGfxZun& e : entries) Add(e);
    return true;
}
