/*
 * Checks the registry tree and its text format. Trees are built with CreateKey, turned into text
 * with SerializeRegistry and read back with ParseRegistry, which throws on damage, or with
 * SalvageRegistry, which returns the records it could read together with a cause. Lookups go
 * through folded names, so paths are written in one letter case and searched in another. Trees are
 * mostly compared in serialized form, so that one string comparison covers keys, spellings and
 * values at once.
 */
#include "store/settings/src/regtree.h"

#include <gtest/gtest.h>

#include "store/settings/src/fold.h"

namespace lyro::settings_detail {
namespace {

// Two names with the same fold are one and the same entry in the tree, so a fold that merged
// different characters would let one entry replace another.
TEST(RegistryNames, FoldMatchesCaseInsensitivelyButKeepsOtherCharactersApart) {
    EXPECT_EQ(FoldName("Kundeliste"), FoldName("KundeListe"));
    EXPECT_EQ(FoldName("Fælles indstillinger"), FoldName("FÆLLES INDSTILLINGER"));
    EXPECT_EQ(FoldName("århus"), FoldName("ÅRHUS"));
    // Characters without a Windows-1252 form must not all fold to "?".
    EXPECT_NE(FoldName("Ω"), FoldName("Ж"));
    EXPECT_NE(FoldName("Ω"), FoldName("?"));
}

TEST(RegistryFormat, EveryTypeAndAwkwardTextsRoundTrip) {
    RegNode root;
    RegNode& k =
        CreateKey(root, SplitKeyPath("Software\\Tavlund Informatik\\Fælles indstillinger"));
    // The map is filled by hand, so its keys must be the folded names ("S" for "s"), while the
    // entry itself keeps the spelling as written. The literal "%25" in the text tests that the
    // escape sign is escaped too: taken as an escape it would come back as "%".
    k.values["S"] = {"s", RegValue{TRegDataType::rdString, "tab\there%25 new\nline æøå Ω", 0}};
    k.values["E"] = {"E", RegValue{TRegDataType::rdExpandString, "%HOME%\\x", 0}};
    // The smallest 32-bit integer, written as a subtraction because 2147483648 on its own does not
    // fit an int.
    k.values["I"] = {"i", RegValue{TRegDataType::rdInteger, "", -2147483647 - 1}};
    // The length is given because the data starts with a NUL byte, at which a plain C string would
    // end.
    k.values["B"] = {"b", RegValue{TRegDataType::rdBinary, std::string("\0\xff\x10", 3), 0}};
    k.values["NAME\tWITH%"] = {"name\twith%", RegValue{TRegDataType::rdString, "", 0}};
    CreateKey(root, SplitKeyPath("Software\\Tom nøgle"));  // an empty key survives
    root.values[""] = {"", RegValue{TRegDataType::rdInteger, "", 7}};

    const std::string text = SerializeRegistry(root);
    const RegNode back = ParseRegistry(text, "f");
    // Equal texts would not reveal something the serializer leaves out both times, so single
    // fields are checked below as well.
    EXPECT_EQ(SerializeRegistry(back), text);
    const RegNode* kb =
        FindKey(back, SplitKeyPath("SOFTWARE\\tavlund informatik\\FÆLLES INDSTILLINGER"));
    ASSERT_NE(kb, nullptr);
    EXPECT_EQ(kb->name, "Fælles indstillinger");
    EXPECT_EQ(kb->values.at("S").value.Data, "tab\there%25 new\nline æøå Ω");
    EXPECT_EQ(kb->values.at("E").value.Type, TRegDataType::rdExpandString);
    EXPECT_EQ(kb->values.at("I").value.Number, -2147483647 - 1);
    EXPECT_EQ(kb->values.at("B").value.Data, std::string("\0\xff\x10", 3));
    EXPECT_EQ(kb->values.at("NAME\tWITH%").name, "name\twith%");
    EXPECT_NE(FindKey(back, SplitKeyPath("software\\tom NØGLE")), nullptr);
    EXPECT_EQ(back.values.at("").value.Number, 7);
    // An empty text gives an empty tree and is no damage, although it lacks the header line.
    EXPECT_EQ(ParseRegistry("", "f").children.size(), 0u);
}

TEST(RegistryFormat, DamagedFilesAreRejected) {
    // After the first entry the header is right, so the refusal has to come from the lines below
    // it. For instance, 2147483648 is one more than the largest 32-bit integer, and a doubled or
    // leading backslash leaves a key part empty.
    const char* const damaged[] = {
        "garbage\n",
        "LYRO-REGISTRY 1\nK\tA",                 // cut off: no final line end
        "LYRO-REGISTRY 1\nV\tS\tx\ty\n",         // value before any key
        "LYRO-REGISTRY 1\nK\tA\nV\tS\tx\t%4\n",  // escape cut short
        "LYRO-REGISTRY 1\nK\tA\nV\tS\tx\t%zz\n",
        "LYRO-REGISTRY 1\nK\tA\nV\tI\tx\t12a\n",
        "LYRO-REGISTRY 1\nK\tA\nV\tI\tx\t2147483648\n",
        "LYRO-REGISTRY 1\nK\tA\nV\tI\tx\t\n",
        "LYRO-REGISTRY 1\nK\tA\nV\tB\tx\tabc\n",
        "LYRO-REGISTRY 1\nK\tA\nV\tQ\tx\ty\n",
        "LYRO-REGISTRY 1\nK\tA\nV\tS\tx\n",
        "LYRO-REGISTRY 1\nK\tA\\\\B\n",
        "LYRO-REGISTRY 1\nK\t\\A\n",
        "LYRO-REGISTRY 1\nK\tA%5CB\n",
        "LYRO-REGISTRY 1\nK\tA\n\n",
        "LYRO-REGISTRY 1\nK\tA\x01\n",
    };
    for (const char* text : damaged)
        EXPECT_THROW(ParseRegistry(text, "f"), ERegistryException) << text;

    std::string deep = "LYRO-REGISTRY 1\nK\ta";
    // The path starts with one part and gets kMaxKeyDepth more, so it is one part longer than that
    // constant.
    for (std::size_t i = 0; i < kMaxKeyDepth; ++i) deep += "\\a";
    EXPECT_THROW(ParseRegistry(deep + "\n", "f"), ERegistryException);
}

// What can be read of a damaged file: every well-formed record, never a line the file ends in
// the middle of (its value may be cut short), never the values of a key that cannot be read
// (they would land in another key), and what is wrong, naming the lines.
TEST(RegistryFormat, ADamagedFileGivesEveryRecordItCanRead) {
    const std::string good =
        "LYRO-REGISTRY 1\nK\tA\nV\tS\tSti\t/home/jens/data\nK\tA\\B\nV\tI\tTal\t7\n";
    struct Case {
        const char* what;
        // A std::string rather than a char pointer, because one case holds NUL bytes and passes
        // its length, 22.
        std::string bytes;
        std::string readable;  // the salvage, serialized
        std::string cause;
    };
    const Case cases[] = {
        {"cut in a value", good.substr(0, good.find("/data")), "LYRO-REGISTRY 1\nK\tA\n",
         "filen slutter midt i linje 3"},
        {"cut in its last line", good.substr(0, good.size() - 2),
         "LYRO-REGISTRY 1\nK\tA\nV\tS\tSti\t/home/jens/data\nK\tA\\B\n",
         "filen slutter midt i linje 5"},
        {"a value garbled", "LYRO-REGISTRY 1\nK\tA\nV\tI\tx\tnope\nV\tI\ty\t3\n",
         "LYRO-REGISTRY 1\nK\tA\nV\tI\ty\t3\n", "linje 3 kan ikke læses"},
        {"a key garbled: its values are left out",
         "LYRO-REGISTRY 1\nK\tA\nV\tI\tx\t1\nK\tB\x01\nV\tI\ty\t2\nK\tC\nV\tI\tz\t3\n",
         "LYRO-REGISTRY 1\nK\tA\nV\tI\tx\t1\nK\tC\nV\tI\tz\t3\n",
         "2 linjer kan ikke læses, den første er linje 4"},
        {"the header garbled, then cut", "LYRO-REGISTRX 1\nK\tA\nV\tI\tx\t1\nK\tB",
         "LYRO-REGISTRY 1\nK\tA\nV\tI\tx\t1\n",
         "linje 1 kan ikke læses, og filen slutter midt i linje 4"},
        {"other bytes", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe\n\tK\n", 22),
         "LYRO-REGISTRY 1\n", "den er ikke en indstillingsfil"},
        {"no line end at all", "garbage", "LYRO-REGISTRY 1\n", "den er ikke en indstillingsfil"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(ParseRegistry(c.bytes, "f"), ERegistryException);
        const SalvagedRegistry salvaged = SalvageRegistry(c.bytes);
        // A salvage that found nothing still serializes to the header line, so that line is the
        // expected text for an empty tree.
        EXPECT_EQ(SerializeRegistry(salvaged.root), c.readable);
        EXPECT_EQ(salvaged.cause, c.cause);
    }
}

TEST(RegistryFormat, RemoveKeyTakesSubkeysAndNeverTheHive) {
    RegNode root;
    CreateKey(root, SplitKeyPath("A\\B\\C"));
    CreateKey(root, SplitKeyPath("A\\D"));
    // An empty path stands for the root itself, which is refused with false, just as a missing key
    // is.
    EXPECT_FALSE(RemoveKey(root, {}));
    EXPECT_FALSE(RemoveKey(root, SplitKeyPath("A\\X")));
    EXPECT_TRUE(RemoveKey(root, SplitKeyPath("a\\b")));
    EXPECT_EQ(FindKey(root, SplitKeyPath("A\\B\\C")), nullptr);
    EXPECT_NE(FindKey(root, SplitKeyPath("A\\D")), nullptr);
}

}  // namespace
}  // namespace lyro::settings_detail
