// The share's behaviour: validation, calculation, holding sums, unit sizes and its columns.
#include <cmath>

#include "domain/aktie.h"
#include "domain/enums.h"
#include "store/util/amount.h"

namespace lyro {

bool TAktie::Validate(TBusinessObj* context, std::uint8_t stage, bool deep, std::int32_t reserved,
                      std::string& message, std::int32_t& errorFieldId) {
    return TZuvedoZoruz::Validate(context, stage, deep, reserved, message, errorFieldId);
}

bool TAktie::CollectWarnings(TBusinessObj* context, std::uint8_t stage, bool deep,
                             std::int32_t reserved, std::vector<std::string>& warnings) {
    return TZuvedoZoruz::CollectWarnings(context, stage, deep, reserved, warnings);
}

void TAktie::Calculate(TBusinessObj* context, bool deep, std::int32_t suppress,
                       std::int32_t kind, double& value) {
    TZuvedoZoruz::Calculate(context, deep, suppress, kind, value);
}

void TAktie::ExportOwnFields(bool captions, const TExportProc& proc, void* userData) const {
    if (captions) {
        for (const char* caption : {"Noteret", "Hovedaktionær", "Investeringsbevis", "Dansk depot"})
            proc(userData, std::string(caption));
        return;
    }
    proc(userData, NoteringStatToStr(Noteret));
    proc(userData, AktionarStatToStr(Hovedaktionaer));
    proc(userData, JaNejToStr(Investeringsbevis));
    proc(userData, JaNejToStr(DanskDepot));
}

void TAktie::DropGamleAarligOpl() { TZuvedoZoruz::DropGamleAarligOpl(); }

bool TAktie::FindNegativBeholdning(std::uint8_t ejer, double& date) const {
    double sum = 0;
    for (int i = 0; i < BevagelseList->Count(); ++i) {
        const auto* m = dynamic_cast<const TBevagelseAktie*>(BevagelseList->GetItem(i));
        if (m == nullptr || m->Ejer != ejer) continue;
        sum += m->Antal;
        if (RoundDecimals(2, sum) < 0) {
            date = m->Dato;
            return true;
        }
    }
    return false;
}

}  // namespace lyro
