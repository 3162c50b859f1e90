/*
 * Binds the fields of the description records to the names they have in XML, then reads whole
 * files into those records. The public loaders all go through LoadRecord, which takes the class
 * from the record type, lets XmlMetadataSerializer build the object and returns it in a pointer
 * whose deleter goes back to the same class. A new field needs its own Member call here as well as
 * its declaration in the header.
 */
#include "game3d/resources/ResourceMetadata.h"

#include "libs/xmllib/XmlMetadataSerializer.h"

namespace ResourceManagement {

// Three records share the element name "Resource"; they are reached only through the
// array members that hold them, so their class names only need to be distinct.
ZUN_METADATA_DEFINE(FileDescriptor, "FileDescriptor")
{
    c.Member("Label", &FileDescriptor::m_oLabel);
    c.Member("Path", &FileDescriptor::m_szPath);
    c.Member("IsTexture", &FileDescriptor::m_bIsTexture);
    c.Member("KeepLights", &FileDescriptor::m_bKeepLights);
}

ZUN_METADATA_DEFINE(ResourceComponent, "ResourceManagement::ResourceComponent")
{
    c.Member("Type", &ResourceComponent::m_oType);
}

ZUN_METADATA_DEFINE(ResourceMetadata, "Resource")
{
    c.Member("Type", &ResourceMetadata::m_szType);
    c.Member("Params", &ResourceMetadata::m_szParams);
    c.Member("CommandId", &ResourceMetadata::m_oCommandId);
    c.Member("File", &ResourceMetadata::m_aFiles);
    c.Member("Resource", &ResourceMetadata::m_aComponents);
}

ZUN_METADATA_DEFINE(ResourceListMetadata, "Resources")
{
    c.Member("Resource", &ResourceListMetadata::m_aResources);
}

ZUN_METADATA_DEFINE(ResourceInSetMetadata, "ResourceManagement::ResourceInSetMetadata")
{
    c.Member("Type", &ResourceInSetMetadata::m_szType);
    c.Member("Multiplicity", &ResourceInSetMetadata::m_szMultiplicity);
    c.Member("RemoveBehaviour", &ResourceInSetMetadata::m_oRemoveBehaviour);
}

ZUN_METADATA_DEFINE(ResourceSetMetadata, "ResourceSet")
{
    c.Member("Id", &ResourceSetMetadata::m_oId);
    c.Member("Resource", &ResourceSetMetadata::m_aResources);
    c.Member("DenpendsOn", &ResourceSetMetadata::m_szDependsOn);
    // Sets nest: the array's element type is this same record, so the members above apply at every
    // depth.
    c.Member("ResourceSet", &ResourceSetMetadata::m_aSets);
}

ZUN_METADATA_DEFINE(OperationMetadata, "Operation")
{
    c.Member("From", &OperationMetadata::m_oFrom);
    c.Member("To", &OperationMetadata::m_oTo);
    c.Member("Operator", &OperationMetadata::m_oOperator);
}

ZUN_METADATA_DEFINE(SetMetadata, "SetData")
{
    c.Member("ResourceSet", &SetMetadata::m_aSets);
    c.Member("Operation", &SetMetadata::m_aOperations);
}

namespace {

template <typename T>
MetadataRecordPtr<T> LoadRecord(const char* fileName, std::string* error = nullptr)
{
    const ZUN::Metadata::Class* cls = T::GetMetaClass();
    // The instancer is checked before anything is read because MetadataRecordDeleter later calls
    // it without a check.
    if (!fileName || !cls || !cls->GetInstancer()) {
        // With both the name and the class missing, the message tells of the name.
        if (error) *error = fileName ? "no record class to read into" : "no file named";
        return nullptr;
    }
    XmlMetadataSerializer reader;
    // The cast holds because cls came from T itself, and the record is owned from here on, so
    // every return below frees or hands it over.
    MetadataRecordPtr<T> record(static_cast<T*>(reader.LoadObject(fileName, cls)));
    // On success the error text keeps whatever it held, so callers must test the returned pointer
    // and not the text.
    if (!record && error) {
        *error = std::string(fileName) + ": " + (reader.GetError().empty() ? "cannot be read" : reader.GetError());
    }
    return record;
}

} // namespace

MetadataRecordPtr<ResourceListMetadata> LoadResourceList(const char* fileName)
{
    // No error text is asked for, so a failed load shows only as null.
    return LoadRecord<ResourceListMetadata>(fileName);
}

MetadataRecordPtr<SetMetadata> LoadSetData(const char* fileName) { return LoadRecord<SetMetadata>(fileName); }

MetadataRecordPtr<ZUN_SLegacyPSystem> LoadLegacyParticleSystem(const char* fileName, std::string* error)
{
    return LoadRecord<ZUN_SLegacyPSystem>(fileName, error);
}

MetadataRecordPtr<ZUN_SLegacyPType> LoadLegacyParticleType(const char* fileName, std::string* error)
{
    return LoadRecord<ZUN_SLegacyPType>(fileName, error);
}

} // namespace ResourceManagement

// Defined outside the namespace because MetaProfiler is declared at global scope.
ZUN_METADATA_DEFINE(MetaProfiler::ProfileItem, "MetaProfiler::ProfileItem")
{
    c.Member("Name", &MetaProfiler::ProfileItem::m_oName);
    c.Member("Time", &MetaProfiler::ProfileItem::m_iTime);
}

ZUN_METADATA_DEFINE(MetaProfiler, "MetaProfiler")
{
    c.Member("Items", &MetaProfiler::m_mItems);
}
