// The reflection runtime described by itself, so that metadata can be loaded from data
// and inspected through the same machinery as any other structure.
#include "libs/genericlib/MetadataRegistration.h"

namespace ZUN::Metadata {

ZUN_METADATA_DEFINE(Class, "Class")
{
    c.NoInstancer();
    // The array is described together with the member that holds its element count, as the pointer
    // alone does not tell how many properties follow it.
    c.DynArray("pasProperties", &Class::m_pasProperties, &Class::m_iPropertyCount);
    c.Member("psParent", &Class::m_psParent);
    c.Member("szStructIDProperty", &Class::m_szStructIDProperty);
    c.Member("hStructID", &Class::m_hStructID);
    c.Member("psSubclassList", &Class::m_psSubclassList);
}

ZUN_METADATA_DEFINE(Property, "Property")
{
    c.Member("szName", &Property::szName);
    c.Member("eType", &Property::eType);
    c.Member("iOffset", &Property::iOffset);
    c.Member("psStruct", &Property::psStruct);
    c.Member("iCountOffset", &Property::iCountOffset);
    c.Member("psEnum", &Property::psEnum);
    c.Member("iCardinality", &Property::iCardinality);
    c.Member("bIdentifier", &Property::bIdentifier);
    c.Member("bPointer", &Property::bPointer);
    c.Member("bDynamicArray", &Property::bDynamicArray);
}

ZUN_METADATA_DEFINE(XmlEnum, "XmlEnum")
{
    c.DynArray("pasEnumItems", &XmlEnum::pasEnumItems, &XmlEnum::iItemCount);
}

ZUN_METADATA_DEFINE(XmlEnumItem, "XmlEnumItem")
{
    c.Member("szName", &XmlEnumItem::szName);
    c.Member("iValue", &XmlEnumItem::iValue);
}

// The results are dropped because the calls matter for their first-use effect:
// GetObjectIdTypeHandler, for one, builds its handler and enters it in the class table, and later
// calls return that same object.
void RegisterBuiltInClasses()
{
    Class::GetMetaClass();
    Property::GetMetaClass();
    XmlEnum::GetMetaClass();
    XmlEnumItem::GetMetaClass();
    // Both end codes are included and each value between them is passed on, so the codes must stay
    // contiguous. The counter is an int because the enumeration has no increment of its own.
    for (int code = kTypeInteger; code <= kTypeBlock16; ++code) GetValueClassForTypeCode(PropertyTypeCode(code));
    GetObjectIdTypeHandler();
    GetStringTypeHandler();
}

} // namespace ZUN::Metadata
