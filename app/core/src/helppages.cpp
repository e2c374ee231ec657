// The help contexts of the program's windows, menu items and fields, each with its window's
// page in the help folder (app/help, installed beside the program).
#include "app/core/helppages.h"

#include <map>

#include "app/core/constants.h"

namespace lyro::app {
namespace {

struct PageContexts {
    const char* Page;
    std::vector<int> Contexts;
};

// One row per page: the page and every context that opens it.
const std::vector<PageContexts>& Table() {
    static const std::vector<PageContexts> table = {
        // The contents: the help menu, "Hjælp til ...", the tree and the start dialog.
        {"index.html", {1029, 5000}},
        // The main window's menus and the movement commands of Redigér.
        {"hovedvindue.html", {1017, 1027, 1030, 1039, 1053, 1055, 1311, 1352, 1386, 1393}},
        // Ny, Åbn, Luk, Gem, Gem som, "Indtast kundenummer..." and "Gem kunde".
        {"kundefiler.html", {1056, 1058, 1343, 1344, 1369, 1381, 54200}},
        // The customer page and its fields.
        {"kunde.html", {1011, 1301, 1325, 1329, 1330, 1331, 1371, 1382, 1399, 1404, 1431, 1438}},
        // The share purchase/sale panel (the help key of its grid and the Redigér menu's
        // "Aktier"), its form and fields (share type, movement type ...).
        {"aktier.html", {1014, 1313, 1322, 1326, 1348, 1362, 1396, 1417}},
        {"obligationer.html", {1015, 1351, 1365, 1375, 1410, 1419}},
        // The movement dialogs' fields.
        {"bevaegelse.html", {1328, 1332, 1338, 1360, 1379, 1409, 14555}},
        // A paper's master data: share and bond dialogs, ISIN, name, currency, interest.
        {"papir.html", {1355, 1372, 1387, 1400, 1402, 1418, 1422, 1488}},
        {"aarlige.html", {1413, 1416}},
        {"udbytte.html", {1440}},
        {"kurser.html", {1050, 1051, 1061, 1432, 1433}},
        // The prices of the modified mark-to-market principle.
        {"modifkurser.html", {kModifiedPricesHelpContext}},
        {"indgangsvaerdier.html", {1459}},
        // The results windows and the sale simulation.
        {"avance.html", {1018, 1019, 1022}},
        // Exchange, split and partial sale (with the partial sale's percentage, new ISIN and
        // new name).
        {"aendringer.html", {1466, 1474, 1475, 1482, 1487}},
        {"vurderingsprincip.html", {1480}},
        // The subgroup editor and the subgroup choices.
        {"undergrupper.html", {1481, 1483}},
        // The report selection, its fields, the report windows and the preview.
        {"udskriv.html", {1024, 1026, 1063, 1064, 1472, 1485, 91200}},
        {"sidehoved.html", {4500, 4511, 4512, 4514, 4524, 4525, 4550}},
        {"printervalg.html", {1025}},
        {"systemopsaetning.html", {51300}},
        // Stihenvisninger, the path dialog, the check of old paths and the folder chooser.
        {"stihenvisninger.html", {1040, 51000, 53730, 91600}},
        // "Opstart" and its fields, the operator dialog and the operator list.
        {"brugere.html", {200, 1041, 1045, 51500, 51600, 51601}},
        // The customer list, the archive list and their dialogs.
        {"kundeliste.html", {52600, 52610, 53211, 56200, 56301, 56400}},
        {"loebenummer.html", {1062, 54300, 54400, 54500}},
        {"overfoersel.html", {650, 10100}},
        {"systeminfo.html", {1000, 1047}},
        {"fejlrapport.html", {1340}},
        {"opdatering.html", {11100}},
        // "Sidste nyt" (topic 1451, item 1450), the about box (1451) and its menu item.
        {"sidstenyt.html", {1059, 1450, 1451}},
        {"support.html", {1397}},
        {"faq.html", {1001}},
        {"skat.html", {53210}},
        {"soeg.html", {60000}},
    };
    return table;
}

const std::map<int, const char*>& ByContext() {
    static const std::map<int, const char*> byContext = [] {
        std::map<int, const char*> m;
        for (const PageContexts& row : Table())
            for (int context : row.Contexts) m.emplace(context, row.Page);
        return m;
    }();
    return byContext;
}

}  // namespace

std::string HelpPageOf(int helpContext) {
    const auto it = ByContext().find(helpContext);
    return it == ByContext().end() ? kHelpIndex : it->second;
}

bool HasHelpPage(int helpContext) {
    return ByContext().count(helpContext) != 0;
}

std::vector<int> HelpContextsWithPages() {
    std::vector<int> contexts;
    for (const auto& [context, page] : ByContext()) contexts.push_back(context);
    return contexts;
}

std::string HelpNotShownText(const std::string& file) {
    return "Hjælpen kunne ikke vises, fordi der ikke er fundet et program (en webbrowser), som kan "
           "åbne hjælpesiden.\r\nSiden kan åbnes i en webbrowser:\r\n" +
           file;
}

}  // namespace lyro::app
