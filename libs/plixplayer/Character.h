// A definition of a movie that placed objects show (text, edit text, bitmap, shape, button,
// sprite, sound): built on first use, parked in its manager's release list when nobody
// uses it, so that placing it again does not build it again.
#pragma once
#include <cstddef>
#include <cstdint>

#include "libs/plixplayer/Rect.h"
#include "platform/engine/Math.h"

class CXR_ZCharacterMng;
class CXR_ZPlacedObj;
class CXR_ZFlashFile;
struct CXR_ZSpriteDefinition;

// The link of a character into its manager's release list.
class CXR_ZGarbage {
public:
    CXR_ZGarbage() = default;
    virtual ~CXR_ZGarbage() { LeaveReleaseList(); }
    CXR_ZGarbage(const CXR_ZGarbage&) = delete;
    CXR_ZGarbage& operator=(const CXR_ZGarbage&) = delete;

    void JoinReleaseList(CXR_ZGarbage** head);
    void LeaveReleaseList();
    bool IsInReleaseList() const { return m_iReleaseState == 0; }
    CXR_ZGarbage* GetNextGarbage() const { return m_pNext; }

private:
    int32_t m_iReleaseState = -1; // -1 not in a list, 0 in the list
    CXR_ZGarbage* m_pNext = nullptr;
    CXR_ZGarbage* m_pPrev = nullptr;
    CXR_ZGarbage** m_ppHead = nullptr;
};

class CXR_ZCharacter : public CXR_ZGarbage {
public:
    // Kind codes of the character classes.
    enum Kind : int32_t { kText = 1, kEditText = 2, kBitmap = 3, kShape = 4, kButton = 5, kSprite = 6, kSound = 7 };

    CXR_ZCharacter(uint16_t id, CXR_ZCharacterMng* manager) : m_pManager(manager), m_uiId(id) {}
    ~CXR_ZCharacter() override;

    virtual void Uninit();
    virtual void Init();
    virtual bool HasFrameStep() const = 0;
    virtual bool Draws() const = 0;
    virtual bool NeedsDrawPreparation() const = 0;
    virtual void Frame(CXR_ZPlacedObj* placed, float dt) {}
    // Records the character for the placed object in the movie's renderer.
    virtual void Draw(CXR_ZPlacedObj* placed);
    virtual void PrepareDraw(CXR_ZPlacedObj* placed) {}
    virtual const CXR_ZSpriteDefinition* GetDefinition() const { return nullptr; }
    // The character's bounds for a placed object (its local matrix, and its transform
    // override when asked), with its children's; without one, in the character's own units.
    virtual void GetBounds(const CXR_ZPlacedObj* placed, CXR_ZRect* out, bool withOverride) const;
    // Hit queries with a matrix from the character's own units to stage units: the ray's
    // first edge crossing (the nearest to the origin when `nearest` is asked), the middle
    // point, and whether a point lies on the character. Characters without an outline
    // (bitmaps, sounds, buttons) answer false and leave the outputs alone; a sprite answers
    // by the box of its first frame.
    virtual bool IntersectRay(const ZUN::GMatrix& matrix, const ZUN::GVector2& origin, const ZUN::GVector2& direction,
                              ZUN::GVector2* nearest) const
    {
        return false;
    }
    virtual bool GetMiddlePoint(const ZUN::GMatrix& matrix, ZUN::GVector2* out) const { return false; }
    virtual bool ContainsPoint(const ZUN::GMatrix& matrix, const ZUN::GVector2& point) const { return false; }
    // The same for a placed object, in stage units, through its world matrix (computed, so
    // that a query between two frames sees a move made since); sprites and buttons answer
    // through their children.
    virtual bool IntersectRayPlaced(const CXR_ZPlacedObj* placed, const ZUN::GVector2& origin,
                                    const ZUN::GVector2& direction, ZUN::GVector2* nearest) const;
    virtual bool HitTestPlaced(const CXR_ZPlacedObj* placed, const ZUN::GVector2& point) const;
    virtual bool GetMiddlePointPlaced(const CXR_ZPlacedObj* placed, ZUN::GVector2* out) const;

    // Geometry services of the characters.
    // The bounds rule: without a placed object `local`; otherwise the union of the
    // children's bounds and `local`, through the object's local matrix (scale and
    // translation only), after its override when asked.
    static void GetBoundsRule(const CXR_ZPlacedObj* placed, const CXR_ZRect& local, CXR_ZRect* out, bool withOverride);
    // Both empty: empty; one empty: the other; else the smallest rectangle over both.
    static CXR_ZRect Union(const CXR_ZRect& a, const CXR_ZRect& b);
    // The corners (left, top) and (right, bottom) scaled and moved; rotation is ignored.
    static CXR_ZRect Transform(const CXR_ZRect& r, const ZUN::GMatrix& m);
    // The ray from origin along direction against the segment b1 to b2 (epsilon 1e-6).
    static bool SegmentIntersection(const ZUN::GVector2& origin, const ZUN::GVector2& direction, const ZUN::GVector2& b1,
                                    const ZUN::GVector2& b2, ZUN::GVector2* out);
    // The line through point along direction against the quadratic curve p0, control, p2;
    // the hit nearer to point when both curve parameters fall in [0, 1].
    static bool CurveIntersection(const ZUN::GVector2& point, const ZUN::GVector2& direction, const ZUN::GVector2& p0,
                                  const ZUN::GVector2& control, const ZUN::GVector2& p2, ZUN::GVector2* out);
    // a t^2 + b t + c = 0; false without a real root.
    static bool SolveEquation2(float a, float b, float c, float* root1, float* root2);
    // Even-odd rule by a horizontal ray.
    static bool PointInPolygon(const ZUN::GVector2* polygon, size_t count, float x, float y);
    // A point of the character's units moved by the matrix (its 2D part and translation).
    static ZUN::GVector2 TransformPoint(const ZUN::GMatrix& m, const ZUN::GVector2& p);
    // The outline queries of a rectangular character (texts, edit texts, a shape's bounds):
    // the ray against the four edges walked from (left, top) along the top, right, bottom
    // and left edges, each moved by the matrix; the first crossing answers without
    // `nearest`, with it the crossing nearest to the origin (a later one only when strictly
    // nearer). Whether a point lies inside the moved rectangle (edges by the even-odd rule).
    static bool IntersectRectEdges(const CXR_ZRect& r, const ZUN::GMatrix& m, const ZUN::GVector2& origin,
                                   const ZUN::GVector2& direction, ZUN::GVector2* nearest);
    static bool RectContains(const CXR_ZRect& r, const ZUN::GMatrix& m, const ZUN::GVector2& point);
    // A crossing of a search for the nearest: kept in `nearest` when it is the first (`any`
    // false) or strictly nearer to the origin than the one kept (`best`, squared distance).
    static void KeepNearer(const ZUN::GVector2& hit, const ZUN::GVector2& origin, bool* any, float* best,
                           ZUN::GVector2* nearest);

    // Builds on first use; one user more; out of the release list.
    void AddRef();
    // One user fewer; the last one parks the character in the release list.
    void Release();

    uint16_t GetId() const { return m_uiId; }
    int32_t GetType() const { return m_iType; }
    bool IsInitialised() const { return m_bInitialised; }
    int32_t GetUseCount() const { return m_iUseCount; }
    CXR_ZCharacterMng* GetManager() const { return m_pManager; }
    CXR_ZFlashFile* GetMovie() const;

protected:
    int32_t m_iType = 0;

private:
    CXR_ZCharacterMng* m_pManager;
    uint16_t m_uiId;
    bool m_bInitialised = false;
    int32_t m_iUseCount = 0;
};
