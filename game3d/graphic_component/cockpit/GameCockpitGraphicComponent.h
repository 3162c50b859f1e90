// The cockpit view's drawable unit: the cockpit interior ("CockpitTag") and the driver's
// arms ("HandTag"), with the hands hung on the cockpit's hand dummies and the two wiper
// sweeps it advances every frame.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game3d/graphic_component/cockpit/WindscreenWiperSweep.h"
#include "game3d/graphic_component/gclib/GraphicComponentComposite.h"
#include "libs/renderlib/afx/Wiper.h"
#include "platform/engine/Math.h"

class CXR_XmlElement;

namespace ZUN {
class CMesh;
}

class GameCockpitGraphicComponent : public GCLib::GraphicComponentComposite {
public:
    static const ZUN::CObjectId kCockpitKey;
    static const ZUN::CObjectId kHandsKey;

    // Either component may be null; it is then not added.
    GameCockpitGraphicComponent(GCLib::GraphicComponentInterface* cockpit, GCLib::GraphicComponentInterface* hands);

    // The texture slot the mirror glasses show.
    static constexpr uint32_t kMirrorTextureSlot = 0x264084FEu;
    // Texture coordinates of a wiper point when no windscreen triangle is found: the
    // middle of the windscreen texture.
    static constexpr float kNoHitUV = 0.5f;

    // Every child prepared, then the hands hung on the cockpit's "LeftHandPosition" and
    // "RightHandPosition" dummies, the wiper frames read from the windscreen (when the
    // cockpit has its wiper behaviour) and the cockpit's levers and gear control handed to
    // the hands behaviour. False when a child fails (nothing is wired then).
    bool Prepare() override;
    // Advances the active sweeps and lens wipers by the frame's elapsed time (time2), then
    // the children.
    void Update(float time1, float time2, ZUN::CCamera* camera) override;

    // Index 0 the left wiper, 1 the right one; other indices are ignored. The lens wiper of
    // that index sweeps as far and as fast (its file's values serve a car that sets none).
    void SetWiperSweep(int index, float angle, float speed);
    const WindscreenWiperSweep& GetWiperSweep(int index) const { return m_Sweeps[index & 1]; }
    WindscreenWiperSweep& GetWiperSweep(int index) { return m_Sweeps[index & 1]; }
    // Both sweeps and the fitted lens wipers start or stop (a stopped blade stays where it
    // is), and the cockpit's wiper behaviour is enabled or disabled with them.
    void StartWipers();
    void StopWipers();
    bool AreWipersRunning() const { return m_bWipersRunning; }

    // --- The lens drops' wipers: where the blades sweep the drops off the lens, read from
    // the car's wiper file, turned while the wipers run ---
    // The file's root holds up to two "RenderLib::CXR_Wiper" elements, the left wiper then
    // the right one, read by their member names; a record whose "m_bActive" is set is a
    // fitted wiper. Positions lie in lens space (x right, y down, -1 .. 1; the blade's ends
    // relative to the pivot within 4 of it), "m_vMaxAngle" from 0 to a full turn,
    // "m_fSpeed" from 0 to 30 radians a second. A value refused or out of range keeps no
    // wiper fitted and says which file and key in `error`; an absent file keeps none and
    // says nothing. True when the file was taken.
    bool LoadLensWipers(const char* fileName, std::string* error);
    bool ReadLensWipers(const CXR_XmlElement* root, const char* fileName, std::string* error);
    // The fitted lens wiper of that index (0 left, 1 right), or null.
    const RenderLib::CXR_Wiper* GetLensWiper(int index) const
    {
        return index >= 0 && index < 2 && m_LensWiperFitted[index] ? &m_LensWipers[index] : nullptr;
    }
    static constexpr float kLensWiperReach = 4.0f;
    static constexpr float kLensWiperMaxSpeed = 30.0f;

    void SetWindscreenTag(const ZUN::CObjectId& tag) { m_WindscreenTag = tag; }
    // The front side glass the builders name; kept for the effects that read it.
    void SetSideGlassTag(const ZUN::CObjectId& tag) { m_SideGlassTag = tag; }
    const ZUN::CObjectId& GetSideGlassTag() const { return m_SideGlassTag; }
    void SetWiperBehaviourName(const ZUN::CObjectId& name) { m_WiperBehaviourName = name; }

    // The first object of the cockpit's first item tagged with the windscreen tag, or null.
    ZUN::CObject3d* FindWindscreenObject() const;
    // Sweep `index`'s pivot and blade ends on the windscreen texture (mapped to -1..1) from
    // three world positions: the pivot, the blade's start and its end.
    void ComputeWiperFrame(int index, ZUN::CObject3d* windscreen, const ZUN::GVector3& pivot,
                           const ZUN::GVector3& start, const ZUN::GVector3& end);
    // Texture coordinates of the windscreen point nearest to `point` (windscreen space)
    // over all the meshes; (0.5, 0.5) when no mesh has a triangle to read.
    static ZUN::GVector2 ProjectToWindscreen(const ZUN::GVector3& point, const std::vector<ZUN::TRef<ZUN::CMesh>>* meshes);
    // The nearest point of the mesh's triangles (read as a list of three indices each) and
    // its texture coordinates of set 2. False without an index buffer, positions, texture
    // coordinates of two floats, or when a buffer is locked already; a triangle naming a
    // vertex past the buffers is skipped. `distance` receives the squared distance.
    static bool FindNearestTriangleUV(const ZUN::GVector3& point, ZUN::CMesh* mesh, float* distance, ZUN::GVector2* uv);

    // The rear-view texture on every material of the cockpit's mirror glasses; a missing
    // glass is skipped.
    void SetMirrorTexture(ZUN::Object* texture);

private:
    void SwitchWipers(bool on);
    // The cockpit's levers, throttle grip, handbrake and gear control handed to the hands.
    void BindHandControls(GCLib::GraphicComponentInterface* cockpit, GCLib::GraphicComponentInterface* hands);
    void ComputeWiperFrames(GCLib::GraphicComponentInterface* cockpit);

    ZUN::CObjectId m_WindscreenTag;
    ZUN::CObjectId m_SideGlassTag;
    WindscreenWiperSweep m_Sweeps[2];
    ZUN::CObjectId m_WiperBehaviourName;
    RenderLib::CXR_Wiper m_LensWipers[2];
    bool m_LensWiperFitted[2] = {false, false};
    bool m_SweepSet[2] = {false, false};
    bool m_bWipersRunning = false;
};
