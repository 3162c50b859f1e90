// A browsable save package: which package, which of an instance's files make its preview
// (header) and its full content (body), and the save flows that count, list, load and delete.
#pragma once
#include <cstdint>
#include <map>

#include "libs/contentbrowser/ContentCategory.h"

class SaveCategory : public ContentCategory {
public:
    // One file of a package instance as the category reads it.
    struct StructureItem {
        ZUN::CObjectId id;         // the file's id in the package
        ZUN::CObjectId type;       // "String", "WString", "RawBuffer" or "Metadata"
        ZUN::CObjectId customType; // the reflected class of a "Metadata" file
        uint64_t maxSize = 0;      // bytes (wide characters for "WString")
    };
    using Structure = std::map<ZUN::CObjectId, StructureItem>;

    // The base keys, then "PackageId", "HeaderStructure", "BodyStructure" and the flows.
    void LoadConfig(const CXR_XmlElement& element) override;

    const ZUN::CObjectId& GetPackageId() const { return m_packageId; }
    const Structure& GetHeaderStructure() const { return m_header; }
    const Structure& GetBodyStructure() const { return m_body; }
    const ZUN::CObjectId& GetEnumFlow() const { return m_enumFlow; }
    const ZUN::CObjectId& GetLoadFlow() const { return m_loadFlow; }
    const ZUN::CObjectId& GetCountFlow() const { return m_countFlow; }
    const ZUN::CObjectId& GetDeleteFlow() const { return m_deleteFlow; }

private:
    ZUN::CObjectId m_packageId;
    Structure m_header;
    Structure m_body;
    ZUN::CObjectId m_enumFlow;
    ZUN::CObjectId m_loadFlow;
    ZUN::CObjectId m_countFlow;
    ZUN::CObjectId m_deleteFlow;
};
