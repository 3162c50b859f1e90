// The UI colour skin as the movie player sees it: the application's skin manager, stored
// in the player, recolours skinned objects ("s_" names) just before they draw.
#pragma once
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
};
