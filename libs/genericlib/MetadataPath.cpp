/*
 * Turns slash-separated member paths into addresses inside live objects, in two ways. A
 * MetadataPath is compiled once into a chain of steps and can then be evaluated repeatedly,
 * collecting every selected element into a MetadataObjectList. The by-path functions of Class
 * instead resolve the text on each call and reach exactly one element. Both take their segments
 * from the same splitter, but they read brackets differently: compiled steps use full conditions,
 * direct access only an index or a key.
 */
#include "libs/genericlib/MetadataPath.h"

#include "libs/genericlib/MetadataAccessors.h"
#include "libs/genericlib/MetadataClass.h"
#include "libs/genericlib/MetadataProperty.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/genericlib/MetadataType.h"
#include "libs/genericlib/PathUtils.h"
#include "platform/engine/Log.h"

using ZUN::TString;
using ZUN::Metadata::Class;
using ZUN::Metadata::Property;

// One compiled segment. The path owns the chain through m_pFirstStep, and Reset frees it.
struct MetadataPath::Step {
    const Property* pProperty = nullptr;
    // Compiled against the class of the member's elements, not the class that holds the member.
    MetadataCondition condition;
    Step* pNext = nullptr;
};

// ---------------------------------------------------------------------------------------
// Segments

bool MetadataPathSegment::Split(std::string_view& rest, MetadataPathSegment& segment, TString& error)
{
    // Clearing the segment first matters to the callers: success with an empty name is how they
    // recognize the end of the path.
    segment = MetadataPathSegment();
    if (rest.empty()) return true;
    // The slash is looked for before the brackets, so a condition cannot contain one: "A[x/y]" is
    // cut to "A[x" and refused for its missing ']'.
    size_t slash = rest.find('/');
    std::string_view text = rest.substr(0, slash);
    std::string_view after = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (text.empty()) {
        // A closing "/" ends the path; one in the middle would silently drop the rest.
        if (!after.empty()) {
            error = "empty member name in the path";
            return false;
        }
        rest = after;
        return true;
    }
    size_t open = text.find('[');
    size_t close = text.find(']');
    std::string_view name = text;
    if (open == std::string_view::npos) {
        if (close != std::string_view::npos) {
            error = "']' without '[' in '" + TString(text) + "'";
            return false;
        }
    } else {
        name = text.substr(0, open);
        if (close == std::string_view::npos || close < open) {
            error = "'[' without ']' after '" + TString(name) + "'";
            return false;
        }
        // When there is no second '[', find answers npos, which is never below close. A bracket
        // after the first pair, as in "A[1][2]", passes here and is refused by the next check.
        if (text.find('[', open + 1) < close) {
            error = "brackets do not nest in '" + TString(text) + "'";
            return false;
        }
        if (close + 1 != text.size()) {
            error = "unexpected text after ']' in '" + TString(text) + "'";
            return false;
        }
        // For "Driver[2]" open is 6 and close is 8, so one character is taken from position 7:
        // "2".
        segment.condition = text.substr(open + 1, close - open - 1);
        // "Driver[]" and "Driver" both give an empty condition; only this flag tells them apart.
        segment.hasCondition = true;
        if (name.empty()) {
            error = "a condition needs a member name before '['";
            return false;
        }
        if (segment.condition.size() > MetadataCondition::kMaxTextLength) {
            error = "condition of '" + TString(name) + "' longer than " +
                    std::to_string(MetadataCondition::kMaxTextLength) + " characters";
            return false;
        }
    }
    if (name.size() > kMaxNameLength) {
        error = "name longer than " + std::to_string(kMaxNameLength) + " characters";
        return false;
    }
    segment.name = name;
    // The rest advances only once the segment is accepted; after an error it still starts at the
    // refused segment.
    rest = after;
    return true;
}

// ---------------------------------------------------------------------------------------
// Compiled paths

bool MetadataPath::Fail(TString message)
{
    // Reset comes first because it clears m_szError as well; the message survives as this
    // function's own copy. It also frees the steps compiled before the failure, so a failed path
    // is never left half built.
    Reset();
    m_szError = std::move(message);
    ZUN::AssertFailed("MetadataPath", m_szError.c_str());
    return false;
}

void MetadataPath::Reset()
{
    for (Step* step = m_pFirstStep; step;) {
        Step* next = step->pNext;
        MemDeleteObject(step);
        step = next;
    }
    m_pFirstStep = nullptr;
    m_bValid = false;
    m_hRootId = 0;
    m_szRootName.clear();
    m_pContext = nullptr;
    m_pRootClass = nullptr;
    m_szError.clear();
}

size_t MetadataPath::GetStepCount() const
{
    size_t n = 0;
    for (const Step* step = m_pFirstStep; step; step = step->pNext) ++n;
    return n;
}

bool MetadataPath::ParseRegistered(const char* path, ZUN::CXR_MetadataRegistryContext* context)
{
    Reset();
    if (!path) return Fail("no path given");
    std::string_view rest(path);
    MetadataPathSegment root;
    TString error;
    if (!MetadataPathSegment::Split(rest, root, error)) return Fail(std::move(error));
    if (root.name.empty()) return Fail("the path names no published object");
    // A condition on the published object itself selects nothing and is not read.
    if (!context) context = GetGlobalMetadataRegistry();
    // Only this hash of the name is used for look-ups, here and again in Evaluate.
    uint64_t id = ZUN::CObjectId::HashOf(root.name);
    ZUN::RegistryObject found = context->LookupById(id);
    // This leaves without Fail, so no assertion is raised. The path stays invalid, and the caller
    // has to parse it again once the object is published.
    if (!found) {
        // Not an error of the path: the object is simply not (or no longer) published.
        m_szError = "'" + TString(root.name) + "' is not published";
        return false;
    }
    if (!CompileSteps(rest, found.pClass)) return false;
    // Stored after the steps compile, since a failure there resets the whole path. A context that
    // is set is what later lets Evaluate run without a root.
    m_szRootName.assign(root.name);
    m_hRootId = id;
    m_pContext = context;
    return true;
}

bool MetadataPath::Construct(const char* path, const Class* cls)
{
    Reset();
    if (!path) return Fail("no path given");
    if (!cls) return Fail("no class to compile the path against");
    // The text starts with a member name here, not with an object name. No context is recorded, so
    // Evaluate needs a root for such a path.
    return CompileSteps(path, cls);
}

bool MetadataPath::CompileSteps(std::string_view rest, const Class* cls)
{
    // Points at the link to fill next, first the head and then each step's pNext, so that the
    // first step needs no special case.
    Step** tail = &m_pFirstStep;
    const Class* current = cls;
    const Property* previous = nullptr;
    TString error;
    for (;;) {
        MetadataPathSegment segment;
        if (!MetadataPathSegment::Split(rest, segment, error)) return Fail(std::move(error));
        if (segment.name.empty()) break;
        TString name(segment.name);
        // A plain member may end a path. Its missing class becomes an error only when another name
        // follows.
        if (!current) {
            return Fail(previous ? "member '" + TString(previous->szName ? previous->szName : "") +
                                       "' holds plain values: '" + name + "' cannot follow it"
                                 : "the object has no class: '" + name + "' cannot be reached");
        }
        const Property* member = current->FindProperty(segment.name);
        if (!member) {
            return Fail("unknown member '" + name + "' in class '" +
                        TString(current->GetName() ? current->GetName() : "") + "'");
        }
        Step* step = MemNew<Step>();
        if (!step) return Fail("out of memory");
        step->pProperty = member;
        *tail = step;
        // The step is already linked when its condition compiles, so the Reset inside Fail frees
        // it too if the condition is refused.
        tail = &step->pNext;
        if (!step->condition.Compile(segment.condition, member->psStruct, error))
            return Fail("in the condition of '" + name + "': " + error);
        previous = member;
        current = member->psStruct;
    }
    // A path without steps is valid as well and stands for the root object itself.
    m_pRootClass = cls;
    m_bValid = true;
    return true;
}

bool MetadataPath::Evaluate(MetadataObjectList& out, void* root) const
{
    // An invalid path returns before the list is cleared, so earlier results in it remain. Later
    // failures leave it empty or with the results gathered so far.
    if (!m_bValid) return false;
    out.Clear();
    const Class* rootClass = m_pRootClass;
    // A root given by the caller is not checked against the class: it must be an object of the
    // class the path was compiled for. Without one, the object is looked up anew on each call, so
    // a republished object is picked up.
    if (!root) {
        if (!m_pContext) return false;
        ZUN::RegistryObject found = m_pContext->LookupById(m_hRootId);
        if (!found) return false;
        // The steps were compiled against the class published then: an object of another
        // family published under the name since would be read at the wrong offsets.
        if (m_pFirstStep && found.pClass != m_pRootClass &&
            !(found.pClass && m_pRootClass && found.pClass->IsA(m_pRootClass)))
            return false;
        root = found.pObject;
        rootClass = found.pClass;
    }
    // Without steps no offsets are read, which is why the class check above is skipped and the
    // class published now is reported.
    if (!m_pFirstStep) return out.Add(root, nullptr, rootClass);
    return Walk(m_pFirstStep, root, out);
}

// Goes depth first, finishing everything below one element before the next, which keeps results in
// array order. False means that storage ran out; selecting nothing still counts as success.
bool MetadataPath::Walk(const Step* step, void* object, MetadataObjectList& out) const
{
    const Property* member = step->pProperty;
    size_t count = member->GetElementCount(object);
    size_t first = 0;
    if (step->condition.IsIndex()) {
        first = size_t(step->condition.GetIndex());
        if (first >= count) return true;
        // Narrows the loop to a single pass: "[2]" on five elements gives first 2 and count 3. An
        // index past the end, such as "[7]", has already returned without a result.
        count = first + 1;
    }
    for (size_t i = first; i < count; ++i) {
        void* element = nullptr;
        ZUN::Metadata::ComputedValue* kept = nullptr;
        if (member->IsComputed()) {
            // No object stores the value: the results keep it, and point into it.
            kept = out.KeepValue();
            if (!kept) return false;
            element = const_cast<void*>(member->ReadElement(object, i, *kept));
        } else {
            element = member->GetElementAddress(object, i);
        }
        if (!element || !step->condition.Selects(element, i)) {
            // Nothing points into a rejected value, so it is reset at once, though its link stays
            // in the list until that is cleared. A selected value is kept even when further steps
            // follow, because their results may lie inside it.
            if (kept) kept->Reset();
            continue;
        }
        if (step->pNext) {
            if (!Walk(step->pNext, element, out)) return false;
        } else if (!out.Add(element, member, member->psStruct)) {
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// Direct reads and writes by path

namespace {

// Cannot clash with a real index, since those are always below the element count.
constexpr size_t kNoElement = SIZE_MAX;

// The element a segment's bracket names: none means element 0, digits an index, anything
// else a key compared with the identifier member of the element's class.
size_t SelectElement(const Property& member, void* object, const MetadataPathSegment& segment)
{
    size_t count = member.GetElementCount(object);
    std::string_view condition = TrimView(segment.condition);
    if (condition.empty()) return count > 0 ? 0 : kNoElement;
    // A leading digit settles the choice: "12ab" is refused as a malformed index and never tried
    // as a key.
    if (condition.front() >= '0' && condition.front() <= '9') {
        int32_t index = 0;
        if (!MetadataCondition::ParseIndex(condition, index)) {
            ZUN::AssertFailed("Metadata::Class::GetValueByPath", "a bracket starting with a digit must be an index");
            return kNoElement;
        }
        return size_t(index) < count ? size_t(index) : kNoElement;
    }
    const Class* elementClass = member.psStruct;
    const Property* key = elementClass ? elementClass->FindIdentifierProperty() : nullptr;
    if (!key) return kNoElement;
    MetadataParsedValue value;
    // The text is converted once to the key member's kind, so elements are compared as values, not
    // as text.
    if (!value.Parse(*key, TString(condition).c_str())) return kNoElement;
    const ZUN::Metadata::Type* valueClass = key->GetValueClass();
    for (size_t i = 0; i < count; ++i) {
        void* element = member.GetElementAddress(object, i);
        // Declared outside the read because keyValue may point into it and has to last through the
        // comparison. The first element with an equal key wins.
        ZUN::Metadata::ComputedValue computed;
        const void* keyValue = element ? key->ReadElement(element, 0, computed) : nullptr;
        if (keyValue && valueClass->Compare(keyValue, value.Get()) == ZUN::Metadata::kCompareEqual) return i;
    }
    return kNoElement;
}

// Names an element without reading it, so that reading and writing can share one resolver.
struct PathTarget {
    void* object = nullptr;
    const Property* member = nullptr;
    size_t index = 0;
    bool writable = true; // no member on the way is read only
};

// Follows every segment but the last and answers the object, member and element index
// the last one names.
bool ResolvePath(const Class* cls, void* object, const char* path, PathTarget& target)
{
    if (!cls || !object || !path) return false;
    std::string_view rest(path);
    TString error;
    // Members are looked up in the class resolved for the object at hand, and again for each
    // element on the way, whereas compiled steps stay with the declared classes.
    const Class* current = cls->ResolveDynamicClass(object);
    MetadataPathSegment segment;
    if (!MetadataPathSegment::Split(rest, segment, error)) {
        ZUN::AssertFailed("Metadata::Class::GetValueByPath", error.c_str());
        return false;
    }
    while (!segment.name.empty()) {
        const Property* member = current->FindProperty(segment.name);
        if (!member) return false;
        size_t index = SelectElement(*member, object, segment);
        if (index == kNoElement) return false;
        // Reads one segment ahead, because only an empty next name shows that the current segment
        // is the last.
        MetadataPathSegment next;
        if (!MetadataPathSegment::Split(rest, next, error)) {
            ZUN::AssertFailed("Metadata::Class::GetValueByPath", error.c_str());
            return false;
        }
        // What lies inside a read-only element (of a static table) is read only in turn.
        target.writable = target.writable && member->IsWritable(object);
        if (next.name.empty()) {
            target.object = object;
            target.member = member;
            target.index = index;
            return true;
        }
        // Plain values have no members to continue with.
        if (!member->psStruct) return false;
        void* element = member->GetElementAddress(object, index);
        if (!element) return false;
        current = member->psStruct->ResolveDynamicClass(element);
        object = element;
        segment = next;
    }
    // Reached only when the path has no first name, as with "" or "/".
    return false;
}

} // namespace

void* Class::GetValueByPath(const Class* cls, void* object, const char* path, const Property** outProperty)
{
    PathTarget target;
    if (!ResolvePath(cls, object, path, target)) return nullptr;
    void* value = target.member->GetElementAddress(target.object, target.index);
    // Written only on success; otherwise the caller's variable keeps its old value.
    if (value && outProperty) *outProperty = target.member;
    return value;
}

bool Class::SetValueByPath(const Class* cls, void* object, const char* path, const void* source)
{
    PathTarget target;
    // The order matters: target.writable means something only after ResolvePath has succeeded. One
    // read-only member anywhere on the way refuses the write, even if the last member is writable.
    if (!source || !ResolvePath(cls, object, path, target) || !target.writable) return false;
    return target.member->SetElement(target.object, target.index, source);
}
