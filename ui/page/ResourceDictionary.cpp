/*
 * Registers the dictionary's font and texture lists with the metadata system, each entry holding a
 * single file name.
 */
#include "ui/page/ResourceDictionary.h"

ZUN_METADATA_DEFINE(UI::ResourceDictionary::Resource, "ResourceDictionaryFile")
{
    c.Member("FileName", &UI::ResourceDictionary::Resource::FileName);
}

ZUN_METADATA_DEFINE(UI::ResourceDictionary, "ResourceDictionary")
{
    c.Member("Font", &UI::ResourceDictionary::Font);
    c.Member("Texture", &UI::ResourceDictionary::Texture);
}
