// The reader of control tags: frame labels, the background colour, exported names and
// characters imported from other movies.
#pragma once
#include <cstdint>

#include "libs/plixplayer/BinBaseParserObj.h"

class CXR_ZBinControl : public CXR_ZBinBaseParserObj {
public:
    using CXR_ZBinBaseParserObj::CXR_ZBinBaseParserObj;
    bool ParseTag(const CXR_ZTagHeader& tag) override;

private:
    bool Export(const CXR_ZTagHeader& tag);
    bool Import(const CXR_ZTagHeader& tag);
    // The character a one-frame wrapper sprite holding a single placement shows, or `id`.
    uint16_t ExportedId(uint16_t id) const;
};
