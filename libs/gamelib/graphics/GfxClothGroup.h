// The cloth of one kind drawn: one overlay object whose vertices hold a strip of the grid
// for each cloth of the kind hanging in the race (up to its "MaxStrips"), with the material
// of a reference object of the track scene. The positions are rewritten only in a frame in
// which a cloth of the kind moved, appeared, was rebuilt or went; the render side uploads
// them through the group's synchronisation object.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"
#include "platform/engine/Math.h"
#include "platform/engine/ThreadSync.h"

namespace PhysicsAnimators {
class ClothManager;
}
namespace ZUN {
class CGameWorld;
class COverlayObj;
class CWorld;
} // namespace ZUN

class GfxClothGroup {
public:
    struct Params {
        std::string name; // the object's name (not reflected)
        ZUN::CObjectId ReferenceObject; // the scene object whose first material is used
        ZUN::GVector2 UVOffset;
        ZUN::GVector2 GfxSize{0.1f, 0.1f}; // kept; nothing reads it
        int32_t ClothType = 0;
        // Two extra vertices a row, so that a torn cloth is drawn in two parts (not reflected).
        bool split = true;
        ZUN_METADATA_DECLARE(Params);
    };

    // Uploads the group's positions of its buffer on the render side.
    class Syncronizer : public ZUN::ThreadSync {
    public:
        explicit Syncronizer(GfxClothGroup* group) : m_pGroup(group) {}
        void Unlink() { m_pGroup = nullptr; }
        // The buffer of the identity the thread manager gave it.
        int GetBuffer() const { return int(GetIdentityWord(0) & 1); }

    protected:
        void SecondHook() override;

    private:
        GfxClothGroup* m_pGroup;
    };

    // Where the unused strips' vertices go: far out of sight.
    static constexpr float kHidden = 1e11f;
    // Floats a vertex keeps: u, v, x, y, z.
    static constexpr size_t kVertexFloats = 5;

    GfxClothGroup() = default;
    ~GfxClothGroup();
    GfxClothGroup(const GfxClothGroup&) = delete;
    GfxClothGroup& operator=(const GfxClothGroup&) = delete;

    // The object for `maxStrips` strips of `columns` by `rows` (both buffers filled and
    // uploaded whole), its material from the reference object found in `resources`. False,
    // with nothing made, when the grid is empty or needs more vertices than 16-bit indices
    // reach, or the engine refuses the object.
    bool Build(ZUN::CWorld* resources, int32_t columns, int32_t rows, int32_t maxStrips,
               const PhysicsAnimators::ClothManager* cloth, const Params& params);
    // The synchronisation object (its buffer from the world's thread manager) joins the
    // world's thread syncs and the object the world's objects.
    void Reset(ZUN::CGameWorld* world);
    // The frame's cloths of the kind; positions rewritten when one changed.
    void Update();
    // Lets go of the object and the synchronisation object.
    void Release();
    // The buffer's positions (with `full` also texture coordinates, normal, tangent and white
    // colour) into the object's vertex buffer of that set, which is then the one drawn.
    void UploadVertices(bool full, int buffer);

    ZUN::COverlayObj* GetObject() const { return m_pObject; }
    int32_t GetStripWidth() const { return m_iWidth; }
    int32_t GetStripHeight() const { return m_iHeight; }
    int32_t GetMaxStrips() const { return m_iMaxStrips; }
    const std::vector<float>& GetVertices(int buffer) const { return m_vertices[buffer & 1]; }
    bool IsChanged(int buffer) const { return m_changed[buffer & 1]; }
    // The manager's instances drawn this frame, strip by strip.
    const std::vector<size_t>& GetDrawn() const { return m_drawn; }
    const Params& GetParams() const { return m_params; }
    // The buffer the group keeps each frame (its synchronisation object's; 0 before Reset).
    int GetBuffer() const { return m_pSync ? m_pSync->GetBuffer() : 0; }

private:
    struct Seen {
        bool active = false;
        bool simulating = false;
        int32_t generation = 0;
    };
    void WritePositions(int buffer);
    void SetPosition(int buffer, size_t vertex, const ZUN::GVector3& p)
    {
        float* f = &m_vertices[buffer & 1][vertex * kVertexFloats + 2];
        f[0] = p.x;
        f[1] = p.y;
        f[2] = p.z;
    }

    ZUN::COverlayObj* m_pObject = nullptr; // one reference
    int32_t m_iColumns = 0;
    int32_t m_iWidth = 0;
    int32_t m_iHeight = 0;
    int32_t m_iMaxStrips = 0;
    const PhysicsAnimators::ClothManager* m_pCloth = nullptr; // not owned
    Params m_params;
    std::vector<float> m_vertices[2];
    std::vector<Seen> m_seen; // one per instance of the cloth manager
    bool m_changed[2] = {false, false};
    std::vector<size_t> m_drawn;
    Syncronizer* m_pSync = nullptr; // the thread manager's once added
    ZUN::CGameWorld* m_pWorld = nullptr;
};
