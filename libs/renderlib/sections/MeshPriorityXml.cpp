/*
 * Describes the mesh-priority structures to the metadata system by tying a text name to each
 * listed member. The XML reader is given the root's metaclass and fills the record from these
 * descriptions. A member left out here would be unknown to the metadata, so a new field needs its
 * own entry.
 */
#include "libs/renderlib/sections/MeshPriorityXml.h"

namespace RenderLib {

ZUN_METADATA_DEFINE(MeshInfo, "MeshInfo")
{
    c.Member("bReference", &MeshInfo::bReference);
    c.Member("Name", &MeshInfo::Name);
}

ZUN_METADATA_DEFINE(MeshLogicalGroupInfo, "MeshLogicalGroupInfo")
{
    c.Member("Name", &MeshLogicalGroupInfo::Name);
    c.Member("Mesh", &MeshLogicalGroupInfo::Mesh);
}

ZUN_METADATA_DEFINE(ModelInfo, "ModelInfo")
{
    c.Member("Name", &ModelInfo::Name);
    c.Member("Decorations", &ModelInfo::Decorations);
    c.Member("MeshLogicalGroup", &ModelInfo::MeshLogicalGroup);
}

ZUN_METADATA_DEFINE(Angle, "Angle")
{
    c.Member("minAngle", &Angle::minAngle);
    c.Member("maxAngle", &Angle::maxAngle);
}

ZUN_METADATA_DEFINE(GroupMeshes, "GroupMeshes")
{
    c.Member("ModelName", &GroupMeshes::ModelName);
    c.Member("MeshLogicalGroupName", &GroupMeshes::MeshLogicalGroupName);
}

ZUN_METADATA_DEFINE(GroupInfo, "GroupInfo")
{
    c.Member("szGroupName", &GroupInfo::szGroupName);
    c.Member("Angles", &GroupInfo::Angles);
    c.Member("Meshes", &GroupInfo::Meshes);
}

// The root type, whose metaclass MeshPriorityTable passes to the reader and uses to destroy the
// record.
ZUN_METADATA_DEFINE(MeshPriorityXml, "MeshPriorityXml")
{
    c.Member("Model", &MeshPriorityXml::Model);
    c.Member("Group", &MeshPriorityXml::Group);
}

} // namespace RenderLib
