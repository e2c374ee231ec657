#pragma once
// Two developer views as text trees, for the main window's tree view: what the last save of
// the open customer handed to the sibling programs (the tax-program and NQ transfer blocks read
// back from the customer file), and how the customer's share limits are built.
#include <functional>
#include <string>
#include <vector>

namespace lyro {

class TCallDll;
class TKunde;

// One line of a text tree with the lines below it.
struct TTextNode {
    std::string Text;
    std::vector<TTextNode> Children;
    // Appends a child line and returns it.
    TTextNode& Add(std::string text);
};

// The view's amount text: two decimals, "," as decimal separator, no thousands separator.
std::string ViewAmount(double value);

// The message the window shows when the transfer-field view fails.
inline constexpr const char* kTransferFieldsError =
    "Der er sket en fejl! Prøv at gemme filen før du ønsker at få vist Zira og NQ felter.";

struct TTransferFieldsTree {
    std::vector<TTextNode> Roots;
    // kTransferFieldsError when a step failed; the roots then hold what was added before.
    std::string Error;
};

// Runs the limit check for the customer through the wrapper (nullptr: none; its own failures
// are reported by it), then saves the customer through `saveCustomer` (the Save command, which
// writes both transfer blocks) and reads both blocks of the run context's customer file back: the
// root "Felter til LY:Zira (dll: _BeregnOverfoerNQSkat)" with one line per tax-form field, then the
// roots "Aktier", "Obligationer" and "Investeringsbeviser" with one node per NQ record. A missing
// or refused block adds nothing. Any exception after the limit check ends the view with Error set.
TTransferFieldsTree ShowTransferFieldsTree(TCallDll* dll, TKunde& kunde,
                                           const std::function<void()>& saveCustomer);

// The customer's share limits: counts of persons, dates and shares, then person 1's shares with
// the price of each limit. Counts that need a person or a share are left out when there is
// none.
TTextNode ShowAktieGraenserTree(const TKunde& kunde);

}  // namespace lyro
