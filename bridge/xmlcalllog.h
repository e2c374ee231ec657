#pragma once
// The call logs as the calculation wrapper sees them: an observer of its cycles that writes the
// call elements, the transfer and read-back elements and the text-log lines into a TXMLLog.
//
// Operation elements nest like the operations: a limit check run inside another operation gets
// its own element, and the outer one is current again when it ends (also when it ends by an
// exception, since the wrapper closes every element it opens). A transfer made outside any
// operation (the developer's transfer test) goes to the latest operation's element; after a
// reset of the log that element is gone and nothing is recorded.
#include <cstdint>
#include <string>
#include <vector>

#include "bridge/calllog.h"
#include "bridge/xmllog.h"

namespace lyro {

class XmlCallLog : public CallLogObserver {
  public:
    // The log is not owned and must outlive the observer.
    explicit XmlCallLog(TXMLLog& log) : log_(log) {}

    bool CategoryOn(int category) const override { return log_.Category(category); }
    void BeginOperation(int category, const std::string& element) override;
    void EndOperation() override;
    void Attribute(const std::string& name, const std::string& value) override;
    // Appends the line to "log.txt" while the text log is on; a failure is reported through the
    // notifier and never fails the step.
    void TextLine(const std::string& line) override;
    void Call(int category, const char* exportName, const std::vector<std::int64_t>& args,
              LoggedRecord record) override;
    void Result(int category, const std::string& name, double value) override;

    // The element the wrapper currently writes into (null when none or stale).
    pugi::xml_node Current() const;

  private:
    void Transfer(const std::string& name, const std::vector<std::int64_t>& args,
                  const LoggedRecord& record);
    void ReadBack(const std::string& name, const std::vector<std::int64_t>& args,
                  const LoggedRecord& record);

    TXMLLog& log_;
    std::vector<XmlLogNode> open_;  // the operation elements open, innermost last
    XmlLogNode latest_;             // the latest operation element created
    // The elements the next sub-records go under.
    XmlLogNode prepare_, paper_, graensePerson_, graenseRec_, count_;
};

}  // namespace lyro
