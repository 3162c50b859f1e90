// Shape definitions.
#include "libs/plixplayer/BinShape.h"

#include "libs/plixplayer/BinRead.h"
#include "libs/plixplayer/DefineRule.h"

// Turns the payload of a shape tag into a CXR_ZShape: bounds, fill and line styles, then the shape
// records and one end byte. ParseTag drives the other methods, which share one cursor, so each
// must consume its fields exactly and in payload order. The loops stop once the cursor has failed
// and keep no half-read element; ParseTag tests the cursor again before it stores the shape.
void CXR_ZBinShape::ReadGradient(ZUN::ByteReader& r, CXR_ZShape::FillStyle& fill)
{
    const uint8_t n = r.ReadU8();
    for (uint8_t i = 0; i < n && r.Ok(); ++i) {
        CXR_ZShape::GradientStop s;
        s.ratio = r.ReadU8();
        s.colour = PlixBin::ReadRgba(r);
        if (r.Ok()) fill.gradient.push_back(s);
    }
}

void CXR_ZBinShape::ReadFillStyles(ZUN::ByteReader& r, std::vector<CXR_ZShape::FillStyle>& out)
{
    const uint16_t n = r.ReadU16();
    for (uint16_t i = 0; i < n && r.Ok(); ++i) {
        CXR_ZShape::FillStyle f;
        f.matrix.SetIdentity();
        const uint8_t type = r.ReadU8();
        switch (type) {
        case 0x00:
            f.type = type;
            f.colour = PlixBin::ReadRgba(r);
            break;
        case 0x10:
        case 0x12:
            f.type = type;
            f.matrix = PlixBin::ReadMatrix(r);
            ReadGradient(r, f);
            break;
        case 0x40:
        case 0x41:
        case 0x42:
        case 0x43:
            f.type = type;
            f.bitmapId = r.ReadU16();
            f.matrix = PlixBin::ReadMatrix(r);
            break;
        default:
            break; // nothing follows; the style stays empty
        }
        // An unknown type is pushed too, as an empty style, so the styles after it keep their
        // positions in the list.
        if (r.Ok()) out.push_back(std::move(f));
    }
}

void CXR_ZBinShape::ReadLineStyles(ZUN::ByteReader& r, std::vector<CXR_ZShape::LineStyle>& out, bool second)
{
    const uint16_t n = r.ReadU16();
    for (uint16_t i = 0; i < n && r.Ok(); ++i) {
        CXR_ZShape::LineStyle l;
        l.width = r.ReadU16();
        // This form has 20 more bytes between width and colour; without the skip the colour would
        // be read from them.
        if (second) r.Skip(20);
        l.colour = PlixBin::ReadRgba(r);
        if (r.Ok()) out.push_back(l);
    }
}

void CXR_ZBinShape::StyleChangedRecord(ZUN::ByteReader& r, CXR_ZShape::Record& rec)
{
    rec.kind = CXR_ZShape::Record::kStyleChange;
    rec.flags = r.ReadU8();
    // Each flag bit announces optional fields, which follow in this fixed order: flags 0x14 mean x
    // and y, then fill1, with no bytes for the others.
    if (rec.flags & 0x04) {
        rec.x = r.ReadFloat();
        rec.y = r.ReadFloat();
        rec.hasMove = rec.x != 0.0f || rec.y != 0.0f; // a move to (0, 0) counts as none
    }
    if (rec.flags & 0x08) rec.fill0 = r.ReadU16();
    if (rec.flags & 0x10) rec.fill1 = r.ReadU16();
    if (rec.flags & 0x20) rec.line = r.ReadU16();
    if (rec.flags & 0x40) {
        ReadFillStyles(r, rec.newFills);
        ReadLineStyles(r, rec.newLines, false);
    }
}

void CXR_ZBinShape::StraightEdgeRecord(ZUN::ByteReader& r, CXR_ZShape::Record& rec)
{
    rec.kind = CXR_ZShape::Record::kStraight;
    rec.flags = r.ReadU8();
    rec.x = r.ReadFloat();
    rec.y = r.ReadFloat();
}

void CXR_ZBinShape::CurvedEdgeRecord(ZUN::ByteReader& r, CXR_ZShape::Record& rec)
{
    rec.kind = CXR_ZShape::Record::kCurved;
    rec.flags = r.ReadU8();
    rec.controlX = r.ReadFloat();
    rec.controlY = r.ReadFloat();
    rec.x = r.ReadFloat();
    rec.y = r.ReadFloat();
}

bool CXR_ZBinShape::ParseTag(const CXR_ZTagHeader& tag)
{
    if (tag.code != kTagDefineShape && tag.code != kTagDefineShape2 && tag.code != kTagDefineShape3 &&
        tag.code != kTagDefineShape4)
        return false;
    const bool fourth = tag.code == kTagDefineShape4;
    ZUN::ByteReader r = tag.payload;
    const uint16_t id = r.ReadU16();
    if (!r.Ok()) {
        m_pParser->Report(tag.offset, "tag %u is shorter than its id", tag.code);
        return true;
    }
    // Asked before the shape is allocated; an unwanted definition still counts as handled.
    if (!PlixDefine::Wanted(m_pParser, m_pMovie, tag, id)) return true;
    auto shape = std::make_unique<CXR_ZShape>(id, m_pMovie->GetCharacterMng());
    shape->m_oBounds = PlixBin::ReadRect(r);
    if (fourth) PlixBin::ReadRect(r); // edge bounds, not used
    ReadFillStyles(r, shape->m_aFills);
    ReadLineStyles(r, shape->m_aLines, fourth);
    const uint16_t records = r.ReadU16();
    if (r.Ok() && records == 0) {
        m_pParser->Report(tag.offset, "tag %u: the record count 0 leaves out the end record", tag.code);
        return true;
    }
    // The count includes the end record, so the loop starts at 1: a count of 3 reads two records
    // and leaves the end byte to the read below.
    for (uint16_t i = 1; i < records && r.Ok(); ++i) {
        CXR_ZShape::Record rec;
        // Peeks without consuming, since the record's method reads this byte again as its flags:
        // 0x45 is a style change, 0x85 a curve, 0xC5 a straight edge. With nothing left, 0 is
        // used, so no byte past the payload is touched.
        const uint8_t first = r.Remaining() ? r.Current()[0] : 0;
        if (first < 0x80) StyleChangedRecord(r, rec);
        else if (first >= 0xC0) StraightEdgeRecord(r, rec);
        else CurvedEdgeRecord(r, rec);
        if (r.Ok()) shape->m_aRecords.push_back(std::move(rec));
    }
    const uint8_t end = r.ReadU8();
    // Returning here drops the unfinished shape, which the unique_ptr still owns.
    if (!r.Ok()) {
        m_pParser->Report(tag.offset, "tag %u: a field lies past its %u-byte payload", tag.code, tag.length);
        return true;
    }
    if (end != 0) m_pParser->Report(tag.offset, "tag %u: the end record is %u, not 0", tag.code, end);
    PlixDefine::Store(m_pParser, m_pMovie, tag, std::move(shape));
    return true;
}
