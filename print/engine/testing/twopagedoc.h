#pragma once
// A table document of two pages for the golden draw log and dump and for the PDF check: a
// shaded head repeated on the second page, ruled rows, a cell whose long texts wrap, a
// right-aligned amount and a footer "Side n af m" from a page-number placeholder.
#include <memory>
#include <string>

#include "print/engine/document/docuobj.h"

namespace lyro::testing {

class TwoPageDocument : public TDocuObj {
  public:
    static constexpr int kRows = 32;

    void GetFooter(bool) override {
        SetFontSize(10);
        AddText("Side ");
        AddUserCode(false, "SIDE");
        EndLine();
    }
    void GetUserCode2(std::uint8_t, std::uint16_t page, std::uint16_t total,
                      std::string& s) override {
        s = std::to_string(page) + " af " + std::to_string(total);
    }

    static std::string RowName(int i) { return "Post " + std::to_string(i); }
    static std::string RowText(int i) {
        return i % 6 == 0 ? "Lang tekst der ombrydes i cellen" : "Kort";
    }
    static std::string RowAmount(int i) { return std::to_string(i * 125) + ",00"; }

    // Builds the whole document on the mapping and finishes it.
    void Build(TTransObj* trans) {
        MakeTables(trans);
        StartDocument(trans);
        SetFontSize(16);
        AddText("Oversigt over poster");
        EndLine();
        SetTableOn(true);
        InsertTableDef(&rows_);
        BeginTableHeadDef();
        InsertTableDef(&head_);
        Row("Navn", "Tekst", "Beløb");
        EndTableHeadDef();
        // The head on the first page is printed as a row of its own.
        InsertTableDef(&head_);
        Row("Navn", "Tekst", "Beløb");
        InsertTableDef(&rows_);
        for (int i = 1; i <= kRows; ++i) Row(RowName(i), RowText(i), RowAmount(i));
        SetTableOn(false);
        EndLine();
        FinishDocument();
    }

  private:
    void MakeTables(TTransObj* trans) {
        const float widths[] = {5, 4, 4};
        for (TTableObj* t : {&rows_, &head_}) {
            for (int i = 0; i < 3; ++i) {
                auto cell = std::make_unique<TCellObj>();
                cell->SetWidth(widths[i]);
                cell->SetLMargin(0.1f);
                cell->SetRMargin(0.1f);
                cell->SetBotLinW(1);
                if (i == 2) cell->SetCellTyp(CellTyp::RightCell);
                if (t == &head_) cell->SetShadeColor(0xD0D0D0);
                t->AddCell(std::move(cell));
            }
            t->GetCell(2).SetRightLinW(1);
            t->SetMapping(trans);
        }
    }
    void Row(const std::string& a, const std::string& b, const std::string& c) {
        SetFontSize(20);
        const std::string texts[] = {a, b, c};
        for (int i = 0; i < 3; ++i) {
            BeginCell(i);
            AddText(texts[i]);
            EndCell();
        }
        EndLine();
    }

    TTableObj rows_, head_;
};

}  // namespace lyro::testing
