// A camera made of other cameras: one entry is current and receives the frame; switching
// entries cuts or blends, and a short history lets the game go back to what it showed.
#pragma once
#include "libs/cameralib/core/Camera.h"

namespace cameralib {

class CXR_CameraSet : public CXR_Camera {
public:
    static constexpr int kHistorySize = 6;

    struct SXR_Params : CXR_Camera::SXR_Params {
        ~SXR_Params() override;
        const uint64_t* GetClassId() const override;
        // The reflected class of the entry records ("Camera" unless a set kind says otherwise).
        virtual ZUN::Metadata::Class* GetEntryClass() const { return CXR_Camera::SXR_Params::GetMetaClass(); }

        void ReserveEntries(size_t n) { psCameras.Reserve(n); }
        bool AddEntry(CXR_Camera::SXR_Params* record) { return psCameras.PushBack(record) != nullptr; }
        void ClearEntries();
        // Renames, pass after pass, every entry whose name a later entry repeats (any case).
        void MakeNamesUnique();
        // Appends the camera record of every file the file list names, but those whose name
        // equals one of `exclusions` (any case); a list or file that cannot be read adds
        // nothing.
        void LoadExtraCameras(const char* fileListPath, const ZUN::CGrowableArray<ZUN::TString>* exclusions);

        ZUN::CGrowableArray<CXR_Camera::SXR_Params*> psCameras;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    ~CXR_CameraSet() override;

    void Update(CameraContext& context) override;
    void Activate(CameraContext& context) override;
    void Deactivate(CameraContext& context) override;
    CXR_Camera* FindCameraByHash(uint32_t nameHash, int occurrence) override;
    CXR_Camera* FindCamera(const char* nameOrPath) override;
    int GetMode() const override;
    void AttachBehaviours(CXR_CameraMng* manager) override;
    bool IsCameraSet() const override { return true; }
    void SetOwners(CXR_CameraMng* manager, CXR_CameraSet* parent) override;
    void BindVirtualCameras(VirtualCameraLibrary& library) override;
    void Initialise() override;

    // Selection only records the wish; the next Update switches.
    int SelectCamera(CXR_Camera* camera);
    void RequestIndex(int index) { m_requested = index; }
    void SelectCameraByName(const char* name);
    void SelectNextCamera();
    void SelectPreviousCamera();
    int SelectCameraWithHistory(CXR_Camera* camera);
    void SelectPreviousFromHistory(CXR_Camera* expected);
    bool SelectByNameWithHistory(const char* nameOrPath);
    // Makes the camera current in every set up to the root; returns the topmost camera.
    static CXR_Camera* SelectPath(CXR_Camera* camera);

    CXR_Camera* GetActiveLeafCamera();
    CXR_CameraMng* FindManager();
    void AddEntry(CXR_Camera* camera);
    void ReserveEntries(size_t n) { m_entries.Reserve(n); }
    void ClearEntries();
    void SwitchTo(int index);

    size_t GetEntryCount() const { return m_entries.Count(); }
    CXR_Camera* GetEntry(size_t i) const { return i < m_entries.Count() ? m_entries[i] : nullptr; }
    // The current entry, or null.
    CXR_Camera* GetCurrentEntry() const { return GetEntry(size_t(unsigned(m_current))); }
    int GetCurrentIndex() const { return m_current; }
    int GetRequestedIndex() const { return m_requested; }
    CXR_Camera* GetHistory(int slot) const { return m_history[slot]; }

protected:
    // Exchanges two entries (their places only; the current and requested indices stay).
    void SwapEntries(size_t a, size_t b);

private:
    ZUN::CGrowableArray<CXR_Camera*> m_entries;
    int m_current = -1;
    int m_requested = 0;
    CXR_Camera* m_history[kHistorySize] = {};
};

} // namespace cameralib
