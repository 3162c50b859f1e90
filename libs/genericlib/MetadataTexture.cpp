// The class of texture members.
#include "libs/genericlib/MetadataTexture.h"

#include "libs/genericlib/MetadataClassRegistry.h"

namespace ZUN::Metadata {

Class* GetTexture2dClass()
{
    static Class* s_class = [] {
        ClassInitRecord record;
        // The member holds a pointer, so this is the pointer's size and not that of the texture.
        record.byteSize = uint32_t(sizeof(void*));
        record.name = "ITexture2d";
        Class* cls = MemNew<Class>(record);
        // After a failed allocation the static stays null and later calls return null too.
        if (cls) RegisterClass(cls);
        return cls;
    }();
    return s_class;
}

} // namespace ZUN::Metadata
