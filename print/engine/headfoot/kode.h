#pragma once
// Print codes of header and footer cells ("%Dato%", "%Side%" ...): a code table of entries
// (name, code text, replacement) applied to a text, a parser base that binds such a table to a
// header or footer definition and expands one of its cells, and the page-number codes.
//
// A code is replaced where the text holds it written exactly; an occurrence in another letter
// case before an exact one is replaced too. The replacement is made in one pass over the
// original text, so a value that holds its own code is never replaced again.
#include <cstdint>
#include <memory>
#include <string>

#include "store/objstream/objlist.h"

namespace lyro {

class TPrintDlg;

// Replaces code in text: every case-insensitive occurrence (UpperStr) that starts no later
// than the last exact one, in one pass. Returns the number of replacements; an empty code
// replaces nothing.
int ReplaceCode(std::string& text, const std::string& code, const std::string& replacement);

// One entry of a code table.
class TCustomKode : public TObjStrmBase {
  public:
    LYRO_STORED_CLASS(TCustomKode, 11900)
    TCustomKode() = default;
    TCustomKode(std::string name, std::string code, std::string replacement);

    std::string Name() const { return name_.GetValue(); }
    // The code searched for, the name between percent signs ("%Dato%").
    std::string Code() const { return code_.GetValue(); }
    std::string Replacement() const { return replacement_.GetValue(); }

    // Replaces the code in text; the number of replacements.
    std::int32_t Apply(std::string& text) const;

    void Store(TStrmDskObj& strm) override;  // the three strings in field order
    void Load(TStrmDskObj& strm) override;
    void AssignTo(TObjBase& dest) const override;
    bool IsEqual(const TObjBase* other) const override;

  private:
    TObjString name_, code_, replacement_;
};

// The class of the entries placed in code tables.
class TKode : public TCustomKode {
  public:
    using TCustomKode::TCustomKode;
    const char* ClassName() const override { return "TKode"; }
    std::unique_ptr<TObjBase> Clone() const override {
        auto copy = std::make_unique<TKode>();
        AssignTo(*copy);
        return copy;
    }
};

// The owned entries of a table, in the order added.
class TKodeList : public TObjList {
  public:
    const char* ClassName() const override { return "TKodeList"; }
    std::unique_ptr<TObjBase> Clone() const override {
        auto copy = std::make_unique<TKodeList>();
        AssignTo(*copy);
        return copy;
    }
};

class TKodeParser : public TObjStrmBase {
  public:
    LYRO_STORED_CLASS(TKodeParser, 11950)
    TKodeParser();

    TKodeList& Codes() { return *codes_; }
    const TKodeList& Codes() const { return *codes_; }
    void Add(std::unique_ptr<TCustomKode> kode) { codes_->Add(std::move(kode)); }
    // Applies every entry in table order; the sum of their counts (16-bit).
    std::uint16_t Parse(std::string& text) const;

    void Store(TStrmDskObj& strm) override;        // the list
    void AssignTo(TObjBase& dest) const override;  // the target's list replaced by a clone

  private:
    std::unique_ptr<TKodeList> codes_;
};

// Binds a code table to a header or footer definition. A subclass fills the table in
// FillCodes; make parsers with Create, which fills the table once, so the values are fixed
// when the parser is made.
class TPrtTextParser {
  public:
    virtual ~TPrtTextParser() = default;
    TPrtTextParser(const TPrtTextParser&) = delete;
    TPrtTextParser& operator=(const TPrtTextParser&) = delete;

    template <class T, class... Args>
    static std::unique_ptr<T> Create(TPrintDlg& dlg, Args&&... args) {
        std::unique_ptr<T> parser(new T(dlg, std::forward<Args>(args)...));
        parser->FillCodes();
        return parser;
    }

    virtual void FillCodes() = 0;
    // The text of cell cellNo (1 to 9) of page set 0 (first page) or 1, read afresh from the
    // definition file, with the table's codes replaced. A cellNo outside 1..9 raises EListError.
    virtual std::string ExpandCell(std::uint8_t pageSet, std::int32_t cellNo);

    TPrintDlg& Dlg() const { return dlg_; }
    TKodeParser& Parser() { return parser_; }

  protected:
    explicit TPrtTextParser(TPrintDlg& dlg) : dlg_(dlg) {}

  private:
    TPrintDlg& dlg_;  // not owned
    TKodeParser parser_;
};

// The expanded text of a header or footer cell with "%Side%" replaced by page and "%Sider
// ialt%" by totalPages. dlg names the definition file: the parser's own definition expands
// through its ExpandCell; another one is read and expanded with the parser's table.
std::string ExpandHeaderFooterText(TPrintDlg& dlg, std::uint8_t pageSet, std::int32_t cellNo,
                                   std::int32_t page, std::int32_t totalPages,
                                   TPrtTextParser& parser);

}  // namespace lyro
