// The reader of script actions: DoAction tags queue their actions on the movie for its next
// frame; buttons keep theirs as templates. Action records are a code byte and, by code,
// their operands (see DoAction).
#pragma once
#include "libs/genericlib/ByteReader.h"
#include "libs/plixplayer/BinBaseParserObj.h"

class CXR_ZAction;
class CXR_ZBookMark;

class CXR_ZBinAction : public CXR_ZBinBaseParserObj {
public:
    using CXR_ZBinBaseParserObj::CXR_ZBinBaseParserObj;
    bool ParseTag(const CXR_ZTagHeader& tag) override;

    // Reads one action list up to and including its 0 code. With `list` the actions are
    // appended to it (buttons, no target); without, queued on the movie with the current
    // timeline as target. False, reported at `tagOffset` + position, when the list cannot
    // be read to its end: an unknown code or an operand past the payload drops the rest.
    bool DoAction(ZUN::ByteReader& r, CXR_ZAction** list, uint32_t tagOffset);
};
