// The reader of frames and placements: ShowFrame, PlaceObject, PlaceObject2, RemoveObject,
// RemoveObject2, into the current timeline's container (a placed sprite's children, or
// the movie's display list), and the bookmarks of placed sprites.
#pragma once
#include "libs/plixplayer/BinBaseParserObj.h"

class CXR_ZPlacedObj;

class CXR_ZBinDisplayList : public CXR_ZBinBaseParserObj {
public:
    using CXR_ZBinBaseParserObj::CXR_ZBinBaseParserObj;
    bool ParseTag(const CXR_ZTagHeader& tag) override;
    // Gives a placed sprite its timeline (nothing for other characters).
    void CreateBookMark(CXR_ZPlacedObj* placed);

private:
    bool PlaceObject(const CXR_ZTagHeader& tag);
    bool PlaceObject2(const CXR_ZTagHeader& tag);
    CXR_ZPlacedObj* Container() const;
    CXR_ZPlacedObj* FindAtDepth(uint16_t depth) const;
    // Whether a new object of that character may go into the current container; reports why not.
    bool MayPlace(const CXR_ZTagHeader& tag, uint16_t id);
    CXR_ZPlacedObj* Create(uint16_t id, uint16_t depth);
    void Remove(CXR_ZPlacedObj* placed);
    void ApplyName(CXR_ZPlacedObj* placed, const char* name, bool centreSlot, const void* matrix);
    void Activate(CXR_ZPlacedObj* placed);
    // Whether the object's name came from this name (the same bytes of the movie).
    static bool NamedBy(const CXR_ZPlacedObj* placed, const char* name);
};
