// One tag of a movie's stream as the parser hands it to its readers: the code, the payload
// length, where the payload starts in the movie's buffer, and a bounded cursor over it.
#pragma once
#include <cstdint>

#include "libs/genericlib/ByteReader.h"

struct CXR_ZTagHeader {
    uint16_t code = 0;
    uint32_t length = 0;
    uint32_t offset = 0; // payload start in the movie buffer
    ZUN::ByteReader payload;
};

// The tag codes the player reads.
enum PlixTag : uint16_t {
    kTagEnd = 0,
    kTagShowFrame = 1,
    kTagDefineShape = 2,
    kTagPlaceObject = 4,
    kTagRemoveObject = 5,
    kTagDefineBits = 6,
    kTagDefineButton = 7,
    kTagSetBackgroundColor = 9,
    kTagDefineFont = 10,
    kTagDefineText = 11,
    kTagDoAction = 12,
    kTagDefineFontInfo = 13,
    kTagDefineSound = 14,
    kTagStartSound = 15,
    kTagDefineButtonSound = 17,
    kTagDefineShape2 = 22,
    kTagPlaceObject2 = 26,
    kTagRemoveObject2 = 28,
    kTagDefineShape3 = 32,
    kTagDefineText2 = 33,
    kTagDefineButton2 = 34,
    kTagDefineEditText = 37,
    kTagDefineSprite = 39,
    kTagFrameLabel = 43,
    kTagSoundStreamHead2 = 45,
    kTagDefineFont2 = 48,
    kTagExportAssets = 56,
    kTagImportAssets = 57,
    kTagImportAssets2 = 71,
    kTagDefineFontAlignZones = 73,
    kTagDefineFont3 = 75,
    kTagDefineShape4 = 83,
};

// Size of a tag header in the file: 16-bit code, 32-bit length.
constexpr uint32_t kPlixTagHeaderSize = 6;
// Size of the movie file header; the first tag follows it.
constexpr uint32_t kPlixHeaderSize = 53;
