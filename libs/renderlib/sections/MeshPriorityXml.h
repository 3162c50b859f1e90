// The mesh-priority file: per model ("Car", "Driver", "Codriver") its logical groups of
// meshes, and per range of viewing angles the order in which groups of the models are
// drawn. Element and attribute names are the member names; repeated elements form arrays.
#pragma once
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "platform/engine/String.h"

namespace RenderLib {

struct MeshInfo {
    // The mesh whose forward axis defines the viewing angle.
    bool bReference = false;
    // A mesh name (in a logical group), or a logical group name (in a drawing order).
    ZUN::TString Name;
    ZUN_METADATA_DECLARE(MeshInfo);
};

struct MeshLogicalGroupInfo {
    ZUN::TString Name;
    ZUN::CGrowableArray<MeshInfo> Mesh;
    ZUN_METADATA_DECLARE(MeshLogicalGroupInfo);
};

struct ModelInfo {
    ZUN::TString Name;
    // The names the race's vehicles give this model's meshes (filled at race set-up).
    ZUN::CGrowableArray<ZUN::TString> Decorations;
    ZUN::CGrowableArray<MeshLogicalGroupInfo> MeshLogicalGroup;
    ZUN_METADATA_DECLARE(ModelInfo);
};

struct Angle {
    // Degrees; a range holds the angles strictly between its ends.
    float minAngle = 0.0f;
    float maxAngle = 0.0f;
    ZUN_METADATA_DECLARE(Angle);
};

struct GroupMeshes {
    ZUN::TString ModelName;
    // Logical group names of the model in drawing order (only the names are used).
    ZUN::CGrowableArray<MeshInfo> MeshLogicalGroupName;
    ZUN_METADATA_DECLARE(GroupMeshes);
};

struct GroupInfo {
    ZUN::TString szGroupName;
    ZUN::CGrowableArray<Angle> Angles;
    ZUN::CGrowableArray<GroupMeshes> Meshes;
    ZUN_METADATA_DECLARE(GroupInfo);
};

struct MeshPriorityXml {
    ZUN::CGrowableArray<ModelInfo> Model;
    ZUN::CGrowableArray<GroupInfo> Group;
    ZUN_METADATA_DECLARE(MeshPriorityXml);
};

} // namespace RenderLib
