#include "libs/cameralib/core/FileList.h"

#include "libs/xmllib/XmlMetadataSerializer.h"

namespace cameralib {

ZUN_METADATA_DEFINE(FileCamera, "FileCamera") { c.Member("FileName", &FileCamera::FileName); }

ZUN_METADATA_DEFINE(FileList, "FileList") { c.Member("Files", &FileList::Files); }

FileList* LoadFileList(const char* path)
{
    if (!path) return nullptr;
    return static_cast<FileList*>(XmlMetadataSerializer().LoadObject(path, FileList::GetMetaClass()));
}

CXR_Camera::SXR_Params* LoadCameraRecord(const char* path)
{
    if (!path) return nullptr;
    return static_cast<CXR_Camera::SXR_Params*>(
        XmlMetadataSerializer().LoadObject(path, CXR_Camera::SXR_Params::GetMetaClass()));
}

} // namespace cameralib
