/*
 * Binds the configuration's three members to their names in the file and frees the heap objects
 * that the first two lead to.
 */
#include "game/race/trackobjects/CollidableObjectPropertyArray.h"

#include "libs/collisionlib/CollisionShapeProperties.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"

ZUN_METADATA_DEFINE(CollidableObjectPropertyArray, "CollidableObjectPropertyArray")
{
    c.Member("processorParameters", &CollidableObjectPropertyArray::processorParameters);
    c.Member("collidableObject", &CollidableObjectPropertyArray::collidableObject);
    c.Member("deformableManagerSettings", &CollidableObjectPropertyArray::deformableManagerSettings);
}

CollidableObjectPropertyArray::~CollidableObjectPropertyArray()
{
    for (CollidableProcessorParameters* p : processorParameters) MemDeleteObject(p);
    for (Physics::ObjectProperties& o : collidableObject) {
        MemDeleteObject(o.collisionShapeProperties);
        // The records are held by value and are destroyed with their array after this body, so
        // none keeps a dangling pointer until then.
        o.collisionShapeProperties = nullptr;
    }
}
