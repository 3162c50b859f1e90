#include "platform/render/AfterFX.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/render/RenderDevice.h"
#include "platform/render/Texture.h"

namespace ZUN {

namespace {

// The effect ids the render library makes its effect mixer and its upscaler with.
constexpr uint32_t kMixerEffect = 0x6D0762C8u;
constexpr uint32_t kUpscalerEffect = 0x3EBD5587u;

} // namespace

AfterFXBase::Entry* AfterFXBase::Find(const char* name)
{
    for (Entry& e : m_entries)
        if (e.name == name) return &e;
    return nullptr;
}

const AfterFXBase::Entry* AfterFXBase::Find(const char* name) const
{
    for (const Entry& e : m_entries)
        if (e.name == name) return &e;
    return nullptr;
}

AfterFXBase::Entry& AfterFXBase::Touch(const char* name)
{
    Entry* e = Find(name);
    if (!e) {
        m_entries.emplace_back();
        e = &m_entries.back();
        e->name = name;
    }
    // An effect set every frame for a whole race keeps only its latest calls.
    constexpr size_t kMaxLog = 4096;
    if (m_log.size() >= kMaxLog) m_log.clear();
    m_log.push_back(static_cast<uint16_t>(e - m_entries.data()));
    return *e;
}

void AfterFXBase::Set(const char* setter, std::initializer_list<float> values)
{
    Entry& e = Touch(setter);
    e.count = 0;
    for (float v : values)
        if (e.count < kMaxValues) e.values[e.count++] = v;
}

void AfterFXBase::SetTexture(const char* setter, ITexture* texture, int slot)
{
    Entry& e = Touch(setter);
    if (slot >= 0 && slot < 4) e.textures[slot] = texture;
}

void AfterFXBase::SetEnabled(bool enabled)
{
    m_bEnabled = enabled;
    Set("SetEnabled", {enabled ? 1.0f : 0.0f});
}

void AfterFXBase::SetMode(uint32_t mode)
{
    m_mode = mode;
    Set("SetMode", {float(mode)});
}

size_t AfterFXBase::Count(const char* setter) const
{
    const Entry* e = Find(setter);
    return e ? e->count : 0;
}

float AfterFXBase::Value(const char* setter, size_t i) const
{
    const Entry* e = Find(setter);
    return e && i < e->count ? e->values[i] : std::numeric_limits<float>::quiet_NaN();
}

ITexture* AfterFXBase::Texture(const char* setter, int slot) const
{
    const Entry* e = Find(setter);
    return e && slot >= 0 && slot < 4 ? e->textures[slot] : nullptr;
}

std::vector<std::string> AfterFXBase::GetCallLog() const
{
    std::vector<std::string> log;
    log.reserve(m_log.size());
    for (uint16_t i : m_log) log.push_back(m_entries[i].name);
    return log;
}

void AfterFXBase::ClearAll()
{
    m_entries.clear();
    m_log.clear();
    m_renders = m_meshRenders = 0;
    m_lastFlag = -1;
    m_lastGrade.store(0, std::memory_order_relaxed);
}

void AfterFXBase::SetRadialGlowMaskCallback(MaskCallback callback, void* user)
{
    m_maskCallback = callback;
    m_pMaskUser = callback ? user : nullptr;
    Set("SetRadialGlowMaskCallback", {callback ? 1.0f : 0.0f});
}

int AfterFXBase::Render(CRenderDevice* device, CCamera* camera, int flag)
{
    if (m_maskCallback) m_maskCallback(device, camera, m_pMaskUser);
    ++m_renders;
    m_lastFlag = flag;
    // The mixer (while enabled) and the upscaler put their input picture into the bound
    // target, the mixer graded through its colour table while its mode has the look-up (its
    // other looks are not drawn yet); the other effects draw nothing.
    ITexture* input = nullptr;
    ITexture* grade = nullptr;
    if (m_effectId == kMixerEffect && m_bEnabled) {
        input = Texture("SetInputTexture");
        grade = GradeTable();
    }
    if (m_effectId == kUpscalerEffect) input = Has("SetInputTexture") ? Texture("SetInputTexture") : Texture("Initialize", 0);
    // (A picture is never copied onto itself.)
    const bool copied = device && input && device->GetBoundColor(0) != input;
    if (copied) device->RecordBlit(input, grade);
    m_lastGrade.store(copied && grade ? grade->GetSerial() : 0, std::memory_order_relaxed);
    return 1;
}

ITexture* AfterFXBase::GradeTable() const
{
    const float mode = Value("SetMixerMode");
    if (!(mode >= 0.0f) || !(uint32_t(mode) & kMixerColourLookUp)) return nullptr;
    ITexture* first = Texture("SetCLUTTexture", 0);
    ITexture* second = Texture("SetCLUTTexture", 1);
    // Of a cross-fade between two tables, the one weighing more.
    const float weight = Value("SetCLUTFirstTextureWeight");
    if (second && weight < 0.5f) return second;
    return first ? first : second;
}

int AfterFXBase::RenderOnMesh(CRenderDevice* device, CCamera* camera, int flag, CMesh* mesh, const GMatrix& world)
{
    (void)device;
    (void)camera;
    (void)mesh;
    (void)world;
    ++m_meshRenders;
    m_lastFlag = flag;
    return 1;
}

void AfterFXBase::Script(const char* getter, float value)
{
    for (Entry& e : m_answers)
        if (e.name == getter) {
            e.values[0] = value;
            return;
        }
    m_answers.emplace_back();
    m_answers.back().name = getter;
    m_answers.back().values[0] = value;
    m_answers.back().count = 1;
}

float AfterFXBase::Answer(const char* getter, float fallback) const
{
    for (const Entry& e : m_answers)
        if (e.name == getter) return e.values[0];
    return fallback;
}

void AFX_EffectBased_WaterDrops::BeginDropUpdate(CRenderDevice* device, int kind)
{
    (void)device;
    m_kind = kind & 3;
    m_drawn[m_kind] = 0;
    m_wipers[m_kind] = 0;
    ++m_passes[m_kind];
}

void AFX_EffectBased_WaterDrops::DrawDrop(float u, float v, const float rect[4], float alpha, float size)
{
    Drop d;
    d.u = u;
    d.v = v;
    std::memcpy(d.rect, rect, sizeof d.rect);
    d.alpha = alpha;
    d.size = size;
    if (m_drawn[m_kind]++ == 0) m_first[m_kind] = d;
    m_last[m_kind] = d;
}

void AFX_EffectBased_WaterDrops::RenderWiper(CRenderDevice* device, const GVector2 quad[4])
{
    (void)device;
    ++m_wipers[m_kind];
    for (int i = 0; i < 4; ++i) m_lastWiper[i] = quad[i];
}

void AFX_EffectBased_WaterDrops::EndDropUpdate() { m_kind = 0; }

AfterFXBase* AfterFXManager::Create(uint32_t effectId)
{
    if (effectId == kWaterDrops) return new AFX_EffectBased_WaterDrops(effectId);
    return new AfterFXBase(effectId);
}

} // namespace ZUN
