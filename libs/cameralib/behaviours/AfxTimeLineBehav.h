// Grading and haze along the stage: a line of nodes placed along the track, each with
// multipliers for the colour-grading and haze values, two haze colours and a distance
// multiplier. Every frame the line is sampled at the followed target's track position and
// the sample scales the frame's after-effect block. The nodes come from a binary node file;
// while its camera is current the behaviour is published as "AfterEffects.SplineBased".
#pragma once
#include <string>

#include "libs/cameralib/core/Behaviour.h"
#include "libs/genericlib/GrowableArray.h"
#include "platform/engine/Math.h"

namespace cameralib {

class Stream;

class CXR_AfxTimeLineBehav : public CXR_Behaviour {
public:
    static constexpr const char* kRegistryName = "AfterEffects.SplineBased";
    // Bytes of the node file: a header, then each node.
    static constexpr int64_t kHeaderBytes = 8;
    static constexpr int64_t kNodeBytes = 94;

    struct Node {
        ZUN_METADATA_DECLARE(Node);
        float m_fSplinePos = 0.0f;
        float m_fQuickness = 1.0f;
        char m_szSector[2] = {};
        float m_fClutExposureMult = 1.0f;
        float m_fClutLuminosityMult = 1.0f;
        float m_fClutContrastMult = 1.0f;
        float m_fClutGammaMult = 1.0f;
        float m_fClutDesatMult = 1.0f;
        ZUN::GColor m_cHazeNearColor{0, 0, 0, 0};
        ZUN::GColor m_cHazeFarColor{0, 0, 0, 0};
        float m_fHazeNearStrengthMult = 1.0f;
        float m_fHazeNearDesatMult = 1.0f;
        float m_fHazeFarStrengthMult = 1.0f;
        float m_fHazeFarDesatMult = 1.0f;
        float m_fDistMult = 1.0f;
    };

    struct SXR_Params : CXR_Behaviour::SXR_Params {
        ZUN_METADATA_DECLARE(SXR_Params);
        const uint64_t* GetClassId() const override;
        // The node file's name without its sector pair and extension.
        char m_szFileName[260] = {};
        // Start and end sector letters, read as a text of up to two letters.
        char m_szSectorPair[3] = {};
    };

    ZUN_METADATA_DECLARE(CXR_AfxTimeLineBehav);

    ~CXR_AfxTimeLineBehav() override;
    void Init(const CXR_Behaviour::SXR_Params* params) override;
    void Apply(CameraContext& context) override;
    void OnActivate(CameraContext& context) override;
    void OnDeactivate(CameraContext& context) override;

    // Reads the nodes of a node stream. A count beyond the stream is cut to the nodes it
    // holds (a last partial node keeps defaults where it is short).
    static void SerializeNodes(Stream& stream, ZUN::CGrowableArray<Node>& nodes);
    // The node file's name: file name, sector pair, ".sba". False when it does not fit
    // 259 characters or would leave the data root.
    static bool MakeFileName(const SXR_Params& params, std::string& name);
    // Reads the nodes of a file; false, the nodes unchanged and the reason given, when the
    // name is refused or the file cannot be opened.
    bool LoadNodes(const char* path, std::string* error = nullptr);

    const ZUN::CGrowableArray<Node>& GetNodes() const { return m_oNodes; }
    ZUN::CGrowableArray<Node>& GetNodes() { return m_oNodes; }
    uint32_t GetSegment() const { return m_uiSegment; }
    // Why the last load refused its file (empty after a good load).
    const std::string& GetLoadError() const { return m_loadError; }

private:
    const SXR_Params* Params() const { return static_cast<const SXR_Params*>(GetParams()); }
    void CompleteEnds(float trackLength);

    ZUN::CGrowableArray<Node> m_oNodes;
    uint32_t m_uiSegment = 0;
    std::string m_loadError;
};

} // namespace cameralib
