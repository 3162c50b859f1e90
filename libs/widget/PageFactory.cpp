// The page factory: reading the descriptor files and building pages from them.
#include "libs/widget/PageFactory.h"

#include <algorithm>

#include "libs/genericlib/DescriptorFactoryManager.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/genericlib/ReportSink.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/Player.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/ConverterDataRequesterDecorator.h"
#include "libs/widget/ModelPath.h"
#include "libs/widget/NegationDataRequesterDecorator.h"
#include "libs/widget/PageDescriptors.h"
#include "libs/widget/Plugin.h"
#include "libs/widget/Widget.h"
#include "libs/xmllib/XmlMng.h"

namespace Widgets::Descriptors {

namespace {

// The same numbers DescriptorKindOf returns. Their order counts: ReadChildren takes nested
// plug-ins for any kind from kPlugin up.
constexpr int kWidget = 0;
constexpr int kPlugin = 1;
constexpr int kView = 2;

bool Named(const CXR_XmlElement& element, std::string_view name)
{
    return XmlNames::EqualsUtf8(element.GetNameView(), name, true);
}

// An unregistered class gives a null function pointer, which callers test before calling.
template <typename Creator>
Creator Lookup(const SortedIdMap<Creator>& table, const ZUN::CObjectId& classId)
{
    const Creator* found = table.Get(classId);
    return found ? *found : nullptr;
}

// Null when there is no manager, no factory for the kind, or the factory makes nothing. The result
// belongs to the caller until AddDescriptor takes it over.
Descriptor* MakeDescriptor(const ZUN::CObjectId& kind, const ZUN::CObjectId& classId, const char* name,
                           const char* templ)
{
    DescriptorFactoryManager* manager = DescriptorFactoryManager::GetInstance();
    DescriptorFactory* factory = manager ? manager->Find(kind) : nullptr;
    return factory ? factory->Create(classId, name, templ) : nullptr;
}

// One entry of a "Name" list: base, base:N (base0 ... base(N-1), as wide as N) or base:(N)
// (base1 ... baseN, as wide as the text between the parentheses).
struct NameEntry {
    std::string_view base;
    // The defaults describe an entry without a colon: one copy, under its bare name.
    uint32_t count = 1;
    uint32_t first = 0;
    // The least number of digits in a copy's number; shorter numbers are filled up with zeros on
    // the left.
    size_t width = 0;
    // Set when the written count passed kMaxRepetitions; ReadNamedDescriptors then reports it once
    // for the entry.
    bool capped = false;
};

// Reads the leading digits and stops at the first other character: "12x" gives 12, while an empty
// text or one starting with a letter gives 0, hence no copies. Once the value is past the limit
// further digits are skipped but not added, so a very long number cannot overflow.
uint32_t ReadCount(std::string_view text, size_t* digits, bool* capped)
{
    uint64_t value = 0;
    size_t i = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        if (value <= CPageFactory::kMaxRepetitions) value = value * 10 + uint64_t(text[i] - '0');
    if (digits) *digits = i;
    if (value > CPageFactory::kMaxRepetitions) {
        *capped = true;
        return CPageFactory::kMaxRepetitions;
    }
    return uint32_t(value);
}

// For "gear:12" the count is 12, the first number 0 and the width 2. For "slot:(03)" the count is
// 3, the first number 1 and the width 2, taken from the text as written. Without a closing
// parenthesis the rest of the entry counts as the inner text.
NameEntry ParseNameEntry(std::string_view entry)
{
    NameEntry parsed;
    const size_t colon = entry.find(':');
    parsed.base = entry.substr(0, colon);
    if (colon == std::string_view::npos) return parsed;
    std::string_view rest = entry.substr(colon + 1);
    if (!rest.empty() && rest[0] == '(') {
        rest.remove_prefix(1);
        const size_t close = rest.find(')');
        const std::string_view inner = rest.substr(0, close);
        parsed.count = ReadCount(inner, nullptr, &parsed.capped);
        parsed.first = 1;
        parsed.width = inner.size();
    } else {
        parsed.count = ReadCount(rest, nullptr, &parsed.capped);
        parsed.width = std::to_string(parsed.count).size();
    }
    return parsed;
}

// "gear:12" gives gear00 to gear11, and "slot:(03)" gives slot01 to slot03. A count of one keeps
// the bare base, so "gear:1" is just gear, without a number.
std::string CopyName(const NameEntry& entry, uint32_t copy)
{
    std::string name(entry.base);
    if (entry.count == 1) return name;
    const std::string number = std::to_string(entry.first + copy);
    if (number.size() < entry.width) name.append(entry.width - number.size(), '0');
    return name + number;
}

// The first value of that name, or null.
const ZUN::TString* FirstValue(const Descriptor& descriptor, const char* name)
{
    return descriptor.FindValue(name);
}

// Views, plug-ins and widgets bind a data property each in their own way.
void Bind(View* object, std::unique_ptr<DataView::DataRequesterDecorator> decorator, const ZUN::CObjectId& property,
          DataView::IModel* model)
{
    object->BindProperty(std::move(decorator), property, model);
}
void Bind(Plugin* object, std::unique_ptr<DataView::DataRequesterDecorator> decorator, const ZUN::CObjectId& property,
          DataView::IModel* model)
{
    object->BindProperty(std::move(decorator), property, model);
}
void Bind(Widget* object, std::unique_ptr<DataView::DataRequesterDecorator> decorator, const ZUN::CObjectId& property,
          DataView::IModel* model)
{
    object->BindDataProperty(std::move(decorator), property, model);
}

// Given to OpenMovie in BuildView, so that the player opens the movie without a view; BuildView
// makes the view itself afterwards and sets it on the movie.
class NoView {
public:
    CXR_ZView* operator()(CXR_ZFlashFile*, const char*) const { return nullptr; }
};

} // namespace

ZUN_METADATA_DEFINE(CPageFactory, "PageFactory")
{
    c.Member("m_Descriptors", &CPageFactory::m_Descriptors);
    c.Member("m_szDescriptorFileName", &CPageFactory::m_szDescriptorFileName);
    c.Action("ReloadXml", &CPageFactory::ReloadXml);
}

CPageFactory::CPageFactory()
{
    // Only the first factory gets the registry name; a further one works the same but is not
    // listed there.
    if (ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry())
        if (!registry->Find(kRegistryName)) registry->InsertObject(kRegistryName, this);
    // Factories of the three kinds are shared by every page factory of the program.
    if (DescriptorFactoryManager* manager = DescriptorFactoryManager::GetInstance()) {
        if (!manager->Find(Ids::kWidgetKind))
            manager->Register(MemNew<TDescriptorFactory<WidgetDescriptor>>(Ids::kWidgetKind));
        if (!manager->Find(Ids::kPluginKind))
            manager->Register(MemNew<TDescriptorFactory<PluginDescriptor>>(Ids::kPluginKind));
        if (!manager->Find(Ids::kViewKind))
            manager->Register(MemNew<TDescriptorFactory<ViewDescriptor>>(Ids::kViewKind));
    }
}

CPageFactory::~CPageFactory()
{
    if (ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry()) {
        // The name may belong to another factory, so it is removed only when the binding points to
        // this one.
        const ZUN::RegistryBinding* binding = registry->Find(kRegistryName);
        if (binding && binding->pObject == this) registry->Unregister(kRegistryName);
    }
    Clear();
}

// The text goes to the sink and into the last report before it is moved into the list. The list
// keeps the first kMaxReports texts, while the count goes on beyond them.
void CPageFactory::Report(std::string text)
{
    ReportSink::Send("page factory", text);
    m_szLastReport = text;
    ++m_uiReportCount;
    if (m_aReports.size() < kMaxReports) m_aReports.push_back(std::move(text));
}

// Spends one unit of the allowance LoadDescriptorFile sets, for each copy as well as each element.
// The first refusal is reported and sets m_bFileRefused, which stops the reading loops; later
// refusals in the same file stay silent.
bool CPageFactory::TakeFileDescriptor(std::string_view name)
{
    if (m_uiFileDescriptorsLeft > 0) {
        --m_uiFileDescriptorsLeft;
        return true;
    }
    if (!m_bFileRefused)
        Report("page descriptor file " + m_szReadingFile + ": more than " + std::to_string(kMaxFileDescriptors) +
               " descriptors, copies counted; refused from " + std::string(name) + " on");
    m_bFileRefused = true;
    return false;
}

// Spends one unit of the page's allowance. Exactly kMaxPageObjects are granted; the next request
// sets the refusal flag, and from then on the rest of the build gets nothing. Nothing is reported
// here, as CreatePageById does it once for the whole page.
bool CPageFactory::TakePageObject()
{
    if (m_uiPageObjectsLeft == 0) m_bPageRefused = true;
    if (m_bPageRefused) return false;
    --m_uiPageObjectsLeft;
    return true;
}

void CPageFactory::ClearReports()
{
    m_aReports.clear();
    m_uiReportCount = 0;
}

// ---- creators ----

void CPageFactory::RegisterViewFactory(ViewCreator creator, const ZUN::CObjectId& classId)
{
    // A class id registered again takes the later creator; the other three tables work the same
    // way.
    m_ViewCreators.InsertOrAssign(classId, creator);
}
void CPageFactory::RegisterPluginCreator(PluginCreator creator, const ZUN::CObjectId& classId)
{
    m_PluginCreators.InsertOrAssign(classId, creator);
}
void CPageFactory::RegisterWidgetCreator(WidgetCreator creator, const ZUN::CObjectId& classId)
{
    m_WidgetCreators.InsertOrAssign(classId, creator);
}
void CPageFactory::RegisterDataViewFactory(DataViewCreator creator, const ZUN::CObjectId& classId)
{
    m_DataViewCreators.InsertOrAssign(classId, creator);
}

ViewCreator CPageFactory::FindViewCreator(const ZUN::CObjectId& classId) const
{
    return Lookup(m_ViewCreators, classId);
}
PluginCreator CPageFactory::FindPluginCreator(const ZUN::CObjectId& classId) const
{
    return Lookup(m_PluginCreators, classId);
}
WidgetCreator CPageFactory::FindWidgetCreator(const ZUN::CObjectId& classId) const
{
    return Lookup(m_WidgetCreators, classId);
}
DataViewCreator CPageFactory::FindDataViewCreator(const ZUN::CObjectId& classId) const
{
    return Lookup(m_DataViewCreators, classId);
}

DataView::IModel* CPageFactory::CreateDataView(const ZUN::CObjectId& classId) const
{
    DataViewCreator creator = FindDataViewCreator(classId);
    return creator ? creator() : nullptr;
}

// ---- reading ----

std::string CPageFactory::AttributeText(const CXR_XmlElement& element, std::string_view name, size_t limit)
{
    // A missing attribute reads as an empty text, the same as one that is present but empty.
    const char16_t* value = element.FindAttribute(name);
    if (!value) return std::string();
    std::string text = ZUN::Utf16ToUtf8(std::u16string_view(value));
    // The limit counts UTF-8 bytes, so the cut point is looked up rather than taken as the limit,
    // which could fall inside a character.
    if (text.size() > limit) {
        text.resize(ZUN::Utf8CutPoint(text, limit));
        Report("descriptor attribute " + std::string(name) + " cut to " + std::to_string(limit) +
               " characters: \"" + text + "\"");
    }
    return text;
}

bool CPageFactory::LoadDescriptorList(const char* fileName)
{
    std::string name = fileName ? fileName : "";
    if (name.size() > kListNameLimit) {
        name.resize(kListNameLimit);
        Report("descriptor list name cut to " + std::to_string(kListNameLimit) + " characters");
    }
    // Stored before the list is read, so ReloadXml can try the same name again even after a failed
    // load.
    m_szDescriptorFileName = name;
    ScopedXmlDocument list(name.c_str());
    if (!list.IsLoaded() || !list.GetRoot()) {
        const std::string why = list.GetDocument() ? list.GetDocument()->GetLastError() : std::string();
        Report("page descriptor list " + name + " not read" + (why.empty() ? "" : ": ") + why);
        return false;
    }
    // A file that cannot be read is reported by LoadDescriptorFile and passed over; the list
    // itself still counts as loaded.
    for (CXR_XmlElement* child = list.GetRoot()->GetFirstChild(); child; child = child->GetNextSibling()) {
        if (!child->IsElement() || !Named(*child, "Descriptor")) continue;
        const std::string file = AttributeText(*child, "file", kListFileLimit);
        LoadDescriptorFile(file.c_str());
    }
    // Linking waits until every file is in, so a descriptor may name a template that stands in a
    // later file.
    LinkTemplates();
    return true;
}

bool CPageFactory::LoadDescriptorFile(const char* fileName)
{
    ScopedXmlDocument file(fileName);
    if (!file.IsLoaded() || !file.GetRoot()) {
        const std::string why = file.GetDocument() ? file.GetDocument()->GetLastError() : std::string();
        Report(std::string("page descriptor file ") + (fileName ? fileName : "") + " skipped" +
               (why.empty() ? "" : ": ") + why);
        return false;
    }
    // The file name, the allowance and the refusal flag are members, shared by all the reading
    // methods below, and are set afresh for each file. One file running out therefore takes
    // nothing from the next.
    m_szReadingFile = fileName ? fileName : "";
    m_uiFileDescriptorsLeft = kMaxFileDescriptors;
    m_bFileRefused = false;
    ReadDescriptorElements(*file.GetRoot());
    // The flag is read before it is reset. A false result does not undo the file: top-level
    // descriptors completed before the refusal remain stored.
    const bool whole = !m_bFileRefused;
    m_szReadingFile.clear();
    m_uiFileDescriptorsLeft = kMaxFileDescriptors;
    m_bFileRefused = false;
    return whole;
}

void CPageFactory::ReadDescriptorElements(const CXR_XmlElement& root)
{
    // Only the three descriptor elements count at the top of a file; others are passed over
    // without a report.
    for (CXR_XmlElement* child = root.GetFirstChild(); child && !m_bFileRefused; child = child->GetNextSibling()) {
        if (!child->IsElement()) continue;
        if (Named(*child, "Widget")) ReadWidgetDescriptor(*child, nullptr, 0);
        else if (Named(*child, "View")) ReadViewDescriptor(*child, nullptr);
        else if (Named(*child, "Plugin")) ReadPluginDescriptor(*child, nullptr);
    }
}

// Puts the copy index in place of each "{Index}": for index 3, "{slots.{Index}.name}" becomes
// "{slots.3.name}". This happens while reading, so ParseBinding later sees only the outer braces
// as a binding.
void CPageFactory::ReadProperty(const CXR_XmlElement& element, std::string& name, std::string& value, uint32_t index)
{
    name = AttributeText(element, "Name", kNameLimit);
    value = AttributeText(element, "Value", kValueLimit);
    static constexpr std::string_view kIndex = "{Index}";
    if (value.find(kIndex) == std::string::npos) return;
    const std::string number = std::to_string(index);
    // The search goes on behind the inserted number, so each place is replaced once and the loop
    // ends.
    for (size_t at = value.find(kIndex); at != std::string::npos; at = value.find(kIndex, at + number.size()))
        value.replace(at, kIndex.size(), number);
    if (value.size() > kValueLimit) {
        value.resize(ZUN::Utf8CutPoint(value, kValueLimit));
        Report("property " + name + ": value with its index cut to " + std::to_string(kValueLimit) + " characters");
    }
}

// What may be nested depends on the kind: a view takes views, plug-ins and widgets, a plug-in
// takes plug-ins and widgets, and a widget takes widgets only. Views under a plug-in, and views or
// plug-ins under a widget, are dropped without a report.
void CPageFactory::ReadChildren(const CXR_XmlElement& element, Descriptor& descriptor, int kind, uint32_t index)
{
    for (CXR_XmlElement* child = element.GetFirstChild(); child && !m_bFileRefused; child = child->GetNextSibling()) {
        if (!child->IsElement()) continue;
        if (Named(*child, "View")) {
            if (kind == kView) ReadViewDescriptor(*child, &descriptor);
        } else if (Named(*child, "Plugin")) {
            if (kind >= kPlugin) ReadPluginDescriptor(*child, &descriptor);
        } else if (Named(*child, "Widget")) {
            // A widget inside a widget inherits the index of the copy around it; directly under a
            // view or plug-in it starts from 0.
            ReadWidgetDescriptor(*child, &descriptor, kind == kWidget ? index : 0);
        } else if (Named(*child, "Property")) {
            std::string name, value;
            // "{Index}" is replaced in widget properties only; views and plug-ins keep the text as
            // written.
            if (kind == kWidget) {
                ReadProperty(*child, name, value, index);
            } else {
                name = AttributeText(*child, "Name", kNameLimit);
                value = AttributeText(*child, "Value", kValueLimit);
            }
            descriptor.AddValue(name.c_str(), value);
        }
    }
}

// Makes a descriptor for each name in the list and reads the element's children anew for each, so
// every copy has a subtree of its own. "gear:3,label" makes gear0, gear1, gear2 and label. Nested
// counts multiply: ten widgets that each hold ten make 110 descriptors, all charged to the file's
// allowance.
void CPageFactory::ReadNamedDescriptors(const CXR_XmlElement& element, Descriptor* parent, bool widget,
                                        uint32_t index)
{
    std::string type = AttributeText(element, "Type", kNameLimit);
    const std::string names = AttributeText(element, "Name", widget ? kWidgetNameLimit : kNameLimit);
    const std::string templ = AttributeText(element, "Template", kNameLimit);
    // The class always comes from the template.
    if (!templ.empty()) type.clear();
    const ZUN::CObjectId classId{std::string_view(type)};
    const ZUN::CObjectId& kind = widget ? Ids::kWidgetKind : Ids::kViewKind;
    std::string_view list = names;
    while (!list.empty()) {
        const size_t comma = list.find(',');
        const std::string_view entryText = list.substr(0, comma);
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        // Empty entries, as in "a,,b", are skipped, and an empty list makes no descriptor at all.
        // Blanks are not trimmed, so they become part of the name.
        if (entryText.empty()) continue;
        const NameEntry entry = ParseNameEntry(entryText);
        if (entry.capped)
            Report("descriptor " + std::string(entryText) + ": at most " + std::to_string(kMaxRepetitions) +
                   " copies are made");
        for (uint32_t copy = 0; copy < entry.count; ++copy) {
            const std::string name = CopyName(entry, copy);
            // Asked before the descriptor is made, so a refusal here leaves nothing to free.
            if (!TakeFileDescriptor(name)) return;
            Descriptor* descriptor = MakeDescriptor(kind, classId, name.c_str(), templ.c_str());
            if (!descriptor) {
                Report("descriptor " + name + " could not be made");
                return;
            }
            // The index counts from 0 whatever the names do: for "slot:(3)" the copy slot1 has
            // index 0. A widget made once passes on the index it was given, so its children still
            // see that of the enclosing copy.
            const uint32_t copyIndex = widget && entry.count > 1 ? copy : index;
            ReadChildren(element, *descriptor, widget ? kWidget : kView, copyIndex);
            // False means the file has used up its allowance, so the remaining copies and names
            // are given up too.
            if (!AddDescriptor(parent, descriptor)) return;
        }
    }
}

void CPageFactory::ReadViewDescriptor(const CXR_XmlElement& element, Descriptor* parent)
{
    ReadNamedDescriptors(element, parent, false, 0);
}

void CPageFactory::ReadWidgetDescriptor(const CXR_XmlElement& element, Descriptor* parent, uint32_t index)
{
    ReadNamedDescriptors(element, parent, true, index);
}

// A plug-in's name is taken whole, with no list or copies, so commas and colons stay in it and an
// empty name still makes one descriptor.
void CPageFactory::ReadPluginDescriptor(const CXR_XmlElement& element, Descriptor* parent)
{
    std::string type = AttributeText(element, "Type", kNameLimit);
    const std::string name = AttributeText(element, "Name", kNameLimit);
    const std::string templ = AttributeText(element, "Template", kNameLimit);
    if (!templ.empty()) type.clear();
    if (!TakeFileDescriptor(name)) return;
    Descriptor* descriptor =
        MakeDescriptor(Ids::kPluginKind, ZUN::CObjectId(std::string_view(type)), name.c_str(), templ.c_str());
    if (!descriptor) {
        Report("descriptor " + name + " could not be made");
        return;
    }
    ReadChildren(element, *descriptor, kPlugin, 0);
    AddDescriptor(parent, descriptor);
}

// A descriptor goes back to the factory registered for its kind; without one it is freed directly.
void CPageFactory::DestroyDescriptor(Descriptor* descriptor)
{
    if (!descriptor) return;
    ZUN::CObjectId typeId;
    descriptor->GetTypeId(typeId);
    DescriptorFactoryManager* manager = DescriptorFactoryManager::GetInstance();
    DescriptorFactory* factory = manager ? manager->Find(typeId) : nullptr;
    if (factory) factory->Destroy(descriptor);
    else MemDeleteObject(descriptor);
}

bool CPageFactory::AddDescriptor(Descriptor* parent, Descriptor* descriptor)
{
    if (parent) {
        // Attached even when the file has just been refused: the partial subtree then hangs
        // together under its top-level descriptor, which is destroyed as a whole below.
        parent->AddChild(descriptor);
        return !m_bFileRefused;
    }
    // A top-level descriptor cut short by the file's allowance is no page: it goes whole.
    if (m_bFileRefused) {
        Report("descriptor " + descriptor->GetName() + " of " + m_szReadingFile + " refused: the file makes too many");
        DestroyDescriptor(descriptor);
        return false;
    }
    // Linking is skipped here because LoadDescriptorList links once after its last file, not once
    // for each descriptor.
    AddTopLevelDescriptor(descriptor, true);
    return true;
}

bool CPageFactory::AddTopLevelDescriptor(Descriptor* descriptor, bool skipLinking)
{
    if (!descriptor) return false;
    // Kind and page id are read while the descriptor is still in the caller's hands, before the
    // store gets it.
    const int kind = DescriptorKindOf(*descriptor);
    const ZUN::CObjectId pageId{std::string_view(descriptor->GetName())};
    if (!m_Descriptors.AddDescriptor(descriptor)) {
        Report("descriptor " + descriptor->GetName() + " not stored");
        return false;
    }
    // Only top-level views become pages; widgets and plug-ins at the top of a file can serve as
    // templates but cannot be found by FindPage.
    if (kind == kView) m_Pages.InsertOrAssign(pageId, descriptor);
    if (!skipLinking) LinkTemplates();
    return false;
}

bool CPageFactory::LinkTemplates()
{
    if (m_Descriptors.ResolveTemplates()) return true;
    Report("a page template names no descriptor; " + std::to_string(m_Descriptors.GetPendingCount()) +
           " descriptors stay unlinked");
    return false;
}

void CPageFactory::Clear()
{
    // m_Pages holds bare pointers to descriptors kept in m_Descriptors, so the index is emptied
    // before what it points to.
    m_Pages.Clear();
    m_Descriptors.Clear();
}

void CPageFactory::ReloadXml()
{
    Clear();
    // A copy, because LoadDescriptorList assigns m_szDescriptorFileName and the argument must not
    // point into the string being replaced.
    const std::string list = m_szDescriptorFileName;
    LoadDescriptorList(list.c_str());
}

const Descriptor* CPageFactory::FindPage(const ZUN::CObjectId& pageId) const
{
    Descriptor* const* found = m_Pages.Get(pageId);
    return found ? *found : nullptr;
}

// ---- bindings ----

std::unique_ptr<DataView::DataRequesterDecorator> CPageFactory::ParseBinding(std::string_view text, std::string* path,
                                                                           bool* braced)
{
    bool isBraced = false;
    std::string found;
    // The path lies between the first opening and the last closing brace: "{car.speed}" gives
    // car.speed. Without a closing brace the path still receives the rest of the text, but the
    // value does not count as a binding.
    const size_t open = text.find('{');
    if (open != std::string_view::npos) {
        std::string_view rest = text.substr(open + 1);
        const size_t close = rest.rfind('}');
        if (close != std::string_view::npos) {
            rest = rest.substr(0, close);
            isBraced = true;
        }
        found.assign(rest);
    }
    if (path) *path = std::move(found);
    if (braced) *braced = isBraced;
    if (!isBraced) return nullptr;
    // What stands before the brace chooses the decorator: "!{car.locked}" gives the negation,
    // "IntToTextEntry{car.gear}" the conversion to a text, and "{car.name}" none. A null result is
    // therefore normal for a plain binding, and callers tell by the braced flag whether there is
    // one.
    const size_t bang = text.find('!');
    if (bang != std::string_view::npos) {
        if (bang < open) return std::make_unique<DataView::NegationDataRequesterDecorator>();
        return nullptr;
    }
    const size_t converter = text.find("IntToTextEntry");
    if (converter != std::string_view::npos && converter < open)
        return std::make_unique<DataView::ConverterDataRequesterDecorator<int32_t, TextLib::TextEntry>>();
    return nullptr;
}

DataView::IModel* CPageFactory::ResolveBindingPath(std::string_view path) const
{
    // Paths start from the data view BuildView has made current; without one nothing resolves.
    return m_pCurrentDataView ? DataView::FindModelByPath(m_pCurrentDataView, path) : nullptr;
}

// ---- building ----

template <typename T>
void CPageFactory::ApplyProperties(const Descriptor& descriptor, T* object, const char* what)
{
    for (size_t i = 0; i < descriptor.GetValueCount(); ++i) {
        const SharedPropertyData& value = descriptor.GetValueAt(i);
        if (!value) continue;
        std::string path;
        bool braced = false;
        std::unique_ptr<DataView::DataRequesterDecorator> decorator = ParseBinding(value->m_szValue, &path, &braced);
        // A braced value is a binding only while a data view is current; otherwise it goes on to
        // SetProperty as ordinary text. A path that finds no model is still bound, with a null
        // model.
        if (braced && m_pCurrentDataView) {
            Bind(object, std::move(decorator), value->m_oName, ResolveBindingPath(path));
            continue;
        }
        const PropertyOutcome outcome = m_PropertiesRegister.SetProperty(descriptor.GetClassId(), object,
                                                                          value->m_oName, value->m_szValue.c_str());
        // Unknown names belong to classes not built yet; a value that did not read is the
        // data's fault and said so.
        if (outcome == PropertyOutcome::kUnreadable || outcome == PropertyOutcome::kTruncated)
            Report(std::string(what) + " " + descriptor.GetName() + ": property value \"" + value->m_szValue + "\" " +
                   PropertyOutcomeName(outcome));
    }
}

View* CPageFactory::CreatePage(const char* pageName, bool wantsFocus, Subscribers subscribers,
                               uint32_t* count)
{
    return CreatePageById(ZUN::CObjectId(std::string_view(pageName ? pageName : "")), wantsFocus, subscribers,
                          count);
}

// Builds the whole tree under one allowance. A child that cannot be made is left out and the page
// goes on without it, but running out of allowance discards the whole page.
View* CPageFactory::CreatePageById(const ZUN::CObjectId& pageId, bool wantsFocus, Subscribers subscribers,
                                   uint32_t* count)
{
    const Descriptor* descriptor = FindPage(pageId);
    // BuildView uses the count as its index into the subscribers, so it has to start from 0.
    if (count) *count = 0;
    if (!descriptor) {
        Report("no page is described under the id " + std::to_string(pageId.Get64()));
        return nullptr;
    }
    m_uiPageObjectsLeft = kMaxPageObjects;
    m_bPageRefused = false;
    View* view = BuildView(nullptr, *descriptor, wantsFocus, subscribers, count);
    // Tested before the view is, since the refusal may have come deep in the tree while the root
    // itself was made.
    if (m_bPageRefused) {
        Report("page " + descriptor->GetName() + " refused: it makes more than " + std::to_string(kMaxPageObjects) +
               " views, plug-ins and widgets");
        MemDeleteObject(view);
        m_bPageRefused = false;
        if (count) *count = 0;
        return nullptr;
    }
    if (!view) return nullptr;
    bool background = true;
    if (const ZUN::TString* text = FirstValue(*descriptor, "BackgroundVisible")) {
        if (!ReadPropertyValue(text->c_str(), &background)) {
            Report("page " + descriptor->GetName() + ": \"BackgroundVisible\" \"" + *text + "\" is no flag");
            // Set again because the failed read may have changed it; an unreadable flag counts as
            // visible.
            background = true;
        }
    }
    // BuildView turned the background off for every movie of the page; only the root's movie gets
    // the described setting.
    if (CXR_ZFlashFile* movie = view->GetMovie()) movie->SetBackgroundVisible(background);
    return view;
}

// Opens the movie, makes the view on it, sets the data view, applies the view's properties and
// then builds its children, calling itself for child views. Null when the allowance is used up or
// when player, movie, class or object is missing.
View* CPageFactory::BuildView(View* parent, const Descriptor& descriptor, bool wantsFocus,
                              Subscribers subscribers, uint32_t* count)
{
    const std::string& name = descriptor.GetName();
    std::string file;
    int32_t layer = View::kLayerStandard;
    int32_t position = View::kPositionDefault;
    if (const ZUN::TString* text = FirstValue(descriptor, "FlashFile")) file = *text;
    if (const ZUN::TString* text = FirstValue(descriptor, "LayerType"))
        layer = View::LayerTypeFromText(*text == CPropertiesRegister::kUseDefault ? "standard" : *text);
    if (const ZUN::TString* text = FirstValue(descriptor, "LayerPosition"))
        position = View::LayerPositionFromText(*text == CPropertiesRegister::kUseDefault ? "default" : *text);

    if (!m_pPlayer) {
        Report("view " + name + ": no movie player");
        return nullptr;
    }
    // Taken before the movie is opened, so a refused view leaves no open movie behind.
    if (!TakePageObject()) return nullptr;
    const int32_t key = m_pPlayer->OpenMovie(file.c_str(), wantsFocus, 0, NoView(), layer, position,
                                             ZUN::CObjectId("FRONT_RENDER_SECTION"));
    CXR_ZFlashFile* movie = key ? m_pPlayer->FindMovie(key) : nullptr;
    if (!movie) {
        Report("view " + name + ": movie \"" + file + "\" not opened: " + m_pPlayer->GetLastError());
        return nullptr;
    }
    const ViewCreator creator = FindViewCreator(descriptor.GetClassId());
    View* view = creator ? creator(movie, name, parent) : nullptr;
    if (!view) {
        Report("view " + name + (creator ? ": its class made no view" : ": no view class of its type is registered"));
        // No view was made to take charge of the movie, so it is closed here.
        m_pPlayer->CloseMovie(key);
        return nullptr;
    }
    view->SetPlayer(m_pPlayer);
    // Nothing of the page takes the navigation while it is being built; the root gives
    // every view its setting back at the end.
    view->SuspendNavigation();
    movie->SetBackgroundVisible(false);
    movie->SetView(view, 0);
    // The count goes on past the end of the subscribers: a page of three views with room for two
    // connects the first two and reports 3. A view is counted before its children, so the root is
    // always first.
    if (count) {
        if (*count < subscribers.size()) subscribers[*count].SetPublisher(&view->GetLifeTimePublisher());
        ++*count;
    }

    // The data view's class first: the other properties may bind to it.
    static const ZUN::CObjectId kDataView("DataView");
    for (size_t i = 0; i < descriptor.GetValueCount(); ++i) {
        const SharedPropertyData& value = descriptor.GetValueAt(i);
        if (value && value->m_oName.IsEqual(kDataView))
            m_PropertiesRegister.SetProperty(descriptor.GetClassId(), view, value->m_oName, value->m_szValue.c_str());
    }
    // A view without a data view class keeps its parent's data view for its own bindings and its
    // children's. One that names a class gets that data view, or null when there is no source, and
    // then its braced values are set as plain text.
    DataView::IModel* const outer = m_pCurrentDataView;
    if (!view->GetDataViewClassId().IsEmpty())
        m_pCurrentDataView = m_pDataViewSource ? m_pDataViewSource->GetDataView(view->GetDataViewClassId()) : nullptr;
    view->RegisterDataProperties();
    // The view's own properties are applied before its children are built; plug-ins and widgets do
    // it the other way round.
    ApplyProperties(descriptor, view, "view");
    for (size_t i = 0; i < descriptor.GetChildCount(); ++i)
        if (const Descriptor* child = descriptor.GetChild(i)) BuildChild(*view, *child, subscribers, count);
    view->OnShow();
    view->SetPlayer(m_pPlayer);
    // The parent's later children bind to the parent's data view again.
    m_pCurrentDataView = parent ? outer : nullptr;
    if (!parent) view->ResumeNavigation();
    return view;
}

// A child that could not be made arrives as null and is handed on as such; the view is kept. Child
// views never ask for the focus, only the root passes on the caller's wish.
void CPageFactory::BuildChild(View& view, const Descriptor& child, Subscribers subscribers, uint32_t* count)
{
    switch (DescriptorKindOf(child)) {
    case kView: view.AddChildView(BuildView(&view, child, false, subscribers, count)); break;
    case kPlugin: view.AddPlugin(CreatePlugin(&view, child)); break;
    case kWidget: view.AddWidget(CreateWidget(child)); break;
    default: break;
    }
}

Plugin* CPageFactory::CreatePlugin(View* owner, const Descriptor& descriptor)
{
    // The unit is spent before the class is looked up, so a plug-in or widget that then fails
    // still counts towards the page's limit.
    if (!TakePageObject()) return nullptr;
    const PluginCreator creator = FindPluginCreator(descriptor.GetClassId());
    Plugin* plugin = creator ? creator(descriptor.GetName().c_str(), owner) : nullptr;
    if (!plugin) {
        Report("plug-in " + descriptor.GetName() +
               (creator ? ": its class made no plug-in; left out" : ": no plug-in class of its type; left out"));
        return nullptr;
    }
    for (size_t i = 0; i < descriptor.GetChildCount(); ++i) {
        const Descriptor* child = descriptor.GetChild(i);
        if (!child) continue;
        const int kind = DescriptorKindOf(*child);
        // Nested plug-ins get the same owning view as the outer one, not the outer plug-in.
        if (kind == kPlugin) plugin->AddPlugin(CreatePlugin(owner, *child));
        else if (kind == kWidget) plugin->AddWidget(CreateWidget(*child));
    }
    plugin->RegisterDataProperties();
    ApplyProperties(descriptor, plugin, "plug-in");
    return plugin;
}

Widget* CPageFactory::CreateWidget(const Descriptor& descriptor)
{
    if (!TakePageObject()) return nullptr;
    const WidgetCreator creator = FindWidgetCreator(descriptor.GetClassId());
    Widget* widget = creator ? creator(descriptor.GetName().c_str()) : nullptr;
    if (!widget) {
        Report("widget " + descriptor.GetName() +
               (creator ? ": its class made no widget; left out" : ": no widget class of its type; left out"));
        return nullptr;
    }
    // The enclosed widgets are complete, with their own properties applied, before this widget's
    // properties are set.
    for (size_t i = 0; i < descriptor.GetChildCount(); ++i)
        if (const Descriptor* child = descriptor.GetChild(i)) AddChildWidget(*widget, *child);
    widget->RegisterDataProperties();
    ApplyProperties(descriptor, widget, "widget");
    return widget;
}

} // namespace Widgets::Descriptors

namespace Widgets::Descriptors {

void CPageFactory::AddChildWidget(Widget& widget, const Descriptor& child)
{
    // Other kinds are passed over before anything is made, so they cost nothing of the allowance.
    if (DescriptorKindOf(child) != kWidget) return;
    if (Widget* made = CreateWidget(child)) widget.AddEnclosedChild(made);
}

} // namespace Widgets::Descriptors
