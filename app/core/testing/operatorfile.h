#pragma once
// The operator file "BRUGERID.DAT" the operator tests (the core's and the windows') start from,
// written through the store's writer.
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "store/prvd/oprlist.h"

namespace lyro::testing {

// The operators (initials, name) in order; false when the file could not be written.
inline bool WriteOperatorFile(const std::string& fileName,
                              std::initializer_list<std::pair<const char*, const char*>> oprs) {
    TPrvdOprListObj list;
    for (const auto& [id, name] : oprs) {
        auto opr = std::make_unique<TPrvdOprObj>();
        opr->SetOprId(id);
        opr->SetName(name);
        list.Add(std::move(opr));
    }
    return WriteOprList(fileName, list);
}

}  // namespace lyro::testing
