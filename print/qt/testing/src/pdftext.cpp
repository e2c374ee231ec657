// Reading PDF files back with poppler's command-line tools.
#include "print/qt/testing/pdftext.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "store/testing/numbers.h"

namespace lyro::testing {

QString RunTool(const QString& program, const QStringList& args) {
    // The tools write numbers and their own words by the locale: the readers here expect the
    // C locale's decimal point, whatever the user's locale is.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL outranks LANG and the other LC_ variables, so setting this one is enough.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    QProcess p;
    p.setProcessEnvironment(environment);
    p.start(program, args);
    // A program that cannot be started ends the wait early, and the output read below is then
    // empty.
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

namespace {

[[noreturn]] void Unreadable(const QString& file, const std::string& why) {
    throw std::runtime_error("the page reader cannot read " + file.toStdString() + ": " + why);
}

// A file's objects by number through its one classic cross-reference table.
class PdfObjects {
  public:
    PdfObjects(const QString& file, std::string pdf) : file_(file), pdf_(std::move(pdf)) {
        // The last startxref of the file counts. Its word is 9 letters long, and strtoul skips the
        // line break before the byte offset that follows.
        const std::size_t start = pdf_.rfind("startxref");
        if (start == std::string::npos) Fail("no startxref");
        std::size_t at = std::strtoul(pdf_.c_str() + start + 9, nullptr, 10);
        // An offset to a cross-reference stream lands on an object number instead of the word
        // xref.
        if (pdf_.compare(at, 4, "xref") != 0) Fail("no plain cross-reference table");
        at += 4;
        // Subsections of "first count" and count entries of 20 bytes each, up to the trailer.
        for (;;) {
            at = pdf_.find_first_not_of(" \r\n", at);
            if (at == std::string::npos) Fail("the cross-reference table has no end");
            if (pdf_.compare(at, 7, "trailer") == 0) break;
            char* end = nullptr;
            // A header "0 3" gives first 0 and count 3, and at then moves to the first entry. The
            // size check comes before the loop, since the loop indexes the text directly.
            const unsigned long first = std::strtoul(pdf_.c_str() + at, &end, 10);
            const unsigned long count = std::strtoul(end, &end, 10);
            at = pdf_.find_first_not_of(" \r\n", static_cast<std::size_t>(end - pdf_.c_str()));
            if (at == std::string::npos || at + count * 20 > pdf_.size())
                Fail("a cut cross-reference table");
            for (unsigned long i = 0; i < count; ++i, at += 20)
                if (pdf_[at + 17] == 'n')
                    offsets_[first + i] = std::strtoul(pdf_.c_str() + at, nullptr, 10);
        }
        // Kept from the word trailer to the first ">>", which is where the two checks below and
        // the search for /Root look.
        trailer_ = pdf_.substr(at, pdf_.find(">>", at) + 2 - at);
        if (trailer_.find("/Prev") != std::string::npos) Fail("an update section");
        if (trailer_.find("/Encrypt") != std::string::npos) Fail("encryption");
        // Objects packed in an object stream have no byte offset of their own, which the lookup in
        // Object depends on.
        if (pdf_.find("/ObjStm") != std::string::npos) Fail("compressed objects");
    }

    const std::string& Trailer() const { return trailer_; }

    // The text of object n from its number up to its stream or its end.
    std::string Object(unsigned long n) const {
        const auto it = offsets_.find(n);
        if (it == offsets_.end()) Fail("no object " + std::to_string(n));
        // Object 12 must read "12 0 obj" exactly at its offset; generation 0 is required here as
        // in Reference.
        const std::string head = std::to_string(n) + " 0 obj";
        if (pdf_.compare(it->second, head.size(), head) != 0)
            Fail("object " + std::to_string(n) + " is not where the table says");
        // npos is the largest value of its type, so when only one of the words is found min picks
        // that one, and npos is left only when both are missing.
        const std::size_t end =
            std::min(pdf_.find("endobj", it->second), pdf_.find("stream", it->second));
        if (end == std::string::npos) Fail("object " + std::to_string(n) + " has no end");
        return pdf_.substr(it->second + head.size(), end - it->second - head.size());
    }

    // The object a key of the text refers to ("/Pages 2 0 R").
    unsigned long Reference(const std::string& text, const std::string& key) const {
        std::smatch m;
        if (!std::regex_search(text, m, std::regex(key + "\\s+(\\d+)\\s+0\\s+R")))
            Fail("no " + key + " in " + text);
        return std::stoul(m[1]);
    }

    [[noreturn]] void Fail(const std::string& why) const { Unreadable(file_, why); }

  private:
    QString file_;
    std::string pdf_;
    std::map<unsigned long, std::size_t> offsets_;
    std::string trailer_;
};

bool Has(const std::string& text, const char* pattern) {
    return std::regex_search(text, std::regex(pattern));
}

// Adds the pages under a node of the page tree, in order; their number.
std::size_t AddPages(const PdfObjects& objects, unsigned long node, int depth,
                     std::vector<PdfPageSize>& pages) {
    // The root has depth 0. The limit also ends the recursion when a node names itself or a parent
    // among its kids.
    if (depth > 32) objects.Fail("a page tree deeper than 32");
    const std::string dict = objects.Object(node);
    // Anything a page could inherit or turn it by is not read here.
    if (Has(dict, "/(CropBox|Rotate|UserUnit)\\b")) objects.Fail("a crop box or rotation");
    if (Has(dict, "/Type\\s*/Pages\\b")) {
        // Pages below could take their size from a box here, while sizes are read only from the
        // pages themselves.
        if (Has(dict, "/MediaBox\\b")) objects.Fail("a media box on the page tree");
        std::smatch kids, count;
        if (!std::regex_search(dict, kids, std::regex("/Kids\\s*\\[([^\\]]*)\\]")) ||
            !std::regex_search(dict, count, std::regex("/Count\\s+(\\d+)")))
            objects.Fail("a page tree node without its kids or count");
        std::size_t added = 0;
        // The iterator keeps pointing into the string and the pattern, so both need names that
        // outlive the loop. A list "3 0 R 4 0 R" visits object 3 with all its pages before object
        // 4, which keeps the page order.
        const std::string list = kids[1];
        const std::regex ref("(\\d+)\\s+0\\s+R");
        for (auto it = std::sregex_iterator(list.begin(), list.end(), ref);
             it != std::sregex_iterator(); ++it)
            added += AddPages(objects, std::stoul((*it)[1]), depth + 1, pages);
        // /Count is the number of pages below the node, not of its direct kids: two kids holding 2
        // and 3 pages need a count of 5.
        if (added != std::stoul(count[1]))
            objects.Fail("the page tree counts " + count[1].str() + " pages and holds " +
                         std::to_string(added));
        return added;
    }
    // The word boundary keeps /Page from matching the start of /Pages.
    if (!Has(dict, "/Type\\s*/Page\\b")) objects.Fail("a page tree kid that is no page");
    const std::string number = "\\s*(-?[0-9.]+)";
    std::smatch box;
    if (!std::regex_search(
            dict, box,
            std::regex("/MediaBox\\s*\\[" + number + number + number + number + "\\s*\\]")))
        objects.Fail("a page without its own media box");
    // box[0] is the whole match, so 1 to 4 are left, bottom, right and top. [0 0 595 842] gives
    // 595 by 842, and [-10 0 585 842] gives the same width.
    const auto at = [&](int i) { return NumberFromText(box[i].str()); };
    pages.push_back({at(3) - at(1), at(4) - at(2)});
    return 1;
}

}  // namespace

std::vector<PdfPageSize> PdfPageSizes(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const PdfObjects objects(file, f.readAll().toStdString());
    // The way to the pages goes from the trailer's /Root to the catalog, and from its /Pages to
    // the top node of the tree.
    const unsigned long root = objects.Reference(objects.Trailer(), "/Root");
    std::vector<PdfPageSize> pages;
    AddPages(objects, objects.Reference(objects.Object(root), "/Pages"), 0, pages);
    return pages;
}

std::vector<PdfPageSize> PdfInfoPageSizes(const QString& file) {
    // Given a page range, pdfinfo prints one "Page 1 size:" line for each page, the form the
    // pattern matches; without one it prints a single "Page size:" line. The high last page is cut
    // to the pages there are.
    const std::string info = RunTool("pdfinfo", {"-f", "1", "-l", "100000", file}).toStdString();
    std::vector<PdfPageSize> pages;
    const std::regex size("Page\\s+\\d+ size:\\s+([0-9.]+) x ([0-9.]+) pts");
    for (auto it = std::sregex_iterator(info.begin(), info.end(), size);
         it != std::sregex_iterator(); ++it)
        pages.push_back({NumberFromText((*it)[1].str()), NumberFromText((*it)[2].str())});
    return pages;
}

int PdfPageCount(const QString& file) {
    // A file that PdfPageSizes refuses raises its exception through here instead of giving a
    // count.
    return static_cast<int>(PdfPageSizes(file).size());
}

bool PdfIsLandscape(const QString& file) {
    const std::vector<PdfPageSize> pages = PdfPageSizes(file);
    // The test for empty must come first, as pages[0] needs a page. A square page is not
    // landscape.
    return !pages.empty() && pages[0].width > pages[0].height;
}

std::string PdfPageText(const QString& file, int page, bool layout) {
    QStringList args;
    if (layout) args << "-layout";
    // First and last page are the same number, and the closing "-" sends the text to standard
    // output instead of a text file.
    args << "-f" << QString::number(page) << "-l" << QString::number(page) << file << "-";
    return RunTool("pdftotext", args).toStdString();
}

std::vector<std::string> PdfPageTexts(const QString& file, bool layout) {
    // The tool ends each page's text with a form feed, alone or over a range of pages alike,
    // and writes none inside a page.
    const std::string all = PdfText(file, layout);
    std::vector<std::string> pages;
    for (std::size_t begin = 0; begin < all.size();) {
        const std::size_t feed = all.find('\f', begin);
        // The feed stays with its page: "A\fB\f" gives "A\f" and "B\f" and no empty third entry,
        // and a blank page keeps its place as "\f". Text after the last feed, if there is some,
        // becomes a page of its own.
        const std::size_t end = feed == std::string::npos ? all.size() : feed + 1;
        pages.push_back(all.substr(begin, end - begin));
        begin = end;
    }
    return pages;
}

std::string PdfText(const QString& file, bool layout) {
    QStringList args;
    if (layout) args << "-layout";
    args << file << "-";
    return RunTool("pdftotext", args).toStdString();
}

std::vector<std::vector<PdfWord>> PdfWords(const QString& file) {
    const std::string html = RunTool("pdftotext", {"-bbox", file, "-"}).toStdString();
    std::vector<std::vector<PdfWord>> pages;
    // One pattern for both tags lets a single pass meet pages and words in the order of the
    // output. For a "<page " match the five groups are empty.
    const std::regex tag(
        "<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
        "yMax=\"([0-9.]+)\">([^<]*)</word>");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), tag);
         it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        if (m[0].str() == "<page ") {
            // A page without words still gets its entry, so index 0 stays page 1.
            pages.emplace_back();
        } else if (!pages.empty()) {
            pages.back().push_back({m[5], NumberFromText(m[1].str()), NumberFromText(m[2].str()),
                                    NumberFromText(m[3].str()), NumberFromText(m[4].str())});
        }
    }
    return pages;
}

std::vector<std::string> PdfStreams(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray pdf = f.readAll();
    std::vector<std::string> out;
    for (qsizetype at = pdf.indexOf("stream\n"); at >= 0; at = pdf.indexOf("stream\n", at)) {
        // 7 is the length of "stream" and its line break.
        const qsizetype begin = at + 7;
        const qsizetype end = pdf.indexOf("endstream", begin);
        if (end < 0) break;
        const QByteArray raw = pdf.mid(begin, end - begin);
        // The nearest " obj" before the stream starts its own object, so another object's filter
        // is not mistaken for this one's.
        const qsizetype dict = pdf.lastIndexOf(" obj", at);
        if (pdf.mid(dict, at - dict).contains("/FlateDecode")) {
            // qUncompress takes the expected size first; a generous one.
            const QByteArray plain = qUncompress(QByteArray::fromHex("01000000") + raw);
            out.push_back(plain.toStdString());
        } else {
            out.push_back(raw.toStdString());
        }
        // Moves past the 9 letters of endstream; otherwise the search would find the "stream" at
        // the end of that word and take it for a new stream.
        at = end + 9;
    }
    return out;
}

std::vector<std::string> PdfMarks(const std::string& stream) {
    std::vector<std::string> marks;
    std::vector<std::string> operands;
    // Per q level: the transforms set and the fill colour.
    struct State {
        std::string transforms;
        std::string colour;
    };
    // The bottom state is there from the start, and a Q without its q leaves it, so back() has a
    // state to return.
    std::vector<State> states(1);
    std::string font, textMatrix;
    double x = 0, y = 0;
    std::istringstream in(stream);
    std::string token;
    const auto joined = [&] {
        std::string s;
        for (const std::string& o : operands) s += (s.empty() ? "" : " ") + o;
        return s;
    };
    while (in >> token) {
        const char c = token[0];
        // Operands come before their operator, so they are gathered until a token starts with
        // something else. Names, hexadecimal strings and numbers count as operands.
        if (c == '/' || c == '<' || c == '-' || c == '.' || (c >= '0' && c <= '9')) {
            operands.push_back(token);
            continue;
        }
        if (token == "q") {
            // The copy takes on the transforms and colour in force; changes made to it vanish with
            // the matching Q.
            states.push_back(states.back());
        } else if (token == "Q") {
            if (states.size() > 1) states.pop_back();
        } else if (token == "cm") {
            // Matrices are strung together as text, not multiplied, so two streams reaching the
            // same place through different matrices give different marks.
            states.back().transforms += "[" + joined() + "]";
        } else if (token == "scn" || token == "rg" || token == "g") {
            states.back().colour = joined();
        } else if (token == "Tf" && !operands.empty()) {
            font = joined();
        } else if (token == "Tm" || token == "BT") {
            // BT clears the matrix and Tm sets it; both start the sum of moves again from 0.
            textMatrix = token == "Tm" ? joined() : "";
            x = y = 0;
        } else if (token == "Td" && operands.size() == 2) {
            // Moves add up: "10 5 Td" and then "3 0 Td" put the next glyph at 13 5.
            x += NumberFromText(operands[0]);
            y += NumberFromText(operands[1]);
        } else if (token == "Tj" && !operands.empty()) {
            // Showing a glyph leaves x and y as they are; its width is not added.
            const std::string at = GeneralText(x, 17) + " " + GeneralText(y, 17);
            marks.push_back("glyph " + font + " " + operands.back() + " at " + at + " in " +
                            states.back().colour + " under " + states.back().transforms + " text " +
                            textMatrix);
        } else if (token == "f" || token == "f*" || token == "S") {
            marks.push_back(token == "S" ? "stroke" : "fill");
        } else if (token == "W" || token == "W*") {
            marks.push_back("clip");
        }
        // Cleared after operators that leave no mark too, so the numbers of a line width or a
        // rectangle do not end up with the next operator.
        operands.clear();
    }
    return marks;
}

}  // namespace lyro::testing
