// Where an exception was raised: the fault text's exact bytes, the rules that pick the
// recorded addresses, and real throws whose first address lies in the raising function.
#include "store/util/faulttext.h"

#include <gtest/gtest.h>

#include <vector>

#include "store/util/clock.h"
#include "store/util/exception.h"

namespace lyro {
namespace {

TEST(FaultText, ComposesTheLinesWithTimeAndAddresses) {
    const double when = EncodeOleDate(2009, 6, 15, 14, 3, 5);
    struct Case {
        const char* message;
        std::vector<std::uint32_t> addresses;
        const char* text;
    } cases[] = {
        {"Fejl",
         {0x1A2B3},
         "Fault : Fejl.\r\nDate/time:15-06-2009 14:03:05\r\nStack dump\r\n----------\r\n"
         "0001A2B3\r\n"},
        {"x.", {}, "Fault : x.\r\nDate/time:15-06-2009 14:03:05\r\nStack dump\r\n----------\r\n"},
        {"",
         {0xFFFFFFFF, 0},
         "Fault : \r\nDate/time:15-06-2009 14:03:05\r\nStack dump\r\n----------\r\n"
         "FFFFFFFF\r\n00000000\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComposeFaultText(c.message, when, c.addresses.data(),
                                   static_cast<int>(c.addresses.size())),
                  c.text)
            << c.message;
}

TEST(FaultText, RecordsOnlyTheProgramsFramesSkippingOwnAndRepeatedOnesUpToTwentyFour) {
    const CodeRange& code = ProgramCodeRange();
    ASSERT_LT(code.start, code.end);
    auto in = [&](std::uintptr_t offset) { return reinterpret_cast<void*>(code.start + offset); };
    void* outside = reinterpret_cast<void*>(code.end + 0x100);
    {
        // own frame, a library frame, a repeat of the one before, then three kept
        void* frames[] = {in(0x10), outside, in(0x20), in(0x20), outside, in(0x30), in(0x20)};
        FaultCapture c;
        RecordFaultFrames(c, frames, 7, 1);
        EXPECT_TRUE(c.seen);
        ASSERT_EQ(c.count, 3);
        EXPECT_EQ(std::vector<std::uint32_t>(c.addresses, c.addresses + 3),
                  (std::vector<std::uint32_t>{0x20, 0x30, 0x20}));
    }
    {
        // A faulting instruction comes first; then the return addresses.
        std::vector<void*> frames;
        for (int i = 0; i < 40; ++i) frames.push_back(in(0x100 + 4 * i));
        FaultCapture c;
        RecordFaultFrames(c, frames.data(), 40, 2, code.start + 0x5000);
        ASSERT_EQ(c.count, kMaxFaultAddresses);
        EXPECT_EQ(c.addresses[0], 0x5000u);
        EXPECT_EQ(c.addresses[1], 0x108u) << "two frames skipped";
        EXPECT_EQ(c.addresses[23], 0x108u + 4 * 22);
    }
    {
        // Nothing of the program's code: no fault text at all.
        void* frames[] = {outside, outside};
        FaultCapture c;
        RecordFaultFrames(c, frames, 2, 0);
        EXPECT_FALSE(c.seen);
        EXPECT_EQ(c.count, 0);
    }
}

[[gnu::noinline]] void RaiseBase() {
    throw Exception("Fejl");
}
[[gnu::noinline]] void RaiseDerived() {
    throw EConvertError("Ugyldig");
}

// clang links its sanitizer runtime into the program itself, so there the runtime's stand-in for
// backtrace is the first frame of the program's own code; the raising function comes next.
#if defined(__clang__)
#if __has_feature(address_sanitizer)
#define LYRO_RUNTIME_IN_PROGRAM 1
#endif
#endif
#ifdef LYRO_RUNTIME_IN_PROGRAM
constexpr int kRuntimeFrames = 1;
#else
constexpr int kRuntimeFrames = 0;
#endif

// The first address lies within the function that raised (its first 1024 bytes).
void ExpectRaisedIn(const Exception& e, void (*fn)()) {
    const auto start =
        static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(fn) - ProgramCodeRange().start);
    ASSERT_GE(e.Capture().count, 1 + kRuntimeFrames);
    const auto first =
        kRuntimeFrames == 0 ? e.FirstAddress() : e.Capture().addresses[kRuntimeFrames];
    EXPECT_GT(first, start);
    EXPECT_LT(first, start + 1024);
}

TEST(FaultText, ARealThrowRecordsTheRaisingFunctionFirstAndTheClockOfTheMoment) {
    FixedClock clock(EncodeOleDate(2009, 6, 15, 14, 3, 5));
    ScopedClock scoped(&clock);
    try {
        RaiseBase();
        FAIL();
    } catch (const Exception& e) {
        clock.AdvanceSeconds(3600);  // the text keeps the moment of raising
        ExpectRaisedIn(e, RaiseBase);
        EXPECT_EQ(e.Message(), "Fejl") << "the message stays as raised";
        const std::string text = e.FaultText();
        EXPECT_EQ(text.rfind("Fault : Fejl.\r\nDate/time:15-06-2009 14:03:05\r\nStack dump\r\n"
                             "----------\r\n",
                             0),
                  0u)
            << text;
        EXPECT_EQ(text.find('\0'), std::string::npos);
    }
    try {
        RaiseDerived();
        FAIL();
    } catch (const Exception& e) {
        ExpectRaisedIn(e, RaiseDerived);
        const Exception copy = e;  // a copy keeps the place of raising
        EXPECT_EQ(copy.FirstAddress(), e.FirstAddress());
    }
}

TEST(FaultText, AMessageWithAZeroGivesItsTextOnlyUpToTheZero) {
    const Exception e(std::string("Fejl\0gammel", 11));
    EXPECT_EQ(e.FaultText().rfind("Fault : Fejl.\r\n", 0), 0u);
}

}  // namespace
}  // namespace lyro
