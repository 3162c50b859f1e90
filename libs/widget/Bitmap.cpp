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

// Resolves the reference on each call and hands the result to the shape even when it is null, so a
// shape doesn't keep an earlier entry. Drawing then needs the wait to be over and either a real
// entry or the quality-assurance mode.
bool Bitmap::BitmapDraw::PreDraw(float)
{
    CXR_ZPlacedObj* target = GetTarget();
    if (!m_pTexture || !target) return false;
    UI::TextureEntry* entry = m_pTexture->Resolve();
    if (auto* shape = dynamic_cast<CXR_ZShape*>(target->GetCharacter()))
        shape->SetTexture(entry);
    return !m_pTexture->IsWaiting() && (entry || IsQaModeEnabled());
}

Bitmap::Bitmap() : Widget() {}

Bitmap::Bitmap(const char* name) : Widget(name) {}

// Runs here, not in the base, because m_oTexture still exists and virtual calls still reach this
// class's overrides.
Bitmap::~Bitmap()
{
    ReleaseObject();
    m_oTexture.Release();
}

void Bitmap::OnAttached()
{
    Widget::OnAttached();
    // A repeated attach keeps the manager already bound; only Deactivate or Unregister clears the
    // flag and lets the next attach bind again.
    if (m_bManagerBound) return;
    CXR_ZPlacedObj* object = GetObject();
    CXR_ZFlashFile* movie = object ? object->GetMovie() : nullptr;
    m_oTexture.SetManager(movie ? movie->GetTextureManager() : nullptr);
    ApplyTexture();
    m_bManagerBound = true;
}

// Empties only the reference. The list pointer, count and index stay, so ApplyTexture in the next
// OnAttached selects the same picture again.
void Bitmap::Deactivate()
{
    Widget::Deactivate();
    if (!m_bManagerBound) return;
    m_oTexture.SetId(ZUN::CObjectId());
    m_oTexture.SetManager(nullptr);
    m_bManagerBound = false;
}

// The object must not be null. Its shape drops the texture even when no manager is bound, and this
// happens before the base class lets the object go.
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

// Null and "" both end as the id built from a null name.
void Bitmap::SetTextureByName(const char* name) { SetTexture(ZUN::CObjectId(name && name[0] ? name : nullptr)); }

// Treats a single texture as a list of one that points at this bitmap's own copy, so ApplyTexture
// has one path for both cases. A later SetTextureIndex(1) therefore falls outside the list and
// shows nothing.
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

// The index is stored unchecked, and GetTextureIndex returns it even when ApplyTexture finds it
// out of range.
void Bitmap::SetTextureIndex(int32_t index)
{
    m_iTextureIndex = index;
    ApplyTexture();
}

void Bitmap::ApplyTexture()
{
    // An index outside the list shows nothing rather than reading past it.
    if (!m_pTextureList) return;
    // With a count of 3, indices 0 to 2 pick an entry, while 3 or -1 select the empty id.
    if (m_iTextureIndex < 0 || m_iTextureIndex >= m_iTextureCount) {
        m_oTexture.SetId(ZUN::CObjectId());
        return;
    }
    m_oTexture.SetId(m_pTextureList[m_iTextureIndex]);
}

// Builds the name by hand: "pic_%03d" with 7 gives "pic_007". The pattern must not view the text
// held in out, which is cleared first. On false, out may hold a partly built name, so callers must
// test the result before using it.
bool Bitmap::FormatPictureName(std::string_view pattern, int32_t number, std::string& out)
{
    out.clear();
    bool used = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            out += pattern[i];
            continue;
        }
        // A lone "%" at the end of the pattern is refused.
        if (++i >= pattern.size()) return false;
        if (pattern[i] == '%') {
            out += '%';
            continue;
        }
        bool zero = false, left = false, plus = false, space = false;
        // Zeros here are taken as flags, so "%05d" leaves only the 5 as the width.
        for (; i < pattern.size() && std::string_view("0-+ ").find(pattern[i]) != std::string_view::npos; ++i) {
            zero |= pattern[i] == '0';
            left |= pattern[i] == '-';
            plus |= pattern[i] == '+';
            space |= pattern[i] == ' ';
        }
        size_t width = 0, digits = 0;
        for (; i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9'; ++i, ++digits) width = width * 10 + size_t(pattern[i] - '0');
        // One width digit at most: "%12d" fails, as does a pattern that ends before its conversion
        // letter or a second field.
        if (digits > 1 || i >= pattern.size() || used) return false;
        const char conversion = pattern[i];
        if (conversion != 'd' && conversion != 'i' && conversion != 'u') return false;
        used = true;
        // Widening to 64 bits lets -2147483648 be negated without overflow. For "u" the same bits
        // are read as unsigned, so -1 becomes 4294967295.
        const int64_t value = conversion == 'u' ? int64_t(uint32_t(number)) : int64_t(number);
        std::string text = std::to_string(value < 0 ? -value : value);
        // "+" wins over a space, and "u" ignores both.
        std::string sign = value < 0 ? "-" : (conversion != 'u' && plus) ? "+" : (conversion != 'u' && space) ? " " : "";
        const size_t length = sign.size() + text.size();
        if (width > length) {
            // Left alignment wins over zero padding. Zeros go between sign and digits: "%05d" with
            // -42 gives "-0042", whereas plain "%5d" puts two spaces before "-42".
            if (left) text = sign + text + std::string(width - length, ' ');
            else if (zero) text = sign + std::string(width - length, '0') + text;
            else text = std::string(width - length, ' ') + sign + text;
        } else {
            text = sign + text;
        }
        out += text;
    }
    return used;
}

bool Bitmap::ShowRandomTexture(const char* format, int32_t count, bool preload, CXR_ZFlashFile* movie)
{
    if (!format || count <= 0) return false;
    uint32_t seed = uint32_t(PerformanceClock::NowMicroseconds());
    // With count 4 and a draw of 0.6, 2.4 is cut to index 2 and the name gets number 3.
    int32_t index = int32_t(float(count) * RandomUnitFloat(&seed));
    // Keeps the number within count if the float product reaches count itself.
    if (index >= count) index = count - 1;
    std::string name;
    if (!FormatPictureName(format, index + 1, name)) return false;
    // Comes before the texture is selected, and is skipped without a movie even when preload is
    // set.
    if (preload && movie) movie->LoadTextureSet(name.c_str(), false);
    SetTextureByName(name.c_str());
    return true;
}

} // namespace Widgets
