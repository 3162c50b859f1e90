// The component base's reflection: "ClassID" is the family's type key.
#include "game/components/GameObjectComponent.h"

#include "libs/genericlib/MetadataRegistration.h"

QEL_COMPONENT_CLASS_ID(GameObjectComponent, "GameObjectComponent")

ZUN_METADATA_DEFINE(GameObjectComponent, "GameObjectComponent")
{
    c.NoInstancer().StructId(ZUN::Hash64("GameObjectComponent"));
    c.StructIdProperty("ClassID");
    c.Getter("ClassID", &GameObjectComponent::GetClassIdValue);
}

bool GameObjectComponent::IsOfClass(uint64_t classId) const
{
    const uint64_t own = *GetClassId();
    if (own == classId) return true;
    // The registered class of this id knows its ancestors.
    const ZUN::Metadata::Class* cls = GetMetaClass()->FindSubclassByStructId(own);
    for (; cls; cls = cls->GetParent())
        if (cls->GetStructId() == classId) return true;
    return false;
}
