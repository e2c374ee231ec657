/*
 * Validates, exports and initialises a paper's annual records, which belong to one year and one
 * owner, with a common base and one variant each for shares and bonds. ExportFields sends the
 * common columns and then calls the variant's ExportOwnFields, so a caption row and a value row
 * follow the same order. A variant's Validate runs the base check first and applies its price
 * rules only in the pass before printing. Init also goes base first, and touches only the parts
 * its flags name.
 */
#include "domain/aarligopl.h"

#include "domain/enums.h"
#include "domain/zuvedozoruz.h"
#include "store/util/edition.h"

namespace lyro {
namespace {

// Records of the income year and later are not checked against the price.
constexpr std::int32_t kCheckedBefore = kIncomeYear;

// Owner 0 reads as person 1 in the messages; every other owner value reads as person 2.
std::string PersonNumber(std::uint8_t ejer) {
    return ejer == 0 ? "1" : "2";
}

// Sends the texts in list order, each as a std::string like the text values of a data row.
void Emit(const TExportProc& proc, void* userData, std::initializer_list<const char*> texts) {
    for (const char* text : texts) proc(userData, std::string(text));
}

}  // namespace

// ---- TAarligOpl ----

void TAarligOpl::Init(TBusinessObj* owner, TInitParts parts) {
    TZazBasis::Init(owner, parts);
    fields::ResetFields(*this, parts);
    if (parts & kInitPart1) Name = "Årlige oplysninger ";
}

// Gives null when the owner is no paper or there is no owner, so callers test the result.
TZuvedoZoruz* TAarligOpl::GetPapir() const {
    return dynamic_cast<TZuvedoZoruz*>(Owner());
}

// The base has no columns of its own. ExportFields reaches this call last, so a class without an
// override raises after the common columns have gone out.
void TAarligOpl::ExportOwnFields(bool, const TExportProc&, void*) const {
    throw EAbstractError("Abstract Error");
}

void TAarligOpl::AddOneYear() {
    throw EAbstractError("Abstract Error");
}

void TAarligOpl::ExportFields(bool captions, const TExportProc& proc, void* userData) const {
    if (captions) {
        Emit(proc, userData, {"Fonds-/ISINkode", "Navn", "År", "Ejer"});
    } else {
        // A record without a paper still sends two empty texts, which keeps year and owner under
        // their captions.
        const TZuvedoZoruz* papir = GetPapir();
        proc(userData, papir ? papir->FondsKode : std::string());
        proc(userData, papir ? papir->GetNavn() : std::string());
        proc(userData, std::to_string(Aar));
        proc(userData, PersonNavnToStr(Ejer));
    }
    ExportOwnFields(captions, proc, userData);
}

// ---- TAarligOplAktie ----

void TAarligOplAktie::Init(TBusinessObj* owner, TInitParts parts) {
    TAarligOpl::Init(owner, parts);
    fields::ResetFields(*this, parts);
    // The record owns its currency object. It exists only once part 1 has been initialised, hence
    // the null tests in the export.
    if (parts & kInitPart1) Valuta = Create<TValuta>(this);
}

bool TAarligOplAktie::Validate(TBusinessObj* context, std::uint8_t stage, bool deep,
                               std::int32_t reserved, std::string& message,
                               std::int32_t& errorFieldId) {
    if (!TAarligOpl::Validate(context, stage, deep, reserved, message, errorFieldId)) return false;
    message.clear();
    // In any other pass a zero price is accepted and the message stays empty.
    if (reserved != kValidateBeforePrint) return true;
    const TZuvedoZoruz* papir = GetPapir();
    // A share that has no movements needs no price, and neither does a record of the income year:
    // Kurs 0 passes there but fails for the year before.
    if (papir == nullptr || papir->BevagelseCount(2) == 0 || Aar >= kCheckedBefore) return true;
    // One failure is told at a time: a missing date is reported only once the price is filled in.
    if (Kurs == 0) {
        message = "Kurs på årlige oplysninger for aktier for person " + PersonNumber(Ejer) +
                  " skal angives.";
        errorFieldId = ErrorField::Kurs;
    } else if (Dato == 0) {
        message = "Dato skal angives.";
        errorFieldId = ErrorField::Dato;
    }
    return message.empty();
}

void TAarligOplAktie::ExportOwnFields(bool captions, const TExportProc& proc,
                                      void* userData) const {
    if (captions) {
        Emit(proc, userData,
             {"Kurs", "Valutakurs", "Valutakode", "Årets udbytte, KI", "Årets udbytte, AI",
              "Ejerskab over 5%", "Udbytte, ej skat", "Udbytteskat",
              "Udbytte KI, del vedr. 25% udbytteskat", "Udbytte AI, del vedr. 25% udbytteskat",
              "Udbytteskat, del vedr. 25% udbytteskat",
              "Ej udbytteskat, del vedr. 25% udbytteskat"});
        return;
    }
    proc(userData, Kurs);
    proc(userData, Valuta ? Valuta->ValutaKurs : 0.0);
    proc(userData, Valuta ? Valuta->ValutaKode : std::string());
    proc(userData, UdbytteKI);
    proc(userData, UdbytteAI);
    proc(userData, JaNejToStr(EjerskabOver5Pct));
    proc(userData, UdbytteEjSkat);
    proc(userData, UdbytteSkat);
    // The four 25% parts carry values for 2000 and 2001 only. Other years send four empty texts,
    // so each row keeps the twelve columns of the captions.
    if (Aar == 2000 || Aar == 2001) {
        for (double part : {UdbytteKI25, UdbytteAI25, Udbytteskat25, UdbytteEjSkat25})
            proc(userData, part);
    } else {
        for (int i = 0; i < 4; ++i) proc(userData, std::string());
    }
}

// ---- TAarligOplObligation ----

void TAarligOplObligation::Init(TBusinessObj* owner, TInitParts parts) {
    TAarligOpl::Init(owner, parts);
    fields::ResetFields(*this, parts);
    if (parts & kInitPart1) Valuta = Create<TValuta>(this);
}

bool TAarligOplObligation::Validate(TBusinessObj* context, std::uint8_t stage, bool deep,
                                    std::int32_t reserved, std::string& message,
                                    std::int32_t& errorFieldId) {
    if (!TAarligOpl::Validate(context, stage, deep, reserved, message, errorFieldId)) return false;
    message.clear();
    // The bond rule asks nothing of the paper, so a record of an earlier year needs its price even
    // when the bond has no movements.
    if (reserved != kValidateBeforePrint || Aar >= kCheckedBefore) return true;
    if (Kurs == 0) {
        message = "Kurs på årlige oplysninger for obligationer for person " + PersonNumber(Ejer) +
                  " skal angives.";
        errorFieldId = ErrorField::Kurs;
    }
    return message.empty();
}

void TAarligOplObligation::ExportOwnFields(bool captions, const TExportProc& proc,
                                           void* userData) const {
    if (captions) {
        Emit(proc, userData,
             {"Kurs", "Indeks", "Valutakurs", "Valutakode", "Årets udbytte, KI", "Udbytte, ej skat",
              "Rente"});
        return;
    }
    // Seven values in the order of the seven captions above; a missing currency gives 0 and an
    // empty text.
    proc(userData, Kurs);
    proc(userData, Indeks);
    proc(userData, Valuta ? Valuta->ValutaKurs : 0.0);
    proc(userData, Valuta ? Valuta->ValutaKode : std::string());
    proc(userData, UdbytteKI);
    proc(userData, UdbytteEjSk);
    proc(userData, Rente);
}

}  // namespace lyro
