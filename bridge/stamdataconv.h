#pragma once
// The copy of master data between the file's STAMDATA block, shared with the sibling
// programs, and the customer: texts, CPR numbers, address, civil status, income year, and the
// creating and changing operators (kept by the run context while the customer is open).
#include <memory>
#include <string>

namespace lyro {

class TKunde;
class TPrvdStamdataObj;

// Civil-status byte of the master record: 1 married, 2 unmarried, 3 cohabiting.
enum TStamdataCivil : unsigned char { scGift = 1, scUgift = 2, scSamlevende = 3 };

// Copies the master data into the customer and the creator into the run context.
void StamdataToKunde(const TPrvdStamdataObj& stamdata, TKunde& kunde);
// Copies the customer into the master data (texts cut to their fields), with the creator from
// the run context, the current operator and today as the last change.
void KundeToStamdata(const TKunde& kunde, TPrvdStamdataObj& stamdata);
// Reads the file's master data into the customer; false, the customer unchanged, when the
// file has none. Store errors pass to the caller.
bool ReadStamdataIntoKunde(const std::string& fileName, TKunde& kunde);
// Writes the customer's master data into the file (created when missing), over the master
// data stored there or, when the file has no readable block (ReadStamdata's nullptr), over the
// defaults of a new customer. A read that fails raises and nothing is written. Only in a
// stand-alone run: otherwise nothing is written and the result is false.
bool WriteStamdataFromKunde(const std::string& fileName, const TKunde& kunde);
// The master data WriteStamdataFromKunde writes (in any run): the file's own or a new
// customer's defaults, with the customer copied in. For the save that writes it together with
// the customer (WriteCustomerFileWithStamdata). Errors reading the file's block pass to the
// caller (not found, in use, input-output errors, damage): they are never taken for no block.
std::unique_ptr<TPrvdStamdataObj> StamdataForSave(const std::string& fileName, const TKunde& kunde);

}  // namespace lyro
