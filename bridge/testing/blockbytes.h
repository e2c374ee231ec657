#pragma once
// Test support of the customer-file blocks: byte builders written from the layout tables
// (bookmark header, data-block head), a reader of the bytes stored under a bookmark that
// parses the file's tail itself, and a fixture with the loaders registered, a fixed clock and
// the domain's ports installed with fakes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "bridge/loaders.h"
#include "domain/runcontext.h"
#include "domain/testing/fake_runcontext.h"
#include "domain/testing/scripted_ui.h"
#include "domain/userinteraction.h"
#include "store/prvd/prvdheader.h"
#include "store/prvd/prvdstream.h"
#include "store/testing/bytes.h"
#include "store/testing/settings_fixture.h"
#include "store/util/clock.h"
#include "store/util/port.h"

namespace lyro::testing {

// The bookmark header (131): Version, four tagged texts, WrProgVersion, WrDateTime.
inline Bytes HeaderBytes(std::int32_t version, const Bytes& name, const Bytes& wrProgId,
                         const Bytes& descStr, const Bytes& versionStr, std::int32_t wrProgVersion,
                         double written) {
    return le16(131) + le32(version) + objString(name) + objString(wrProgId) + objString(descStr) +
           objString(versionStr) + le32(wrProgVersion) + f64(written);
}

// The data-block head: class id, DescStr (empty), BookMarkStr, Version 0.
inline Bytes BlockHead(int id, const Bytes& name) {
    return le16(id) + sstr("") + sstr(name) + le32(0);
}

// A tagged short string (107): the class id, the length byte, the bytes.
inline Bytes TaggedShort(const Bytes& s) {
    return le16(107) + sstr(s);
}

// The master-data block (8030): its head, then the 1715-byte record.
inline Bytes StamdataBlockBytes(const Bytes& rec = Bytes(1715, '\0')) {
    return BlockHead(8030, "STAMDATA") + rec;
}

// The transfer-year block (8100): its head, then SidsteAar, ForrigeAar and the four texts kept
// for the sibling programs, each a tagged short string.
inline Bytes OverfoerselBytes(const Bytes& sidsteAar, const Bytes& forrigeAar = "") {
    return BlockHead(8100, "OVERFOERSEL") + TaggedShort(sidsteAar) + TaggedShort(forrigeAar) +
           TaggedShort("") + TaggedShort("") + TaggedShort("") + TaggedShort("");
}

// The run-number comment block (8090): its head, then the comment as a tagged short string.
inline Bytes LbnrKommentarBytes(const Bytes& text) {
    return BlockHead(8090, "LBNRKOMMENTAR") + TaggedShort(text);
}

// A plain TObjList of the given record bytes.
inline Bytes ListBytes(const Bytes& items = "", int count = 0) {
    return le16(105) + le16(count) + items;
}

inline std::int32_t GetLe32(const Bytes& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b.at(at + static_cast<std::size_t>(i)));
    return static_cast<std::int32_t>(v);
}
inline int GetLe16(const Bytes& b, std::size_t at) {
    return static_cast<std::int16_t>(static_cast<unsigned char>(b.at(at)) |
                                     (static_cast<unsigned char>(b.at(at + 1)) << 8));
}

// The bookmarks of a stream file's bytes: name and position, in the tail's order.
inline std::vector<std::pair<Bytes, std::int32_t>> BookMarks(const Bytes& f,
                                                             std::int32_t* tailPos = nullptr) {
    const std::int32_t tp = GetLe32(f, f.size() - 4);
    if (tailPos != nullptr) *tailPos = tp;
    std::size_t at = static_cast<std::size_t>(tp) + 6;  // 120, 115, 105
    const int count = GetLe16(f, at);
    at += 2;
    std::vector<std::pair<Bytes, std::int32_t>> marks;
    for (int i = 0; i < count; ++i) {
        const std::int32_t pos = GetLe32(f, at + 2);
        const std::size_t len = static_cast<unsigned char>(f.at(at + 8));
        marks.emplace_back(f.substr(at + 9, len), pos);
        at += 9 + len;
    }
    return marks;
}

// The bytes stored under a bookmark: from its position to the next block or the tail.
inline Bytes BlockRegion(const Bytes& f, const Bytes& name) {
    std::int32_t tp = 0;
    auto marks = BookMarks(f, &tp);
    std::int32_t from = -1;
    for (const auto& m : marks)
        if (m.first == name) from = m.second;
    if (from < 0) return "<no bookmark " + name + ">";
    std::int32_t to = tp;
    for (const auto& m : marks)
        if (m.second > from) to = std::min(to, m.second);
    return f.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
}

// A file's blocks in their order, each referred to by its place in the list, and a tail of
// bookmarks that name a block's place plus an offset into it: every shape a tail may take,
// built from the layout. The place one past the last block is the tail's own position.
struct TailMark {
    Bytes name;
    std::size_t block;
    std::int64_t offset = 0;
};
inline Bytes WithTail(const std::vector<Bytes>& blocks, const std::vector<TailMark>& marks) {
    Bytes f = header(NewPrvdHeader(""));
    std::vector<std::int64_t> at;
    for (const Bytes& b : blocks) {
        at.push_back(static_cast<std::int64_t>(f.size()));
        f += b;
    }
    at.push_back(static_cast<std::int64_t>(f.size()));
    std::vector<Mark> out;
    for (const TailMark& m : marks) out.push_back({m.name, at.at(m.block) + m.offset, 0});
    return f + tail(out, static_cast<std::int64_t>(f.size()));
}

// A customer data file's bytes: a fresh store header and the blocks under their names.
inline Bytes StoreFile(const std::vector<Block>& blocks) {
    return file(NewPrvdHeader(""), blocks);
}

// 1 March 2026, 10:30: the time stamp every header gets in these tests.
inline double FixedNow() {
    return EncodeOleDate(2026, 3, 1, 10, 30);
}

// Loaders registered as at start-up, a fixed clock, a stand-alone run context and a
// recording user interaction; a fresh temporary folder.
class BlockFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(settings / "home");
        std::filesystem::create_directories(settings / "windows");
        settings_detail::ResetWindowsDirForTesting();
        CreatePrvdLoadList();
        RegisterCustomerFileLoaders();
        ctx.Operator = "ABC";
        ctx.Creator = "XYZ";
        ctx.CreatedOn = 40000;
    }
    void TearDown() override {
        FreePrvdLoadList();
        settings_detail::ResetWindowsDirForTesting();
    }

    std::string Path(const std::string& name = "12345.9D1") const { return dir / name; }

    TempDir dir;
    // Settings of the test's own, outside its file folder: tests running beside it in other
    // processes write the same settings (the version of the customer file read last, ...).
    TempDir settings;
    ScopedEnv home{"HOME", settings / "home"};
    ScopedEnv config{"XDG_CONFIG_HOME", settings / "config"};
    ScopedEnv windir{"LYRO_WINDIR", settings / "windows"};
    FixedClock clock{FixedNow()};
    ScopedClock scopedClock{&clock};
    testing::FakeRunContext ctx;
    ScopedPort<RunContext> ctxPort{&ctx};
    testing::ScriptedUserInteraction ui;
    ScopedPort<UserInteraction> uiPort{&ui};
};

}  // namespace lyro::testing
