#pragma once
// The analysis section of a document dump: how many codes of each kind and class the
// headers, bodies and footers of all pages hold.
#include <map>
#include <ostream>
#include <string>

namespace lyro {

class TDocuObj;
class TPageObj;

class TAnalyseObj {
  public:
    // Counts the codes of every page part of the document.
    void Analyse(const TDocuObj& document);
    void AnalysePart(const TPageObj& part);
    // "****ANALYSE****:<address>", then one line per counter: the count right-aligned in 7,
    // " : <", the name, ">".
    void WriteTo(std::ostream& f, int indent) const;
    int Count(const std::string& name) const;

  private:
    std::map<std::string, int> counts_;
};

}  // namespace lyro
