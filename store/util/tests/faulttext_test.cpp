// Where an exception was raised: the fault text's exact bytes, the rules that pick the
// recorded addresses, real throws whose first address lies in the raising function, and the
// program's symbols that name it.
#include "store/util/faulttext.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "store/util/clock.h"
#include "store/util/exception.h"
#include "store/util/programsymbols.h"
#include "store/util/substrinstr.h"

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
[[gnu::noinline]] void RaiseTwoLevelsDown() {
    throw ESSISTooLong("For lang");
}
[[gnu::noinline]] void RaiseWithACode() {
    throw EInOutError("Skrivefejl", 5);
}
[[gnu::noinline]] void RaiseARunError() {
    throw ERunError(201);
}

// A class whose constructor lives in a source file, as the customer file's errors do.
class EOutOfLine : public EObjError {
  public:
    [[gnu::noinline]] explicit EOutOfLine(int n);
};
EOutOfLine::EOutOfLine(int n) : EObjError("Nummer " + std::to_string(n)) {
    RaisedFrom(__builtin_return_address(0));
}
[[gnu::noinline]] void RaiseOutOfLine() {
    throw EOutOfLine(3);
}

// The first address lies in the function that raised, as the program's own symbols name it
// (at every optimisation level and under the sanitizers).
void ExpectRaisedIn(const Exception& e, const char* function) {
    static const ProgramSymbols symbols = ProgramSymbols::ReadOwn();
    ASSERT_FALSE(symbols.Empty());
    ASSERT_GE(e.Capture().count, 2) << "the raising function and its caller";
    const ProgramSymbol* raiser = symbols.Find(e.FirstAddress());
    ASSERT_NE(raiser, nullptr);
    EXPECT_NE(raiser->name.find(function), std::string::npos) << raiser->name;
    const ProgramSymbol* caller = symbols.Find(e.Capture().addresses[1]);
    ASSERT_NE(caller, nullptr);
    EXPECT_NE(caller->name.find("ARealThrowRecordsTheRaisingFunctionFirst"), std::string::npos)
        << caller->name;
}

TEST(FaultText, ARealThrowRecordsTheRaisingFunctionFirstAndTheClockOfTheMoment) {
    FixedClock clock(EncodeOleDate(2009, 6, 15, 14, 3, 5));
    ScopedClock scoped(&clock);
    try {
        RaiseBase();
        FAIL();
    } catch (const Exception& e) {
        clock.AdvanceSeconds(3600);  // the text keeps the moment of raising
        ExpectRaisedIn(e, "RaiseBase()");
        EXPECT_EQ(e.Message(), "Fejl") << "the message stays as raised";
        const std::string text = e.FaultText();
        EXPECT_EQ(text.rfind("Fault : Fejl.\r\nDate/time:15-06-2009 14:03:05\r\nStack dump\r\n"
                             "----------\r\n",
                             0),
                  0u)
            << text;
        EXPECT_EQ(text.find('\0'), std::string::npos);
    }
    // Derived classes: declared by the macro (one and two levels down), with constructors of
    // their own written in the header, and with one defined in a source file.
    const std::pair<void (*)(), const char*> raisers[] = {
        {RaiseDerived, "RaiseDerived()"},     {RaiseTwoLevelsDown, "RaiseTwoLevelsDown()"},
        {RaiseWithACode, "RaiseWithACode()"}, {RaiseARunError, "RaiseARunError()"},
        {RaiseOutOfLine, "RaiseOutOfLine()"},
    };
    for (const auto& [raise, name] : raisers) {
        try {
            raise();
            FAIL() << name;
        } catch (const Exception& e) {
            ExpectRaisedIn(e, name);
            const Exception copy = e;  // a copy keeps the place of raising
            EXPECT_EQ(copy.FirstAddress(), e.FirstAddress());
        }
    }
}

TEST(ProgramSymbols, NameTheFunctionAnAddressLiesInAndReadNothingFromADamagedFile) {
    const ProgramSymbols own = ProgramSymbols::ReadOwn();
    ASSERT_FALSE(own.Empty());
    const auto start = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&RaiseBase) -
                                                  ProgramCodeRange().start);
    const ProgramSymbol* s = own.Find(start + 1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->offset, start);
    EXPECT_NE(s->name.find("RaiseBase()"), std::string::npos) << s->name;
    EXPECT_EQ(own.Find(0), nullptr);

    // A missing file, a text, the program's first bytes only, a header whose tables lie
    // beyond the end: no symbols and no crash.
    const std::string dir = ::testing::TempDir();
    std::string head;
    {
        std::ifstream in("/proc/self/exe", std::ios::binary);
        head.resize(4096);
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
    }
    std::string farTables = head;
    for (std::size_t i = 0x20; i < 0x30; ++i) farTables[i] = '\x7f';  // e_phoff, e_shoff
    const std::pair<const char*, std::string> files[] = {
        {"tekst", "ikke et program\n"}, {"forkortet", head}, {"langt-ude", farTables}};
    EXPECT_TRUE(ProgramSymbols::Read(dir + "/findes-ikke").Empty());
    for (const auto& [name, bytes] : files) {
        const std::string path = dir + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        EXPECT_TRUE(ProgramSymbols::Read(path).Empty()) << name;
        std::remove(path.c_str());
    }
}

TEST(FaultText, AMessageWithAZeroGivesItsTextOnlyUpToTheZero) {
    const Exception e(std::string("Fejl\0gammel", 11));
    EXPECT_EQ(e.FaultText().rfind("Fault : Fejl.\r\n", 0), 0u);
}

}  // namespace
}  // namespace lyro
