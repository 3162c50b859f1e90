// The rewind indicator of the HUD: how many rewinds are left (its "TXT_rewind" text, which
// the race's rewind counter sets through the count callback) and, by its alpha, whether one
// can be used now.
#pragma once
#include <cstdint>

#include "libs/genericlib/Functor.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Label.h"
#include "libs/widget/Widget.h"

namespace Widgets::Racing {

class Rewind : public Widget {
public:
    // The remaining-count element as the rewind controller keeps it: the number it is given
    // is the one the widget's text shows.
    class Count {
    public:
        explicit Count(Rewind* owner) : m_pOwner(owner) {}
        void SetNumber(uint32_t n)
        {
            m_uiNumber = n;
            ++m_uiChanges;
            m_pOwner->SetCount(n);
        }
        uint32_t GetNumber() const { return m_uiNumber; }
        uint32_t GetChangeCount() const { return m_uiChanges; }

    private:
        Rewind* m_pOwner;
        uint32_t m_uiNumber = 0;
        uint32_t m_uiChanges = 0;
    };

    Rewind();
    explicit Rewind(const char* name);
    ~Rewind() override;

    // The label, then the bitmap.
    bool OnOffer(CXR_ZPlacedObj* object) override;

    // The label shows the count.
    void SetCount(uint32_t count);
    // Forwards to SetCount; a rewind manager may hold it.
    ZUN::GFunctor1C<Rewind, uint32_t>& GetCountCallback() { return m_oCountCallback; }
    Label& GetLabel() { return m_oLabel; }
    Bitmap& GetBitmap() { return m_oBitmap; }

    Count* GetCount() { return &m_oCount; }
    // The alpha multiplier of its object (256 until one was set).
    int32_t GetAlpha() const { return GetColorTransform().mul[3]; }

private:
    void Init();

    Label m_oLabel{"TXT_rewind"};
    Bitmap m_oBitmap{"IMG_rewind"};
    ZUN::GFunctor1C<Rewind, uint32_t> m_oCountCallback{this, &Rewind::SetCount};
    int32_t m_iValue = 0;
    Count m_oCount{this};
};

} // namespace Widgets::Racing
