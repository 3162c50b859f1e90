/*
 * Each update first settles whether the car pointer may still be used, then copies the car's state
 * into a VehicleFrame, builds the page's world matrix from it and last advances the widgets.
 * Without a target, or when the read fails, the update ends early and the matrix, timer and needle
 * keep their last values.
 */
#include "game/overprints/Vehicle3DOverprint.h"

#include "game/overprints/GaugeNeedleWidgetBehaviour.h"
#include "game/overprints/VehicleFrame.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/BaseVehicle.h"
#include "ui/page/ComboWidget.h"
#include "ui/page/TransformWidget.h"

ZUN_METADATA_DEFINE(Vehicle3DOverprint, "Vehicle3DOverprint")
{
    c.Parent<UI::Page>().StructId(Vehicle3DOverprint::ClassId());
    c.Member("m_poComboWidget", &Vehicle3DOverprint::m_poComboWidget);
    c.Member("m_poTransformWidget", &Vehicle3DOverprint::m_poTransformWidget);
    c.Member("m_uiTimer", &Vehicle3DOverprint::m_uiTimer);
    c.Member("m_pTarget", &Vehicle3DOverprint::m_pTarget);
}

uint64_t Vehicle3DOverprint::ClassId()
{
    static const uint64_t id = ZUN::Hash64("Vehicle3DOverprint");
    return id;
}

void Vehicle3DOverprint::Update(float elapsed)
{
    UI::Page::Update(elapsed);
    const uint32_t races = CAbsRace::GetEndedRaceCount();
    // Must run before the read below, which would otherwise follow a pointer to a car of an ended
    // race. A newly set target takes the current count as its baseline.
    if (m_pTarget != m_pSeenTarget) {
        m_pSeenTarget = m_pTarget;
        m_uiRaceCount = races;
    } else if (m_pTarget && races != m_uiRaceCount) {
        // The car went with its race.
        m_pTarget = m_pSeenTarget = nullptr;
    }
    VehicleFrame p;
    if (!m_pTarget || !p.Read(m_pTarget)) return;

    const ZUN::GVector3 d = p.speed > 1.0f ? p.velocity : p.forward;
    D3DXMATRIX flat, yaw, r;
    D3DXMatrixRotationX(&flat, -1.5707964f);
    D3DXMatrixRotationY(&yaw, VehicleFrame::YawAlong(d));
    D3DXMatrixMultiply(&r, &flat, &yaw);
    // Laying flat turns this into (0, -0.2, 1) and the yaw sends +z against d: 0.2 below the car's
    // position, 1 unit behind.
    const ZUN::GVector3 below{0.0f, -1.0f, -0.2f};
    D3DXVECTOR3 placed;
    D3DXVec3TransformNormal(&placed, &below, &r);
    r.SetTranslation(p.position + placed);
    GetWorldTransform() = r;

    ++m_uiTimer;
    if (m_poComboWidget && m_uiTimer > 30) {
        m_poComboWidget->ShowNext();
        m_uiTimer = 0;
    }
    if (m_poTransformWidget) m_poTransformWidget->Z_Angle = GaugeNeedleWidgetBehaviour::NeedleAngle(p.engineSpeed);
}
