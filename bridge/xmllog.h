#pragma once
// The call logs of the calculation wrapper: the in-memory XML log of every logged calculation
// (saved as "DLLDATALOG.XML" in the user folder) and the text log "log.txt" (one line per
// successful library call). One TXMLLog serves both for the whole run; the main window creates
// it, sets its switches from the command line and hands it to the wrapper through an XmlCallLog
// (xmlcalllog.h). The customer dump uses a log object of its own.
//
// Elements handed out by the log are XmlLogNode handles: a handle goes stale when its document
// is saved, reset or freed, and a stale handle gives a null element, on which every write is a
// no-op. So a wrapper that keeps a node across a reset records nothing instead of touching freed
// memory.
#include <array>
#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "bridge/recordtext.h"
#include "calclib/ro2009_records.h"

namespace lyro {

// The XML log's file in the user folder, and the text log's.
inline constexpr const char* kXmlCallLogFile = "DLLDATALOG.XML";
inline constexpr const char* kTextLogFile = "log.txt";
inline constexpr const char* kLogRootName = "LYZuvedozoruz";
inline constexpr const char* kVersionsInformationName = "VersionsInformation";

// An element of a log document that knows whether its document still exists.
class XmlLogNode {
  public:
    XmlLogNode() = default;
    // True while the element exists in the document it came from.
    explicit operator bool() const { return !Get().empty(); }
    // The element, or a null element once its document is gone (writes to it do nothing).
    pugi::xml_node Get() const { return token_.expired() ? pugi::xml_node() : node_; }
    // A handle for another element of the same document (a descendant written under this one).
    XmlLogNode Derive(pugi::xml_node node) const { return XmlLogNode(token_, node); }

  private:
    friend class TXMLLog;
    XmlLogNode(std::weak_ptr<const int> token, pugi::xml_node node)
        : token_(std::move(token)), node_(node) {}
    std::weak_ptr<const int> token_;
    pugi::xml_node node_;
};

class TXMLLog {
  public:
    static constexpr int kCategoryCount = 29;

    // All switches off, no document. The version of the "VersionsInformation" element comes from
    // the installed wrapper's library (called directly, not logged; 0 without a wrapper) unless
    // a source is set.
    TXMLLog();
    ~TXMLLog();
    TXMLLog(const TXMLLog&) = delete;
    TXMLLog& operator=(const TXMLLog&) = delete;

    // Also log the transfer of every record into the library.
    bool XmlAll = false;
    // Append each successful library call to "log.txt".
    bool TextLog = false;

    // Category c (1..29) on or off; other numbers are ignored (and read as off).
    void SetCategory(int c, bool on);
    bool Category(int c) const;
    // "/xml" turns on XmlAll and every category, "/txtlog" the text log; the comparison is exact
    // and case-sensitive. False for any other parameter.
    bool ApplySwitch(std::string_view param);

    // XmlAll or any category on.
    bool IsActive() const;
    // When active: a new, empty document replaces the current one (whose nodes go stale).
    void OpenDocument();
    bool HasDocument() const { return doc_ != nullptr; }
    // When active and a document exists: appends an element of that name to the root and returns
    // it. The first element of a document first gets the root and its "VersionsInformation".
    XmlLogNode AddCallNode(std::string_view name);
    // When active and a document exists: saves it under the user folder's "DLLDATALOG.XML", then
    // frees it. See SaveToFile for failures.
    bool SaveToLogFile();
    // The same under the given file name. A file that cannot be written is reported through the
    // notifier (the log never stops the program); the document then stays as it was. True when
    // a file was written.
    bool SaveToFile(const std::string& fileName);
    // Appends the line and "\n" to the user folder's "log.txt", creating it when missing. A
    // failure is reported through the notifier, once until a later line succeeds; false then.
    bool AppendTextLog(std::string_view line);

    // The document as it would be saved ("" without a document).
    std::string DocumentText() const;
    // Where the library's version number for "VersionsInformation" comes from.
    void SetVersionSource(std::function<double()> source) { versionSource_ = std::move(source); }

  private:
    std::array<bool, kCategoryCount + 1> category_{};
    std::unique_ptr<pugi::xml_document> doc_;
    std::shared_ptr<const int> token_;  // lives exactly as long as doc_
    std::function<double()> versionSource_;
    bool textLogFailed_ = false;
};

// Value texts of the log: an amount rounded half away from zero to 2 decimals with a decimal
// comma ("-12,50", "0,00" also for -0.001); an integer in decimal. Texts are RecordText.
std::string LogAmount(double value);
std::string LogInt(long long value);
// Appends a child element with that text (no text when empty); returns it.
pugi::xml_node XMLAddTextChild(pugi::xml_node parent, const char* name, const std::string& text);
// Appends a child element with the attributes "P1" and "P2", the two amounts in that order.
pugi::xml_node XMLAddPersonDouble(pugi::xml_node parent, const char* name,
                                  const TPersonDouble& pair);
// Appends an attribute (attributes keep the order in which they are added).
void XMLAddAttr(pugi::xml_node node, const char* name, const std::string& value);

}  // namespace lyro
