// The page containers.
#include "print/engine/document/containers.h"

#include <ostream>

#include "store/util/strutil.h"

namespace lyro {

// Builds, copies, compares and dumps the containers of a document's pages: a part with settings,
// lines, tabs and a table, a document page made of header, body and footer, and an embedded page.
// The constructors create the parts at once, and the other methods use them without a null test.
// Each AssignTo copies the base class first and then gives the target new parts of its own.
TSingDocuObj::TSingDocuObj()
    : Page(std::make_unique<TPageObj>()),
      Tabs(std::make_unique<TCodeTabObj>()),
      Table(std::make_unique<TTableObj>()) {}

void TSingDocuObj::AssignTo(TObjBase& dest) const {
    TCodeBaseObj::AssignTo(dest);
    auto& d = DestAs<TSingDocuObj>(dest);
    d.Settings = Settings;
    d.Page = Page->CopyPage();
    d.Tabs = CloneAs(*Tabs);
    // The copy starts with a new table; the contents of the source's table are not carried over.
    d.Table = std::make_unique<TTableObj>();
    d.Height = Height;
}

// Compares settings, lines and tabs; a difference in Table or Height alone leaves two parts equal.
// The base comparison must come first, as the cast relies on it.
bool TSingDocuObj::IsEqual(const TObjBase* other) const {
    if (!TCodeBaseObj::IsEqual(other)) return false;
    const auto* o = static_cast<const TSingDocuObj*>(other);
    return o->Settings == Settings && Page->IsEqual(o->Page.get()) && Tabs->IsEqual(o->Tabs.get());
}

void TSingDocuObj::DumpToText(std::ostream& f, int indent) const {
    f << Spaces(indent) << "****TSingDocuObj****\n";
    f << Spaces(indent) << "**** BEGIN BODY **** -----------------------\n";
    DumpSettingsRec(f, indent + 3, Settings);
    Tabs->DumpToText(f, indent + 3);
    Page->DumpPage(f, indent + 3);
    f << Spaces(indent) << "**** END BODY **** -------------------------\n";
}

void THeaderObj::DumpToText(std::ostream& f, int indent) const {
    f << Spaces(indent) << "**** HEADER ****\n";
    DumpSettingsRec(f, indent + 3, Settings);
    Tabs->DumpToText(f, indent + 3);
    Page->DumpPage(f, indent + 3);
}

void TFooterObj::DumpToText(std::ostream& f, int indent) const {
    f << Spaces(indent) << "**** FOOTER ****\n";
    DumpSettingsRec(f, indent + 3, Settings);
    Tabs->DumpToText(f, indent + 3);
    Page->DumpPage(f, indent + 3);
}

TDocuPageObj::TDocuPageObj()
    : Body(std::make_unique<TSingDocuObj>()),
      Header(std::make_unique<THeaderObj>()),
      Footer(std::make_unique<TFooterObj>()) {}

void TDocuPageObj::AssignTo(TObjBase& dest) const {
    TCodeBaseObj::AssignTo(dest);
    auto& d = DestAs<TDocuPageObj>(dest);
    d.Body = CloneAs(*Body);
    d.Header = CloneAs(*Header);
    d.Footer = CloneAs(*Footer);
    // Kept on the page itself, apart from the footer's own Height; the tests for a block's fit
    // read this value.
    d.FooterHeight = FooterHeight;
}

// Writes the parts in the order they have on paper, not in the order they are constructed.
void TDocuPageObj::DumpToText(std::ostream& f, int indent) const {
    Header->DumpToText(f, indent);
    Body->DumpToText(f, indent);
    Footer->DumpToText(f, indent);
}

TEmbedPageObj::TEmbedPageObj() : Page(std::make_unique<TPageObj>()) {}

void TEmbedPageObj::AssignTo(TObjBase& dest) const {
    TCodeBaseObj::AssignTo(dest);
    auto& d = DestAs<TEmbedPageObj>(dest);
    d.Page = Page->CopyPage();
    d.Height = Height;
}

// Height takes no part in the comparison.
bool TEmbedPageObj::IsEqual(const TObjBase* other) const {
    return TCodeBaseObj::IsEqual(other) &&
           Page->IsEqual(static_cast<const TEmbedPageObj*>(other)->Page.get());
}

// The title is a parameter, so the same dump can serve under another heading.
void TEmbedPageObj::DumpAs(std::ostream& f, int indent, const char* title) const {
    f << Spaces(indent) << title << PtrToHex(this) << "\n";
    Page->DumpPage(f, indent + 3);
}

void TEmbedPageObj::DumpToText(std::ostream& f, int indent) const {
    DumpAs(f, indent, "****TEmbedPageObj****");
}

}  // namespace lyro
