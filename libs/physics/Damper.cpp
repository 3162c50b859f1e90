// The damper family's root record and the copy rule the suspensions use.
#include "libs/physics/Damper.h"

#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "platform/engine/Hash.h"

namespace Physics {

ZUN_METADATA_DEFINE(Damper::Properties, "Physics::Damper::Properties")
{
    c.StructIdProperty("type");
    // GetClassId is virtual, so a concrete record reports its own law here.
    c.Getter("type", &Damper::Properties::GetClassId);
    c.Member("fCompressionMaxForce", &Damper::Properties::fCompressionMaxForce);
    c.Member("fReboundMaxForce", &Damper::Properties::fReboundMaxForce);
}

uint64_t Damper::Properties::GetClassId() const { return ZUN::Hash64("Damper::Properties"); }

// The destination may be deleted, so the caller must keep the returned pointer in place of the old
// one. Null comes back when no record could be created.
Damper::Properties* Damper::CloneProperties(const Properties& source, Properties* destination)
{
    // Records of the same law are reused and keep their address; otherwise the null destination
    // makes CloneInto create one.
    if (destination && destination->GetClassId() != source.GetClassId()) {
        MemDeleteObject(destination);
        destination = nullptr;
    }
    Properties* result = source.CloneInto(destination);
    if (result) {
        // The limits belong to the root record and are set here whatever the law's own CloneInto
        // copies.
        result->fCompressionMaxForce = source.fCompressionMaxForce;
        result->fReboundMaxForce = source.fReboundMaxForce;
    }
    return result;
}

} // namespace Physics
