/*
 * Reads sponsors in the same order as the other flat lists: common definitions, entries, room
 * check, then the appends. Both early returns come before the first append, so a refused file
 * changes nothing in the table.
 */
#include "game3d/graphic_component/dressing/SponsorDefinitions.h"

#include "game3d/graphic_component/dressing/DressingListReader.h"

SponsorDefinitions* SponsorDefinitions::GetInstance()
{
    static SponsorDefinitions s_instance;
    return &s_instance;
}

bool SponsorDefinitions::Load(const char* path, std::string* error)
{
    std::vector<CCommonSponsorGfxZun> commons;
    if (!DressingList::ReadEntries(path, "CommonDefinitions", commons, error)) return false;
    std::vector<CSponsorGfxZun> entries;
    DressingList::ReadEntries(path, "Sponsor", entries, error);
    if (!HasRoomFor(entries.size(), path, "sponsor", error)) return false;
    for (const CCommonSponsorGfxZun& c : commons) AddCommon(c);
    for (const CSponsorGfxZun& e : entries) Add(e);
    return true;
}
