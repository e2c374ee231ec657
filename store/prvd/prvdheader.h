#pragma once
// The header text of a customer data store: 13 fields joined by the character with code 2
// (magic, header format version, file kind, the versions of block kinds 1 to 9, description),
// and the block kinds with the versions this program writes and accepts.
#include <cstdint>
#include <string>
#include <string_view>

namespace lyro {

constexpr char kPrvdHeaderDelim = '\x02';
constexpr int kPrvdHeaderFields = 13;
constexpr int kPrvdHeaderMaxLen = 240;
constexpr const char* kPrvdMagic = "PRVD STREAM";

// Block kind: 0 the header itself, 1 to 9 by block name (2 for every other name).
using TPrvdBlockKind = int;
enum class TPrvdFileKind { Norm = 0, Syst = 1 };

// The kind of a block by its name (exact, case-sensitive).
TPrvdBlockKind PrvdBlockKind(std::string_view blockName);
// The version this program writes for a kind (0 to 9); 0 for any other kind.
std::int16_t PrvdCurrentVersion(TPrvdBlockKind kind);
// Whether a stored version of a kind is accepted.
bool PrvdVersionOk(int version, TPrvdBlockKind kind);

// A fresh header; a description that makes it longer than 240 characters raises ESSISTooLong.
std::string NewPrvdHeader(std::string_view descStr);

struct PrvdHeaderInfo {
    std::int16_t Version = 100;
    std::string DescStr;
    TPrvdFileKind FileKind = TPrvdFileKind::Norm;
};
// The version the header records for a kind (kind 0: the header's own format version), the
// description and the file kind. Never fails: a malformed header shows in the outputs.
PrvdHeaderInfo ParsePrvdHeader(std::string_view header, TPrvdBlockKind kind);
void ParsePrvdHeader(std::string_view header, TPrvdBlockKind kind, std::int16_t& version,
                     std::string& descStr, TPrvdFileKind& fileKind);

// The header with one kind's version replaced, missing fields filled.
std::string SetPrvdHeaderVersion(std::string_view header, TPrvdBlockKind kind, int version);
// SetPrvdHeaderVersion with this program's version of the kind.
std::string UpdatePrvdHeader(std::string_view header, TPrvdBlockKind kind);
// PrvdVersionOk of the version the header records for the kind.
bool PrvdHeaderOk(std::string_view header, TPrvdBlockKind kind);

}  // namespace lyro
