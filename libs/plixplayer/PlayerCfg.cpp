// Reading the UI options file and keeping the dialog families.
#include "libs/plixplayer/PlayerCfg.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "libs/plixplayer/NameCompare.h"
#include "libs/plixplayer/PlixDialogModel.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/String.h"

namespace {

// Process-wide option values. The initialisers are the built-in defaults that ResetOptions brings
// back; families are keyed by the 64-bit id of their name, not by the name itself.
struct Options {
    float fadeIn = 0.1f;
    float fadeOut = 0.3f;
    float standby = 15.0f;
    uint32_t clearColor = 0;
    std::unordered_map<uint64_t, CXR_ZPlayerCfg::ModelList> families;

};

// The one instance, made on first use, so the getters work before an options file is read.
Options& Get()
{
    static Options options;
    return options;
}

bool Named(const CXR_XmlElement& e, const char* name)
{
    // The element test comes first, so text between the tags never matches a name.
    return e.IsElement() && XmlNames::EqualsUtf8(e.GetNameView(), name, true);
}

void Note(std::string* notes, const std::string& what)
{
    // Callers may pass null when they don't want the notes; the tests below then skip the text but
    // the reading goes on.
    if (!notes) return;
    if (!notes->empty()) *notes += "; ";
    *notes += what;
}

// A present, non-empty attribute as narrow text cut to `limit` (the cut reported).
bool ReadName(const CXR_XmlElement& e, const char* attribute, std::string& out, std::string* notes)
{
    const char16_t* value = e.FindAttribute(std::string_view(attribute));
    // Missing and empty count alike, and `out` keeps what the caller put there.
    if (!value || !*value) return false;
    out = ZUN::Utf16ToUtf8(value);
    if (out.size() > CXR_ZPlayerCfg::kMaxNameLength) {
        Note(notes, std::string(attribute) + " \"" + out.substr(0, 16) + "...\" cut to 63 characters");
        out.resize(CXR_ZPlayerCfg::kMaxNameLength);
    }
    return true;
}

// "%u": decimal digits after optional blanks; false when missing, empty or not a number.
bool ReadUnsigned(const CXR_XmlElement& e, const char* attribute, uint32_t& out)
{
    const char16_t* value = e.FindAttribute(std::string_view(attribute));
    if (!value || !*value) return false;
    const std::string text = XmlNames::NarrowAscii(value, 32);
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    // A sign is refused too: "-5" answers false and leaves `out` as it was.
    if (i == text.size() || text[i] < '0' || text[i] > '9') return false;
    uint64_t v = 0;
    // Stops at the first non-digit, so "120px" reads 120. Clamping at each step keeps v * 10 + 9
    // far inside 64 bits however many digits follow: "4294967296" gives 4294967295.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) v = std::min<uint64_t>(v * 10 + uint64_t(text[i] - '0'), 0xFFFFFFFFu);
    out = uint32_t(v);
    return true;
}

// The attribute as a decimal number (missing or unreadable: 0, as an empty text reads).
double ReadNumber(const CXR_XmlElement& e, const char* attribute)
{
    const char16_t* value = e.FindAttribute(std::string_view(attribute));
    if (!value) return 0.0;
    const std::string text = XmlNames::NarrowAscii(value, 64);
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // strtod leaves `end` at the start when it finds no number, and only a NaN differs from
    // itself; both read 0. Trailing text is ignored: "0.5s" gives 0.5.
    return end == text.c_str() || !(v == v) ? 0.0 : v;
}

// Children from the last to the first: the first in document order is read last and wins.
template <typename F>
void BackToFront(const CXR_XmlElement& parent, F&& visit)
{
    // The list is gathered first because the walk itself only goes forward. With two FadeIn
    // elements of 0.2 and then 0.5, 0.5 is stored first and 0.2 overwrites it.
    std::vector<const CXR_XmlElement*> children;
    for (const CXR_XmlElement* c = parent.GetFirstChild(); c; c = c->GetNextSibling()) children.push_back(c);
    for (size_t i = children.size(); i-- > 0;) visit(*children[i]);
}

void ReadMouse(const CXR_XmlElement& mouse, Options& o, std::string* notes)
{
    BackToFront(mouse, [&](const CXR_XmlElement& c) {
        if (!c.IsElement()) return;
        // Null for a name that is none of the three timings, which is then reported and skipped.
        float* target = Named(c, "FadeIn") ? &o.fadeIn : Named(c, "FadeOut") ? &o.fadeOut
                      : Named(c, "Standby")  ? &o.standby
                                             : nullptr;
        if (!target) {
            Note(notes, "Mouse: element \"" + ZUN::Utf16ToUtf8(c.GetNameView()) + "\" skipped");
            return;
        }
        // The value is stored even so: a timing without its attribute replaces the built-in one
        // with 0, while a timing element left out altogether keeps it.
        if (!c.FindAttribute(std::string_view("Time"))) Note(notes, "Mouse: a timing without \"Time\" reads 0");
        *target = float(ReadNumber(c, "Time"));
    });
}

void ReadRender(const CXR_XmlElement& render, Options& o, std::string* notes)
{
    BackToFront(render, [&](const CXR_XmlElement& c) {
        // Unlike in the Mouse element, other children are passed over without a note.
        if (!Named(c, "ClearColor")) return;
        uint32_t channels[4];
        const char* names[4] = {"R", "G", "B", "A"};
        for (int i = 0; i < 4; ++i) {
            if (!c.FindAttribute(std::string_view(names[i])))
                Note(notes, std::string("ClearColor without \"") + names[i] + "\" reads 0");
            // Going through a signed 64-bit integer drops the fraction and lets a negative value
            // wrap instead of being an undefined conversion. Only the low byte stays: 127.9 gives
            // 127, 256 gives 0 and -1 gives 255.
            channels[i] = uint32_t(int64_t(ReadNumber(c, names[i]))) & 0xFFu;
        }
        // The channels were read as R, G, B, A but are packed as A, R, G, B: 255, 128, 0, 255
        // becomes 0xFFFF8000.
        o.clearColor = channels[3] << 24 | channels[0] << 16 | channels[1] << 8 | channels[2];
    });
}

// Fewest buttons first, then the smallest text box. PixDialogModel::PickModel takes the first
// model that fits, so this order is what makes its choice the smallest one.
void SortModels(CXR_ZPlayerCfg::ModelList& models)
{
    // Among equal button counts only models that have one are ordered by their box.
    auto area = [](const PlixDialogModel& m) {
        // Widened before multiplying, so two 32-bit sides cannot overflow. With two buttons each,
        // 400 x 100 (40000) sorts before 300 x 200 (60000).
        return m.m_bHasButtonCount ? uint64_t(m.m_uiMainTextWidth) * m.m_uiMainTextHeight : 0;
    };
    std::sort(models.begin(), models.end(), [&](const PlixDialogModel& a, const PlixDialogModel& b) {
        if (a.m_uiButtonCount != b.m_uiButtonCount) return a.m_uiButtonCount < b.m_uiButtonCount;
        return area(a) < area(b);
    });
}

// Walks forward, unlike the other readers: within one Dialog element the last family of a name
// wins, while among several Dialog elements the first does, since ReadOptions visits them back to
// front.
void ReadDialogs(const CXR_XmlElement& dialog, Options& o, std::string* notes)
{
    for (const CXR_XmlElement* f = dialog.GetFirstChild(); f; f = f->GetNextSibling()) {
        if (!f->IsElement()) continue;
        if (!Named(*f, "Family")) {
            Note(notes, "Dialog: element \"" + ZUN::Utf16ToUtf8(f->GetNameView()) + "\" skipped");
            continue;
        }
        std::string familyName;
        ReadName(*f, "Name", familyName, notes);
        CXR_ZPlayerCfg::ModelList models;
        for (const CXR_XmlElement* m = f->GetFirstChild(); m; m = m->GetNextSibling()) {
            if (!m->IsElement()) continue;
            if (!Named(*m, "Model")) {
                Note(notes, "Family \"" + familyName + "\": element \"" + ZUN::Utf16ToUtf8(m->GetNameView()) +
                                "\" skipped");
                continue;
            }
            PlixDialogModel model;
            // Both flags start true and are cleared by a missing or unreadable attribute. Font,
            // width and height are needed together: a model lacking just the height counts as
            // having no text box, and Fits then accepts any text.
            model.m_bHasTextBox = true;
            model.m_bHasButtonCount = true;
            if (!ReadName(*m, "Name", model.m_szName, notes)) {
                Note(notes, "Family \"" + familyName + "\": a model without a name ends its models");
                // Only this family's list ends here; the models before the nameless one are still
                // stored.
                break;
            }
            if (!ReadName(*m, "MainTextFont", model.m_szMainTextFont, notes)) model.m_bHasTextBox = false;
            if (!ReadUnsigned(*m, "MainTextWidth", model.m_uiMainTextWidth)) model.m_bHasTextBox = false;
            if (!ReadUnsigned(*m, "MainTextHeight", model.m_uiMainTextHeight)) model.m_bHasTextBox = false;
            if (!ReadUnsigned(*m, "NButtons", model.m_uiButtonCount)) model.m_bHasButtonCount = false;
            // Without the attribute the model keeps its default, left here and top below; a word
            // that is present but unknown gives centred instead.
            if (const char16_t* h = m->FindAttribute(std::string_view("MainTextHAlign")))
                model.m_iHAlign = CXR_ZPlayerCfg::ParseAlignment(h);
            if (const char16_t* v = m->FindAttribute(std::string_view("MainTextVAlign")))
                model.m_iVAlign = CXR_ZPlayerCfg::ParseAlignment(v);
            models.push_back(std::move(model));
            SortModels(models);
        }
        // Replaces the whole list of a family read earlier under the same name; the two are not
        // merged.
        o.families[ZUN::CObjectId(std::string_view(familyName)).Get64()] = std::move(models);
    }
}

} // namespace

float CXR_ZPlayerCfg::GetMouseStandbyTime() { return Get().standby; }
float CXR_ZPlayerCfg::GetMouseFadeInTime() { return Get().fadeIn; }
float CXR_ZPlayerCfg::GetMouseFadeOutTime() { return Get().fadeOut; }
uint32_t CXR_ZPlayerCfg::GetClearColor() { return Get().clearColor; }

int32_t CXR_ZPlayerCfg::ParseAlignment(std::u16string_view word)
{
    // The position in this table is the result and must match PlixDialogModel::Alignment. Both
    // axes share the table, so "bottom" gives 4 whichever attribute it stands in.
    static const char* const kWords[] = {"left", "centered", "right", "top", "bottom"};
    for (int32_t i = 0; i < 5; ++i)
        if (XmlNames::EqualsUtf8(word, kWords[i], true)) return i;
    return PlixDialogModel::kCentred;
}

bool CXR_ZPlayerCfg::LoadOptions(const char* fileName, std::string* notes)
{
    // Only this entry point empties the notes; ReadOptions called directly adds to what they hold.
    if (notes) notes->clear();
    ScopedXmlDocument document(fileName);
    if (!document.IsLoaded() || !document.GetRoot()) {
        if (notes) {
            *notes = std::string(fileName ? fileName : "") + ": cannot be read";
            if (document.GetDocument() && !document.GetDocument()->GetLastError().empty())
                *notes += " (" + document.GetDocument()->GetLastError() + ")";
        }
        return false;
    }
    return ReadOptions(*document.GetRoot(), notes);
}

// Lays the file's values over the current ones without resetting first, so options the file leaves
// out and families read before stay. Call ResetOptions beforehand to start from the built-in
// values.
bool CXR_ZPlayerCfg::ReadOptions(const CXR_XmlElement& root, std::string* notes)
{
    Options& o = Get();
    if (!Named(root, "PlixConfig")) Note(notes, "the root is not \"PlixConfig\"; read all the same");
    BackToFront(root, [&](const CXR_XmlElement& c) {
        if (Named(c, "Dialog")) ReadDialogs(c, o, notes);
        else if (Named(c, "Mouse")) ReadMouse(c, o, notes);
        else if (Named(c, "Render")) ReadRender(c, o, notes);
    });
    return true;
}

// The pointer leads into the shared options: ClearDialogFamilies and ResetOptions end its life,
// and reading the same family again replaces the list behind it.
const CXR_ZPlayerCfg::ModelList* CXR_ZPlayerCfg::FindDialogFamily(const char* family)
{
    const auto& families = Get().families;
    auto it = families.find(ZUN::CObjectId(family ? family : "").Get64());
    return it == families.end() ? nullptr : &it->second;
}

void CXR_ZPlayerCfg::ClearDialogFamilies() { Get().families.clear(); }

bool CXR_ZPlayerCfg::IsDialogMovie(const char* movieName, const char* family)
{
    // Applied to both sides, so "Dialogs/Ask" matches "dialogs\ask".
    auto normal = [](std::string s) {
        std::replace(s.begin(), s.end(), '/', '\\');
        return s;
    };
    const std::string wanted = normal(movieName ? movieName : "");
    auto inList = [&](const ModelList& models) {
        for (const PlixDialogModel& m : models)
            if (PlixName::EqualNoCase(normal(m.m_szName), wanted)) return true;
        return false;
    };
    if (family) {
        const ModelList* models = FindDialogFamily(family);
        // An unknown family answers false; the search does not widen to the others.
        return models && inList(*models);
    }
    for (const auto& entry : Get().families)
        if (inList(entry.second)) return true;
    return false;
}

// Also drops the families, and with them the model pointers that were handed out.
void CXR_ZPlayerCfg::ResetOptions() { Get() = Options(); }
