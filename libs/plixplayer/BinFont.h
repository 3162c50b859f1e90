// The reader of font tags: fonts come from font files, so the tags are taken and not read.
#pragma once
#include "libs/plixplayer/BinBaseParserObj.h"

class CXR_ZBinFont : public CXR_ZBinBaseParserObj {
public:
    using CXR_ZBinBaseParserObj::CXR_ZBinBaseParserObj;
    bool ParseTag(const CXR_ZTagHeader& tag) override
    {
        return tag.code == kTagDefineFont || tag.code == kTagDefineFontInfo || tag.code == kTagDefineFont2 ||
               tag.code == kTagDefineFontAlignZones || tag.code == kTagDefineFont3;
    }
};
