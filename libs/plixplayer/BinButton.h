// The reader of button definitions (DefineButton, DefineButton2) and their transition
// sounds (DefineButtonSound).
#pragma once
#include "libs/plixplayer/BinBaseParserObj.h"

class CXR_ZBinButton : public CXR_ZBinBaseParserObj {
public:
    using CXR_ZBinBaseParserObj::CXR_ZBinBaseParserObj;
    bool ParseTag(const CXR_ZTagHeader& tag) override;

private:
    bool DefineButton(const CXR_ZTagHeader& tag);
    bool DefineButtonSound(const CXR_ZTagHeader& tag);
};
