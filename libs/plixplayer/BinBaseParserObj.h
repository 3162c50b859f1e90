// The base of the movie's tag readers: each knows a few tag codes and turns their payload
// into the player's objects.
#pragma once
#include "libs/plixplayer/TagHeader.h"

class CXR_ZBinParser;
class CXR_ZFlashFile;

class CXR_ZBinBaseParserObj {
public:
    CXR_ZBinBaseParserObj(CXR_ZBinParser* parser, CXR_ZFlashFile* movie) : m_pParser(parser), m_pMovie(movie) {}
    virtual ~CXR_ZBinBaseParserObj() = default;
    CXR_ZBinBaseParserObj(const CXR_ZBinBaseParserObj&) = delete;
    CXR_ZBinBaseParserObj& operator=(const CXR_ZBinBaseParserObj&) = delete;

    // True when this reader took the tag (also when it refused its payload and reported it).
    virtual bool ParseTag(const CXR_ZTagHeader& tag) = 0;

protected:
    CXR_ZBinParser* m_pParser;
    CXR_ZFlashFile* m_pMovie;
};

// The readers that take no tag of this format (gradients, movies, shape morphs).
class CXR_ZBinInertReader : public CXR_ZBinBaseParserObj {
public:
    using CXR_ZBinBaseParserObj::CXR_ZBinBaseParserObj;
    bool ParseTag(const CXR_ZTagHeader&) override { return false; }
};
