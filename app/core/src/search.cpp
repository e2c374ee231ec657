/*
 * Builds the address of a portal search and opens it. Execute settles the search term, from the
 * preset Soegeord or from the dialog, and stores it in ValgtSoegeord; Url then joins host, page
 * and Query, which reads the same fields. The fields must therefore be final before Url is called.
 */
#include "app/core/search.h"

#include "app/core/messages.h"
#include "app/core/support.h"
#include "store/util/strutil.h"

namespace lyro::app {
namespace {

const char* FilterOf(TPerspective p) {
    switch (p) {
        case TPerspective::perspectiveSkat:
            return "perspective01";
        case TPerspective::perspectiveMoms:
            return "perspective02";
        case TPerspective::perspectiveRegnskab:
            return "perspective03";
        case TPerspective::perspectiveJura:
            return "perspective05";
        case TPerspective::perspectiveAlt:
            break;
    }
    // perspectiveAlt has no filter code; Query tests for it first and leaves the parameter out.
    return "";
}

}  // namespace

const char* PerspectiveText(TPerspective perspective) {
    switch (perspective) {
        case TPerspective::perspectiveAlt:
            return "Søg i alt";
        case TPerspective::perspectiveSkat:
            return "Zira";
        case TPerspective::perspectiveMoms:
            return "Moms og afgifter";
        case TPerspective::perspectiveRegnskab:
            return "Regnskab og Revision";
        case TPerspective::perspectiveJura:
            return "Generel jura";
    }
    return "";
}

std::string PercentEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The unsigned type keeps c >> 4 within 0 to 15 for bytes above 127. UTF-8 text is encoded
    // byte by byte, so "ø" (C3 B8) becomes "%C3%B8".
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

std::string TSearchTavlund::Query() const {
    std::string q;
    // The default term counts as no term, so the parameter is dropped.
    const std::string term = ValgtSoegeord == kDefaultSearchTerm ? std::string() : ValgtSoegeord;
    if (!term.empty()) q += "&searchvalue=" + PercentEncode(term);
    if (Perspective != TPerspective::perspectiveAlt)
        q += std::string("&searchfilter=") + FilterOf(Perspective);
    q += std::string("&extSource=") + (EkskluderEksterne ? "False" : "True");
    if (ProgramId != 0) q += "&programId=" + std::to_string(ProgramId);
    if (Aargang != 0) q += "&aargang=" + std::to_string(Aargang);
    if (!TrimBoth(Version).empty()) q += "&ver=" + Version;
    // The Windows version the portal asks for does not exist here.
    q += "&mami=0.0";
    return q;
}

std::string TSearchTavlund::Url() const {
    // Both pages already carry a "?" parameter, which is why each part from Query opens with "&".
    const std::string page = UseAlternativeSearchPage ? "/Soegeresultat.aspx?searchaction=search"
                                                      : "/contentredirect.aspx?action=search";
    return "http://" + PortalHost() + page + Query();
}

bool TSearchTavlund::Execute(const SearchDialog& dialog) {
    // Until the office names its portal there is nowhere to search.
    if (TrimBoth(PortalHost()).empty()) return false;
    // A preset term skips the dialog and leaves Perspective and EkskluderEksterne as the caller
    // set them.
    if (Soegeord != kDefaultSearchTerm) {
        ValgtSoegeord = Soegeord;
    } else {
        SearchDialogValues values;
        // Leaving here on a cancelled dialog keeps the fields from the previous search unchanged.
        if (!dialog || !dialog(values, HelpContext)) return false;
        EkskluderEksterne = values.EkskluderEksterne;
        ValgtSoegeord = TrimBoth(values.Soegeord);
        Perspective = values.Perspective;
    }
    if (ValgtSoegeord == kDefaultSearchTerm) ValgtSoegeord.clear();
    OpenUrl(Url());
    return true;
}

}  // namespace lyro::app
