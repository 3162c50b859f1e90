// The application's way of feeding a downloadable-content package's resources into the game:
// text dictionaries into the application's texts, everything else into the database list
// its type names.
#pragma once
#include "libs/savesystem/IDLCLoader.h"

class TextDictionarySet;

class DownloadableContentLoader : public IDLCLoader {
public:
    // The texts stay their owner's.
    explicit DownloadableContentLoader(TextDictionarySet* texts) : m_pTexts(texts) {}

    // A "TextDictionary" (any letter case) is loaded as a dictionary; another type names a
    // database list by its hash, whose package is read from the file; a type naming no list
    // is passed over. False when the dictionary or the list file could not be loaded.
    bool LoadResource(const ZUN::CObjectId& package, const char* type, const char* file) override;
    void UnloadResource(const ZUN::CObjectId& package, const char* type, const char* file) override;

private:
    TextDictionarySet* m_pTexts;
};
