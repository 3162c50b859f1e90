/*
 * Describes the vehicle lighting records to the metadata system, from the single dirt layer up
 * through the group of three layers to the whole record that contains them.
 */
#include "libs/renderlib/settings/VehicleLightingParameter.h"

namespace RenderLib {

ZUN_METADATA_DEFINE(DirtTransferFunction, "DirtTransferFunction")
{
    c.NoInstancer();
    c.Member("DiffuseLevel", &DirtTransferFunction::DiffuseLevel);
    c.Member("EnvLevel", &DirtTransferFunction::EnvLevel);
    c.Member("SpecularLevel", &DirtTransferFunction::SpecularLevel);
    c.Member("GlossinessLevel", &DirtTransferFunction::GlossinessLevel);
    c.Member("Alpha", &DirtTransferFunction::Alpha);
    c.Member("Hardness", &DirtTransferFunction::Hardness);
    c.Member("Color", &DirtTransferFunction::Color);
}

ZUN_METADATA_DEFINE(DirtParameters, "DirtParameters")
{
    c.NoInstancer();
    c.Member("Mud", &DirtParameters::Mud);
    c.Member("Dust", &DirtParameters::Dust);
    c.Member("Scratch", &DirtParameters::Scratch);
}

// ChangeCounter is left out on purpose of the keys, being a runtime count. A new field needs a
// line here to be reachable by name, and the key order differs from the struct, where Shadow
// precedes Dirt.
ZUN_METADATA_DEFINE(VehicleLightingParameter, "VehicleLightingParameter")
{
    c.NoInstancer();
    c.Member("Chassis", &VehicleLightingParameter::Chassis);
    c.Member("Glasses", &VehicleLightingParameter::Glasses);
    c.Member("Tyre", &VehicleLightingParameter::Tyre);
    c.Member("Dirt", &VehicleLightingParameter::Dirt);
    c.Member("Shadow", &VehicleLightingParameter::Shadow);
}

} // namespace RenderLib
