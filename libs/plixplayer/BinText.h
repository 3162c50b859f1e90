// The reader of text definitions: static texts (DefineText, DefineText2) and edit texts
// (DefineEditText); their texts are keys of the movie's text dictionary.
#pragma once
#include "libs/plixplayer/BinBaseParserObj.h"

class CXR_ZBinText : public CXR_ZBinBaseParserObj {
public:
    using CXR_ZBinBaseParserObj::CXR_ZBinBaseParserObj;
    bool ParseTag(const CXR_ZTagHeader& tag) override;

private:
    bool DefineText(const CXR_ZTagHeader& tag);
    bool DefineEditText(const CXR_ZTagHeader& tag);
};
