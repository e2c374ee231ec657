/*
 * Collects logged calls as an XML tree in memory and writes the whole tree to a file in one go,
 * while a plain text log is appended to line by line. Logging is switched on first, then
 * OpenDocument starts the tree, AddCallNode adds one element per call and a save writes it out. A
 * successful save drops the tree, so OpenDocument must run again before more calls are logged.
 * AppendTextLog needs neither a document nor an active category.
 */
#include "bridge/xmllog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>

#include "bridge/calldll.h"
#include "bridge/programinfo.h"
#include "bridge/versiontext.h"
#include "domain/edition.h"
#include "store/settings/appfolders.h"
#include "store/settings/atomicfile.h"
#include "store/util/codec.h"
#include "store/util/codes.h"
#include "store/util/exception.h"
#include "store/util/iocode.h"
#include "store/util/notifier.h"
#include "store/util/paths.h"

namespace lyro {
namespace {

// Writes the whole text at the end of the file, creating it; errno is kept on failure.
bool AppendToFile(const std::string& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < text.size()) {
        // A write may take fewer bytes than asked: after 6 of 10 bytes, done is 6 and the next
        // round sends the last 4.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Saved because close may set errno itself, and AppendTextLog builds its notice from
            // the value left here.
            const int err = errno;
            ::close(fd);
            errno = err;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return ::close(fd) == 0;
}

}  // namespace

TXMLLog::TXMLLog()
    : versionSource_([] {
          // Runs when the root element is built, not at construction, so a port installed in
          // between is still found; with none installed the version is 0.0.
          const TCallDll* dll = InstalledPort<TCallDll>();
          return dll ? dll->Api().Modtag_VersionsNummer() : 0.0;
      }) {}

TXMLLog::~TXMLLog() = default;

void TXMLLog::SetCategory(int c, bool on) {
    // Categories count from 1 and double as indexes, so a number out of range must be dropped
    // before it reaches category_.
    if (c >= 1 && c <= kCategoryCount) category_[static_cast<std::size_t>(c)] = on;
}

bool TXMLLog::Category(int c) const {
    return c >= 1 && c <= kCategoryCount && category_[static_cast<std::size_t>(c)];
}

bool TXMLLog::ApplySwitch(std::string_view param) {
    if (param == "/xml") {
        XmlAll = true;
        for (int c = 1; c <= kCategoryCount; ++c) SetCategory(c, true);
        return true;
    }
    if (param == "/txtlog") {
        TextLog = true;
        return true;
    }
    return false;
}

bool TXMLLog::IsActive() const {
    if (XmlAll) return true;
    for (int c = 1; c <= kCategoryCount; ++c)
        if (Category(c)) return true;
    return false;
}

void TXMLLog::OpenDocument() {
    if (!IsActive()) return;
    // Replaces a document that was not saved, losing its calls. The token is renewed here and
    // dropped in SaveToFile together with the document, so the two share one lifetime.
    doc_ = std::make_unique<pugi::xml_document>();
    token_ = std::make_shared<const int>(0);
}

XmlLogNode TXMLLog::AddCallNode(std::string_view name) {
    if (!IsActive() || !doc_) return {};
    // The first logged call makes the root and the version element; later calls find the root and
    // add their element last.
    pugi::xml_node root = doc_->child(kLogRootName);
    if (root.empty()) {
        pugi::xml_node decl = doc_->append_child(pugi::node_declaration);
        decl.append_attribute("version") = "1.0";
        decl.append_attribute("encoding") = "UTF-8";
        root = doc_->append_child(kLogRootName);
        pugi::xml_node info = root.append_child(kVersionsInformationName);
        XMLAddAttr(
            info, "EXE",
            std::string(kApplicationTitle) + " " + kProgramVersion + " build " + kProgramBuild);
        XMLAddAttr(info, "DLL", LogAmount(versionSource_ ? versionSource_() : 0.0));
    }
    pugi::xml_node node = root.append_child(std::string(name).c_str());
    return XmlLogNode(token_, node);
}

std::string TXMLLog::DocumentText() const {
    if (!doc_) return {};
    std::ostringstream out;
    // The no-declaration flag only stops pugixml from adding a declaration of its own; the one
    // AddCallNode put in the tree is still written.
    doc_->save(out, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

bool TXMLLog::SaveToLogFile() {
    if (!IsActive() || !doc_) return false;
    return SaveToFile(UserFileForWrite(kXmlCallLogFile));
}

bool TXMLLog::SaveToFile(const std::string& fileName) {
    if (!IsActive() || !doc_) return false;
    const std::string path = NormalizeSeparators(fileName);
    try {
        ReplaceWholeFile(path, DocumentText());
    } catch (const Exception& e) {
        // The cause in Danish; the store's own text is its internal English.
        Notify(NoticeKind::Error, "Kaldeloggen kunne ikke gemmes i filen " + path + ", fordi " +
                                      FileFailureCause(e) + ".");
        // Document and token stay in place, so a later save can try again with the same calls.
        return false;
    }
    doc_.reset();
    token_.reset();
    return true;
}

bool TXMLLog::AppendTextLog(std::string_view line) {
    const std::string path = UserFileForWrite(kTextLogFile);
    std::string text(line);
    text += '\n';
    if (AppendToFile(path, text)) {
        textLogFailed_ = false;
        return true;
    }
    // Only the first of a run of failures gives a notice, and a success rearms it: fail, fail,
    // succeed, fail notifies at the first and the fourth call.
    if (!textLogFailed_) {
        textLogFailed_ = true;
        Notify(NoticeKind::Error, "Tekstloggen " + path + " kunne ikke skrives, fordi " +
                                      IoCodeText(IoCodeFromErrno(errno, true)) +
                                      ". Beregningen fortsætter.");
    }
    return false;
}

std::string LogAmount(double value) {
    return FormatDecimals(2, value);
}

std::string LogInt(long long value) {
    return std::to_string(value);
}

pugi::xml_node XMLAddTextChild(pugi::xml_node parent, const char* name, const std::string& text) {
    pugi::xml_node child = parent.append_child(name);
    if (!text.empty()) child.text().set(text.c_str());
    return child;
}

pugi::xml_node XMLAddPersonDouble(pugi::xml_node parent, const char* name,
                                  const TPersonDouble& pair) {
    pugi::xml_node child = parent.append_child(name);
    const double p1 = pair.P1;
    const double p2 = pair.P2;
    XMLAddAttr(child, "P1", LogAmount(p1));
    XMLAddAttr(child, "P2", LogAmount(p2));
    return child;
}

// Adds without looking for the name first, so giving a node the same attribute twice leaves it
// with two.
void XMLAddAttr(pugi::xml_node node, const char* name, const std::string& value) {
    node.append_attribute(name).set_value(value.c_str());
}

}  // namespace lyro
