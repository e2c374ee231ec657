// The bond's behaviour: validation, calculation, holding sums, accrued interest and its columns.
#include <cmath>

#include "domain/enums.h"
#include "domain/obligation.h"
#include "store/util/amount.h"
#include "store/util/dateconv.h"

namespace lyro {

bool TObligation::Validate(TBusinessObj* context, std::uint8_t stage, bool deep,
                           std::int32_t reserved, std::string& message,
                           std::int32_t& errorFieldId) {
    return TZuvedoZoruz::Validate(context, stage, deep, reserved, message, errorFieldId);
}

bool TObligation::CollectWarnings(TBusinessObj* context, std::uint8_t stage, bool deep,
                                  std::int32_t reserved, std::vector<std::string>& warnings) {
    return TZuvedoZoruz::CollectWarnings(context, stage, deep, reserved, warnings);
}

void TObligation::Calculate(TBusinessObj* context, bool deep, std::int32_t suppress,
                            std::int32_t kind, double& value) {
    TZuvedoZoruz::Calculate(context, deep, suppress, kind, value);
}

void TObligation::ExportOwnFields(bool captions, const TExportProc& proc, void* userData) const {
    if (captions) {
        for (const char* caption :
             {"Rentesats", "Tilskrivning", "Terminsdato",
              "Opfyldt mindsterente ved fordrings stiftelse", "Erhvervet for lånte midler",
              "Erhvervet ved vederlagsnæring", "I dansk depot", "Investeringsbevis",
              "Registreret i værdipapircentralen"})
            proc(userData, std::string(caption));
        return;
    }
    const std::string ddmm = DateToDdmm(Terminsdato);
    proc(userData, RenteSats);
    proc(userData, TilskrivTypeToStr(Tilskriv));
    proc(userData, ddmm.substr(0, 2) + "-" + ddmm.substr(2, 2));
    for (std::uint8_t flag :
         {MindstRente, LaanMidler, VedlNaering, DanskDepot, Investeringsbevis, VPRegistreret})
        proc(userData, JaNejToStr(flag));
}

bool TObligation::FindNegativBeholdning(std::uint8_t ejer, double& date) const {
    double sum = 0;
    for (int i = 0; i < BevagelseList->Count(); ++i) {
        const auto* m = dynamic_cast<const TBevagelse*>(BevagelseList->GetItem(i));
        if (m == nullptr || m->Ejer != ejer) continue;
        sum += ZeroIfTiny(m->GetNominel());
        if (RoundDecimals(2, sum) < 0) {
            date = m->Dato;
            return true;
        }
    }
    return false;
}

}  // namespace lyro
