#pragma once
// The settings in force where a part of a print document begins: the record, its code
// object (and the settings marker a line carries) and the codes that re-create it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "print/engine/elements/codes.h"

namespace lyro {

class TLineObj;

// Orientation values of the record.
inline constexpr std::uint8_t poPortrait = 0;
inline constexpr std::uint8_t poLandscape = 1;

struct TSettingsRec {
    double LineSpace = 1.0;
    double LMargin = 0, RMargin = 0, TMargin = 0, BMargin = 0;  // cm
    double LIndent = 0, RIndent = 0;                            // cm
    std::string FontName = "Times New Roman";
    std::int32_t FontSize = 12;  // points
    bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
    std::int32_t FontColor = 0;
    std::uint8_t Orientation = poLandscape;
    bool operator==(const TSettingsRec&) const = default;
};
using TSingDocuRec = TSettingsRec;

// The defaults; with an active print component its left and right margin and orientation.
TSettingsRec InitSettingsRec();

using CodeList = TCodeList;

// One code per field of rec that differs from reference (every field when all), in record
// order; fontOnly leaves out line spacing, margins, indents and orientation.
CodeList SettingsCodesOf(const TSettingsRec& rec, const TSettingsRec& reference, bool all,
                         bool fontOnly);

class TSettingsObj : public TCodeBaseObj {
  public:
    LYRO_STORED_CLASS(TSettingsObj, 2161)
    TSettingsObj() = default;
    explicit TSettingsObj(const TSettingsRec& rec) : Rec(rec) {}

    // One code per field that differs from reference (every field when all), in record order;
    // fontOnly leaves out line spacing, margins, indents and orientation.
    CodeList SettingsCodes(const TSettingsRec& reference, bool all, bool fontOnly) const {
        return SettingsCodesOf(Rec, reference, all, fontOnly);
    }
    CodeList AllSettingsCodes(bool fontOnly) const { return SettingsCodes(Rec, true, fontOnly); }

    std::string GetDescription() const override { return "<SettingsObj>"; }
    void AssignTo(TObjBase& dest) const override;
    bool IsEqual(const TObjBase* other) const override;
    void DumpToText(std::ostream& f, int indent) const override;

    TSettingsRec Rec;
};

// The settings marker of a line: the settings in force where the line begins. It names the
// same stored id as TSettingsObj (the ids only name classes; nothing is stored). The record is
// never changed once made, so lines begun under the same settings hold one record between them.
class TSettingsLeadObj : public TCodeBaseObj {
  public:
    LYRO_STORED_CLASS(TSettingsLeadObj, 2161)
    TSettingsLeadObj() : TSettingsLeadObj(TSettingsRec()) {}
    explicit TSettingsLeadObj(const TSettingsRec& rec)
        : rec_(std::make_shared<const TSettingsRec>(rec)) {}
    explicit TSettingsLeadObj(std::shared_ptr<const TSettingsRec> rec) : rec_(std::move(rec)) {}

    const TSettingsRec& Rec() const { return *rec_; }
    const std::shared_ptr<const TSettingsRec>& SharedRec() const { return rec_; }
    // As TSettingsObj::AllSettingsCodes of the record.
    CodeList AllSettingsCodes(bool fontOnly) const;

    std::string GetDescription() const override { return "<SettingsLeadObj>"; }
    void AssignTo(TObjBase& dest) const override;
    bool IsEqual(const TObjBase* other) const override;
    void DumpToText(std::ostream& f, int indent) const override;

  private:
    std::shared_ptr<const TSettingsRec> rec_;  // never null
};

// Index in the line's special objects of the first element exactly of class
// TSettingsLeadObj, -1 when none.
int FindSettingsLead(const TLineObj& line);

// The record dump: one line per field, name from column 3, value from column 20.
void DumpSettingsRec(std::ostream& f, int indent, const TSettingsRec& rec);

}  // namespace lyro
