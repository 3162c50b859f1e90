// The process-wide table of lists that downloadable packs can add records to, by list
// name ("RallyList", "TrackList" ...): the content loader names the list of each file of
// a pack and the registry hands the file to it.
#pragma once
#include "libs/db/IDataContentList.h"

// Enters a list under the id of its name; a name already registered keeps its first list
// (false).
bool RegisterDataContentList(const ZUN::CObjectId& nameId, IDataContentList* list);
// Removes the entry when it still names that list (a list that goes away before the
// program ends).
void UnregisterDataContentList(const ZUN::CObjectId& nameId, const IDataContentList* list);
IDataContentList* FindDataContentList(const ZUN::CObjectId& nameId);

// Loads a pack's file into the named list. False, with the reason, when nobody registered
// the name, when the path is absolute or climbs out of its folder (".."), or when the
// list could not read the file.
bool LoadDataContentPackage(const ZUN::CObjectId& nameId, const char* path, const ZUN::CObjectId& packageId,
                            ZUN::TString* error = nullptr);
void UnloadDataContentPackage(const ZUN::CObjectId& nameId, const ZUN::CObjectId& packageId);
