/*
 * Reads file lists and camera records from XML through their reflected classes, and clears game
 * cameras of model entries that do not fit, down through nested sets.
 */
#include "libs/cameralib/core/FileList.h"

#include "libs/cameralib/cameras/GameCamera.h"
#include "libs/cameralib/core/CameraSet.h"
#include "libs/xmllib/XmlMetadataSerializer.h"

namespace cameralib {

ZUN_METADATA_DEFINE(FileCamera, "FileCamera") { c.Member("FileName", &FileCamera::FileName); }

ZUN_METADATA_DEFINE(FileList, "FileList") { c.Member("Files", &FileList::Files); }

FileList* LoadFileList(const char* path)
{
    if (!path) return nullptr;
    // A failed load gives null, which the cast passes on.
    return static_cast<FileList*>(XmlMetadataSerializer().LoadObject(path, FileList::GetMetaClass()));
}

CXR_Camera::SXR_Params* LoadCameraRecord(const char* path, ZUN::CGrowableArray<ZUN::TString>* problems)
{
    if (!path) return nullptr;
    auto* record = static_cast<CXR_Camera::SXR_Params*>(
        XmlMetadataSerializer().LoadObject(path, CXR_Camera::SXR_Params::GetMetaClass()));
    // Done before the caller sees the record; a null record is let through.
    DropForeignModelParams(record, problems);
    return record;
}

void DropForeignModelParams(CXR_Camera::SXR_Params* record, ZUN::CGrowableArray<ZUN::TString>* problems)
{
    if (!record) return;
    if (auto* game = dynamic_cast<CXR_GameCamera::SXR_Params*>(record)) game->DropForeignModelParams(problems);
    // A set can hold further sets, so the walk recurses; null entries return at once.
    if (auto* set = dynamic_cast<CXR_CameraSet::SXR_Params*>(record))
        for (CXR_Camera::SXR_Params* entry : set->psCameras) DropForeignModelParams(entry, problems);
}

} // namespace cameralib
