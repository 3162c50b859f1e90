// Resources of downloadable content into the texts and the database.
#include "game/flow/program/DownloadableContentLoader.h"

#include <string_view>

#include "libs/db/DataContentRegistry.h"
#include "libs/db/IDataContentList.h"
#include "libs/text/TextDictionarySet.h"
#include "platform/engine/String.h"

namespace {

// Upper-cases the type before comparing, so letter case does not matter; a null type is no
// dictionary.
bool IsDictionary(const char* type) { return type && ZUN::ToUpperAscii(type) == "TEXTDICTIONARY"; }

} // namespace

bool DownloadableContentLoader::LoadResource(const ZUN::CObjectId& package, const char* type, const char* file)
{
    if (!type || !file) return false;
    // Without a texts set the load counts as failed, whereas an unknown type below counts as
    // success.
    if (IsDictionary(type)) return m_pTexts && m_pTexts->LoadDictionary(file);
    IDataContentList* list = FindDataContentList(ZUN::CObjectId(std::string_view(type)));
    if (!list) return true; // a type naming no list is not this game's: passed over
    ZUN::TString error;
    // The error text stays local; the caller learns only whether the load succeeded.
    return list->LoadPackage(file, package, &error);
}

void DownloadableContentLoader::UnloadResource(const ZUN::CObjectId& package, const char* type, const char* file)
{
    if (!type || !file) return;
    if (IsDictionary(type)) {
        if (m_pTexts) m_pTexts->UnloadDictionary(file);
        return;
    }
    // A dictionary is dropped by its file, but a list by the package's id alone, so the file plays
    // no part here.
    if (IDataContentList* list = FindDataContentList(ZUN::CObjectId(std::string_view(type)))) list->UnloadPackage(package);
}
