// The reader of shape definitions (DefineShape to DefineShape4): bounds, fill and line
// styles, and the shape records.
#pragma once
#include "libs/genericlib/ByteReader.h"
#include "libs/plixplayer/BinBaseParserObj.h"
#include "libs/plixplayer/Shape.h"

class CXR_ZBinShape : public CXR_ZBinBaseParserObj {
public:
    using CXR_ZBinBaseParserObj::CXR_ZBinBaseParserObj;
    bool ParseTag(const CXR_ZTagHeader& tag) override;

private:
    static void ReadFillStyles(ZUN::ByteReader& r, std::vector<CXR_ZShape::FillStyle>& out);
    static void ReadLineStyles(ZUN::ByteReader& r, std::vector<CXR_ZShape::LineStyle>& out, bool second);
    static void ReadGradient(ZUN::ByteReader& r, CXR_ZShape::FillStyle& fill);
    static void StyleChangedRecord(ZUN::ByteReader& r, CXR_ZShape::Record& rec);
    static void StraightEdgeRecord(ZUN::ByteReader& r, CXR_ZShape::Record& rec);
    static void CurvedEdgeRecord(ZUN::ByteReader& r, CXR_ZShape::Record& rec);
};
