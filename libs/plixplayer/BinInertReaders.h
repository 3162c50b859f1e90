// Readers the parser keeps for tag families this format does not use: gradients come inside
// shapes, and there are no movie or shape-morph tags. They take nothing.
#pragma once
#include "libs/plixplayer/BinBaseParserObj.h"

class CXR_ZBinGradient : public CXR_ZBinInertReader {
public:
    using CXR_ZBinInertReader::CXR_ZBinInertReader;
};
class CXR_ZBinMovie : public CXR_ZBinInertReader {
public:
    using CXR_ZBinInertReader::CXR_ZBinInertReader;
};
class CXR_ZBinShapeMorph : public CXR_ZBinInertReader {
public:
    using CXR_ZBinInertReader::CXR_ZBinInertReader;
};
