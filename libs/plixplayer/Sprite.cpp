// The sprite timeline step.
#include "libs/plixplayer/Sprite.h"

#include "libs/plixplayer/BinRead.h"
#include "libs/plixplayer/CharacterMng.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/ZBinParser.h"

// Plays a sprite's timeline for each placed instance and answers geometry questions about it. The
// definition is shared, while time and the stopped state live in the instance's bookmark, so
// instances run independently. The queries ending in Placed ask the instance's live children.
// Those given only a matrix have no children to ask and use a box that GetBounds builds from the
// placement tags in the movie's buffer.
bool CXR_ZSprite::SetSpriteDefinition(const CXR_ZSpriteDefinition& d)
{
    if (m_bHasDefinition) return false;
    m_oDefinition = d;
    m_bHasDefinition = true;
    return true;
}

void CXR_ZSprite::Frame(CXR_ZPlacedObj* placed, float dt)
{
    CXR_ZBookMark* mark = placed->GetBookMark();
    CXR_ZFlashFile* movie = GetMovie();
    if (!mark || mark->IsStopped() || !movie || !movie->GetParser()) return;
    // The bookmark's time counts down to the next frame. At 25 frames a second, 0.01 left and a dt
    // of 0.02 give -0.01: one frame is parsed and 0.03 remains. A call parses at most one frame.
    // After a long dt the time stays below zero, so the following calls each parse one more until
    // it has caught up.
    float t = mark->GetTime() - dt;
    if (t < 0.0f) {
        CXR_ZBinParser* parser = movie->GetParser();
        // At -1 the bookmark goes back to the sprite's start, which makes the timeline loop.
        if (parser->Parse(mark) == -1) parser->LoopToStart(mark);
        t += 1.0f / movie->GetFrameRate();
        if (m_oDefinition.frameCount == 1) mark->SetStopped(true);
    }
    mark->SetTime(t);
}

void CXR_ZSprite::GetBounds(const CXR_ZPlacedObj* placed, CXR_ZRect* out, bool withOverride) const
{
    // Sprites that place each other would ask each other for ever: nesting is bounded.
    static thread_local int s_depth = 0;
    CXR_ZRect local;
    CXR_ZFlashFile* movie = GetMovie();
    CXR_ZBinParser* parser = movie ? movie->GetParser() : nullptr;
    // The depth is counted per thread across all sprites, since nested ones come back here through
    // GetBounds below. At the limit the tags are not read and `local` stays as constructed.
    if (parser && m_bHasDefinition && s_depth < int(CXR_ZBinParser::kMaxNesting)) {
        ++s_depth;
        CXR_ZTagHeader tag;
        for (uint32_t at = m_oDefinition.firstTag; parser->ReadTagAt(at, m_oDefinition.end, &tag) && tag.code != kTagEnd;
             at = tag.offset + tag.length) {
            if (tag.code != kTagPlaceObject2) continue;
            // A copy of the cursor, read strictly in stream order: flags, two bytes passed over,
            // the character id, then the matrix if flag 0x04 is set. A tag without flag 0x02
            // carries no id and adds nothing.
            ZUN::ByteReader r = tag.payload;
            const uint8_t flags = r.ReadU8();
            r.ReadU16();
            if (!(flags & 0x02)) continue;
            const uint16_t id = r.ReadU16();
            ZUN::GMatrix m;
            m.SetIdentity();
            if (flags & 0x04) m = PlixBin::ReadMatrix(r);
            // Checked after all the reads, so a payload that ended too early is skipped instead of
            // adding a box from partial values.
            CXR_ZCharacter* c = r.Ok() ? GetManager()->GetCharacter(id) : nullptr;
            if (!c) continue;
            CXR_ZRect own;
            c->GetBounds(nullptr, &own, false);
            local = Union(local, Transform(own, m));
        }
        --s_depth;
    }
    GetBoundsRule(placed, local, out, withOverride);
}

bool CXR_ZSprite::IntersectRayPlaced(const CXR_ZPlacedObj* placed, const ZUN::GVector2& origin,
                                     const ZUN::GVector2& direction, ZUN::GVector2* nearest) const
{
    bool any = false;
    float best = 0.0f;
    for (const CXR_ZPlacedObj* c = placed ? placed->GetFirstChild() : nullptr; c; c = c->GetNext()) {
        if (!c->GetCharacter()) continue;
        ZUN::GVector2 hit;
        // Without `nearest` the first child hit settles the answer, so no point is asked for.
        if (!c->GetCharacter()->IntersectRayPlaced(c, origin, direction, nearest ? &hit : nullptr)) continue;
        if (!nearest) return true;
        // Squared lengths order the hits just as lengths would, without a root. Hits at (3, 4) and
        // (6, 0) give 25 and 36, so the first is kept; on a tie the earlier child wins.
        const float length = hit.x * hit.x + hit.y * hit.y;
        if (!any || length < best) {
            best = length;
            *nearest = hit;
        }
        any = true;
    }
    return any;
}

bool CXR_ZSprite::HitTestPlaced(const CXR_ZPlacedObj* placed, const ZUN::GVector2& point) const
{
    for (const CXR_ZPlacedObj* c = placed ? placed->GetFirstChild() : nullptr; c; c = c->GetNext())
        if (c->GetCharacter() && c->GetCharacter()->HitTestPlaced(c, point)) return true;
    return false;
}

bool CXR_ZSprite::GetMiddlePointPlaced(const CXR_ZPlacedObj* placed, ZUN::GVector2* out) const
{
    float x = 0.0f, y = 0.0f;
    int n = 0;
    for (const CXR_ZPlacedObj* c = placed ? placed->GetFirstChild() : nullptr; c; c = c->GetNext()) {
        ZUN::GVector2 m;
        // Children without a middle point are left out of the divisor too: (0, 0), (10, 20) and
        // one without give (5, 10).
        if (c->GetCharacter() && c->GetCharacter()->GetMiddlePointPlaced(c, &m)) {
            x += m.x;
            y += m.y;
            ++n;
        }
    }
    if (n == 0) return false;
    out->Set(x / float(n), y / float(n));
    return true;
}

bool CXR_ZSprite::IntersectRay(const ZUN::GMatrix& matrix, const ZUN::GVector2& origin, const ZUN::GVector2& direction,
                               ZUN::GVector2* nearest) const
{
    CXR_ZRect box;
    GetBounds(nullptr, &box, false);
    return !box.IsEmpty() && IntersectRectEdges(box, matrix, origin, direction, nearest);
}

bool CXR_ZSprite::GetMiddlePoint(const ZUN::GMatrix& matrix, ZUN::GVector2* out) const
{
    CXR_ZRect box;
    GetBounds(nullptr, &box, false);
    if (!out || box.IsEmpty()) return false;
    *out = TransformPoint(matrix, {(box.left + box.right) / 2.0f, (box.top + box.bottom) / 2.0f});
    return true;
}

bool CXR_ZSprite::ContainsPoint(const ZUN::GMatrix& matrix, const ZUN::GVector2& point) const
{
    CXR_ZRect box;
    GetBounds(nullptr, &box, false);
    return !box.IsEmpty() && RectContains(box, matrix, point);
}
