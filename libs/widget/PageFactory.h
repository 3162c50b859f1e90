// The factory that builds the game's pages from their descriptor files. At start-up the
// director hands it the UI movie player, registers the creator of every view, plug-in,
// widget and data-view class under its short name ("Button", never "Widgets::Button")
// with the setters of their descriptor properties, and has it read the descriptor list.
// Later a page is built by name: its movie opens at the page's layer, its views, plug-ins
// and widgets are created by class name and set from their "Property" texts, or bound to
// the page's data view by braced paths: "{Path/To/Property}" plainly, "!{Path}" through a
// negation, "IntToTextEntry{Path}" through a number-to-text converter.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "libs/genericlib/DescriptorSet.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/PropertiesRegister.h"
#include "libs/genericlib/Publisher.h"
#include "libs/genericlib/SortedIdMap.h"
#include "libs/genericlib/Singleton.h"
#include "libs/widget/DataRequesterDecorator.h"
#include "libs/widget/DataViewSource.h"
#include "libs/widget/View.h"
#include "platform/engine/String.h"

class CXR_ZFlashFile;
class CXR_ZPlayer;
class CXR_XmlElement;
class DescriptorFactory;

namespace Widgets {
class Plugin;
class Widget;
} // namespace Widgets

namespace Widgets::Descriptors {

// One creator a class, keyed by the id of the class's short name. A creator returns a new
// object the caller owns, or null.
using ViewCreator = View* (*)(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent);
using PluginCreator = Plugin* (*)(const char* name, View* owner);
using WidgetCreator = Widget* (*)(const char* name);
using DataViewCreator = DataView::IModel* (*)();

using LifeTimeSubscriber = SubscriberHelper<View::LifeTimeObserver>;
// The caller's subscribers to the views of a page, one a view in building order; views
// past the end get none.
using Subscribers = std::span<LifeTimeSubscriber>;

class CPageFactory : public ZUN::TSingleton<CPageFactory> {
public:
    // Longest attribute texts kept (characters); longer ones are cut and reported.
    static constexpr size_t kNameLimit = 63;
    static constexpr size_t kWidgetNameLimit = 127;
    static constexpr size_t kValueLimit = 127;
    static constexpr size_t kListFileLimit = 63;
    static constexpr size_t kListNameLimit = 127;
    // Copies one "Name" entry makes at most ("B:100000" would fill the memory).
    static constexpr uint32_t kMaxRepetitions = 1000;
    // Descriptors one file makes at most, copies of repeated and nested names counted: past
    // it the file's descriptor being read, and the rest of the file, are refused.
    static constexpr uint32_t kMaxFileDescriptors = 20000;
    // Views, plug-ins and widgets one page makes at most: a page that would make more is
    // refused whole.
    static constexpr uint32_t kMaxPageObjects = 5000;
    // Reports kept; later ones are only counted.
    static constexpr size_t kMaxReports = 64;
    // The name the first factory is published under in the named-object registry.
    static constexpr const char* kRegistryName = "Ostra.Views.PageFactory";

    // The first factory made publishes itself under kRegistryName; its destructor takes the
    // name back. The three descriptor kinds' factories are registered with the program's
    // descriptor factory table.
    CPageFactory();
    ~CPageFactory() override;
    CPageFactory(const CPageFactory&) = delete;
    CPageFactory& operator=(const CPageFactory&) = delete;

    void SetPlayer(CXR_ZPlayer* player) { m_pPlayer = player; }
    CXR_ZPlayer* GetPlayer() const { return m_pPlayer; }
    // Not owned; null gives every page without shared data views.
    void SetDataViewSource(IDataViewSource* source) { m_pDataViewSource = source; }
    IDataViewSource* GetDataViewSource() const { return m_pDataViewSource; }

    // A second registration under an id replaces the first.
    void RegisterViewFactory(ViewCreator creator, const ZUN::CObjectId& classId);
    void RegisterPluginCreator(PluginCreator creator, const ZUN::CObjectId& classId);
    void RegisterWidgetCreator(WidgetCreator creator, const ZUN::CObjectId& classId);
    void RegisterDataViewFactory(DataViewCreator creator, const ZUN::CObjectId& classId);

    // Null without a creator under the id.
    ViewCreator FindViewCreator(const ZUN::CObjectId& classId) const;
    PluginCreator FindPluginCreator(const ZUN::CObjectId& classId) const;
    WidgetCreator FindWidgetCreator(const ZUN::CObjectId& classId) const;
    DataViewCreator FindDataViewCreator(const ZUN::CObjectId& classId) const;
    size_t GetViewCreatorCount() const { return m_ViewCreators.Count(); }
    size_t GetPluginCreatorCount() const { return m_PluginCreators.Count(); }
    size_t GetWidgetCreatorCount() const { return m_WidgetCreators.Count(); }
    size_t GetDataViewCreatorCount() const { return m_DataViewCreators.Count(); }

    // A new data view of the class, or null (no creator, or no memory).
    DataView::IModel* CreateDataView(const ZUN::CObjectId& classId) const;

    // The setters of the descriptor properties of views, plug-ins and widgets.
    CPropertiesRegister& GetPropertiesRegister() { return m_PropertiesRegister; }
    const CPropertiesRegister& GetPropertiesRegister() const { return m_PropertiesRegister; }

    // ---- reading ----
    // Records the list's name, reads every descriptor file it names in order, then links
    // the templates of everything read so far. False when the list itself could not be
    // read (nothing of it is read); each file skipped is reported with the reason.
    bool LoadDescriptorList(const char* fileName);
    // One descriptor file, templates not linked; false (reported) when it could not be read
    // or made more than kMaxFileDescriptors descriptors (what came before stays).
    bool LoadDescriptorFile(const char* fileName);
    // The top-level "View", "Plugin" and "Widget" elements under a root already loaded.
    void ReadDescriptorElements(const CXR_XmlElement& root);
    // The readers: each descriptor made goes to the parent, or to the top level with none.
    void ReadViewDescriptor(const CXR_XmlElement& element, Descriptor* parent);
    void ReadPluginDescriptor(const CXR_XmlElement& element, Descriptor* parent);
    void ReadWidgetDescriptor(const CXR_XmlElement& element, Descriptor* parent, uint32_t index);
    // "Name" and "Value" of a "Property" element, every "{Index}" of the value replaced by
    // the index.
    void ReadProperty(const CXR_XmlElement& element, std::string& name, std::string& value, uint32_t index);
    // Into the set; a "View" also becomes the page of its name (a later one replaces an
    // earlier one). Links the templates unless told to skip. Always false.
    bool AddTopLevelDescriptor(Descriptor* descriptor, bool skipLinking);
    // False when a template named no top-level descriptor (those after it stay unlinked).
    bool LinkTemplates();
    // Drops every descriptor and page (creators and properties stay).
    void Clear();
    // Clear, then the recorded list again (the "ReloadXml" action).
    void ReloadXml();

    // ---- building ----
    // The page of that name (null or empty: the empty name's id); see CreatePageById.
    View* CreatePage(const char* pageName, bool wantsFocus, Subscribers subscribers = {},
                     uint32_t* count = nullptr);
    // The page's view tree, owned by the caller (destroying the root closes its movies).
    // The count, when given, ends as the number of views built; the i-th view built takes
    // subscribers[i] when there is one. Null, reported, for an unknown page or when its root view could not
    // be made; nothing is then left open.
    View* CreatePageById(const ZUN::CObjectId& pageId, bool wantsFocus, Subscribers subscribers = {},
                         uint32_t* count = nullptr);
    // One view with its children, or null (reported) when its movie did not open or its
    // class made no view.
    View* BuildView(View* parent, const Descriptor& descriptor, bool wantsFocus, Subscribers subscribers,
                    uint32_t* count);
    void BuildChild(View& view, const Descriptor& child, Subscribers subscribers, uint32_t* count);
    // One plug-in or widget with its children, or null (reported).
    Plugin* CreatePlugin(View* owner, const Descriptor& descriptor);
    Widget* CreateWidget(const Descriptor& descriptor);
    // A child descriptor of a widget: made and added when it is a "Widget" (a "Plugin" or a
    // "View" under a widget is no widget child).
    void AddChildWidget(Widget& widget, const Descriptor& child);

    // `braced` tells whether the text holds a path in braces, `path` the text between the
    // first "{" and the last "}" after it (everything after the "{" when no "}" follows;
    // empty without a "{"). The result is the decorator the text asks for, or null: for a
    // plain path, for a text without a braced path and for a marker that stands after the
    // "{" ("{x}!" binds plainly).
    static std::unique_ptr<DataView::DataRequesterDecorator> ParseBinding(std::string_view text, std::string* path,
                                                                          bool* braced);
    // The model the path selects from the current data view; null without one or when a
    // name selects nothing.
    DataView::IModel* ResolveBindingPath(std::string_view path) const;
    DataView::IModel* GetCurrentDataView() const { return m_pCurrentDataView; }

    // ---- what was read ----
    DescriptorSet& GetDescriptors() { return m_Descriptors; }
    const Descriptor* FindPage(const ZUN::CObjectId& pageId) const;
    size_t GetPageCount() const { return m_Pages.Count(); }
    const ZUN::TString& GetDescriptorFileName() const { return m_szDescriptorFileName; }
    // What went wrong while reading and building, oldest first.
    const std::vector<std::string>& GetReports() const { return m_aReports; }
    size_t GetReportCount() const { return m_uiReportCount; }
    // The latest report, kept even past kMaxReports; empty before any.
    const std::string& GetLastReport() const { return m_szLastReport; }
    void ClearReports();

    ZUN_METADATA_DECLARE(CPageFactory);

private:
    void Report(std::string text);
    // Takes one descriptor of the file's allowance; false (said once, with the file and the
    // name) when the file has made its last.
    bool TakeFileDescriptor(std::string_view name);
    // Takes one object of the page's allowance; false once the page has made its last.
    bool TakePageObject();
    // A descriptor read goes to its parent, or to the top level with none; false when the
    // file's allowance ran out (a top-level one is then destroyed, said).
    bool AddDescriptor(Descriptor* parent, Descriptor* descriptor);
    void DestroyDescriptor(Descriptor* descriptor);
    std::string AttributeText(const CXR_XmlElement& element, std::string_view name, size_t limit);
    void ReadChildren(const CXR_XmlElement& element, Descriptor& descriptor, int kind, uint32_t index);
    void ReadNamedDescriptors(const CXR_XmlElement& element, Descriptor* parent, bool widget, uint32_t index);
    template <typename T>
    void ApplyProperties(const Descriptor& descriptor, T* object, const char* what);

    DescriptorFactory* m_pWidgetDescriptors = nullptr;
    DescriptorFactory* m_pPluginDescriptors = nullptr;
    DescriptorFactory* m_pViewDescriptors = nullptr;
    CXR_ZPlayer* m_pPlayer = nullptr;
    DescriptorSet m_Descriptors;
    SortedIdMap<Descriptor*> m_Pages;
    CPropertiesRegister m_PropertiesRegister;
    ZUN::TString m_szDescriptorFileName;
    DataView::IModel* m_pCurrentDataView = nullptr;
    IDataViewSource* m_pDataViewSource = nullptr;
    SortedIdMap<ViewCreator> m_ViewCreators;
    SortedIdMap<PluginCreator> m_PluginCreators;
    SortedIdMap<WidgetCreator> m_WidgetCreators;
    SortedIdMap<DataViewCreator> m_DataViewCreators;
    std::vector<std::string> m_aReports;
    size_t m_uiReportCount = 0;
    std::string m_szLastReport;
    std::string m_szReadingFile;           // the descriptor file being read
    uint32_t m_uiFileDescriptorsLeft = kMaxFileDescriptors;
    bool m_bFileRefused = false;           // its allowance ran out: the rest is refused
    uint32_t m_uiPageObjectsLeft = kMaxPageObjects;
    bool m_bPageRefused = false;
};

} // namespace Widgets::Descriptors
