// Object sets whose cells live inside the set: Texts labels, Images bitmaps with their
// texture ids and Plain plain widgets, set up once at construction. The set of no cell at
// all (<0, 0, 0>) is the empty renderer a table row may carry.
#pragma once
#include <array>
#include <cstdint>

#include "libs/genericlib/ObjectId.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Label.h"
#include "libs/widget/PTK_AbstractObjectSet.h"

template <uint32_t Texts, uint32_t Images, uint32_t Plain>
class PTK_TemplatedObjectSet : public PTK_AbstractObjectSet {
public:
    explicit PTK_TemplatedObjectSet(bool highlightable = false)
    {
        Setup(highlightable, Plain ? m_aWidgets.data() : nullptr, Plain, Texts ? m_aLabels.data() : nullptr, Texts,
              Images ? m_aBitmaps.data() : nullptr, Images ? m_aTextureIds.data() : nullptr, Images, nullptr, 0);
    }
    PTK_TemplatedObjectSet(const PTK_TemplatedObjectSet&) = delete;
    PTK_TemplatedObjectSet& operator=(const PTK_TemplatedObjectSet&) = delete;

private:
    std::array<Widgets::Label, Texts> m_aLabels;
    std::array<Widgets::Bitmap, Images> m_aBitmaps;
    std::array<ZUN::CObjectId, Images> m_aTextureIds;
    std::array<Widgets::Widget, Plain> m_aWidgets;
};

// The one-label set of label switches and sliders, and the one-label one-picture set of
// picture switches.
template <uint32_t Texts>
using PTK_DummyTextTemplate = PTK_TemplatedObjectSet<Texts, 0, 0>;
template <uint32_t Texts, uint32_t Images>
using PTK_DummyImageTemplate = PTK_TemplatedObjectSet<Texts, Images, 0>;
