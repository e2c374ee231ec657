#pragma once
// The country list of the product family's data files: entries of id and name, kept in a
// block of their own. The stream factory knows both ids, so files holding a country list read
// without error; this program creates and reads the block no other way.
#include <memory>
#include <string>

#include "store/prvd/prvdblock.h"

namespace lyro {

class TObjString;
class TObjList;

class TPrvdLandeObj : public TPrvdBaseObj {
public:
    LYRO_STORED_CLASS(TPrvdLandeObj, 8070)
    TPrvdLandeObj();
    ~TPrvdLandeObj() override;

    void Store(TStrmDskObj& strm) override;
    void Load(TStrmDskObj& strm) override;
    void AssignTo(TObjBase& dest) const override;
    void DumpToText(std::ostream& f, int indent) const override;

    std::string GetLandId() const;
    void SetLandId(const std::string& s);
    std::string GetName() const;
    void SetName(const std::string& s);

private:
    std::unique_ptr<TObjString> id_;
    std::unique_ptr<TObjString> name_;
};

class TPrvdLandeListObj : public TPrvdDataBlockObj {
public:
    LYRO_STORED_CLASS(TPrvdLandeListObj, 8080)
    TPrvdLandeListObj();
    ~TPrvdLandeListObj() override;

    void Store(TStrmDskObj& strm) override;
    void Load(TStrmDskObj& strm) override;
    void AssignTo(TObjBase& dest) const override;
    void DumpToText(std::ostream& f, int indent) const override;

    TObjList& Lande() { return *lande_; }
    const TObjList& Lande() const { return *lande_; }

private:
    std::unique_ptr<TObjList> lande_;
};

}  // namespace lyro
