// The race world's scene sequence manager: reads the script the track names under
// "SeqFile", binds its names to the world's objects, tests its triggers every frame and runs
// their actions, so that the world's objects move, animate, appear and react without code.
// One per game world; the race calls its triggers by name and sets its variables.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "libs/gamelib/SeqRecords.h"
#include "libs/genericlib/CriticalSection.h"
#include "libs/plixplayer/Z2dManager.h"

class CXR_XmlElement;
class SeqCameraControl;

namespace ZUN {
class CWorld;
class CRenderDevice;
class CObject3d;
class CWorldManager;
class ITexture;
class CAnimator;
} // namespace ZUN

class SeqMng {
public:
    // Segments of a seven-segment digit: top, upper left, upper right, middle, lower left,
    // lower right, bottom. Row 10 is the blank digit.
    static constexpr int kSegments = 7;
    static constexpr int kBlankDigit = 10;
    static const uint8_t kDigitSegments[11][kSegments];
    // A tracked object moving faster than this (m/s) jumped rather than moved.
    static constexpr float kMaxTrackedSpeed = 300.0f;
    // What the time before a collision is when the two are not closing in.
    static constexpr float kNoCollisionTime = 100000.0f;

    SeqMng();
    ~SeqMng();
    SeqMng(const SeqMng&) = delete;
    SeqMng& operator=(const SeqMng&) = delete;

    // Reads a script: its includes first, in order (theirs are not followed), then the file
    // itself, and ties the names together. An empty path loads nothing and succeeds. False
    // for a file that cannot be opened or parsed, or whose "ver" is not 0, with the reason
    // in `reason`; an include that fails is skipped.
    bool Load(const char* path, std::string* reason = nullptr);
    // The elements of one file's root, each that reads added; false when the file cannot be
    // read.
    bool ReadFile(const char* path, std::string* reason = nullptr);
    // Binds the script's resources to the world's objects, animations, animators and
    // textures by name, and finds the actions' materials.
    void BindWorld(ZUN::CWorld* world);
    // Worlds named by "World" resources that are not the bound world are looked for on the
    // device.
    void SetRenderDevice(ZUN::CRenderDevice* device);
    // The engine's live worlds, where "World" resources are looked for when the script does
    // not name the bound world.
    void SetLiveWorlds(ZUN::CWorldManager* worlds) { m_pLiveWorlds = worlds; }
    // Render textures the 2D manager hands out and takes back bind to and unbind from the
    // "Texture" resource of their name (null: stop listening).
    void ObserveRenderTextures(CXR_Z2dManager* manager);
    // The camera manager the "CameraMng" resource of that id stands for (null: none);
    // false when the script has no such resource.
    bool BindCameraManager(const ZUN::CObjectId& resource, SeqCameraControl* control);

    // The immediate pass: every trigger tested, the immediate actions of those that fired.
    void Update(float frameTime, float userTime);
    // The deferred pass: every action of the triggers that fired, then the frame's state
    // kept for the next frame.
    void EndFrame();
    // Tests the triggers of that id at once, ahead of the others; false when there is none.
    bool Call(const ZUN::CObjectId& trigger);
    // Calls "_Reset_" and runs a short frame.
    void Reset();
    // Integer values are kept as floats; kinds other than bool, number and text are refused.
    bool SetVariable(const ZUN::CObjectId& id, const ZUN::GVariant& value);
    void Clear();

    // --- Looking in
    const SeqVariable* FindVariable(const ZUN::CObjectId& id) const;
    const SeqResource* FindResource(const ZUN::CObjectId& id) const;
    const SeqAction* FindAction(const ZUN::CObjectId& id) const;
    // The first trigger of that id.
    const SeqTrigger* FindTrigger(const ZUN::CObjectId& id) const;
    const SeqReference* FindReference(const ZUN::CObjectId& id) const;
    size_t GetResourceCount() const { return m_resources.size(); }
    size_t GetActionCount() const { return m_actions.size(); }
    size_t GetTriggerCount() const { return m_triggers.size(); }
    size_t GetReferenceCount() const { return m_references.size(); }
    const std::vector<SeqTrigger*>& GetActiveOrder() const { return m_activeOrder; }
    ZUN::CWorld* GetWorld() const { return m_pWorld; }
    bool IsPrepared() const { return m_bPrepared; }

private:
    // Binds a render texture to the resource of its name when it is handed out, and
    // unbinds it when it is given back; both may come from the render side.
    class TextureObserver4Sequence : public CXR_Z2dManager::ZRTTextureObserver {
    public:
        TextureObserver4Sequence(SeqMng& owner, CXR_Z2dManager& manager);
        void OnRenderTextureAcquired(ZUN::ITexture*& texture) override;
        void OnRenderTextureReleased(ZUN::ITexture*& texture) override;

    private:
        SeqMng& m_owner;
        SubscriberHelper<CXR_Z2dManager::ZRTTextureObserver> m_link;
    };

    // Built-in names, made once.
    void Prepare();
    bool ReadResource(const CXR_XmlElement& element);
    bool ReadAction(const CXR_XmlElement& element);
    bool ReadTrigger(const CXR_XmlElement& element);
    void Resolve();

    SeqReference* Reference(const ZUN::CObjectId& id);
    SeqReference* AddReference(const ZUN::CObjectId& id, int kind);
    SeqResource* AddResource(const ZUN::CObjectId& id, int type, const ZUN::TString& objectName);
    SeqVariable* Variable(const ZUN::CObjectId& id, bool create);
    SeqResource* Resource(const ZUN::CObjectId& id) const;
    SeqAction* Action(const ZUN::CObjectId& id) const;
    SeqTrigger* Trigger(const ZUN::CObjectId& id) const;

    bool Bind(SeqResource& resource, ZUN::Object* object);
    void Unbind(SeqResource& resource, const ZUN::Object* object);
    // A live world of the engine with that name id.
    ZUN::CWorld* FindLiveWorld(uint64_t id) const;
    void ChangeTextures(const SeqAction& action);
    void FadeBlack(const SeqAction& action, const ZUN::CAnimator& animator);
    void CloneHierarchies(const SeqAction& action, ZUN::CObject3d& target);
    void CommandCameraManager(const SeqAction& action, SeqCameraControl& control);
    bool AcceptsObject(const SeqResource& resource, const ZUN::CObject3d& object) const;

    // Sets the trigger's own condition for this frame (once); the result needs Conclude.
    void Prepare(SeqTrigger& trigger, float frameTime);
    void Conclude(SeqTrigger& trigger);
    void Evaluate(SeqTrigger& trigger, float frameTime);
    bool Condition(SeqTrigger& trigger, float frameTime);
    void Run(const std::vector<SeqAction*>& list, bool immediatePass, int depth);
    void Execute(SeqAction& action, bool immediatePass, int depth);
    void Track(SeqResource& resource, float time);

    std::vector<std::unique_ptr<SeqReference>> m_references;
    std::unordered_map<uint64_t, SeqReference*> m_referenceById;
    std::vector<std::unique_ptr<SeqResource>> m_resources;
    std::unordered_map<uint64_t, SeqResource*> m_resourceById;
    std::vector<std::unique_ptr<SeqAction>> m_actions;
    std::unordered_map<uint64_t, SeqAction*> m_actionById;
    std::vector<std::unique_ptr<SeqTrigger>> m_triggers;
    std::vector<SeqTrigger*> m_triggerList;
    std::vector<SeqTrigger*> m_activeOrder;
    std::vector<std::unique_ptr<SeqVariable>> m_variables;
    std::unordered_map<uint64_t, SeqVariable*> m_variableById;
    SeqResource* m_pMainTarget = nullptr;
    SeqResource* m_pCurrentCamera = nullptr;
    ZUN::CWorld* m_pWorld = nullptr;
    ZUN::CRenderDevice* m_pDevice = nullptr;
    ZUN::CWorldManager* m_pLiveWorlds = nullptr;
    float m_fAccumulated = 0.0f;
    float m_fFrameTime = 0.0f;
    float m_fUserTime = 0.0f;
    CriticalSection m_lock;
    std::unique_ptr<TextureObserver4Sequence> m_pTextureObserver;
    bool m_bPrepared = false;
};
