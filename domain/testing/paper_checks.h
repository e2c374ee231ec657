#pragma once
// Checks of the papers' own routines for the domain's tests: the columns an export routine
// hands to its callback, as texts, and a validation's outcome.
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "domain/businessobj.h"
#include "domain/exportrow.h"
#include "domain/zuvedozoruz.h"
#include "store/util/codes.h"
#include "store/util/dateconv.h"

namespace lyro::testing {

// The columns a row hands to the callback, as texts ("d:" before a date).
inline std::vector<std::string> Row(
    const std::function<void(const TExportProc&, void*)>& exportRow) {
    std::vector<std::string> row;
    TExportProc proc = [](void* user, const TExportValue& v) {
        auto& r = *static_cast<std::vector<std::string>*>(user);
        if (auto* s = std::get_if<std::string>(&v))
            r.push_back(*s);
        else if (auto* i = std::get_if<std::int32_t>(&v))
            r.push_back("i:" + std::to_string(*i));
        else if (auto* d = std::get_if<double>(&v))
            r.push_back("f:" + FormatDecimals(2, *d));
        else
            r.push_back("d:" + DateToText(std::get<TExportDate>(v).Value));
    };
    exportRow(proc, &row);
    return row;
}

// The outcome of a validation without context; ErrorFieldId starts as -7 so that a rule that
// leaves it alone shows.
struct Validated {
    bool Ok;
    std::string Message;
    std::int32_t FieldId;
};

inline Validated Validate(TBusinessObj& obj, std::uint8_t stage) {
    Validated v{false, "", -7};
    v.Ok = obj.Validate(nullptr, stage, false, 0, v.Message, v.FieldId);
    return v;
}

// The paper's own export columns as texts; numbers as "f:" and their value.
inline std::vector<std::string> OwnColumns(const TZuvedoZoruz& paper, bool captions) {
    std::vector<std::string> row;
    paper.ExportOwnFields(
        captions,
        [](void* user, const TExportValue& v) {
            auto& r = *static_cast<std::vector<std::string>*>(user);
            if (auto* t = std::get_if<std::string>(&v))
                r.push_back(*t);
            else if (auto* d = std::get_if<double>(&v))
                r.push_back("f:" + std::to_string(*d));
            else
                r.push_back("?");
        },
        &row);
    return row;
}

}  // namespace lyro::testing
