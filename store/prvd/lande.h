#pragma once
// The country list of the product family's data files: entries of id and name, kept in a
// block of their own. The stream factory knows both ids, so files holding a country list read
// without error; this program creates and reads the block no other way.
#include <memory>
#include <string>

#include "store/objstream/objlist.h"
#include "store/prvd/prvdblock.h"

namespace lyro {

class TPrvdLandeObj : public TFielded<TPrvdLandeObj, TPrvdBaseObj> {
  public:
    LYRO_STORED_CLASS(TPrvdLandeObj, 8070)
    template <class V>
    static void Fields(V& v) {
        v(fields::TaggedLong(&TPrvdLandeObj::id_, "Id").Label("Id          ="));
        v(fields::TaggedLong(&TPrvdLandeObj::name_, "Name").Label("Name        ="));
    }

    std::string GetLandId() const;
    void SetLandId(const std::string& s);
    std::string GetName() const;
    void SetName(const std::string& s);

  private:
    std::string id_;    // Windows-1252
    std::string name_;  // Windows-1252
};

class TPrvdLandeListObj : public TFielded<TPrvdLandeListObj, TPrvdDataBlockObj> {
  public:
    LYRO_STORED_CLASS(TPrvdLandeListObj, 8080)
    template <class V>
    static void Fields(V& v) {
        v(fields::Owned<TObjList>(&TPrvdLandeListObj::lande_, "Lande"));
    }
    TPrvdLandeListObj();
    ~TPrvdLandeListObj() override;

    TObjList& Lande() { return *lande_; }
    const TObjList& Lande() const { return *lande_; }

  private:
    std::unique_ptr<TObjList> lande_;
};

LYRO_FIELDED_EXTERN(TPrvdLandeObj);
LYRO_FIELDED_EXTERN(TPrvdLandeListObj);

}  // namespace lyro
