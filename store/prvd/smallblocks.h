#pragma once
// The two small blocks of a customer data file: the run-number comment "LBNRKOMMENTAR" and the
// transfer block "OVERFOERSEL" with the file names of the earlier years' customer files.
#include <memory>
#include <string>

#include "store/prvd/prvdblock.h"

namespace lyro {

class TObjShortString;

class TPrvdLbnrKommentarObj : public TPrvdDataBlockObj {
public:
    LYRO_STORED_CLASS(TPrvdLbnrKommentarObj, 8090)
    TPrvdLbnrKommentarObj();
    ~TPrvdLbnrKommentarObj() override;

    void Store(TStrmDskObj& strm) override;
    void Load(TStrmDskObj& strm) override;
    void AssignTo(TObjBase& dest) const override;
    void DumpToText(std::ostream& f, int indent) const override;

    std::string GetKommentar() const;
    void SetKommentar(const std::string& s);

private:
    std::unique_ptr<TObjShortString> kommentar_;
};

class TPrvdOverfoerselObj : public TPrvdDataBlockObj {
public:
    LYRO_STORED_CLASS(TPrvdOverfoerselObj, 8100)
    TPrvdOverfoerselObj();
    ~TPrvdOverfoerselObj() override;

    void Store(TStrmDskObj& strm) override;
    void Load(TStrmDskObj& strm) override;
    void AssignTo(TObjBase& dest) const override;
    void DumpToText(std::ostream& f, int indent) const override;

    // The six texts in stored order.
    enum Field { SidsteAar, ForrigeAar, SidsteSkat, SidsteVirk, SidsteNQ, SidsteRO, kFieldCount };
    std::string Get(Field f) const;
    void Set(Field f, const std::string& s);

    std::string GetSidsteAar() const { return Get(SidsteAar); }
    void SetSidsteAar(const std::string& s) { Set(SidsteAar, s); }
    std::string GetForrigeAar() const { return Get(ForrigeAar); }
    void SetForrigeAar(const std::string& s) { Set(ForrigeAar, s); }

private:
    std::unique_ptr<TObjShortString> fields_[kFieldCount];
};

// nullptr when the file has no such block (or the header check refuses it).
std::unique_ptr<TPrvdLbnrKommentarObj> ReadLbnrKommentar(const std::string& fileName);
// A new file when the file does not exist, else the block replaced in place.
bool WriteLbnrKommentar(const std::string& fileName, TPrvdLbnrKommentarObj& kommentar);
std::unique_ptr<TPrvdOverfoerselObj> ReadOverfoersel(const std::string& fileName);
bool WriteOverfoersel(const std::string& fileName, TPrvdOverfoerselObj& overfoersel);

}  // namespace lyro
