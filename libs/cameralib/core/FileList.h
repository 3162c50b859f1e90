// Camera record files: one file holds a camera, a set with its entries or a manager's tree,
// its member names the element names; a file list names further camera files to append to
// a set.
#pragma once
#include "libs/cameralib/core/Camera.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "platform/engine/String.h"

namespace cameralib {

struct FileCamera {
    ZUN::TString FileName;
    ZUN_METADATA_DECLARE(FileCamera);
};

struct FileList {
    ZUN::CGrowableArray<FileCamera> Files;
    ZUN_METADATA_DECLARE(FileList);
};

// The file list in the file, or null when it cannot be read (the caller owns it).
FileList* LoadFileList(const char* path);
// The camera record in the file, of the class the file names, or null (the caller owns it).
// Per-model entries of game cameras that hold no record, or a record of another camera
// kind, are dropped, each with a line in `problems` when given.
CXR_Camera::SXR_Params* LoadCameraRecord(const char* path, ZUN::CGrowableArray<ZUN::TString>* problems = nullptr);

// The same check on a record tree read by other means (sets are walked to their entries).
void DropForeignModelParams(CXR_Camera::SXR_Params* record, ZUN::CGrowableArray<ZUN::TString>* problems);

} // namespace cameralib
