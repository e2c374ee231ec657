// The help pages as the program ships them (app/help): each help context of a window, menu item
// or field opens that window's own Danish page, every page is reachable, and the contents page
// names the menus as the menu bar does.
#include "app/core/helppages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "app/core/constants.h"
#include "app/core/mainmenu.h"

namespace lyro::app::test {
namespace {

namespace fs = std::filesystem;

const fs::path kHelpDir = fs::path(LYRO_SOURCE_DIR) / "app" / "help";

std::string ReadPage(const std::string& page) {
    std::ifstream in(kHelpDir / page, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The text between <tag> and </tag> ("" when missing).
std::string Element(const std::string& html, const std::string& tag) {
    const std::size_t open = html.find("<" + tag + ">");
    const std::size_t close = html.find("</" + tag + ">");
    if (open == std::string::npos || close == std::string::npos) return "";
    return html.substr(open + tag.size() + 2, close - open - tag.size() - 2);
}

std::string WithoutAccessKey(std::string caption) {
    std::erase(caption, '&');
    return caption;
}

TEST(HelpPages, EachWindowsContextsOpenItsOwnPage) {
    struct Row {
        int context;
        const char* page;
    };
    for (const Row& r :
         {Row{0, "index.html"}, Row{5000, "index.html"}, Row{777, "index.html"},
          Row{1011, "kunde.html"}, Row{1331, "kunde.html"},  // a field of the customer page
          Row{1058, "kundefiler.html"}, Row{1056, "kundefiler.html"}, Row{54200, "kundefiler.html"},
          Row{1481, "undergrupper.html"}, Row{1459, "indgangsvaerdier.html"},
          Row{1040, "stihenvisninger.html"}, Row{51000, "stihenvisninger.html"},
          Row{51300, "systemopsaetning.html"}, Row{1047, "systeminfo.html"},
          Row{11100, "opdatering.html"}, Row{1024, "udskriv.html"},
          Row{52600, "kundeliste.html"}}) {
        SCOPED_TRACE(r.context);
        EXPECT_EQ(HelpPageOf(r.context), r.page);
    }
    // Every page a context opens is shipped: Danish, with its own heading and title.
    std::map<std::string, std::string> headingOf;
    for (int context : HelpContextsWithPages()) {
        const std::string page = HelpPageOf(context);
        SCOPED_TRACE(std::to_string(context) + " " + page);
        ASSERT_TRUE(fs::is_regular_file(kHelpDir / page));
        if (headingOf.count(page)) continue;
        const std::string html = ReadPage(page);
        EXPECT_NE(html.find("<html lang=\"da\">"), std::string::npos);
        EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
        headingOf[page] = Element(html, "h1");
        EXPECT_FALSE(headingOf[page].empty());
        EXPECT_NE(Element(html, "title").find(headingOf[page]), std::string::npos);
    }
    // One page per window, not one shared page: the headings differ, and every shipped page is
    // some context's.
    std::set<std::string> headings;
    for (const auto& [page, heading] : headingOf) headings.insert(heading);
    EXPECT_EQ(headings.size(), headingOf.size());
    EXPECT_GE(headingOf.size(), 30u);
    for (const auto& entry : fs::directory_iterator(kHelpDir))
        EXPECT_TRUE(headingOf.count(entry.path().filename().string()))
            << entry.path().filename() << " is opened by no help context";
}

// Every menu item with a help context opens a page about it; only the help menu itself and
// "Hjælp til ..." open the contents.
TEST(HelpPages, EveryMenuHelpContextHasItsPage) {
    for (const MenuEntry& e : MainMenuTable()) {
        if (e.HelpContext == 0) continue;
        SCOPED_TRACE(e.Name);
        const std::string page = HelpPageOf(e.HelpContext);
        if (e.Name == "mmiHelp" || e.Name == "mmiHelpContents")
            EXPECT_EQ(page, kHelpIndex);
        else
            EXPECT_NE(page, kHelpIndex);
    }
    EXPECT_EQ(HelpPageOf(HelpTopicOf("mmiSidstenyt")), "sidstenyt.html");
}

// The contents page names each menu of the menu bar as the bar does ("Fil", never "Filer").
TEST(HelpPages, TheContentsNameTheMenusAsTheMenuBar) {
    const std::string index = ReadPage(kHelpIndex);
    for (const MenuEntry& e : MainMenuTable()) {
        // The portal menu is named by the office's web address; the developer menu is hidden.
        if (e.Kind != MenuEntryKind::Menu || !e.Parent.empty() || e.Name == "mmiPortal" ||
            e.Name == "mmiDllkald")
            continue;
        SCOPED_TRACE(e.Name);
        EXPECT_NE(index.find("<b>" + WithoutAccessKey(e.Caption) + "</b>"), std::string::npos);
    }
    EXPECT_EQ(index.find("Filer"), std::string::npos);
}

TEST(HelpPages, TheMessageWithoutABrowserNamesThePage) {
    const std::string text = HelpNotShownText("/home/a/.tavlund/help/kunde.html");
    EXPECT_NE(text.find("Hjælpen kunne ikke vises"), std::string::npos);
    EXPECT_NE(text.find("/home/a/.tavlund/help/kunde.html"), std::string::npos);
}

}  // namespace
}  // namespace lyro::app::test
