// The reader of sprite definitions: the frame count and where the nested tags lie; each
// placed instance plays them through its own bookmark.
#pragma once
#include "libs/plixplayer/BinBaseParserObj.h"

class CXR_ZBinSprite : public CXR_ZBinBaseParserObj {
public:
    using CXR_ZBinBaseParserObj::CXR_ZBinBaseParserObj;
    bool ParseTag(const CXR_ZTagHeader& tag) override;
};
