// Colours by name, read from "Data\ColorsDictionary.xml" at UI start-up: the skin manager,
// the colour markup of edit texts and the gauges that colour themselves by name look them
// up. Colours are ARGB (blue in the lowest byte).
//
//   <Colors>
//     <Color Name="Red" r="255" g="0" b="0" a="255"/>
//     <Color Name="Warning" Template="Red"/>
//   </Colors>
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "libs/genericlib/ObjectId.h"

class CXR_XmlElement;

class ColorsDictionary {
public:
    // A file adds at most this many colours.
    static constexpr size_t kMaxColorsPerFile = 128;

    // Adds the file's colours; a name already present keeps its first colour. False, with
    // the reason (file, element, key), when the file cannot be read or a colour of it is
    // damaged; nothing is added then.
    bool Load(const char* fileName, std::string* error = nullptr);
    bool Read(const CXR_XmlElement& root, std::string* error = nullptr);
    void Set(const ZUN::CObjectId& id, uint32_t argb) { m_aColors[id.Get64()] = argb; }
    void CopyEntry(const ZUN::CObjectId& id, const ZUN::CObjectId& source);
    bool Find(const ZUN::CObjectId& id, uint32_t* argb) const;
    size_t GetCount() const { return m_aColors.size(); }

private:
    std::map<uint64_t, uint32_t> m_aColors;
};
