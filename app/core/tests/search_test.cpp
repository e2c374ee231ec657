#include "app/core/search.h"

#include <gtest/gtest.h>

#include "app/core/testing/fixture.h"
#include "store/settings/regini.h"
#include "store/settings/sysregi.h"

namespace lyro::app::test {
namespace {

class SearchTest : public CoreTest {
  protected:
    SearchTest() {
        WriteStrToRegDB(0, RegDBAppKey("Support"), "PortalHost", "portal.example");
        search.ProgramId = 4;
        search.Aargang = 2009;
        search.Version = "1.20";
    }
    TSearchTavlund search;
};

// A term of words with "&" and the perspective Zira: the term percent-encoded, then the
// filter, the sources, the program and the Windows version the portal asks for.
TEST_F(SearchTest, TermAndPerspectiveFromTheDialog) {
    int dialogs = 0;
    const SearchDialog dialog = [&](SearchDialogValues& v, int help) {
        ++dialogs;
        EXPECT_EQ(help, 60000);
        EXPECT_EQ(v.Soegeord, "Indtast søgeord");
        v.Soegeord = " aktie & skat ";
        v.Perspective = TPerspective::perspectiveSkat;
        return true;
    };
    search.HelpContext = 60000;
    EXPECT_TRUE(search.Execute(dialog));
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(launcher.urls,
              std::vector<std::string>{
                  "http://portal.example/contentredirect.aspx?action=search"
                  "&searchvalue=aktie%20%26%20skat&searchfilter=perspective01&extSource=True"
                  "&programId=4&aargang=2009&ver=1.20&mami=0.0"});
}

TEST_F(SearchTest, DefaultTermAndAllAreasLeaveBothOut) {
    const SearchDialog dialog = [](SearchDialogValues& v, int) {
        v.EkskluderEksterne = true;
        return true;
    };
    search.UseAlternativeSearchPage = true;
    search.Version = " ";
    EXPECT_TRUE(search.Execute(dialog));
    EXPECT_EQ(search.ValgtSoegeord, "");
    EXPECT_EQ(launcher.urls.at(0),
              "http://portal.example/Soegeresultat.aspx?searchaction=search"
              "&extSource=False&programId=4&aargang=2009&mami=0.0");
}

TEST_F(SearchTest, PresetTermSearchesWithoutDialogAndCancelSearchesNothing) {
    EXPECT_FALSE(search.Execute([](SearchDialogValues&, int) { return false; }));
    EXPECT_TRUE(launcher.urls.empty());
    search.Soegeord = "udbytte";
    EXPECT_TRUE(search.Execute([](SearchDialogValues&, int) -> bool {
        ADD_FAILURE() << "no dialog for a preset term";
        return false;
    }));
    EXPECT_EQ(search.ValgtSoegeord, "udbytte");
    EXPECT_NE(launcher.urls.at(0).find("&searchvalue=udbytte&extSource=True"), std::string::npos);
    EXPECT_EQ(PercentEncode("æø/a-b_c.d~"), "%C3%A6%C3%B8%2Fa-b_c.d~");
    EXPECT_STREQ(PerspectiveText(TPerspective::perspectiveJura), "Generel jura");
}

// An office that has named no portal gets no dialog and no address like "http:///...".
TEST_F(SearchTest, NoPortalHostSearchesNothing) {
    for (const char* host : {"", "  "}) {
        WriteStrToRegDB(0, RegDBAppKey("Support"), "PortalHost", host);
        int dialogs = 0;
        EXPECT_FALSE(search.Execute([&](SearchDialogValues&, int) { return ++dialogs > 0; }));
        search.Soegeord = "udbytte";
        EXPECT_FALSE(search.Execute());
        search.Soegeord = kDefaultSearchTerm;
        EXPECT_EQ(dialogs, 0) << "host '" << host << "'";
    }
    EXPECT_TRUE(launcher.urls.empty());
}

}  // namespace
}  // namespace lyro::app::test

#include "app/core/support.h"
#include "store/settings/sysini.h"

namespace lyro::app::test {
namespace {

class SupportTest : public CoreTest {};

// The contact details (the telephone too) and the version host are empty until the office
// sets them, in the registry or in the program's INI file.
TEST_F(SupportTest, ConstantsAndTheirSettings) {
    EXPECT_EQ(SupportMail(), "");
    EXPECT_EQ(WebAddress(), "");
    EXPECT_EQ(PortalHost(), "");
    EXPECT_EQ(CompanyName(), "");
    EXPECT_EQ(VersionCheckHost(), "");
    EXPECT_EQ(SupportPhone(), "");
    WriteIniStr("ZUZAZ09.ini", "Support", "Mail", "support@kontor.dk");
    WriteStrToRegDB(0, RegDBAppKey("Support"), "VersionHost", "versions.kontor.dk");
    EXPECT_EQ(SupportMail(), "support@kontor.dk");
    EXPECT_EQ(VersionCheckHost(), "versions.kontor.dk");
}

}  // namespace
}  // namespace lyro::app::test
