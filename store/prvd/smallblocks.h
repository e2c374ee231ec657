#pragma once
// The two small blocks of a customer data file: the run-number comment "LBNRKOMMENTAR" and the
// transfer block "OVERFOERSEL" with the file names of the earlier years' customer files.
#include <array>
#include <memory>
#include <string>

#include "store/prvd/prvdblock.h"

namespace lyro {

class TPrvdLbnrKommentarObj : public TFielded<TPrvdLbnrKommentarObj, TPrvdDataBlockObj> {
  public:
    LYRO_STORED_CLASS(TPrvdLbnrKommentarObj, 8090)
    template <class V>
    static void Fields(V& v) {
        v(fields::TaggedShort(&TPrvdLbnrKommentarObj::kommentar_, "Kommentar")
              .Label("Kommentar       ="));
    }
    TPrvdLbnrKommentarObj();

    std::string GetKommentar() const;
    void SetKommentar(const std::string& s);

  private:
    std::string kommentar_;  // Windows-1252, at most 255 bytes
};

class TPrvdOverfoerselObj : public TFielded<TPrvdOverfoerselObj, TPrvdDataBlockObj> {
  public:
    LYRO_STORED_CLASS(TPrvdOverfoerselObj, 8100)
    // The six texts in stored order.
    enum Field { SidsteAar, ForrigeAar, SidsteSkat, SidsteVirk, SidsteNQ, SidsteRO, kFieldCount };
    template <class V>
    static void Fields(V& v) {
        using fields::At;
        using T = TPrvdOverfoerselObj;
        v(fields::TaggedShort(At(&T::fields_, SidsteAar), "SidsteAar").Label("SidsteAar       ="));
        v(fields::TaggedShort(At(&T::fields_, ForrigeAar), "ForrigeAar")
              .Label("ForrigeAar      ="));
        v(fields::TaggedShort(At(&T::fields_, SidsteSkat), "SidsteSkat")
              .Label("SidsteSkat      ="));
        v(fields::TaggedShort(At(&T::fields_, SidsteVirk), "SidsteVirk")
              .Label("SidsteVirk      ="));
        v(fields::TaggedShort(At(&T::fields_, SidsteNQ), "SidsteNQ").Label("SidsteNQ        ="));
        v(fields::TaggedShort(At(&T::fields_, SidsteRO), "SidsteRO").Label("SidsteRO        ="));
    }
    TPrvdOverfoerselObj();
    std::string Get(Field f) const;
    void Set(Field f, const std::string& s);

    std::string GetSidsteAar() const { return Get(SidsteAar); }
    void SetSidsteAar(const std::string& s) { Set(SidsteAar, s); }
    std::string GetForrigeAar() const { return Get(ForrigeAar); }
    void SetForrigeAar(const std::string& s) { Set(ForrigeAar, s); }

  private:
    std::array<std::string, kFieldCount> fields_;  // Windows-1252, at most 255 bytes each
};

// nullptr when the file has no such block (or the header check refuses it).
std::unique_ptr<TPrvdLbnrKommentarObj> ReadLbnrKommentar(const std::string& fileName);
// A new file when the file does not exist, else the block replaced in place.
bool WriteLbnrKommentar(const std::string& fileName, TPrvdLbnrKommentarObj& kommentar);
// WriteLbnrKommentar into an existing file only: a file that is gone (another user deleted the
// run number) is not made again but raises ESDFileNotFound, as its open does.
bool RewriteLbnrKommentar(const std::string& fileName, TPrvdLbnrKommentarObj& kommentar);
std::unique_ptr<TPrvdOverfoerselObj> ReadOverfoersel(const std::string& fileName);
bool WriteOverfoersel(const std::string& fileName, TPrvdOverfoerselObj& overfoersel);

LYRO_FIELDED_EXTERN(TPrvdLbnrKommentarObj);
LYRO_FIELDED_EXTERN(TPrvdOverfoerselObj);

}  // namespace lyro
