#pragma once
// The portal search: a search term, an area and the program's identity make a query on the
// maker's knowledge portal, which is opened in the user's browser. The dialog that asks for
// the term is the window layer's; here it is a function.
#include <functional>
#include <string>

namespace lyro::app {

enum class TPerspective {
    perspectiveAlt = 0,
    perspectiveSkat = 1,
    perspectiveMoms = 2,
    perspectiveRegnskab = 3,
    perspectiveJura = 4
};

// The texts of the search dialog's list, in the perspectives' order.
const char* PerspectiveText(TPerspective perspective);

inline constexpr const char* kDefaultSearchTerm = "Indtast søgeord";

// What the search dialog edits.
struct SearchDialogValues {
    TPerspective Perspective = TPerspective::perspectiveAlt;
    std::string Soegeord = kDefaultSearchTerm;
    bool EkskluderEksterne = false;
};
// The dialog: true on OK with the values filled in.
using SearchDialog = std::function<bool(SearchDialogValues& values, int helpContext)>;

class TSearchTavlund {
  public:
    TPerspective Perspective = TPerspective::perspectiveAlt;
    std::string Soegeord = kDefaultSearchTerm;
    std::string ValgtSoegeord;
    bool EkskluderEksterne = false;
    int HelpContext = 0;
    int ProgramId = 0;
    int Aargang = 0;
    std::string Version;
    bool UseAlternativeSearchPage = false;

    // With a preset term the search starts at once; otherwise only OK of the dialog starts
    // it. The address is opened through the URL launcher; true when a search was started.
    // Without a portal host nothing is asked or opened and the result is false.
    bool Execute(const SearchDialog& dialog = nullptr);
    // The query of the current values (the term percent-encoded).
    std::string Query() const;
    // "http://" + the portal host + the search page + the query.
    std::string Url() const;
};

// A text percent-encoded for a URL query (everything but letters, digits and "-_.~").
std::string PercentEncode(const std::string& text);

}  // namespace lyro::app
