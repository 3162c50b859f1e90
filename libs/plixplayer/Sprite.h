// A sprite character: a nested timeline that each placed instance plays on its own
// bookmark at the movie's frame rate, looping; a one-frame sprite stops after its frame.
#pragma once
#include "libs/plixplayer/BookMark.h"
#include "libs/plixplayer/Character.h"

class CXR_ZSprite : public CXR_ZCharacter {
public:
    CXR_ZSprite(uint16_t id, CXR_ZCharacterMng* manager) : CXR_ZCharacter(id, manager) { m_iType = kSprite; }

    bool HasFrameStep() const override { return true; }
    bool Draws() const override { return false; }
    bool NeedsDrawPreparation() const override { return false; }
    void Frame(CXR_ZPlacedObj* placed, float dt) override;
    // Its placements' characters' own bounds, then the bounds rule.
    void GetBounds(const CXR_ZPlacedObj* placed, CXR_ZRect* out, bool withOverride) const override;
    // A sprite is hit where its children are: the hit nearest the coordinate origin.
    bool IntersectRayPlaced(const CXR_ZPlacedObj* placed, const ZUN::GVector2& origin, const ZUN::GVector2& direction,
                            ZUN::GVector2* nearest) const override;
    bool HitTestPlaced(const CXR_ZPlacedObj* placed, const ZUN::GVector2& point) const override;
    // The average of its children's middle points; false without children.
    bool GetMiddlePointPlaced(const CXR_ZPlacedObj* placed, ZUN::GVector2* out) const override;
    // Not placed (a button's hit record its state does not show): the box of its first
    // frame's placements, so that a focused button whose hit area is a sprite still has a
    // middle and an outline for the navigation. False when the frame places nothing.
    bool IntersectRay(const ZUN::GMatrix& matrix, const ZUN::GVector2& origin, const ZUN::GVector2& direction,
                      ZUN::GVector2* nearest) const override;
    bool GetMiddlePoint(const ZUN::GMatrix& matrix, ZUN::GVector2* out) const override;
    bool ContainsPoint(const ZUN::GMatrix& matrix, const ZUN::GVector2& point) const override;
    const CXR_ZSpriteDefinition* GetDefinition() const override { return m_bHasDefinition ? &m_oDefinition : nullptr; }

    // Set once, by the sprite tag.
    bool SetSpriteDefinition(const CXR_ZSpriteDefinition& d);

private:
    CXR_ZSpriteDefinition m_oDefinition;
    bool m_bHasDefinition = false;
};
