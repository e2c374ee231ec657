#pragma once
// Copies between a library record and an object field by field by name. CopyByName reads a
// record into the object: every field of the record's
// list (recordfields.h) goes into the field of the same name on the stored field lists of the
// classes given (the object's class and those of its bases that hold fields it needs):
//
//   recfields::CopyByName<TAarligOplAktie, TAarligOpl>(aarl, row);
//
// An amount or an integer goes into a number (an integer into a byte keeps its low byte), a
// text into a text and a date into a date; a field without a counterpart of its kind is left
// to the caller, who copies what differs in name or form by hand after this. CopyToRecord
// fills the record from the object the same way (texts as Windows-1252, dates as "ddmmyyyy").
#include <cstddef>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "bridge/dlldate.h"
#include "bridge/recordfields.h"
#include "bridge/recordtext.h"

namespace lyro::recfields {

// Puts the record field into the object field out when their kinds meet.
template <class T, class F, class R>
void CopyField(const F& f, const R& rec, T& out) {
    using K = typename F::Kind;
    if constexpr ((std::is_same_v<K, KAmount> || std::is_same_v<K, KInt>)&&std::is_arithmetic_v<T>)
        out = static_cast<T>(ValueOf(f, rec));
    else if constexpr (std::is_same_v<K, KText> && std::is_same_v<T, std::string>)
        out = RecordText(rec.*f.Mem);
    else if constexpr (std::is_same_v<K, KDate> && std::is_same_v<T, double>)
        out = DllDateToDate(rec.*f.Mem);
}

// Which pairs of a record field of R and an object field of the lists have the same name, in
// the order the copies visit them (each record field against every object field), worked out
// once per record and lists: a copy then tests a flag per pair instead of comparing names.
template <class R, class... Lists>
const std::vector<unsigned char>& SameNames() {
    static const std::vector<unsigned char> same = [] {
        std::vector<const char*> names;
        auto name = [&](const auto& of) { names.push_back(of.Name); };
        (Lists::Fields(name), ...);
        std::vector<unsigned char> pairs;
        auto one = [&](const auto& rf) {
            for (const char* n : names) pairs.push_back(std::strcmp(n, rf.Name) == 0 ? 1 : 0);
        };
        TRecordFields<R>::Visit(one);
        return pairs;
    }();
    return same;
}

template <class... Lists, class Obj, class R>
void CopyByName(Obj& obj, const R& rec) {
    const unsigned char* same = SameNames<R, Lists...>().data();
    std::size_t pair = 0;
    auto one = [&](const auto& rf) {
        auto match = [&](const auto& of) {
            if (same[pair++]) CopyField(rf, rec, of.Get(obj));
        };
        (Lists::Fields(match), ...);
    };
    TRecordFields<R>::Visit(one);
}

// Puts the object field into the record field when their kinds meet.
template <class T, class F, class R>
void PutField(const F& f, R& rec, const T& value) {
    using K = typename F::Kind;
    if constexpr ((std::is_same_v<K, KAmount> || std::is_same_v<K, KInt>)&&std::is_arithmetic_v<T>)
        SetValue(f, rec, static_cast<typename F::Member>(value));
    else if constexpr (std::is_same_v<K, KText> && std::is_same_v<T, std::string>)
        SetDllText(rec.*f.Mem, value);
    else if constexpr (std::is_same_v<K, KDate> && std::is_same_v<T, double>)
        DateToDllDate(rec.*f.Mem, value);
}

template <class... Lists, class Obj, class R>
void CopyToRecord(R& rec, const Obj& obj) {
    const unsigned char* same = SameNames<R, Lists...>().data();
    std::size_t pair = 0;
    auto one = [&](const auto& rf) {
        auto match = [&](const auto& of) {
            if (same[pair++]) PutField(rf, rec, of.Get(obj));
        };
        (Lists::Fields(match), ...);
    };
    TRecordFields<R>::Visit(one);
}

}  // namespace lyro::recfields
