/*
 * Checks the platform layer: text conversion and bounded strings, locks, thread ids, atomics and
 * clocks, reference counting, and the check macro. The text tests feed literal bytes in and
 * compare exact results, including malformed input and limits that fall inside a character. The
 * object and log tests count callbacks in file-level integers, because the lambdas they install
 * capture nothing; each of these tests sets its counter to zero first.
 */
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/String.h"
#include "platform/engine/Threads.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include <sys/syscall.h>
#include <unistd.h>

TEST(Text, Utf8Utf16RoundTripAndBadInput)
{
    const std::string s = "Rally \xC3\xA9t\xC3\xA9 \xF0\x9F\x8F\x81";
    ZUN::TWString w = ZUN::Utf8ToUtf16(s);
    // Five letters, a space, three letters and a space make 10 units, and the flag adds two.
    EXPECT_EQ(w.size(), 12u); // the flag is a surrogate pair
    EXPECT_EQ(ZUN::Utf16ToUtf8(w), s);
    // A lead byte with nothing after it turns into one replacement character, and the text before
    // it is kept.
    EXPECT_EQ(ZUN::Utf8ToUtf16("a\xC3"), u"a\xFFFD");
    EXPECT_EQ(ZUN::Utf8ToUtf16("\xC0\xAF"), u"\xFFFD\xFFFD") << "overlong forms are refused";
    EXPECT_EQ(ZUN::WideLength(u"abc"), 3u);
    EXPECT_EQ(ZUN::WideLength(nullptr), 0u);
    // U+00E9 fits in one Latin-1 byte, while U+4E2D does not and becomes a question mark.
    EXPECT_EQ(ZUN::Utf16ToLatin1(u"\u00E9\u4E2D"), "\xE9?");
}

TEST(Text, CutsNeverSplitACharacter)
{
    struct Case { std::string_view text; size_t limit; size_t cut; };
    // The cut is the largest character boundary not above the limit. In the third row, limit 3
    // falls between C3 and A9, so the cut moves back to 2; a limit beyond the end gives the text's
    // length.
    const Case utf8[] = {
        {"abc", 5, 3},
        {"abc", 3, 3},
        {"ab\xC3\xA9", 3, 2},             // inside the two-byte e-acute
        {"\xF0\x9F\x8F\x81x", 3, 0},     // inside the four-byte flag
        {"\xF0\x9F\x8F\x81x", 4, 4},
    };
    for (const Case& c : utf8) EXPECT_EQ(ZUN::Utf8CutPoint(c.text, c.limit), c.cut) << c.limit;

    const std::u16string_view pair = u"a\U0001F3C1b"; // a, high half, low half, b
    EXPECT_EQ(ZUN::Utf16CutPoint(pair, 2), 1u) << "the high half is not kept alone";
    EXPECT_EQ(ZUN::Utf16CutPoint(pair, 3), 3u);
    EXPECT_EQ(ZUN::Utf16CutPoint(pair, 9), 4u);

    // There is no terminator here, so the count passed to WideLengthN is all that stops the scan.
    const char16_t unterminated[3] = {u'x', u'y', u'z'};
    EXPECT_EQ(ZUN::WideLengthN(unterminated, 3), 3u);
    EXPECT_EQ(ZUN::WideLengthN(u"ab", 5), 2u);
    EXPECT_EQ(ZUN::WideLengthN(nullptr, 5), 0u);
}

TEST(Text, NamesMatchIgnoringTheCaseOfAsciiLettersOnly)
{
    EXPECT_TRUE(ZUN::EqualsNoCaseAscii("Data\\Menu.XML", "DATA\\menu.xml"));
    EXPECT_FALSE(ZUN::EqualsNoCaseAscii("abc", "abcd"));
    // The two letters are the same accented e in lower and upper case; their second bytes, A9 and
    // 89, differ and are compared as they are.
    EXPECT_FALSE(ZUN::EqualsNoCaseAscii("\xC3\xA9", "\xC3\x89")) << "only a-z fold";
    EXPECT_TRUE(ZUN::EqualsNoCaseAscii(u"True", u"tRUE"));
    EXPECT_FALSE(ZUN::EqualsNoCaseAscii(u"\u00E9", u"\u00C9"));
    EXPECT_EQ(ZUN::ToUpperAscii("data.mix \xC3\xA9"), "DATA.MIX \xC3\xA9");
    EXPECT_EQ(ZUN::UpperAscii(u'z'), u'Z');
    // '[' comes directly after 'Z' in ASCII, so it must pass through unchanged.
    EXPECT_EQ(ZUN::UpperAscii('['), '[');
}

TEST(Text, FixedStringIsBounded)
{
    ZUN::TFixedStringA<8> f;
    EXPECT_TRUE(f.Assign("short"));
    EXPECT_FALSE(f.Assign("much too long"));
    // Eight bytes hold seven characters and the terminator. Assign reports the cut by returning
    // false but still stores the part that fits.
    EXPECT_STREQ(f.c_str(), "much to");
    EXPECT_EQ(f.size(), 7u);
}

TEST(Threads, CriticalSectionIsRecursiveAndExcludes)
{
    ZUN::CRITICAL_SECTION cs;
    ZUN::InitializeCriticalSection(&cs);
    ZUN::EnterCriticalSection(&cs);
    EXPECT_TRUE(ZUN::TryEnterCriticalSection(&cs));
    ZUN::LeaveCriticalSection(&cs);
    int counter = 0;
    std::vector<std::thread> threads;
    // The section was entered twice, so it must be left twice. With this second call absent, the
    // workers would wait for the main thread while it waits for them in join.
    ZUN::LeaveCriticalSection(&cs);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i) {
                ZUN::EnterCriticalSection(&cs);
                // A plain int with no atomic access: only the lock keeps increments from being
                // lost, and 4 threads times 10000 must give exactly 40000.
                ++counter;
                ZUN::LeaveCriticalSection(&cs);
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(counter, 40000);
    ZUN::DeleteCriticalSection(&cs);
}

TEST(Threads, ThreadIdIsTheKernelsOwnForEachThread)
{
    const uint32_t mine = ZUN::GetCurrentThreadId();
    EXPECT_EQ(mine, uint32_t(::syscall(SYS_gettid)));
    EXPECT_EQ(ZUN::GetCurrentThreadId(), mine);
    uint32_t other = 0, otherKernel = 0;
    std::thread t([&] {
        other = ZUN::GetCurrentThreadId();
        otherKernel = uint32_t(::syscall(SYS_gettid));
    });
    // The join must come before the reads below, since the thread writes both variables through
    // references.
    t.join();
    EXPECT_EQ(other, otherKernel);
    EXPECT_NE(other, mine);
}

TEST(Threads, InterlockedAndClocks)
{
    int32_t v = 5;
    EXPECT_EQ(ZUN::InterlockedIncrement(&v), 6);
    EXPECT_EQ(ZUN::InterlockedDecrement(&v), 5);
    EXPECT_EQ(ZUN::InterlockedExchange(&v, 9), 5);
    // The new value comes before the expected one: v is 9 after the exchange, matches the expected
    // 9 and becomes 1, and the call returns the old 9.
    EXPECT_EQ(ZUN::InterlockedCompareExchange(&v, 1, 9), 9);
    EXPECT_EQ(v, 1);
    int64_t f = 0, a = 0, b = 0;
    EXPECT_TRUE(ZUN::QueryPerformanceFrequency(&f));
    EXPECT_GT(f, 1000);
    ZUN::QueryPerformanceCounter(&a);
    // The pause puts measurable time between the two readings, so the second must be strictly
    // larger.
    ZUN::Sleep(2);
    ZUN::QueryPerformanceCounter(&b);
    EXPECT_GT(b, a);
}

namespace {
int g_released = 0;
struct Counted : ZUN::Object {
    ZUN::DeallocatorFunc GetDeallocatorFunc() const override
    {
        return [](ZUN::Object* o) { ++g_released; delete o; };
    }
};
int g_asserts = 0;
} // namespace

TEST(Object, ReleaseAtZeroCallsTheDeallocator)
{
    g_released = 0; // the count of this run (a repeated run counts afresh)
    auto* o = new Counted;
    // A new object starts at zero, so this gives 1. The TRef raises it to 2 and drops it back to 1
    // at the end of its scope, and the Release below reaches 0 and runs the deallocator, after
    // which o must not be used.
    EXPECT_EQ(ZUN::ObjectRef::AddRef(o), 1);
    {
        ZUN::TRef<Counted> r(o);
        EXPECT_EQ(o->GetRefCount(), 2);
    }
    EXPECT_EQ(g_released, 0);
    EXPECT_EQ(ZUN::ObjectRef::Release(o), 0);
    EXPECT_EQ(g_released, 1);
    EXPECT_EQ(ZUN::ObjectRef::Release(nullptr), 0);
}

TEST(Log, FailedCheckCallsTheHookAndGoesOn)
{
    g_asserts = 0;
    // The hook is global, so the previous one is kept and put back at the end for whatever runs
    // next.
    auto old = ZUN::SetAssertHook([](const char*, const char*) { ++g_asserts; });
    ZUN_CHECK(1 + 1 == 3, "Test::Check", "arithmetic");
    ZUN_CHECK(true, "Test::Check", "fine");
    EXPECT_EQ(g_asserts, 1);
    ZUN::SetAssertHook(old);
}
