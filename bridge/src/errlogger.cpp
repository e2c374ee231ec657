// The run's error log: one string list created on the first append.
#include "bridge/errlogger.h"

#include <memory>

namespace lyro {
namespace {

std::unique_ptr<std::vector<std::string>>& Log() {
    static std::unique_ptr<std::vector<std::string>> log;
    return log;
}

}  // namespace

void TErrLogger::Add(const std::string& text) {
    auto& log = Log();
    if (!log) log = std::make_unique<std::vector<std::string>>();
    log->push_back(text);
}

std::vector<std::string> TErrLogger::Lines() {
    const auto& log = Log();
    return log ? *log : std::vector<std::string>{};
}

std::size_t TErrLogger::Count() {
    const auto& log = Log();
    return log ? log->size() : 0;
}

}  // namespace lyro
