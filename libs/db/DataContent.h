// One data-content pack: the game's own data ("DEFAULT_CONTENT") or a downloadable pack,
// with its name, description and number. Bit (number modulo 32) of an owned-packs mask
// stands for the pack, and the available rallies follow the packs' numbers.
#pragma once
#include <cstdint>

#include "libs/db/TDataContentList.h"
#include "libs/text/TextEntry.h"

namespace DB {

class DataContent {
public:
    void LoadFromXml(const CXR_XmlElement* element);
    const ZUN::CObjectId& GetId() const { return m_oKey; }

    ZUN::CObjectId m_oKey;
    TextLib::TextEntry m_Name;
    TextLib::TextEntry m_Description;
    int32_t m_iOrderIndex = 0;
};

class DataContentList : public TDataContentList<DataContent> {
public:
    DataContentList() : TDataContentList(u"DataContent") {}
};

} // namespace DB
