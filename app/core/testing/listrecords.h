#pragma once
// The record a fetch of customer 12345 leaves beside its mark in the archive's year folder, as
// the list tests (the core's and the window's) lay it down before a command meets it.
#include <filesystem>
#include <fstream>
#include <string>

#include "app/core/fingerprint.h"
#include "app/core/src/listcommand.h"

namespace lyro::testing {

// The record of a fetch by op into dataDir (folder identity id, its proof where and the mark's
// proof value), started at start, that found before in the data folder.
inline void WriteFetchRecord(const std::filesystem::path& archive, const std::string& op,
                             const std::filesystem::path& dataDir, const std::string& id,
                             const std::string& where, const std::string& proof,
                             const std::string& before, double start) {
    app::ListCommandRecord r;
    r.Command = app::kRecordFetch;
    r.Operator = op;
    r.DataDir = dataDir.string();
    r.FolderId = id;
    r.FolderProof = where;
    r.Proof = proof;
    r.Start = start;
    r.HadEntry = true;
    r.Files.push_back({2009, "12345.9D1", before,
                       app::FileFingerprint((archive / "2009" / "12345.9D1").string())});
    std::ofstream(archive / "2009" / "12345.MRK", std::ios::binary)
        << app::ListCommandRecordText(r);
}

}  // namespace lyro::testing
