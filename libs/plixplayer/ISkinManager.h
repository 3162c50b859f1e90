// The UI colour skin as the movie player sees it: the application's skin manager, stored
// in the player, recolours skinned objects ("s_" names) just before they draw.
#pragma once
#include <cstdint>
#include "libs/genericlib/ObjectId.h"

class CXR_ZEditText;
class CXR_ZFlashFile;
class CXR_ZPlacedObj;

class ISkinManager {
public:
    virtual ~ISkinManager() = default;
    // Makes the named UI colour the skin colour.
    virtual void SetSkin(const ZUN::CObjectId& colourName) = 0;
    // The stored skin again (after the named colours changed).
    virtual void ReapplySkin() = 0;
    // Writes the skin's colours into a skinned edit text through CXR_ZEditText::SetColor;
    // called for the placed instance about to draw, in its movie.
    virtual void ColourEditText(CXR_ZPlacedObj* placed, CXR_ZFlashFile* movie, CXR_ZEditText* field) = 0;

    // A colour and its skinned partner (ARGB), with a third word kept at 0.
    struct ColourPair {
        uint32_t colour = 0;
        uint32_t skinned = 0;
        uint32_t extra = 0;
    };
    // Red when no source colour is given (null), else the source; a skin without a valid
    // colour pairs the colour with itself.
    static constexpr uint32_t kNoSourceColour = 0xFFFF0000u;
    virtual ColourPair GetColourPair(const uint32_t* sourceColour) const
    {
        const uint32_t colour = sourceColour ? *sourceColour : kNoSourceColour;
        return ColourPair{colour, colour, 0};
    }
};
