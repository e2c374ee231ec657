// The customer list's customer commands: their table of questions and texts and the menu's
// dispatch over the marked rows. The commands are in archivefetch.cpp and customerdelete.cpp,
// their shared steps in listcommand.cpp, the settling of a command that is gone in
// marksettle.cpp. The archive list's mark OptOpr ("@@@" while a command copies, then the operator
// who fetched) keeps two operators apart; the ".LCK" files keep a customer that is open elsewhere
// from being moved or deleted. While a mark stands, a record beside the command's lock (".MRK")
// says what it replaced and what each copy replaces, so the next command can settle a command
// that is gone for the user who ran it.
#include "app/core/customerarchive.h"

#include <optional>
#include <string>
#include <vector>

#include "app/core/customerlist.h"
#include "app/core/src/listcommand.h"
#include "store/util/danish.h"

namespace lyro::app {

namespace {

// FillQuestion fills each "%s" from left to right, so the values a caller gives ShowQuestion must
// stand in the order of the text. kQDeleteYear, for instance, takes the name and then the year
// twice, as ConfirmDelete passes them. Changing the order of the words in a text means changing
// its callers too. The rows are found by number, so their own order is free, but a number used
// twice would hide the later row.
const ArchiveQuestion kQuestions[] = {
    {kQOverwriteOwn,
     "Kunde med ID %s er tidligere hentet i arkivet af dig selv,\rd. %s klokken %s. Ønsker du at "
     "overskrive den eksisterende kunde i arkivet?%s",
     TMsgDlgType::mtInformation, mbYesNo},
    {kQFetchedByOther,
     "Kunden med ID %s findes i arkivet, men er tidligere hentet af %s og er derfor "
     "optaget.\rKunden blev hentet d. %s  klokken %s .",
     TMsgDlgType::mtInformation, mbOK},
    {kQNotOverwritable,
     "Kunden med ID %s findes i arkivet, men kan ikke overskrives.\rØnskes dette, skal den "
     "først slettes i arkivet.",
     TMsgDlgType::mtInformation, mbOK},
    {kQFetchedBySelf,
     "Kunde ID %s er tidligere hentet af dig selv, og kan derfor ikke hentes fra "
     "arkivet.\rKunden blev hentet %s\rDu skal frigive kunden i arkivet før du kan hente.",
     TMsgDlgType::mtInformation, mbOK},
    {kQInUse,
     "Kunde ID %s benyttes af %s og kan derfor ikke hentes fra arkivet.\rKunden har været "
     "optaget siden %s",
     TMsgDlgType::mtInformation, mbOK},
    {kQUnknownMark,
     "Kunde ID %s står som optaget af en arkivering eller hentning, som ikke blev færdig "
     "(mærket er sat %s), og det kan ikke ses, hvem den var for, eller hvor langt den "
     "nåede.\rArkivet har %s.\rDit dataområde %s har %s.%s\rSkal kunden blive stående som "
     "optaget? Vælger du Ja, bevares alle udgaver, intet ændres, og kunden %s ikke. Vælger du "
     "Nej, %s",
     TMsgDlgType::mtConfirmation, mbYesNo | mbSafeYes},
    {kQMarkUnproved,
     "Kunde ID %s blev ikke færdig med at blive %s af %s (mærket er sat %s), og dennes "
     "dataområde %s %s.\rArkivet har %s.\rDit dataområde %s har %s.\rSkal kunden blive stående "
     "som optaget? Vælger du Ja, bevares alle udgaver, intet ændres, og kunden %s ikke; findes "
     "det dataområde, kommandoen arbejdede i, endnu, kan %s afslutte den derfra. Vælger du Nej, "
     "%s",
     TMsgDlgType::mtConfirmation, mbYesNo | mbSafeYes},
    {kQMarkInDoubt,
     "Kunde ID %s blev ikke færdig med at blive hentet af %s (mærket er sat %s), og det kan ikke "
     "ses, om %s er den hentede udgave rettet bagefter eller en anden udgave (filen er hverken "
     "den, der lå der før hentningen, eller den hentede, eller den kan ikke læses).\rArkivet har "
     "%s.\rDataområdet %s har %s.%s\rSkal "
     "kunden blive stående som optaget? Vælger du Ja, bevares alle udgaver, intet ændres, og "
     "kunden %s ikke. Vælger du Nej, %s med udgaven i dataområdet (filer, som mangler dér, "
     "hentes), intet overskrives, og arkivets udgave bevares i arkivet%s.%s",
     TMsgDlgType::mtConfirmation, mbYesNo | mbSafeYes},
    {kQHandedOn,
     "Kunde ID %s: %s; kunden er siden frigivet i arkivet.\rDit dataområde %s har din udgave "
     "(%s), som arkivet ikke har.\rArkivet har %s.\rSkal din udgave være kundens igen? Vælger du "
     "Ja, står kunden som hentet af dig med din udgave, og arkivets udgave bevares i arkivet%s.%s "
     "Vælger du Nej, ændres intet her, din udgave bliver liggende i dit dataområde, og %s.",
     TMsgDlgType::mtConfirmation, mbYesNo},
    {kQHandedOnHeld,
     "Kunde ID %s: %s; nu står den som hentet af %s.\rDit dataområde %s har din udgave (%s), "
     "som arkivet ikke har; den bliver ikke ændret. Når %s har frigivet kunden, tilbyder din "
     "næste kommando at gøre din udgave til kundens igen.\r%s",
     TMsgDlgType::mtInformation, mbOK},
    {kQCommandBusy,
     "Kunde ID %s er optaget af %s, som er i gang med at arkivere, hente eller slette kunden."
     "\rPrøv igen om lidt.",
     TMsgDlgType::mtWarning, mbOK},
    {kQFetchOpenElsewhere,
     "Kunde ID %s er åbnet af %s og kan derfor ikke hentes fra arkivet.\rDen lokale kundefil "
     "er ikke ændret.",
     TMsgDlgType::mtWarning, mbOK},
    {kQArchiveOpenElsewhere,
     "Kunde ID %s er åbnet af %s og kan derfor ikke arkiveres.\rKundens filer er ikke ændret.",
     TMsgDlgType::mtWarning, mbOK},
    {kQOverwriteLocal,
     "Kunde ID %s findes i forvejen i den lokale kundeliste - ønskes kunden overskrevet?%s",
     TMsgDlgType::mtInformation, mbYesNo},
    {kQDeleteAll,
     "Ønsker du at slette kunde \"%s\"?\r(Dette vil slette kundefilen for alle år i LY:Zira og "
     "LY:Duderuvavo)",
     TMsgDlgType::mtInformation, mbYesNo},
    {kQDeletePermanent, "Dette vil slette kunden PERMANENT fra arkivet. Fortsæt?",
     TMsgDlgType::mtInformation, mbYesNo},
    {kQDeleteYear,
     "Ønsker du at slette kunde \"%s\"?\r(Dette vil slette kundefilen i LY:Zira %s og "
     "LY:Duderuvavo %s)",
     TMsgDlgType::mtInformation, mbYesNo},
    {kQDeleteRunNumbers,
     "Ønsker du at slette kunde \"%s\"?\r(Dette vil slette løbenummeret i LY:Zira %s og "
     "LY:Duderuvavo %s)",
     TMsgDlgType::mtInformation, mbYesNo},
    {kQCannotDelete, "Kunden %s er hentet af %s og kan derfor ikke slettes", TMsgDlgType::mtError,
     mbOK},
    {kQCannotRelease, "Kunden %s er hentet af %s og kan derfor ikke frigives", TMsgDlgType::mtError,
     mbOK},
    {kQDeleted, "%s er nu slettet!", TMsgDlgType::mtInformation, mbOK},
    {kQNoDataFile, "Datafil til %s er ikke fundet. Data er derfor ikke slettet!",
     TMsgDlgType::mtInformation, mbOK},
    {kQLocked, "Filen %s er låst af %s og kan ikke slettes!", TMsgDlgType::mtInformation, mbOK},
    {kQDeletedYear, "%s er nu slettet i indeværende år!", TMsgDlgType::mtInformation, mbOK},
    {kQDeletedRunNumbers, "Visse løbenumre for '%s' er nu slettet i indeværende år!",
     TMsgDlgType::mtInformation, mbOK},
};

}  // namespace

// The pointer leads into the constant table, so it stays valid and must not be freed. An unknown
// number gives null, which ShowQuestion answers with mrCancel.
const ArchiveQuestion* FindArchiveQuestion(int number) {
    for (const ArchiveQuestion& q : kQuestions)
        if (q.Number == number) return &q;
    return nullptr;
}

// The text is read once and the values are never searched, so a customer name that itself holds
// "%s" is shown as it is. Missing values leave their places empty and surplus ones are ignored:
// "%s af %s" with only "12" gives "12 af ".
std::string FillQuestion(const std::string& text, const std::vector<std::string>& values) {
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The length test keeps a "%" at the very end from reading past the text. A "%" not
        // followed by "s" is copied like any other character.
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 's') {
            if (next < values.size()) out += values[next];
            ++next;
            // This step and the loop's own together pass both characters of "%s"; without it the
            // "s" would be copied after the value.
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The text for all years names no year and returns at once. The other two carry "xx" wherever the
// year belongs, and an unknown choice gives an empty text.
std::string DeleteChoiceText(int choice, const std::string& yearText) {
    std::string text;
    switch (choice) {
        case kDeleteAllYears:
            return "Dette vil slette kundefilen for alle år i LY:Zira og LY:Duderuvavo";
        case kDeleteCurrentYear:
            text = "Dette vil slette kundefilen i LY:Zira xx og LY:Duderuvavo xx";
            break;
        case kDeleteRunNumbers:
            text = "Dette vil slette løbenummeret i LY:Zira xx og LY:Duderuvavo xx";
            break;
        default:
            return "";
    }
    // The search goes on behind the year just put in, so the loop ends even if yearText should
    // itself contain "xx". With "24" the text reads "LY:Zira 24 og LY:Duderuvavo 24".
    for (std::size_t at = text.find("xx"); at != std::string::npos;
         at = text.find("xx", at + yearText.size()))
        text.replace(at, 2, yearText);
    return text;
}

// "2024" becomes "24" unless four digits are wanted. A text shorter than two characters is
// returned whole, because size() - 2 would wrap round to a huge position and substr would throw.
std::string DeleteYearText(const std::string& yearText, bool fourDigitYear) {
    if (fourDigitYear || yearText.size() < 2) return yearText;
    return yearText.substr(yearText.size() - 2);
}

// --- The window's commands ---

std::string TKundeValgCore::OperatorId() const {
    // A delete compares an entry's mark with this upper-case form and writes it in its record. Use
    // it rather than args_.Operator for such work, or a difference in case makes one operator look
    // like two.
    return DanishUpper(args_.Operator);
}

// With buttons 0 the box has those of the table; ConfirmDelete passes its own to add "Alle" when
// several customers are deleted. The text in after gets a line of its own below the question.
int TKundeValgCore::ShowQuestion(int number, const std::vector<std::string>& values,
                                 TMsgDlgButtons buttons, const std::string& after) {
    // The hourglass is not put back after the answer, so a command that works on must turn it on
    // again, as RunDelete does.
    ArchiveHourglass(false);
    const ArchiveQuestion* q = FindArchiveQuestion(number);
    // mrCancel is neither mrYes nor mrAll, so a delete whose question is not in the table stops
    // instead of going on unasked.
    if (!q) return mrCancel;
    // A value that is a path (a data folder) is shown whole on one line, as it is.
    std::vector<std::string> files;
    // A value that starts with a slash or backslash counts as a path, unless it holds a line
    // break, which makes it running text.
    for (const std::string& v : values)
        if (!v.empty() && (v.front() == '/' || v.front() == '\\') &&
            v.find('\r') == std::string::npos)
            files.push_back(v);
    return ShowMessageDlgCentered(
        FillQuestion(q->Text, values) + (after.empty() ? "" : "\r" + after), files, q->Type,
        buttons != 0 ? buttons : q->Buttons, owner_, 0);
}

// The rows are turned into customer keys before the first command runs. A command can load the
// list anew, as OpenDelete does, and a row number might then stand for another customer, while the
// key still names the right one.
void TKundeValgCore::miHandleKundeClick(int tag, int currentRow) {
    std::vector<std::string> keys;
    std::vector<int> rows = MarkedRows();
    // Marked rows come before the current one, which counts only when nothing is marked. The range
    // test turns away a current row of -1 or one past the end.
    if (rows.empty() && currentRow >= 0 && currentRow < RowCount()) rows.push_back(currentRow);
    for (int r : rows)
        if (const TPrvdKundeBlockObj* e = RowEntry(r)) keys.push_back(e->KundeId);
    if (keys.empty()) return;

    // This counts the customers found and not the rows marked, as rows without an entry were
    // passed over above.
    const bool several = keys.size() > 1;
    // It lives outside the loop because DeleteCustomer takes it by reference: once the user
    // answers "Alle", the customers after that one are deleted without the question. ConfirmDelete
    // still asks where a mark was just ended by the user's choice.
    bool yesToAll = false;
    // With kDeleteAsk the choice is left to ChooseDelete, which takes all years in the archive and
    // asks for each customer in the local list.
    int choice = kDeleteAsk;
    // Several local customers get one common choice, asked before anything is deleted. It is the
    // current year or all years; run numbers differ from customer to customer and are picked only
    // in ChooseDelete.
    if (tag == kTagDelete && several && mode_ == kLocalList) {
        DeleteChoiceDialog* dialog = InstalledPort<DeleteChoiceDialog>();
        // Where no dialog is installed the choice stays empty, and the command ends with nothing
        // deleted.
        const std::optional<int> chosen =
            dialog ? dialog->ChooseDelete(DeleteYearText(args_.YearText, args_.FourDigitYear),
                                          "Valgte kunder", false, true)
                   : std::nullopt;
        if (!chosen) return;
        choice = *chosen == kDeleteCurrentYear ? kDeleteCurrentYear : kDeleteAllYears;
    }
    ArchiveHourglass(true);
    // A notice shown by an earlier command must not stop this one at its first customer.
    busyShown_ = false;
    for (const std::string& key : keys) {
        // A list another user holds stops the command: it has said so once.
        if (busyShown_ || listBusy_) break;
        switch (tag) {
            case kTagArchive:
                ArchiveCustomer(key);
                break;
            case kTagFetch:
                FetchCustomer(key);
                break;
            case kTagRelease:
                ReleaseCustomer(key);
                break;
            case kTagDelete:
                DeleteCustomer(key, several, yesToAll, choice);
                break;
            default:
                break;
        }
    }
    // A command may have turned the hourglass on again and returned early, so it is turned off
    // here whatever happened in the loop.
    ArchiveHourglass(false);
    // While another user holds the list, loading it would only meet the same obstacle again, so
    // the rows stay as they were.
    if (busyShown_ || listBusy_) return;
    // The commands change entries and files, so the rows are read anew once, after the last
    // customer. This also happens when the user said no to every question.
    LoadList();
}

}  // namespace lyro::app
