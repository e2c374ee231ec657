#pragma once
// Which help page a help context opens: every window, menu item and field carries a fixed help
// context, and the contexts of one window share that window's page in the help folder
// ("kunde.html" for the customer page and its fields). A context no page is made for opens
// the contents page.
#include <string>
#include <vector>

namespace lyro::app {

// The window of the prices of the modified mark-to-market principle.
inline constexpr int kModifiedPricesHelpContext = 1452;

// The page of a help context ("index.html" for 0 and for a context without a page).
std::string HelpPageOf(int helpContext);
// Whether a page is made for a help context (the contents' own contexts included).
bool HasHelpPage(int helpContext);
// Every help context that has a page of its own, in ascending order.
std::vector<int> HelpContextsWithPages();
// The text shown when no program could open a help page: names the page's file.
std::string HelpNotShownText(const std::string& file);

}  // namespace lyro::app
