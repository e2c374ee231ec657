/*
 * Gives the guarded library calls exception types of their own, so a handler can tell a failed
 * step by type while the message names it in text. GuardedStep in dllguard.h ties the two
 * together: it catches whatever the call threw, logs it, and constructs the step's class from its
 * prefix and the cause. The caught object is not nested inside the new one, so type and message
 * are all a handler gets. The step classes are siblings directly under Exception, with no shared
 * base that would catch them and nothing else.
 */
#pragma once
// The exception classes of the calculation wrapper: one per guarded library step, each with
// the message prefix of its step ("Dll" + the step's name + ":"), and the error of a limit
// transfer whose person entry cannot be fetched. A step's message is its prefix immediately
// followed by the cause (CalcFailureText of dllguard.h), never an operating-system text.
#include <string>

#include "store/util/exception.h"

namespace lyro {

// Declares a step's exception class with its message prefix.
#define LYRO_DLL_STEP_EXCEPTION(Name, PrefixText)                         \
    class Name : public Exception {                                       \
      public:                                                             \
        LYRO_EXCEPTION_CONSTRUCTORS(Name, Exception);                     \
        static constexpr const char* kPrefix = PrefixText;                \
        const char* ClassName() const noexcept override { return #Name; } \
    }

// The macro body ends without a semicolon, so each use must supply the one that closes the class.
// ClassName() returns the first argument spelled out, here
// "PrepareOverfoersel_TAktierDllException"; renaming a class therefore changes that text too,
// while kPrefix stays as written.
LYRO_DLL_STEP_EXCEPTION(PrepareOverfoersel_TAktierDllException, "DllPrepareOverfoersel_TAktier:");
// Catching this type does not pin down one step, because the modified prices raise it as well,
// through the GuardedStep overload that takes an explicit prefix. Only the start of the message
// separates the two.
LYRO_DLL_STEP_EXCEPTION(Overfoer_TAktieRecDllException, "DllOverfoer_TAktieRec:");
// The modified prices of shares and of bonds raise Overfoer_TAktieRecDllException with this prefix.
inline constexpr const char* kModifKursStepPrefix = "DllOverFoer_TModificeretLagerprincipKurser:";
LYRO_DLL_STEP_EXCEPTION(OverFoer_TBevagelseAktRecDllException, "DllOverFoer_TBevagelseAktRec:");
LYRO_DLL_STEP_EXCEPTION(OverFoer_TAarligOplAktRecDllException, "DllOverFoer_TAarligOplAktRec:");
LYRO_DLL_STEP_EXCEPTION(PrepareOverfoersel_TObligationDllException,
                        "DllPrepareOverfoersel_TObligation:");
// kPrefix is one constant for all records of a step, so the prefix cannot say which bond failed;
// only the cause text might.
LYRO_DLL_STEP_EXCEPTION(OverFoer_TObligationRecDllException, "DllOverFoer_TObligationRec:");
LYRO_DLL_STEP_EXCEPTION(Overfoer_TBevagelseObligationRecDllException,
                        "DllOverfoer_TBevagelseObligationRec:");
LYRO_DLL_STEP_EXCEPTION(Overfoer_TAarligOplObligationRecDllException,
                        "DllOverfoer_TAarligOplObligationRec:");
LYRO_DLL_STEP_EXCEPTION(Overfoer_TGraensePersonDllException, "DllOverfoer_TGraensePerson:");
LYRO_DLL_STEP_EXCEPTION(OverFoer_TGraenseRecDllException, "DllOverFoer_TGraenseRec:");
LYRO_DLL_STEP_EXCEPTION(OverFoer_TGranseVardiRecDllException, "DllOverFoer_TGranseVardiRec:");
// From here to BeregnOverfoerNQSkat the classes stand in the order of TDllTestKind in dlltest.h,
// one per test of the harness.
LYRO_DLL_STEP_EXCEPTION(BeregnNyeStykvaerdierDllException, "DllBeregnNyeStykvaerdier:");
LYRO_DLL_STEP_EXCEPTION(BeregnAarlAktieDllException, "DllBeregnAarlAktie:");
LYRO_DLL_STEP_EXCEPTION(BeregnGranseKontrolDllException, "DllBeregnGranseKontrol:");
LYRO_DLL_STEP_EXCEPTION(BeregnAvanceAktieDllException, "DllBeregnAvanceAktie:");
LYRO_DLL_STEP_EXCEPTION(BeregnSimAvanceDllException, "DllBeregnSimAvance:");
LYRO_DLL_STEP_EXCEPTION(BeregnStatusAktieDllException, "DllBeregnStatusAktie:");
LYRO_DLL_STEP_EXCEPTION(BeregnOvsOgNoteAktieDllException, "DllBeregnOvsOgNoteAktie:");
LYRO_DLL_STEP_EXCEPTION(BeregnNoteRegnskabAktieDllException, "DllBeregnNoteRegnskabAktie:");
LYRO_DLL_STEP_EXCEPTION(BeregnTotalOvsAktieDllException, "DllBeregnTotalOvsAktie:");
LYRO_DLL_STEP_EXCEPTION(BeregnAarlObligationDllException, "DllBeregnAarlObligation:");
LYRO_DLL_STEP_EXCEPTION(BeregnAvanceObligationDllException, "DllBeregnAvanceObligation:");
LYRO_DLL_STEP_EXCEPTION(BeregnStatusObligationDllException, "DllBeregnStatusObligation:");
LYRO_DLL_STEP_EXCEPTION(BeregnOvsOgNoteObligationDllException, "DllBeregnOvsOgNoteObligation:");
LYRO_DLL_STEP_EXCEPTION(BeregnNoteRegnskabObligationDllException,
                        "DllBeregnNoteRegnskabObligation:");
LYRO_DLL_STEP_EXCEPTION(BeregnTotalOvsObligationDllException, "DllBeregnTotalOvsObligation:");
// This calculation also runs while a customer taxed as a person is saved (nqtransfer.h), so its
// failure can surface from a save.
LYRO_DLL_STEP_EXCEPTION(BeregnOverfoerNQSkatDllException, "DllBeregnOverfoerNQSkat:");
// Nothing is put between prefix and cause: a cause "abc" gives "DllCount_SalgsLinier:abc".
LYRO_DLL_STEP_EXCEPTION(Count_SalgsLinierDllException, "DllCount_SalgsLinier:");
LYRO_DLL_STEP_EXCEPTION(Modtag_SalgsLinierDllException, "DllModtag_SalgsLinier:");
LYRO_DLL_STEP_EXCEPTION(Count_AarligOplAktDllException, "DllCount_AarligOplAkt:");
LYRO_DLL_STEP_EXCEPTION(Modtag_TAarligOplAktieRecDllException, "DllModtag_TAarligOplAktieRec:");
LYRO_DLL_STEP_EXCEPTION(Count_AarligOplObligationDllException, "DllCount_AarligOplObligation:");
LYRO_DLL_STEP_EXCEPTION(Modtag_TAarligOplObligationRecDllException,
                        "DllModtag_TAarligOplObligationRec:");
LYRO_DLL_STEP_EXCEPTION(Modtag_TGraensePersonDllException, "DllModtag_TGraensePerson:");
LYRO_DLL_STEP_EXCEPTION(Modtag_TGraenseRecDllException, "DllModtag_TGraenseRec:");
LYRO_DLL_STEP_EXCEPTION(Modtag_TGranseVardiRecDllException, "DllModtag_TGranseVardiRec:");
// Here the prefix does not follow from the class name, nor does it for the bond class below. This
// is why the macro takes the prefix as a separate argument; searching for the message text will
// not find the class by name.
LYRO_DLL_STEP_EXCEPTION(Modtag_FelterTabSkatAktieDllException, "DllModtag_AktieAvanceSkatFelter:");
LYRO_DLL_STEP_EXCEPTION(Modtag_FelterTabSkatObligationDllException,
                        "DllModtag_ObligationAvanceSkatFelter:");
LYRO_DLL_STEP_EXCEPTION(Modtag_NyeStykvaerdierDllException, "DllModtag_NyeStykvaerdier:");
LYRO_DLL_STEP_EXCEPTION(Modtag_VersionsNummerDllException, "DllModtag_VersionsNummer:");
// Counting a list and fetching its records are separate steps with separate types, so a failed
// count can be told from a failed record.
LYRO_DLL_STEP_EXCEPTION(Count_OverforselAktieNQDllException, "DllCount_OverforselAktieNQ:");
LYRO_DLL_STEP_EXCEPTION(Modtag_OverforselAktieRecNQDllException, "DllModtag_OverforselAktieRecNQ:");
LYRO_DLL_STEP_EXCEPTION(Count_OverforselAktieInvNQDllException, "DllCount_OverforselAktieInvNQ:");
LYRO_DLL_STEP_EXCEPTION(Modtag_OverforselAktieInvRecNQDllException,
                        "DllModtag_OverforselAktieInvRecNQ:");
LYRO_DLL_STEP_EXCEPTION(Count_OverforselOblNQDllException, "DllCount_OverforselOblNQ:");
LYRO_DLL_STEP_EXCEPTION(Modtag_OverforselOblRecNQDllException, "DllModtag_OverforselOblRecNQ:");
LYRO_DLL_STEP_EXCEPTION(Count_OverforselOblInvNQDllException, "DllCount_OverforselOblInvNQ:");
// A new step class has to be declared above the #undef that follows, since the macro does not
// exist after it.
LYRO_DLL_STEP_EXCEPTION(Modtag_OverforselOblInvRecNQDllException,
                        "DllModtag_OverforselOblInvRecNQ:");

#undef LYRO_DLL_STEP_EXCEPTION

// A person's limit entry could not be fetched while the limits were sent to the library.
LYRO_DECLARE_EXCEPTION(GraenserKontraAktieGraenserExeException, Exception);

// The message of GraenserKontraAktieGraenserExeException with the text that follows it (the
// wrapper passes none).
std::string GraenserKontraAktieGraenserMessage(const std::string& systemText);

}  // namespace lyro
