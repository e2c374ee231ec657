#pragma once
// The import definition the main window holds: at its creation it makes an empty definition
// with its file parser and otherwise does nothing (the program has no import command).
#include <memory>

namespace lyro::app {

class TImportFileParser {};

class TImportDefObj {
  public:
    TImportDefObj() : parser_(std::make_unique<TImportFileParser>()) {}
    TImportFileParser& Parser() { return *parser_; }

  private:
    std::unique_ptr<TImportFileParser> parser_;
};

class TImpDef {
  public:
    TImpDef() : def_(std::make_unique<TImportDefObj>()) {}
    TImportDefObj& Definition() { return *def_; }

  private:
    std::unique_ptr<TImportDefObj> def_;
};

}  // namespace lyro::app
