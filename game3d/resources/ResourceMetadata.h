// The records of the two description files: "Data\ResourceDescriptors.xml" (what resource
// types exist and which files make them) and "Data/ResourceSetQEL.xml" (which resources
// each game situation keeps, and how one set follows another), and the loaders of the
// single records the imports read.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/SortedIdMap.h"
#include "libs/zunutils/LegacyParticleRecords.h"
#include "platform/engine/String.h"

namespace ResourceManagement {

struct FileDescriptor {
    ZUN::CObjectId m_oLabel;
    ZUN::TString m_szPath; // may name request parameters in square brackets
    bool m_bIsTexture = false;
    bool m_bKeepLights = false;
    ZUN_METADATA_DECLARE(FileDescriptor);
};

struct ResourceComponent {
    ZUN::CObjectId m_oType;
    ZUN_METADATA_DECLARE(ResourceComponent);
};

struct ResourceMetadata {
    ZUN::TString m_szType;
    ZUN::TString m_szParams;
    ZUN::CObjectId m_oCommandId; // the empty id selects the file-loading work
    ZUN::CGrowableArray<FileDescriptor> m_aFiles;
    ZUN::CGrowableArray<ResourceComponent> m_aComponents;
    ZUN_METADATA_DECLARE(ResourceMetadata);
};

struct ResourceListMetadata {
    ZUN::CGrowableArray<ResourceMetadata> m_aResources;
    ZUN_METADATA_DECLARE(ResourceListMetadata);
};

struct ResourceInSetMetadata {
    ZUN::TString m_szType;
    ZUN::TString m_szMultiplicity; // empty: exactly one
    ZUN::CObjectId m_oRemoveBehaviour;
    ZUN_METADATA_DECLARE(ResourceInSetMetadata);
};

struct ResourceSetMetadata {
    ZUN::CObjectId m_oId;
    ZUN::CGrowableArray<ResourceInSetMetadata> m_aResources;
    ZUN::TString m_szDependsOn;
    ZUN::CGrowableArray<ResourceSetMetadata> m_aSets;
    ZUN_METADATA_DECLARE(ResourceSetMetadata);
};

struct OperationMetadata {
    ZUN::CObjectId m_oFrom;
    ZUN::CObjectId m_oTo;
    ZUN::CObjectId m_oOperator;
    ZUN_METADATA_DECLARE(OperationMetadata);
};

struct SetMetadata {
    ZUN::CGrowableArray<ResourceSetMetadata> m_aSets;
    ZUN::CGrowableArray<OperationMetadata> m_aOperations;
    ZUN_METADATA_DECLARE(SetMetadata);
};

// Frees a record the way its class's instancer made it.
struct MetadataRecordDeleter {
    template <typename T>
    void operator()(T* record) const
    {
        if (record) T::GetMetaClass()->GetInstancer()->Destroy(record);
    }
};
template <typename T>
using MetadataRecordPtr = std::unique_ptr<T, MetadataRecordDeleter>;

// The records read from the files; null when the file cannot be loaded.
MetadataRecordPtr<ResourceListMetadata> LoadResourceList(const char* fileName);
MetadataRecordPtr<SetMetadata> LoadSetData(const char* fileName);
// The particle records the particle imports read, one a file; null, with the reason in
// `error` when given, when the file cannot be loaded or a value is refused.
MetadataRecordPtr<ZUN_SLegacyPSystem> LoadLegacyParticleSystem(const char* fileName, std::string* error = nullptr);
MetadataRecordPtr<ZUN_SLegacyPType> LoadLegacyParticleType(const char* fileName, std::string* error = nullptr);

} // namespace ResourceManagement

// Timings the profiler keeps per id; registered for the tools, read by nothing here.
struct MetaProfiler {
    struct ProfileItem {
        ZUN::CObjectId m_oName;
        int32_t m_iTime = 0;
        ZUN_METADATA_DECLARE(ProfileItem);
    };
    SortedIdMap<ProfileItem> m_mItems;
    ZUN_METADATA_DECLARE(MetaProfiler);
};
