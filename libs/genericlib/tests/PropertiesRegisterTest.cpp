// Descriptor property setters: value texts per type, the register's replacing, defaults,
// null values and copies from base classes.
#include "libs/genericlib/PropertiesRegister.h"
#include "libs/genericlib/TypeDescriptor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace propreg {

// A small class family like the UI's: the root declares how objects reach their setters.
class Root {
public:
    // The register files properties under this descriptor's id; the tests pass the same id to
    // SetProperty.
    static constexpr ZUN::TypeDescriptor kType{"PropTestRoot", nullptr};
    using PropertyRoot = Root;
    virtual ~Root() = default;

    // Each setter also counts its call, so a test can tell a setter that never ran from one that
    // ran with the value already held.
    void SetFlag(bool v) { flag = v; ++calls; }
    void SetCount(int v) { count = v; ++calls; }
    void SetSize(unsigned int v) { size = v; ++calls; }
    void SetByte(unsigned char v) { byte = v; ++calls; }
    void SetSpeed(float v) { speed = v; ++calls; }
    void SetName(const ZUN::TString& v) { name = v; ++calls; }
    void SetLabel(const char* v) { label = v; ++calls; }
    void SetId(const ZUN::CObjectId& v) { id = v; ++calls; }
    void SetPosition(const ZUN::GVector3& v) { position = v; ++calls; }
    void SetOffset(ZUN::GVector2 v) { offset = v; ++calls; }
    void SetColour(const ZUN::GVector4& v) { colour = v; ++calls; }
    // The list arrives by reference, so its pieces are copied into a vector that outlives the
    // call.
    void SetNames(const PropertyStringList32& v) { names32.assign(v.begin(), v.end()); ++calls; }
    void SetNumbers(const PropertyUIntList& v) { numbers.assign(v.begin(), v.end()); ++calls; }
    // A setter that answers something, as some engine setters do.
    Root& SetOther(bool v) { other = v; ++calls; return *this; }

    bool flag = false, other = false;
    // The starting values of count, speed and the vectors differ from zero, so a zero written for
    // an unreadable text can be told from a member that was never set.
    int count = -1;
    unsigned int size = 0;
    unsigned char byte = 0;
    float speed = -1.0f;
    ZUN::TString name = "unset", label = "unset";
    ZUN::CObjectId id;
    ZUN::GVector3 position{9, 9, 9};
    ZUN::GVector2 offset{9, 9};
    ZUN::GVector4 colour{9, 9, 9, 9};
    std::vector<ZUN::TFixedStringA<32>> names32;
    std::vector<uint32_t> numbers;
    int calls = 0;
};

// A second base ahead of the root's part, so a setter of the derived class sits at another
// address than the root.
class Padding {
public:
    virtual ~Padding() = default;
    // Known values ahead of the root's part; a setter run on a wrongly adjusted address could
    // overwrite them.
    double pad[3] = {1, 2, 3};
};

// Padding comes first, so a Derived pointer and its Root pointer hold different addresses. A call
// through a stored setter has to convert between them, and reusing the raw address would reach
// into the padding.
class Derived : public Padding, public Root {
public:
    // Names Root's descriptor as its base, although Root is only the second base in the class
    // layout.
    static constexpr ZUN::TypeDescriptor kType{"PropTestDerived", &Root::kType};
    void SetMode(int v) { mode = v; }
    int mode = 0;
};

// Has no setters of its own, so any list under its id could only come from a base.
class Empty : public Root {
public:
    static constexpr ZUN::TypeDescriptor kType{"PropTestEmpty", &Root::kType};
};

ZUN::CObjectId Id(const char* name) { return ZUN::CObjectId(name); }

} // namespace propreg

using namespace propreg;

TEST(PropertyValueText, ScalarTextsPerType)
{
    // One text with the value expected from each of the five scalar readers.
    struct Case {
        const char* text;
        bool flag;
        int count;
        unsigned int size;
        unsigned char byte;
        float speed;
    };
    // Only the word "true", in either case shown, gives true; "1" does not. Bytes keep the low 8
    // bits of the number: 300 - 256 = 44, and -2 becomes 254. Whole-number readers stop at the
    // dot, so "0.5" gives 0 for them.
    const Case cases[] = {
        {"true", true, 0, 0, 0, 0.0f},  {"TRUE", true, 0, 0, 0, 0.0f},   {"1", false, 1, 1, 1, 1.0f},
        // A negative text wraps as the engine reads unsigned numbers.
        {"-2", false, -2, 4294967294u, 254, -2.0f}, {"300", false, 300, 300, 44, 300.0f}, {"0.5", false, 0, 0, 0, 0.5f},
        {"", false, 0, 0, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts as the opposite of the expected value, and the numbers below start at 7, which no
        // row expects, so a reader that writes nothing fails.
        bool b = !c.flag;
        int i = 7;
        unsigned int u = 7;
        unsigned char uc = 7;
        float f = 7.0f;
        // The results are not checked here, because one text can be readable for one type and not
        // for another; the loop is about the values alone.
        ReadPropertyValue(c.text, &b);
        ReadPropertyValue(c.text, &i);
        ReadPropertyValue(c.text, &u);
        ReadPropertyValue(c.text, &uc);
        ReadPropertyValue(c.text, &f);
        EXPECT_EQ(b, c.flag);
        EXPECT_EQ(i, c.count);
        EXPECT_EQ(u, c.size);
        EXPECT_EQ(uc, c.byte);
        EXPECT_FLOAT_EQ(f, c.speed);
    }
    // Unreadable texts are reported, and give the member zero rather than stale values.
    int i = 7;
    EXPECT_FALSE(ReadPropertyValue("abc", &i));
    EXPECT_EQ(i, 0);
    EXPECT_TRUE(ReadPropertyValue("12", &i));

    ZUN::CObjectId id;
    EXPECT_TRUE(ReadPropertyValue("Button", &id));
    EXPECT_TRUE(id.IsEqual(Id("Button")));
    // An empty text is a readable id: it succeeds and replaces "Button" with the empty id.
    EXPECT_TRUE(ReadPropertyValue("", &id));
    EXPECT_TRUE(id.IsEmpty());

    ZUN::GVector3 v{5, 5, 5};
    // A failed vector reading must overwrite all three components, not only those before the point
    // of failure.
    EXPECT_FALSE(ReadPropertyValue("none", &v));
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_EQ(v.z, 0.0f);
}

TEST(PropertyValueText, ListsKeepOnlyTrimmedNonEmptyPiecesAndReportCuts)
{
    // Copies the fixed strings into std::string, so whole lists can be compared and printed at
    // once.
    auto texts = [](const auto& list) {
        std::vector<std::string> out;
        for (const auto& s : list) out.emplace_back(s.view());
        return out;
    };
    PropertyStringList32 names;
    // Empty pieces before, between and after commas are dropped, and the spaces around a piece are
    // trimmed, without counting as a failure.
    EXPECT_TRUE(ReadPropertyValue(",a ,, b", &names));
    EXPECT_EQ(texts(names), (std::vector<std::string>{"a", "b"}));
    // Reading replaces the list: "a" and "b" from the call before are gone.
    EXPECT_TRUE(ReadPropertyValue("", &names));
    EXPECT_TRUE(names.Empty());
    EXPECT_TRUE(ReadPropertyValue(" , ,", &names));
    EXPECT_TRUE(names.Empty());

    // Pieces longer than the fixed strings hold are cut as the lists cut them, and the cut
    // is reported.
    const std::string piece31(31, 'w'), piece40(40, 'x'), piece63(63, 'v'), piece70(70, 'y');
    // 31 characters are the most a 32-character fixed string holds beside its terminator, so this
    // piece fits exactly.
    EXPECT_TRUE(ReadPropertyValue(piece31.c_str(), &names));
    // One cut piece makes the whole reading answer false, yet the list still gets "ok" and the
    // first 31 characters of the long piece.
    EXPECT_FALSE(ReadPropertyValue(("ok," + piece40).c_str(), &names));
    EXPECT_EQ(texts(names), (std::vector<std::string>{"ok", std::string(31, 'x')}));
    PropertyStringList64 longNames;
    // The wider list takes the 40 characters that were cut above, and 63 is its own exact limit.
    EXPECT_TRUE(ReadPropertyValue((piece40 + "," + piece63).c_str(), &longNames));
    EXPECT_EQ(texts(longNames), (std::vector<std::string>{piece40, piece63}));
    EXPECT_FALSE(ReadPropertyValue(piece70.c_str(), &longNames));
    EXPECT_EQ(texts(longNames), (std::vector<std::string>{std::string(63, 'y')}));

    PropertyUIntList numbers;
    // Numbers follow the same rules for spaces and empty pieces as texts do.
    EXPECT_TRUE(ReadPropertyValue(" 1, 20 ,,300", &numbers));
    EXPECT_EQ(std::vector<uint32_t>(numbers.begin(), numbers.end()), (std::vector<uint32_t>{1, 20, 300}));
    // Digits followed by other characters make a piece unreadable, and one such piece is enough to
    // fail the list.
    EXPECT_FALSE(ReadPropertyValue("4,7x", &numbers));
    // Too large for 32 bits, so it is reported; the largest value that fits, 4294967295, is
    // accepted below.
    EXPECT_FALSE(ReadPropertyValue("99999999999", &numbers));
    EXPECT_TRUE(ReadPropertyValue("4294967295", &numbers));
}

TEST(PropertiesRegister, SettersReadTheirTypesAndAnswerWhatHappened)
{
    CPropertiesRegister reg;
    // The class is taken from the member pointer's type, so the entry lands under Root's id
    // without naming it; the value type the text is read as comes from the setter's parameter.
    reg.RegisterProperty("Flag", &Root::SetFlag, "");
    reg.RegisterProperty("Count", &Root::SetCount, "");
    reg.RegisterProperty("Byte", &Root::SetByte, "");
    reg.RegisterProperty("Label", &Root::SetLabel, "");
    reg.RegisterProperty("Id", &Root::SetId, "");
    reg.RegisterProperty("Position", &Root::SetPosition, "");
    reg.RegisterProperty("Offset", &Root::SetOffset, "");
    reg.RegisterProperty("Names", &Root::SetNames, "");
    reg.RegisterProperty("Numbers", &Root::SetNumbers, "");
    // This setter returns a reference; it registers like the void ones and its result plays no
    // part in the outcome.
    reg.RegisterProperty("Other", &Root::SetOther, "");

    Root r;
    const ZUN::CObjectId cls = Root::kType.GetId();
    EXPECT_EQ(reg.SetProperty(cls, &r, Id("Flag"), "true"), PropertyOutcome::kApplied);
    EXPECT_TRUE(r.flag);
    // Narrowed to the low 8 bits and still counted as applied: 511 - 256 = 255.
    EXPECT_EQ(reg.SetProperty(cls, &r, Id("Byte"), "511"), PropertyOutcome::kApplied);
    EXPECT_EQ(r.byte, 255);
    EXPECT_EQ(reg.SetProperty(cls, &r, Id("Label"), "Title"), PropertyOutcome::kApplied);
    EXPECT_EQ(r.label, "Title");
    EXPECT_EQ(reg.SetProperty(cls, &r, Id("Id"), "Engine"), PropertyOutcome::kApplied);
    EXPECT_TRUE(r.id.IsEqual(Id("Engine")));
    EXPECT_EQ(reg.SetProperty(cls, &r, Id("Offset"), "1.5,2"), PropertyOutcome::kApplied);
    EXPECT_FLOAT_EQ(r.offset.y, 2.0f);
    EXPECT_EQ(reg.SetProperty(cls, &r, Id("Other"), "true"), PropertyOutcome::kApplied);
    EXPECT_TRUE(r.other);

    // Unreadable texts still reach the member, with what the reading yields.
    EXPECT_EQ(reg.SetProperty(cls, &r, Id("Count"), "many"), PropertyOutcome::kUnreadable);
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(reg.SetProperty(cls, &r, Id("Position"), "here"), PropertyOutcome::kUnreadable);
    EXPECT_EQ(r.position.x, 0.0f);
    EXPECT_EQ(r.position.z, 0.0f);
    // 33 characters are cut to 31; the cut list is still handed to the setter, and only the
    // outcome tells the caller of the loss.
    EXPECT_EQ(reg.SetProperty(cls, &r, Id("Names"), std::string(33, 'n').c_str()), PropertyOutcome::kTruncated);
    ASSERT_EQ(r.names32.size(), 1u);
    EXPECT_EQ(r.names32[0].size(), 31u);
    EXPECT_EQ(reg.SetProperty(cls, &r, Id("Names"), "a,b"), PropertyOutcome::kApplied);
    EXPECT_EQ(r.names32.size(), 2u);
    // A bad piece in a number list answers unreadable, not truncated; the two outcomes keep wrong
    // text and lost text apart.
    EXPECT_EQ(reg.SetProperty(cls, &r, Id("Numbers"), "1,b"), PropertyOutcome::kUnreadable);

    // Misses change nothing.
    const int calls = r.calls;
    // The class is looked up by the id passed in, not from the object, so an unknown id fails even
    // for a valid Root.
    EXPECT_EQ(reg.SetProperty(Id("Nobody"), &r, Id("Flag"), "false"), PropertyOutcome::kUnknownClass);
    EXPECT_EQ(reg.SetProperty(cls, &r, Id("Nothing"), "false"), PropertyOutcome::kUnknownProperty);
    EXPECT_EQ(reg.SetProperty(cls, &r, Id("Flag"), "%NULL_VALUE%"), PropertyOutcome::kNullValue);
    // An unchanged count shows that none of the three misses ran a setter, which the flag's value
    // alone would not prove.
    EXPECT_EQ(r.calls, calls);
    EXPECT_TRUE(r.flag);
}

TEST(PropertiesRegister, DefaultsNullValuesAndReplacing)
{
    CPropertiesRegister reg;
    reg.RegisterProperty("Name", &Root::SetName, "standard");
    // The null marker as a default means that asking for the default leaves the member alone.
    reg.RegisterProperty("Label", &Root::SetLabel, "%NULL_VALUE%");
    reg.RegisterProperty("Empty", &Root::SetLabel, "");
    const ZUN::CObjectId cls = Root::kType.GetId();

    Root r;
    // "USE_DEFAULT" is swapped for the text given at registration, which is then read like any
    // written value.
    EXPECT_EQ(reg.SetProperty(cls, &r, Id("Name"), "USE_DEFAULT"), PropertyOutcome::kApplied);
    EXPECT_EQ(r.name, "standard");
    EXPECT_EQ(reg.SetProperty(cls, &r, Id("Label"), "USE_DEFAULT"), PropertyOutcome::kNullValue);
    EXPECT_EQ(r.label, "unset");
    // An empty default is a real value: the setter runs and clears the label, unlike the null
    // marker above.
    EXPECT_EQ(reg.SetProperty(cls, &r, Id("Empty"), "USE_DEFAULT"), PropertyOutcome::kApplied);
    EXPECT_EQ(r.label, "");
    // A written "%NULL_VALUE%" is never applied, whatever the default.
    EXPECT_EQ(reg.SetProperty(cls, &r, Id("Name"), "%NULL_VALUE%"), PropertyOutcome::kNullValue);
    EXPECT_EQ(r.name, "standard");

    // One name twice: one entry, with the second setter and default.
    reg.RegisterProperty("Name", &Root::SetLabel, "second");
    ASSERT_NE(reg.FindClass(cls), nullptr);
    // Name, Label and Empty; a second entry for Name would make it 4.
    EXPECT_EQ(reg.FindClass(cls)->size(), 3u);
    EXPECT_EQ(reg.SetProperty(cls, &r, Id("Name"), "USE_DEFAULT"), PropertyOutcome::kApplied);
    // Both parts of the entry were replaced: the text "second" went through SetLabel, and the name
    // kept what the earlier setter gave it.
    EXPECT_EQ(r.label, "second");
    EXPECT_EQ(r.name, "standard");

    // Lists stay sorted by name id.
    const CPropertiesRegister::PropertyList& list = *reg.FindClass(cls);
    // The comparison is strict, so two entries with the same id would fail here as well as a wrong
    // order.
    for (size_t i = 1; i < list.size(); ++i) EXPECT_TRUE(list[i - 1].name.IsLess(list[i].name));
}

TEST(PropertiesRegister, CopiesFromBasesAreSnapshots)
{
    CPropertiesRegister reg;
    // A base without properties gives no list.
    reg.InheritProperties<Root, Empty>();
    // Inheriting from a class with nothing registered must not leave an empty list behind, or the
    // class would look known.
    EXPECT_EQ(reg.FindClass(Empty::kType.GetId()), nullptr);
    EXPECT_EQ(reg.GetClassCount(), 0u);

    reg.RegisterProperty("Flag", &Root::SetFlag, "");
    reg.RegisterProperty("Speed", &Root::SetSpeed, "2.5");
    // Registered before the copy, so the inherited entries must join the list Derived already has
    // and not replace it.
    reg.RegisterProperty("Mode", &Derived::SetMode, "");
    reg.InheritProperties<Root, Derived>();
    // Repeating the copy must add no second Flag or Speed, as the size check below shows.
    reg.InheritProperties<Root, Derived>();
    // Registered after the copy: does not reach the derived class.
    reg.RegisterProperty("Count", &Root::SetCount, "");

    const ZUN::CObjectId cls = Derived::kType.GetId();
    ASSERT_NE(reg.FindClass(cls), nullptr);
    EXPECT_EQ(reg.FindClass(cls)->size(), 3u); // Flag, Speed, Mode: one entry a name
    Derived d;
    EXPECT_EQ(reg.SetProperty(cls, &d, Id("Flag"), "true"), PropertyOutcome::kApplied);
    EXPECT_TRUE(d.flag);
    // Defaults travel with the copied entries: "2.5" was registered for Root only.
    EXPECT_EQ(reg.SetProperty(cls, &d, Id("Speed"), "USE_DEFAULT"), PropertyOutcome::kApplied);
    EXPECT_FLOAT_EQ(d.speed, 2.5f);
    EXPECT_EQ(reg.SetProperty(cls, &d, Id("Mode"), "4"), PropertyOutcome::kApplied);
    EXPECT_EQ(d.mode, 4);
    // The copy was made before Count was registered, so bases have to be complete before their
    // properties are inherited.
    EXPECT_EQ(reg.SetProperty(cls, &d, Id("Count"), "4"), PropertyOutcome::kUnknownProperty);
    EXPECT_EQ(d.count, -1);
    // Passed as its root, the derived object is reached the same way.
    Root* asRoot = &d;
    // Mode belongs to Derived, but the object is given as a Root; the setter must be run on the
    // Derived that contains it, at a different address.
    EXPECT_EQ(reg.SetProperty(cls, asRoot, Id("Mode"), "6"), PropertyOutcome::kApplied);
    EXPECT_EQ(d.mode, 6);
    // The padding is untouched, so the setters above did not write through the wrong base address.
    EXPECT_EQ(d.pad[0], 1.0);
}
