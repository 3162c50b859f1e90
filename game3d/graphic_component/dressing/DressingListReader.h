// How the flat dressing lists (liveries, flags, sponsors, tracks) are read: each element
// gives its entry an id (the hash of its "key"), an id text ("id") and texts from the
// children the entry's kind knows; every "[id]" in a text becomes the id text.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "game3d/graphic_component/dressing/CommonGfxZun.h"
#include "game3d/graphic_component/dressing/LiveryGfxZun.h"
#include "game3d/graphic_component/dressing/NationalityFlagGfxZun.h"
#include "game3d/graphic_component/dressing/SponsorGfxZun.h"
#include "game3d/graphic_component/dressing/TrackGfxZun.h"

class CXR_XmlElement;

namespace DressingList {

// Key and id text, then every child the kind knows (the others are passed over).
void ReadElement(CLiveryGfxZun& entry, CXR_XmlElement* element);
void ReadElement(CCommonLiveryGfxZun& entry, CXR_XmlElement* element);
void ReadElement(CNationalityFlagGfxZun& entry, CXR_XmlElement* element);
void ReadElement(CCommonNationalityFlagGfxZun& entry, CXR_XmlElement* element);
void ReadElement(CSponsorGfxZun& entry, CXR_XmlElement* element);
void ReadElement(CCommonSponsorGfxZun& entry, CXR_XmlElement* element);
void ReadElement(CTrackGfxZun& entry, CXR_XmlElement* element);
void ReadElement(CCommonTrackGfxZun& entry, CXR_XmlElement* element);

// Calls `read` for every element under the root named `name` (letter case ignored), in
// document order. False, with the file and the reason in `error`, when the file does not
// load (nothing is read then).
bool ForEachElement(const char* path, const char* name, const std::function<void(CXR_XmlElement*)>& read,
                    std::string* error);

// A path from a list that must stay inside the installation: relative, no "..", no drive.
bool IsInstallationPath(const ZUN::TString& path);

template <typename T>
bool ReadEntries(const char* path, const char* name, std::vector<T>& out, std::string* error)
{
    return ForEachElement(
        path, name,
        [&](CXR_XmlElement* element) {
            T entry;
            ReadElement(entry, element);
            out.push_back(std::move(entry));
        },
        error);
}

} // namespace DressingList
