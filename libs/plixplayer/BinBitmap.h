// The reader of bitmap definitions (DefineBits): a texture name and its size in texels.
#pragma once
#include "libs/plixplayer/BinBaseParserObj.h"

class CXR_ZBinBitmap : public CXR_ZBinBaseParserObj {
public:
    using CXR_ZBinBaseParserObj::CXR_ZBinBaseParserObj;
    bool ParseTag(const CXR_ZTagHeader& tag) override;
};
