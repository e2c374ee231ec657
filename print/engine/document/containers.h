#pragma once
// The page containers of a print document: one part of a page (settings, lines, tab stops,
// table) used as a body, header or footer; a page of the document; and the embedded pages of
// the table head and table foot.
#include <memory>

#include "print/engine/document/settings.h"
#include "print/engine/elements/line.h"
#include "print/engine/elements/table.h"
#include "print/engine/elements/tabstops.h"

namespace lyro {

class TSingDocuObj : public TCodeBaseObj {
  public:
    LYRO_STORED_CLASS(TSingDocuObj, 2190)
    TSingDocuObj();

    TSettingsRec Settings;
    std::unique_ptr<TPageObj> Page;
    std::unique_ptr<TCodeTabObj> Tabs;
    std::unique_ptr<TTableObj> Table;
    double Height = 0;  // of a header or footer definition, cm

    // The record, the page (every line) and the tab stops; a fresh table.
    void AssignTo(TObjBase& dest) const override;
    bool IsEqual(const TObjBase* other) const override;
    void DumpToText(std::ostream& f, int indent) const override;
};

class THeaderObj : public TSingDocuObj {
  public:
    LYRO_STORED_CLASS(THeaderObj, 2200)
    void DumpToText(std::ostream& f, int indent) const override;
};

class TFooterObj : public TSingDocuObj {
  public:
    LYRO_STORED_CLASS(TFooterObj, 2210)
    void DumpToText(std::ostream& f, int indent) const override;
};

class TDocuPageObj : public TCodeBaseObj {
  public:
    LYRO_STORED_CLASS(TDocuPageObj, 2220)
    TDocuPageObj();

    std::unique_ptr<TSingDocuObj> Body;
    std::unique_ptr<THeaderObj> Header;
    std::unique_ptr<TFooterObj> Footer;
    double FooterHeight = 0;  // reserved for the footer, cm

    void AssignTo(TObjBase& dest) const override;
    void DumpToText(std::ostream& f, int indent) const override;
};

class TEmbedPageObj : public TCodeBaseObj {
  public:
    LYRO_STORED_CLASS(TEmbedPageObj, 2160)
    TEmbedPageObj();
    std::unique_ptr<TPageObj> Page;
    double Height = 0;  // measured height of the page, cm

    void AssignTo(TObjBase& dest) const override;
    bool IsEqual(const TObjBase* other) const override;
    void DumpToText(std::ostream& f, int indent) const override;

  protected:
    void DumpAs(std::ostream& f, int indent, const char* title) const;
};

class TTblHeadObj : public TEmbedPageObj {
  public:
    LYRO_STORED_CLASS(TTblHeadObj, 2170)
    std::string GetDescription() const override { return "<TblHead>"; }
    void DumpToText(std::ostream& f, int indent) const override {
        DumpAs(f, indent, "****TTblHeadObj****");
    }
};

class TTblFootObj : public TEmbedPageObj {
  public:
    LYRO_STORED_CLASS(TTblFootObj, 2180)
    std::string GetDescription() const override { return "<TblFoot>"; }
    void DumpToText(std::ostream& f, int indent) const override {
        DumpAs(f, indent, "****TTblFootObj****");
    }
};

// The horizontal page of a table too wide for the paper, and a line of it: the document never
// splits a table across pages sideways, so they are known by name and id only.
class THorzPageObj : public TObjStrmBase {
  public:
    LYRO_STORED_CLASS(THorzPageObj, 2270)
};

class THorzLineObj : public TObjStrmBase {
  public:
    LYRO_STORED_CLASS(THorzLineObj, 2280)
};

}  // namespace lyro
