// The one place where menu flows become objects: every descriptor read from the flow files,
// the creators of machines and states by class name, and the property register through
// which a descriptor's values reach a new object. A game-flow state asks it for its flow
// each time it starts one.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "libs/genericlib/DescriptorSet.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/PropertiesRegister.h"
#include "libs/genericlib/Singleton.h"

class CMacroController;
class CXR_XmlElement;
class Descriptor;
class MenuFSM;
class IFSMTransitionHandler;
class State;
class ViewController;

namespace Widgets {
class View;
}
namespace ZUN {
class CXR_MetadataRegistryContext;
}

class CFSMFactory : public ZUN::TSingleton<CFSMFactory> {
public:
    using FSMCreator = MenuFSM* (*)(const char* name, CMacroController* owner, void* context);
    using StateCreator = State* (*)(MenuFSM* machine, const char* name, CMacroController* owner);
    // A page controller for the page (null for a main controller) with the layer's registry
    // context, the label target and the owner.
    using ControllerCreator = ViewController* (*)(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                                  IFSMTransitionHandler* labelTarget, CMacroController* owner);

    // Longest "Type", "Name", "Template", "StateName", property name and list-file "file"
    // (characters); a state's property value, and an FSM's.
    static constexpr size_t kNameLimit = 63;
    static constexpr size_t kStateValueLimit = 127;
    static constexpr size_t kFSMValueLimit = 63;
    // Reports kept; later ones are only counted.
    static constexpr size_t kMaxReports = 64;

    // The name the first factory is published under in the named-object registry.
    static constexpr const char* kRegistryName = "Ostra.FSM.FSMFactory";

    // The first factory made publishes itself under kRegistryName; its destructor takes the
    // name back.
    CFSMFactory();
    ~CFSMFactory() override;
    CFSMFactory(const CFSMFactory&) = delete;
    CFSMFactory& operator=(const CFSMFactory&) = delete;

    // Reads the list file and every flow file it names, in order, then resolves the
    // templates over everything read so far. False when the list itself could not be read;
    // every file skipped is reported (GetReports) by name with the reason.
    bool LoadDescriptorList(const char* path);
    // One flow file; false (reported) when it could not be read.
    bool LoadDescriptorFile(const char* path);
    // The same from an element tree already loaded (the fuzz target and the list reader).
    void ReadFlowElements(const CXR_XmlElement& root);
    // The readers: the new descriptor goes to the parent, or to the set with none.
    void ReadStateDescriptor(const CXR_XmlElement& element, Descriptor* parent);
    void ReadLabelDescriptor(const CXR_XmlElement& element, Descriptor* parent);
    void ReadFSMDescriptor(const CXR_XmlElement& element, Descriptor* parent);
    // Takes a top-level descriptor: into the set, and an "FSM" into the table of flows by
    // name (replacing one of the same name). Resolves templates unless deferred. False.
    bool AddDescriptor(Descriptor* descriptor, bool deferResolution);
    // False when a template named no descriptor (the rest stay unresolved).
    bool ResolveTemplates();

    // The flow of that name with all its states and labels, owned by the caller; null when
    // no descriptor has the name, or it names no class, or its class has no creator or the
    // creator made nothing (reported). A state refused the same way is left out, reported.
    MenuFSM* CreateFSM(const char* name, CMacroController* owner, void* context);
    MenuFSM* CreateFSMFromDescriptor(const Descriptor& descriptor, CMacroController* owner, void* context);
    // A state of the machine, its properties applied; null (reported) as above.
    State* CreateState(const Descriptor& descriptor, MenuFSM& machine, CMacroController* owner);

    // Registering a key again replaces its creator.
    void RegisterFSMCreator(FSMCreator creator, const ZUN::CObjectId& classId);
    void RegisterStateCreator(StateCreator creator, const ZUN::CObjectId& classId);
    void RegisterControllerCreator(ControllerCreator creator, const ZUN::CObjectId& classId);
    FSMCreator FindFSMCreator(const ZUN::CObjectId& classId) const;
    ControllerCreator FindControllerCreator(const ZUN::CObjectId& classId) const;
    size_t GetControllerCreatorCount() const { return m_controllerCreators.size(); }
    // The page controller of the class, or null when no creator has its id or it made none.
    ViewController* CreateController(const ZUN::CObjectId& classId, Widgets::View* page,
                                     ZUN::CXR_MetadataRegistryContext* registry, IFSMTransitionHandler* labelTarget,
                                     CMacroController* owner);
    StateCreator FindStateCreator(const ZUN::CObjectId& classId) const;
    size_t GetFSMCreatorCount() const { return m_fsmCreators.size(); }
    size_t GetStateCreatorCount() const { return m_stateCreators.size(); }

    CPropertiesRegister& GetPropertiesRegister() { return m_properties; }
    DescriptorSet& GetDescriptors() { return m_Descriptors; }
    // The FSM descriptor a flow of that name is built from, or null.
    const Descriptor* FindFSMDescriptor(const char* name) const;
    size_t GetFSMCount() const { return m_fsmTable.size(); }

    // What went wrong while reading and building, oldest first.
    const std::vector<std::string>& GetReports() const { return m_reports; }
    size_t GetReportCount() const { return m_reportCount; }
    void ClearReports();
    // Drops every descriptor and flow (the creators and properties stay).
    void ClearDescriptors();

    ZUN_METADATA_DECLARE(CFSMFactory);

private:
    template <typename Fn>
    struct CreatorEntry {
        ZUN::CObjectId id;
        Fn creator;
    };
    template <typename Fn>
    static void Register(std::vector<CreatorEntry<Fn>>& table, Fn creator, const ZUN::CObjectId& id);
    template <typename Fn>
    static Fn Find(const std::vector<CreatorEntry<Fn>>& table, const ZUN::CObjectId& id);

    void Report(std::string text);
    // The flows read since the last check, each once its templates are resolved: every
    // transition, label and entry point must lead to a state, an exit or an action of the
    // flow; one that leads nowhere would do nothing when fired, and is reported with the file.
    void CheckReadFlows();
    void CheckFlow(const Descriptor& flow, const std::string& file);
    void ReadHead(const CXR_XmlElement& element, std::string& type, std::string& name, std::string& templ) const;
    void ReadProperty(const CXR_XmlElement& element, Descriptor& descriptor, size_t valueLimit);
    template <typename T>
    void ApplyProperties(const Descriptor& descriptor, T* object, const char* what);

    DescriptorSet m_Descriptors;
    std::map<uint64_t, Descriptor*> m_fsmTable;
    CPropertiesRegister m_properties;
    std::vector<CreatorEntry<FSMCreator>> m_fsmCreators;
    std::vector<CreatorEntry<StateCreator>> m_stateCreators;
    std::vector<CreatorEntry<ControllerCreator>> m_controllerCreators;
    std::vector<std::string> m_reports;
    std::string m_readingFile;                                   // the flow file being read
    std::vector<std::pair<std::string, std::string>> m_unchecked; // flow name, file
    size_t m_reportCount = 0;
};
