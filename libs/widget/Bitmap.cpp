// Bitmaps: UI textures by name or list, held while active, drawn once they have arrived.
#include "libs/widget/Bitmap.h"

#include <cstdio>

#include "libs/genericlib/PerformanceClock.h"
#include "libs/genericlib/QaMode.h"
#include "libs/genericlib/Random.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/Shape.h"
#include "libs/widget/DataRequesterFunctor.h"
#include "libs/widget/TryGetValue.h"
#include "ui/render/TextureEntry.h"

namespace Widgets {

bool Bitmap::BitmapDraw::PreDraw(float)
{
    CXR_ZPlacedObj* target = GetTarget();
    if (!m_pTexture || !target) return false;
    UI::TextureEntry* entry = m_pTexture->Resolve();
    if (auto* shape = dynamic_cast<CXR_ZShape*>(target->GetCharacter()))
        shape->SetTexture(entry ? entry->GetTexture() : nullptr);
    return !m_pTexture->IsWaiting() && (entry || IsQaModeEnabled());
}

Bitmap::Bitmap() : Widget() {}

Bitmap::Bitmap(const char* name) : Widget(name) {}

Bitmap::~Bitmap()
{
    ReleaseObject();
    m_oTexture.Release();
}

void Bitmap::OnAttached()
{
    Widget::OnAttached();
    if (m_bManagerBound) return;
    CXR_ZPlacedObj* object = GetObject();
    CXR_ZFlashFile* movie = object ? object->GetMovie() : nullptr;
    m_oTexture.SetManager(movie ? movie->GetTextureManager() : nullptr);
    ApplyTexture();
    m_bManagerBound = true;
}

void Bitmap::Deactivate()
{
    Widget::Deactivate();
    if (!m_bManagerBound) return;
    m_oTexture.SetId(ZUN::CObjectId());
    m_oTexture.SetManager(nullptr);
    m_bManagerBound = false;
}

void Bitmap::Unregister(CXR_ZPlacedObj* object)
{
    // The texture belongs to the movie the object leaves with.
    if (auto* shape = dynamic_cast<CXR_ZShape*>(object->GetCharacter())) shape->SetTexture(nullptr);
    if (m_bManagerBound) {
        m_oTexture.Release();
        m_oTexture.SetManager(nullptr);
        m_bManagerBound = false;
    }
    Widget::Unregister(object);
}

void Bitmap::RegisterDataProperties()
{
    Widget::RegisterDataProperties();
    using Functor = DataView::DataRequesterFunctor<Bitmap>;
    AddDataRequester(ZUN::CObjectId("Image"), std::make_unique<Functor>(this, &Bitmap::OnImageData));
}

bool Bitmap::OnImageData(DataView::IModel* model)
{
    const char* name = nullptr;
    if (DataView::TryGetValue(model, &name) && name) SetTextureByName(name);
    return false;
}

void Bitmap::SetTextureByName(const char* name) { SetTexture(ZUN::CObjectId(name && name[0] ? name : nullptr)); }

void Bitmap::SetTexture(const ZUN::CObjectId& id)
{
    m_oOwnTexture = id;
    m_pTextureList = &m_oOwnTexture;
    m_iTextureCount = 1;
    m_iTextureIndex = 0;
    ApplyTexture();
}

void Bitmap::ClearTexture() { SetTexture(ZUN::CObjectId()); }

void Bitmap::SetTextureList(const ZUN::CObjectId* list, int32_t count, int32_t index)
{
    m_pTextureList = list;
    m_iTextureCount = list ? count : 0;
    m_iTextureIndex = index;
    m_oOwnTexture = ZUN::CObjectId();
    ApplyTexture();
}

void Bitmap::SetTextureIndex(int32_t index)
{
    m_iTextureIndex = index;
    ApplyTexture();
}

void Bitmap::ApplyTexture()
{
    // An index outside the list shows nothing rather than reading past it.
    if (!m_pTextureList) return;
    if (m_iTextureIndex < 0 || m_iTextureIndex >= m_iTextureCount) {
        m_oTexture.SetId(ZUN::CObjectId());
        return;
    }
    m_oTexture.SetId(m_pTextureList[m_iTextureIndex]);
}

void Bitmap::ShowRandomTexture(const char* format, int32_t count, bool preload, CXR_ZFlashFile* movie)
{
    if (!format || count <= 0) return;
    uint32_t seed = uint32_t(PerformanceClock::NowMicroseconds());
    int32_t index = int32_t(float(count) * RandomUnitFloat(&seed));
    if (index >= count) index = count - 1;
    char name[260];
    std::snprintf(name, sizeof name, format, index + 1);
    if (preload && movie) movie->LoadTextureSet(name, false);
    SetTextureByName(name);
}

} // namespace Widgets
