// Opens and reads a stream file made of arbitrary bytes, and edits a copy of it: whatever the
// bytes, the stream answers with its own exceptions and never crashes, hangs or allocates
// without bound.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "store/objstream/bookmarks.h"
#include "store/objstream/strmdsk.h"
#include "store/objstream/values.h"

namespace {

// The process id keeps fuzzers running side by side off each other's files; inputs within one
// process reuse the name.
std::string TempName(const char* tag) {
    return std::string("/tmp/lyro_objstream_fuzz_") + std::to_string(::getpid()) + "_" + tag;
}

void WriteAll(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return;
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = TempName("in");
    WriteAll(path, data, size);
    std::string firstName;
    try {
        lyro::TStrmDskObj s;
        // The input's length picks the buffer size, so odd lengths read with 4096 and even ones
        // with 0.
        s.BufferSize = (size % 2) ? 4096 : 0;
        s.OpenReadStrm(path);
        try {
            // A failed header read is swallowed here so that the bookmarks are still tried.
            s.ReadHeaderStr();
        } catch (const lyro::Exception&) {
        }
        for (int i = 0; i < s.GetBookMarks().Count(); ++i) {
            const std::string name = s.GetBookMarks().Get(static_cast<std::uint16_t>(i))->Name;
            if (i == 0) firstName = name;
            try {
                s.ReadBookMark(name);
            } catch (const lyro::Exception&) {
            }
        }
        // With no bookmarks the name is empty. An exception here goes to the outer catch and skips
        // the sequential read.
        s.ReadBookMarkHeader(firstName);
        try {
            // The count bounds the loop even if reads succeed without moving the position towards
            // the file's end.
            for (int n = 0; n < 10000; ++n) {
                if (s.GetStrmPos() >= s.FileSizeAtOpen()) break;
                if (!s.ReadNext()) break;
            }
        } catch (const lyro::Exception&) {
        }
        s.Close();
    } catch (const lyro::Exception&) {
    }
    // A separate try lets the edit run even when opening or reading threw. Only the stream's own
    // exceptions are caught; another type escapes and is reported as a crash.
    try {
        lyro::TStrmDskObj e;
        lyro::TObjInteger block(1);
        if (!firstName.empty()) {
            // Length 9 removes the first bookmark, length 10 replaces its block.
            if (size % 3 == 0)
                e.DeleteBookMark(path, firstName);
            else
                e.UpdateBookMark(path, firstName, block);
        } else {
            // Without a named first bookmark, the edit tries a block called N.
            e.UpdateBookMark(path, "N", block);
        }
    } catch (const lyro::Exception&) {
    }
    ::unlink(path.c_str());
    return 0;
}
