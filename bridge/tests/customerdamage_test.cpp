// Damage done to a real customer file (a person with a share and its movements, master data
// and both transfer blocks, as the program writes them): every way its bytes can be cut, lose
// or gain a byte, and every change to its tail reads as a damaged file or as the customer it
// holds, never as a file without customer; and a save into a damaged file leaves it byte for
// byte as it was, so the customer it hides is never orphaned behind new blocks.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <vector>

#include "bridge/anlaegblock.h"
#include "bridge/customerfile.h"
#include "bridge/stamdataconv.h"
#include "bridge/testing/blockbytes.h"
#include "domain/kunde.h"
#include "store/objstream/strmerrors.h"
#include "store/testing/bytes.h"

namespace lyro {
namespace {

using namespace testing;

enum class Outcome { Damaged, Customer, NoCustomer };

struct Counts {
    int damaged = 0, customer = 0, noCustomer = 0;
    // Of the damaged: those whose customer block the open refuses, and the saves into them that
    // were refused with the file left as it was.
    int customerDamaged = 0, gemsRefused = 0;
    void Add(Outcome o) {
        (o == Outcome::Damaged ? damaged : o == Outcome::Customer ? customer : noCustomer) += 1;
    }
};

class CustomerDamage : public BlockFileTest {
  protected:
    void SetUp() override {
        BlockFileTest::SetUp();
        real = readFile(LYRO_BRIDGE_CORPUS_DIR "/kunde.9d1");
        ASSERT_GT(real.size(), 4000u);
        Put(real);
        ASSERT_EQ(Open(real), Outcome::Customer);
    }

    // The file holds the bytes, as a new file: a file cut short and rewritten would have its
    // old blocks written out to the disk first, at every case.
    void Put(const Bytes& bytes) {
        std::filesystem::remove(Path());
        writeFile(Path(), bytes);
    }
    // What an open makes of the bytes: the customer block, then the master data, as the
    // open reads them.
    Outcome Open(const Bytes& bytes) {
        Put(bytes);
        try {
            std::unique_ptr<TKunde> kunde = ReadCustomerFile(Path());
            if (!kunde) return Outcome::NoCustomer;
            ReadStamdataIntoKunde(Path(), *kunde);
            return Outcome::Customer;
        } catch (const Exception&) {
            return Outcome::Damaged;
        }
    }
    // A save of another customer into the bytes: true when it refused and left them as they
    // were.
    bool SaveRefused(const Bytes& bytes) {
        Put(bytes);
        auto kunde = TBusinessObj::Create<TKunde>(nullptr);
        bool transferFailed = false;
        try {
            WriteCustomerFile(Path(), *kunde, false, transferFailed);
            return false;
        } catch (const ECustomerFileError&) {
        }
        return readFile(Path()) == bytes && dir.entries() == 1u;
    }
    static void Report(const char* what, const Counts& c) {
        std::cout << what << ": " << c.damaged << " damaged, " << c.customer << " customer, "
                  << c.noCustomer << " no customer; " << c.gemsRefused << " of "
                  << c.customerDamaged << " saves refused\n";
    }

    Bytes real;
};

// Where each bookmark's name lies in the tail: its offset and length.
std::vector<std::pair<std::size_t, std::size_t>> NamesInTail(const Bytes& f) {
    std::int32_t tp = 0;
    const auto marks = BookMarks(f, &tp);
    std::vector<std::pair<std::size_t, std::size_t>> names;
    std::size_t at = static_cast<std::size_t>(tp) + 8;
    for (const auto& m : marks) {
        names.emplace_back(at + 9, m.first.size());
        at += 9 + m.first.size();
    }
    return names;
}

// Sixteen bytes inserted into a bookmark's name, a byte of a name changed, the tail's reserved
// byte set, or the name in a block's header changed: the bookmark no longer names what it
// marks, and the file is damaged, not a file without that block.
TEST_F(CustomerDamage, ABookmarkThatNoLongerNamesItsBlockIsDamage) {
    std::int32_t tp = 0;
    const auto marks = BookMarks(real, &tp);
    ASSERT_EQ(marks.size(), 4u);
    EXPECT_EQ(marks[1].first, "ANLAEG");
    struct Case {
        std::string what;
        Bytes bytes;
    };
    std::vector<Case> cases;
    for (const auto& [at, len] : NamesInTail(real)) {
        for (std::size_t i = 0; i <= len; ++i)
            cases.push_back({"16 bytes inserted at " + std::to_string(at + i),
                             real.substr(0, at + i) + Bytes(16, 'X') + real.substr(at + i)});
        for (std::size_t i = 0; i < len; ++i) {
            Bytes changed = real;
            changed[at + i] = static_cast<char>(changed[at + i] ^ 0x01);
            cases.push_back({"name byte changed at " + std::to_string(at + i), changed});
        }
    }
    Bytes reserved = real;
    const std::size_t reservedAt = real.size() - 16;  // before the 15-byte trailer
    ASSERT_EQ(reserved[reservedAt], '\0');
    reserved[reservedAt] = 1;
    cases.push_back({"reserved byte set", reserved});
    Bytes header = real;
    const std::size_t inHeader = header.find("ANLAEG", static_cast<std::size_t>(marks[1].second));
    header[inHeader + 5] = 'X';
    cases.push_back({"the customer block's header renamed", header});

    Counts counts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put(c.bytes);
        EXPECT_THROW(ReadCustomerFile(Path()), ECustomerBlockDamaged);
        const bool refused = SaveRefused(c.bytes);
        EXPECT_TRUE(refused);
        counts.Add(Open(c.bytes));
        ++counts.customerDamaged;
        if (refused) ++counts.gemsRefused;
    }
    Report("a bookmark that no longer names its block", counts);
}

// The file's objects with a new tail of the given bookmarks (tag 0, as the program writes
// them), built from the layout.
Bytes WithBookMarks(const Bytes& f, const std::vector<std::pair<Bytes, std::int32_t>>& marks) {
    std::int32_t tp = 0;
    BookMarks(f, &tp);
    std::vector<Mark> out;
    for (const auto& [name, pos] : marks) out.push_back({name, pos, 0});
    return f.substr(0, static_cast<std::size_t>(tp)) + tail(out, tp);
}

// A tail that lost the customer's bookmark, or whose bookmark lost both its name and its place,
// over a file of the customer block alone and over the real file of four blocks: the customer
// is still in the file, so it reads as damaged, never as a file without customer, and a save
// leaves the file byte for byte as it was instead of writing an empty customer beside (or over)
// the hidden one.
TEST_F(CustomerDamage, ATailThatLostTheCustomersBookmarkIsDamage) {
    // The customer block alone, as the block write makes a new file.
    std::unique_ptr<TKunde> kunde = ReadCustomerFile(Path());
    ASSERT_NE(kunde, nullptr);
    const std::string single = Path("single.9d1");
    {
        TAnlaegDataBlockObj block;
        block.LendKunde(kunde.get());
        ASSERT_TRUE(WriteAnlaegData(single, block));
    }
    const Bytes one = readFile(single);
    std::filesystem::remove(single);
    ASSERT_EQ(BookMarks(one).size(), 1u);

    struct Case {
        std::string what;
        Bytes bytes;
    };
    std::vector<Case> cases;
    for (const auto& [fileWhat, f] :
         {std::pair<std::string, Bytes>{"one block", one}, {"four blocks", real}}) {
        const auto marks = BookMarks(f);
        std::size_t anlaeg = marks.size();
        for (std::size_t i = 0; i < marks.size(); ++i)
            if (marks[i].first == "ANLAEG") anlaeg = i;
        ASSERT_LT(anlaeg, marks.size());
        const std::int32_t at = marks[anlaeg].second;
        // The file by reference, not the structured binding (clang 14 cannot capture one).
        const Bytes& file = f;
        auto with = [&](const Bytes& name, std::int32_t pos) {
            auto m = marks;
            m[anlaeg] = {name, pos};
            return WithBookMarks(file, m);
        };
        auto without = marks;
        without.erase(without.begin() + static_cast<std::ptrdiff_t>(anlaeg));
        cases.push_back({fileWhat + ": the entry left out", WithBookMarks(f, without)});
        cases.push_back({fileWhat + ": renamed, at 0", with("ANLAEX", 0)});
        cases.push_back({fileWhat + ": renamed, one byte into its header", with("ANLAEX", at + 1)});
        cases.push_back({fileWhat + ": renamed, in the stream header", with("XNLAEG", 100)});
        cases.push_back({fileWhat + ": at 0", with("ANLAEG", 0)});
        if (marks.size() > 1) {
            // Another block's bookmark before the first object.
            auto m = marks;
            m[anlaeg == 0 ? 1 : 0].second = 0;
            cases.push_back({fileWhat + ": another bookmark at 0", WithBookMarks(f, m)});
        }
    }
    Counts counts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put(c.bytes);
        EXPECT_THROW(ReadCustomerFile(Path()), ECustomerBlockDamaged);
        EXPECT_THROW(PeekAnlaegVersion(Path()), ECustomerBlockDamaged);
        const bool refused = SaveRefused(c.bytes);
        EXPECT_TRUE(refused);
        counts.Add(Open(c.bytes));
        ++counts.customerDamaged;
        if (refused) ++counts.gemsRefused;
    }
    Report("the customer's bookmark lost", counts);
    EXPECT_EQ(counts.damaged, static_cast<int>(cases.size()));
}

// Every cut, every byte lost and every byte gained reads as damage; every change of one byte
// in the tail reads as damage or as the customer the file holds, and a save into a file whose
// customer block reads as damaged leaves it as it was.
TEST_F(CustomerDamage, NoDamageReadsAsAFileWithoutCustomer) {
    std::int32_t tp = 0;
    BookMarks(real, &tp);
    // Every ninth place in the blocks, every place in the tail and the trailer.
    std::vector<std::size_t> places;
    for (std::size_t at = 0; at <= real.size(); at += at < static_cast<std::size_t>(tp) ? 9 : 1)
        places.push_back(at);
    Counts cut, lost, gained, tail;
    // Damage that hides the customer block: a save must not add another one beside it.
    auto tryGem = [&](const Bytes& bytes, Outcome o, Counts& c) {
        c.Add(o);
        if (o != Outcome::Damaged) return;
        Put(bytes);
        try {
            ReadCustomerFile(Path());
            return;
        } catch (const ECustomerBlockDamaged&) {
        }
        ++c.customerDamaged;
        if (SaveRefused(bytes)) ++c.gemsRefused;
    };
    for (const std::size_t at : places) {
        if (at < real.size()) {
            const Bytes b = real.substr(0, at);
            tryGem(b, Open(b), cut);
        }
        if (at < real.size()) {
            const Bytes b = real.substr(0, at) + real.substr(at + 1);
            tryGem(b, Open(b), lost);
        }
        const Bytes b = real.substr(0, at) + "U" + real.substr(at);
        tryGem(b, Open(b), gained);
    }
    for (std::size_t at = static_cast<std::size_t>(tp); at < real.size(); ++at) {
        for (const unsigned char mask : {0x01, 0x80, 0xFF}) {
            Bytes changed = real;
            changed[at] = static_cast<char>(changed[at] ^ mask);
            tryGem(changed, Open(changed), tail);
        }
    }
    Report("cut", cut);
    Report("a byte lost", lost);
    Report("a byte gained", gained);
    Report("a tail byte changed", tail);
    EXPECT_EQ(cut.damaged, static_cast<int>(places.size()) - 1);
    EXPECT_EQ(lost.damaged, static_cast<int>(places.size()) - 1);
    EXPECT_EQ(gained.damaged, static_cast<int>(places.size()));
    EXPECT_EQ(tail.noCustomer, 0);
    for (const Counts* c : {&cut, &lost, &gained, &tail})
        EXPECT_EQ(c->gemsRefused, c->customerDamaged);
}

}  // namespace
}  // namespace lyro
