// What the track-object tests share: the sample installation's configuration read as the
// game reads it, a Bullet world over a flat grid, a straight or closed track spline, and
// placed track objects with their scene keys.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/race/trackobjects/CollidableObjectManager.h"
#include "game/race/trackobjects/CollidableObjectScene.h"
#include "libs/collisionlib/MaterialsCatalog.h"
#include "libs/collisionlib/SampledSpline.h"
#include "libs/collisionlib/tests/PhysicsTestSupport.h"
#include "libs/xmllib/XmlMng.h"
#include "libs/zunutils/DeformableCollidableObj3d.h"
#include "platform/engine/FilePaths.h"
#include "platform/render/Object3d.h"

namespace TrackObjectsTest {

// The install root at the sample files (or at a folder without any, for "no file") while
// the object lives.
class Installation {
public:
    explicit Installation(const char* root = QEL_SAMPLE_FILES)
    {
        m_options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(m_options | CXR_XmlMng::kOptionParseXml);
        ZUN::SetInstallRoot(root);
        CollisionLib::MaterialsCatalog* materials = CollisionLib::MaterialsCatalog::GetInstance();
        for (const char* name : {"default", "WALL", "FENCE", "TARMAC"})
            if (!materials->FindMaterial(ZUN::CObjectId(name))) materials->AddMaterial(ZUN::CObjectId(name));
    }
    ~Installation()
    {
        GetXmlManager()->SetOptions(m_options);
        ZUN::SetInstallRoot("/");
    }

private:
    uint32_t m_options = 0;
};

// The point `d` metres along the test track: straight along +z for an open track, round a
// circle of `lap` metres (starting at the origin, heading +z) for a closed one.
inline ZUN::GVector3 Along(float d, bool closed = false, float lap = 0.0f)
{
    if (!closed) return {0, 0, d};
    const float r = lap / 6.2831853f, a = d / r;
    return {r - r * std::cos(a), 0, r * std::sin(a)};
}

// Samples one metre apart (see Along); a closed spline joins its last sample to the first
// with one more metre (a lap of `samples` metres).
inline void MakeSpline(CXR_SampledSpline& spline, int samples, bool closed = false)
{
    std::vector<CXR_SplineInfo> v(static_cast<size_t>(samples));
    const float length = float(closed ? samples : samples - 1);
    for (int i = 0; i < samples; ++i) {
        v[size_t(i)].m_vPosition = Along(float(i), closed, length);
        v[size_t(i)].m_fDistanceToEnd = length - float(i);
        v[size_t(i)].m_iTriangle = i;
    }
    spline.Assign(v.data(), samples, length, closed);
}

// A placed object: an engine object named `id` with the scene keys given, a box of the
// size given centred on its origin, at `position`.
struct Placed {
    Placed(const char* id, const ZUN::GVector3& position, const ZUN::GVector3& size = {1, 1, 1})
    {
        object = ZUN::TRef<ZUN::CObject3d>(new ZUN::CObject3d());
        object->SetId(ZUN::CObjectId(id).Get64());
        record = ZUN::TRef<CDeformableCollidableObj3d>(new CDeformableCollidableObj3d(object.Get()));
        ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
        m.SetTranslation(position);
        record->SetMatrix(m);
        record->SetBoundingBox({size * -0.5f, size * 0.5f});
    }
    Placed& Key(const char* name, const ZUN::GVariant& value)
    {
        object->SetProperty(name, value);
        return *this;
    }
    Placed& Text(const char* name, const char* value) { return Key(name, ZUN::GVariant::FromText(value)); }
    Placed& Number(const char* name, float value) { return Key(name, ZUN::GVariant::FromFloat(value)); }

    ZUN::TRef<ZUN::CObject3d> object;
    ZUN::TRef<CDeformableCollidableObj3d> record;
};

// A scene over placed objects (kept alive by the caller).
struct Scene {
    void Add(Placed& p) { records.push_back(p.record.Get()); }
    CollidableObjectScene Get()
    {
        CollidableObjectScene s;
        s.objects = records.data();
        s.objectCount = records.size();
        s.sections = sections.empty() ? nullptr : sections.data();
        s.sectionCount = sections.size();
        return s;
    }
    std::vector<CDeformableCollidableObj3d*> records;
    std::vector<CollidableSceneSection> sections;
};

} // namespace TrackObjectsTest
