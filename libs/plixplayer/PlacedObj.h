// One named instance of a character on a movie's stage: the unit the timeline places, moves
// and removes, that scripts and bindings find by name and that the display list steps and
// draws. Objects form a tree (a sprite's children come from its own timeline); each keeps
// its place matrix and colour transform and composes its world ones lazily.
#pragma once
#include <cstdint>

#include "libs/plixplayer/ActionScriptInterface.h"
#include "libs/plixplayer/ColorTransform.h"
#include "libs/plixplayer/PlacedObjName.h"
#include "platform/engine/Math.h"

class CXR_ZCharacter;
class CXR_ZDisplayList;
class CXR_ZBookMark;
class CXR_ZFlashFile;
class CXR_ZGfxText;
class IXR_ZInterfaceA;
namespace TextLib {
class TextEntry;
}
class IXR_ZInterfaceR;
class IXR_ZInterfaceD;

class CXR_ZPlacedObj : public IXR_ZActionScriptInterface {
public:
    // flags
    static constexpr uint8_t kHasFrameStep = 0x01, kDraws = 0x02, kHasDrawPrep = 0x04, kMatrixSet = 0x08,
                             kColourSet = 0x10, kColourNotIdentity = 0x20, kMatrixDirty = 0x40, kColourDirty = 0x80;
    // more flags
    static constexpr uint8_t kMask = 0x02, kInitialised = 0x04, kShadow = 0x08, kExcluded = 0x10,
                             kEffectivelyEnabled = 0x20, kEffectivelyVisible = 0x40;

    CXR_ZPlacedObj(uint16_t depth, CXR_ZPlacedObj* parent, CXR_ZDisplayList* owner);
    ~CXR_ZPlacedObj() override;
    CXR_ZPlacedObj(const CXR_ZPlacedObj&) = delete;
    CXR_ZPlacedObj& operator=(const CXR_ZPlacedObj&) = delete;

    IXR_ZActionScriptInterface* FindObjectByName(const char* name) override { return FindByName(name); }
    CXR_ZPlacedObj* AsPlacedObject() override { return this; }

    void SetCharacter(uint16_t id);
    // The timeline places the same character again: its place matrix, colour and mask go.
    void ResetPlacement();
    void ApplyNameFlags(const CXR_ZPlacedObjName& parsed);
    void Init();
    void Uninit();
    void Frame(float dt);
    void PostFrame();
    void Draw(float dt, bool skipMarked);
    void SetEnabled(bool on);
    void SetVisible(bool on);
    void SetMatrix(const ZUN::GMatrix& m);
    void SetTransformOverride(const ZUN::GMatrix* m);
    void UpdateWorldTransform();
    void ComputeWorldMatrix(ZUN::GMatrix& out) const;
    void SetColor(const CXR_ZColorTransform& t);
    void SetColorTransformOverride(const CXR_ZColorTransform* t);
    void UpdateColorTransform();
    // Labels of this object's timeline: the nearest label binding up the tree, else the view.
    int32_t DispatchLabel(const char* label);
    void SetRegisterInterface(IXR_ZInterfaceR* binding) { m_pRegister = binding; }
    void SetDrawInterface(IXR_ZInterfaceD* hook) { m_pDraw = hook; }
    // The label binding, and the frame binding too when `alsoFrame`.
    void SetCallbackInterfaces(IXR_ZInterfaceA* binding, bool alsoFrame)
    {
        m_pLabelBinding = binding;
        if (alsoFrame) m_pFrameBinding = binding;
    }
    void SetLabelBinding(IXR_ZInterfaceA* binding) { m_pLabelBinding = binding; }
    void SetFrameBinding(IXR_ZInterfaceA* binding) { m_pFrameBinding = binding; }
    // Tells the registered binding that the object goes and forgets every binding hook, so
    // that nothing points from the object to a binding, or from a binding to the object.
    void DetachBindings();
    IXR_ZInterfaceR* GetRegisterInterface() const { return m_pRegister; }
    IXR_ZInterfaceD* GetDrawInterface() const { return m_pDraw; }
    IXR_ZInterfaceA* GetLabelBinding() const { return m_pLabelBinding; }
    IXR_ZInterfaceA* GetFrameBinding() const { return m_pFrameBinding; }
    bool Restart();
    CXR_ZPlacedObj* FindByName(const char* name);
    CXR_ZPlacedObj* NextInTree() const;
    // Removes (and gives back) every child object.
    void RemoveChildren();
    // Removes the children and rewinds the timeline, stopped.
    void RemoveChildrenAndRewind();
    void MarkMatrixDirty();
    void MarkColourDirty();
    void PropagateEnabled();
    void PropagateVisible();

    CXR_ZCharacter* GetCharacter() const { return m_pCharacter; }
    uint16_t GetCharacterId() const { return m_uiCharacterId; }
    uint16_t GetDepth() const { return m_uiDepth; }
    uint8_t GetFlags() const { return m_uiFlags; }
    uint8_t GetMoreFlags() const { return m_uiMoreFlags; }
    bool IsEnabled() const { return m_bEnabled; }
    bool IsVisible() const { return m_bVisible; }
    bool IsEffectivelyEnabled() const { return m_uiMoreFlags & kEffectivelyEnabled; }
    bool IsEffectivelyVisible() const { return m_uiMoreFlags & kEffectivelyVisible; }
    bool IsInitialised() const { return m_uiMoreFlags & kInitialised; }
    bool IsMask() const { return m_uiMoreFlags & kMask; }
    uint16_t GetRatio() const { return m_uiRatio; }
    void SetRatio(uint16_t r) { m_uiRatio = r; }
    uint16_t GetClipDepth() const { return m_uiClipDepth; }
    void SetClipDepth(uint16_t depth);
    const ZUN::GMatrix& GetLocalMatrix() const { return m_oLocal; }
    const ZUN::GMatrix& GetWorldMatrix() const { return m_oWorld; }
    const ZUN::GMatrix* GetTransformOverride() const { return m_pTransformOverride; }
    const CXR_ZColorTransform* GetColorTransformOverride() const { return m_pColourOverride; }
    bool HasLocalMatrix() const { return m_uiFlags & kMatrixSet; }
    bool HasPlaceColor() const { return m_uiFlags & kColourSet; }
    const CXR_ZColorTransform& GetPlaceColor() const { return m_oPlaceColour; }
    const CXR_ZColorTransform& GetEffectiveColorTransform() const { return m_oEffectiveColour; }
    bool IsColorTransformNotIdentity() const { return m_uiFlags & kColourNotIdentity; }
    CXR_ZDisplayList* GetOwner() const { return m_pOwner; }
    CXR_ZFlashFile* GetMovie() const;
    uint8_t GetVerticalAlignment() const { return m_uiVertical; }
    uint8_t GetHorizontalAlignment() const { return m_uiHorizontal; }
    uint8_t GetPlatformMask() const { return m_uiPlatformMask; }
    bool Is3D() const { return m_b3D; }
    int32_t Get3DSlot() const { return m_i3DSlot; }
    void Set3D(bool on, int32_t slot)
    {
        m_b3D = on;
        m_i3DSlot = slot;
    }
    const char* GetInstanceName() const { return m_szName; }
    bool IsSkinned() const { return m_bSkinned; }
    void SetSkinned(bool on) { m_bSkinned = on; }
    // Edit-text instances: the renderer kind (0 semi-static, 1 dynamic, 2 and 3 shared
    // static), the text a widget bound (not owned; null shows the field's own text), the
    // renderer the field made, and whether measuring is off (labels).
    uint8_t GetTextKind() const { return m_uiTextKind; }
    void SetTextKind(uint8_t kind) { m_uiTextKind = kind; }
    TextLib::TextEntry* GetBoundText() const { return m_pBoundText; }
    void SetBoundText(TextLib::TextEntry* text) { m_pBoundText = text; }
    CXR_ZGfxText* GetTextRenderer() const { return m_pTextRenderer; }
    void SetTextRenderer(CXR_ZGfxText* renderer) { m_pTextRenderer = renderer; }
    bool IsNoLayout() const { return m_bNoLayout; }
    void SetNoLayout(bool on) { m_bNoLayout = on; }
    void SetVerticalAlignment(uint8_t v) { m_uiVertical = v; }
    CXR_ZPlacedObj* GetParent() const { return m_pParent; }
    CXR_ZPlacedObj* GetFirstChild() const { return m_pFirstChild; }
    CXR_ZPlacedObj* GetNext() const { return m_pNext; }
    CXR_ZPlacedObj* GetPrev() const { return m_pPrev; }
    CXR_ZBookMark* GetBookMark() const { return m_pBookMark; }
    void SetBookMark(CXR_ZBookMark* mark) { m_pBookMark = mark; }
    bool IsNavigationObject() const { return m_bNavigation; }
    // Nesting of this object below the stage (0 at top level).
    uint32_t GetNestingDepth() const;

protected:
    // What a navigable object adds to the object's life: its name was applied, it leaves
    // the stage, it stepped a frame, the timeline placed it again, its effective enabled
    // flag turned.
    virtual void OnNameApplied() {}
    virtual void OnRemoving() {}
    virtual void OnFrameStepped() {}
    virtual void OnReplaced() {}
    virtual void OnEffectiveEnabledChanged(bool on) {}
    void SetInstanceName(const char* name) { m_szName = name ? name : ""; }

    bool m_bNavigation = false;

private:
    void Link();
    void Unlink();
    bool PlatformMatches() const { return (m_uiPlatformMask & kPlixBuildPlatformMask) != 0; }

    CXR_ZCharacter* m_pCharacter = nullptr;
    uint16_t m_uiCharacterId = 0;
    uint16_t m_uiDepth;
    uint8_t m_uiFlags = kMatrixDirty | kColourDirty;
    uint8_t m_uiMoreFlags = kEffectivelyEnabled | kEffectivelyVisible;
    bool m_bEnabled = true;
    bool m_bVisible = true;
    uint16_t m_uiRatio = 0;
    uint16_t m_uiClipDepth = 0;
    ZUN::GMatrix m_oLocal;
    ZUN::GMatrix m_oWorld;
    CXR_ZColorTransform m_oPlaceColour;
    CXR_ZColorTransform m_oEffectiveColour;
    const ZUN::GMatrix* m_pTransformOverride = nullptr;
    CXR_ZDisplayList* m_pOwner;
    const CXR_ZColorTransform* m_pColourOverride = nullptr;
    uint8_t m_uiVertical = 0;
    uint8_t m_uiHorizontal = 0;
    uint8_t m_uiPlatformMask = 255;
    uint8_t m_uiTextKind = 0;
    TextLib::TextEntry* m_pBoundText = nullptr;
    CXR_ZGfxText* m_pTextRenderer = nullptr;
    bool m_bNoLayout = false;
    bool m_b3D = false;
    int32_t m_i3DSlot = -1;
    IXR_ZInterfaceA* m_pLabelBinding = nullptr;
    IXR_ZInterfaceA* m_pFrameBinding = nullptr;
    IXR_ZInterfaceD* m_pDraw = nullptr;
    IXR_ZInterfaceR* m_pRegister = nullptr;
    const char* m_szName = "";
    bool m_bSkinned = false;
    CXR_ZPlacedObj* m_pParent;
    CXR_ZPlacedObj* m_pFirstChild = nullptr;
    CXR_ZPlacedObj* m_pNext = nullptr;
    CXR_ZPlacedObj* m_pPrev = nullptr;
    CXR_ZPlacedObj** m_ppListHead;
    CXR_ZBookMark* m_pBookMark = nullptr;
};
