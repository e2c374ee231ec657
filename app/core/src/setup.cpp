/*
 * Sets up a run of the program and fills new records with defaults. TAnSetupObj::Create parses the
 * command line into the shared ParamRec, looks for the tax program, loads the paths and then lets
 * DecideRunMode choose between standing alone and working on the file named by the caller. The
 * finished object is installed as the RunContext port; its destructor saves the run mode and puts
 * the former context back. StartCheck and the record defaults rely on what Create has stored.
 */
#include "app/core/setup.h"

#include <climits>
#include <cstring>
#include <exception>
#include <filesystem>
#include <system_error>

#include "app/core/cmdline.h"
#include "app/core/constants.h"
#include "app/core/messages.h"
#include "domain/edition.h"
#include "store/prvd/kommune.h"
#include "store/prvd/stamdata.h"
#include "store/prvd/stamdatarec.h"
#include "store/settings/appfolders.h"
#include "store/settings/regini.h"
#include "store/settings/registry.h"
#include "store/settings/sysini.h"
#include "store/settings/sysregi.h"
#include "store/util/cpr.h"
#include "store/util/existence.h"
#include "store/util/notifier.h"
#include "store/util/paths.h"
#include "store/util/strutil.h"
#include "store/util/sysutil.h"

namespace lyro::app {
namespace {

namespace fs = std::filesystem;

// Entry 0 belongs to YearIndex 1, so the five entries of 32 cover 2002 to 2006 and the four of 24
// cover 2007 to 2010.
constexpr double kDefaultRateTable[9] = {32.0, 32.0, 32.0, 32.0, 32.0, 24.0, 24.0, 24.0, 24.0};

// A setting of section DefaultAdresse: the program's registry key, else the program file's
// INI file.
std::string AddressSetting(const char* name, const char* iniName, const char* def) {
    return ReadRegIniStr(0, "", 1, "DefaultAdresse", name, iniName ? DefaultIniFile() : "",
                         iniName ? "DefaultAdresse" : "", iniName ? iniName : "", false, def);
}

std::int32_t IntOf(const std::string& text, std::int32_t def) {
    try {
        std::size_t used = 0;
        const long long v = std::stoll(TrimBoth(text), &used);
        // The whole trimmed text must be a number within 32 bits: "12a" is refused because only
        // two characters were used. Blank text and values too large for long long make stoll throw
        // and give def as well.
        if (used != TrimBoth(text).size() || v < INT32_MIN || v > INT32_MAX) return def;
        return static_cast<std::int32_t>(v);
    } catch (const std::exception&) {
        return def;
    }
}

void SetDouble(StamdataRec& r, std::size_t at, double v) {
    static_assert(sizeof(double) == 8);
    // Copying bytes avoids an unaligned store, since offsets such as 1211 are not multiples of 8.
    // The caller must leave room for 8 bytes from the offset.
    std::memcpy(r.data() + at, &v, sizeof v);
}

}  // namespace

int YearIndex(int year) {
    // Works on the low byte of the year: 2001 is 0x7D1 and gives 0, 2005 gives 4, 2010 gives 9.
    // Later years up to 2047 are held at 9, the last entry of the rate table; the result can be
    // negative.
    const int index = (year & 0xFF) - 0xD1;
    return index > 9 ? 9 : index;
}

double DefaultRateOf(int year) {
    const int index = YearIndex(year);
    // Indexes 0 and below take the first rate, which keeps the subtraction below from reaching
    // before the table. 2007 has index 6 and reads entry 5, which is 24.
    if (index < 1) return kDefaultRateTable[0];
    return kDefaultRateTable[index - 1];
}

void InitNewStamdata(int municipalityIndex, std::uint8_t /*Flag*/, const std::string& yearText,
                     double rate, const std::string& operatorInitials, TPrvdStamdataObj& stamdata) {
    using namespace stamdata;
    stamdata.Clear();
    // The reference writes straight into stamdata, so clearing has to come first or it would wipe
    // the defaults.
    StamdataRec& r = stamdata.Rec();
    const WordDate first = DateStrToWordDate("01.01." + yearText);
    const WordDate last = DateStrToWordDate("31.12." + yearText);
    const WordDate today = TodayWordDate();
    const int year = IntOf(yearText, 0);

    std::int16_t index = 0;
    std::int16_t code = 0;
    // For 2005 the caller's index decides and the number is looked up from it. For other years
    // municipalityIndex is ignored: the number comes from the Kommune setting, 0 if it is not
    // numeric, and the index is derived from that.
    if (yearText == "2005") {
        index = static_cast<std::int16_t>(municipalityIndex);
        code = KommuneIndexToNr(index);
    } else {
        code = static_cast<std::int16_t>(IntOf(AddressSetting("Kommune", nullptr, "0"), 0));
        index = KommuneNrToIndex(code);
    }

    const std::uint32_t cpr = CprStrToLong("1010700000");
    SetRecInt32(r, Person1Cpr, static_cast<std::int32_t>(cpr));
    SetRecInt32(r, Person2Cpr, static_cast<std::int32_t>(cpr));
    SetRecText(r, OprOpr, 4, operatorInitials);
    SetRecWord(r, OprDato, today);
    SetRecText(r, RetOpr, 4, operatorInitials);
    SetRecWord(r, RetDato, today);
    SetRecByte(r, CivilKode, 1);
    SetRecByte(r, GiftHeleAaret1, 1);
    SetRecInt16(r, KommuneIndex, index);
    SetRecInt16(r, KommuneIndex + 2, index);
    // With no setting the default text gives 8000; a setting that is not a number gives 0.
    SetRecInt32(r, PostNr, IntOf(AddressSetting("PostNr", "Postnr", "8000"), 0));
    SetRecText(r, PostBy, 51, AddressSetting("PostBy", "Postby", "Århus C"));
    SetRecByte(r, 969, 0);
    SetRecByte(r, 1155, 1);
    SetRecByte(r, 1156, 1);
    SetRecWord(r, 1157, first);
    SetRecWord(r, 1159, first);
    SetDouble(r, 1211, rate);
    SetDouble(r, 1219, rate);
    SetRecByte(r, 1227, 0);
    SetRecByte(r, 1228, 0);
    for (std::size_t at : {1229u, 1230u, 1231u}) SetRecByte(r, at, 1);
    SetRecWord(r, IndkomstStart, first);
    SetRecWord(r, IndkomstStart + 2, first);
    SetRecWord(r, IndkomstSlut, last);
    SetRecWord(r, IndkomstSlut + 2, last);
    SetRecInt32(r, PeriodeStart, first);
    SetRecInt32(r, PeriodeSlut, last);
    SetRecByte(r, 1270, 1);
    SetRecByte(r, AutoSelect,
               ReadRegIniBool(0, "", 1, "DefaultAdresse", "AutoSelect", DefaultIniFile(),
                              "DefaultAdresse", "AutoSelect", false, false)
                   ? 1
                   : 0);
    SetRecByte(r, 1291, 1);
    SetRecByte(r, 1292, 1);
    SetRecByte(r, 1293, 2);
    for (std::size_t at : {1294u, 1296u, 1298u, 1300u}) SetRecWord(r, at, last);
    SetRecInt16(r, KommuneNr, code);
    SetRecInt16(r, KommuneNr + 2, code);
    SetRecByte(r, KommuneNrSat, 1);
    // Year text that is not a number became 0 above and so skips this block.
    if (year >= 2007) {
        SetRecInt16(r, KommuneNrAfledt, 999);
        SetRecInt16(r, KommuneNrAfledt + 2, 999);
    }
}

TAnSetupObj::TAnSetupObj(SetupHooks hooks)
    : hooks_(std::move(hooks)), stamdata_(std::make_unique<TPrvdStamdataObj>()) {}

std::unique_ptr<TAnSetupObj> TAnSetupObj::Create(const std::vector<std::string>& params,
                                                 SetupHooks hooks) {
    std::unique_ptr<TAnSetupObj> s(new TAnSetupObj(std::move(hooks)));
    // Cleared before DecideRunMode, which may set it when the user chooses to go back to the tax
    // program.
    s->StopRequested = false;
    if (s->hooks_.CreatePopup) s->hooks_.CreatePopup();
    if (s->hooks_.RegisterLoaders) s->hooks_.RegisterLoaders();

    RTParamRec& rec = ParamRec();
    ParseCommandLine(params, rec, CommandLineTexts());
    // The command line carries spaces in the file name as "|"; they must be restored before
    // DecideRunMode looks for the file.
    rec.FileName = ReplaceChar(rec.FileName, U'|', U' ');

    s->YearText = kIncomeYearText;
    s->Year2Text = kIncomeYearShort;
    s->YearDigit = kIncomeYearDigit;
    s->FindTaxProgram();

    SetSystemPathKey("KVSystem");
    s->InitPaths();
    // Needs the parsed command line, and comes after InitPaths so that the folder named there
    // replaces the general DataYearPath. It also sets RunStandAlone anew, over the value from
    // FindTaxProgram.
    s->StartedWithFile = s->DecideRunMode();
    s->SetDefaultRate();

    const std::string priceDb = ResolvePath(::lyro::ProgramFolder() + kPriceDbFile);
    // A price database that cannot be seen counts as absent: its commands wait for it, and
    // nothing is written.
    s->PriceDbPresent = ExistFile(priceDb);
    s->PriceDbFileName = s->PriceDbPresent ? priceDb : std::string();

    // Remembered before the port is taken over, so that the destructor can restore it.
    s->previousContext_ = InstalledPort<RunContext>();
    InstallPort<RunContext>(s.get());
    // Set last: if an earlier step throws, the destructor still frees loaders and popup but writes
    // no run mode to the registry.
    s->created_ = true;
    return s;
}

TAnSetupObj::~TAnSetupObj() {
    if (created_ && !SettingsRefused) {
        // An exception leaving a destructor would end the program, so a failed write is reported
        // to the user and goes no further.
        try {
            WriteBoolToRegDB(0, RegDBAppKey("Generel"), "IsStandAlone", RunStandAlone);
        } catch (const ERegistryWriteError& e) {
            NotifyFiles(NoticeKind::Error,
                        "Indstillingen IsStandAlone kunne ikke gemmes i " + RegistryFolder() +
                            ", fordi " + RegistryWriteFailureCause(e.ErrorCode()) + ".",
                        {RegistryFolder()});
        } catch (const std::exception& e) {
            Notify(NoticeKind::Error, e.what());
        }
    }
    // Restores the former context only while this object is still the installed one; a context
    // installed later stays in place.
    if (InstalledPort<RunContext>() == this) InstallPort<RunContext>(previousContext_);
    if (hooks_.FreeLoaders) hooks_.FreeLoaders();
    if (hooks_.FreePopup) hooks_.FreePopup();
}

void TAnSetupObj::InitPaths() {
    ::lyro::app::InitPaths(paths_);
    std::error_code ec;
    startDirectory_ = AddBackSlash(TrimBoth(fs::current_path(ec).string()));
    // Once a run has started with a file, loading the paths again must not lose the folder given
    // on the command line. In Create this runs before DecideRunMode has set StartedWithFile.
    if (StartedWithFile) paths_.DataYearPath = ParamRec().FileFolder;
}

bool TAnSetupObj::EditPaths() {
    if (hooks_.EditPaths) hooks_.EditPaths(*this);
    // The answer depends on the resulting paths, not on how the dialog was closed: true needs a
    // data path that names an existing directory.
    return !paths_.DataPath.empty() && DirExists(ResolvePath(paths_.DataPath));
}

void TAnSetupObj::FindTaxProgram() {
    // Both fields are reset first, so each early exit leaves the program standing alone with no
    // tax program folder.
    RunStandAlone = true;
    TaxProgramFolder.clear();
    const std::string program = kTaxProgramFile;
    const std::string folder = ReadRegIniStr(0, "", 0, "ProgramInfo", "InstalledIn",
                                             program + ".ini", "ExePath", "InstalledIn", false, "");
    if (folder.empty()) return;
    // The tax program's file, with the Windows extension or without one.
    const std::string file = AddBackSlash(folder) + program;
    // A tax program that cannot be seen leaves the program on its own, as a missing one does.
    if (ExistFile(ResolvePath(file + ".exe")) || ExistFile(ResolvePath(file))) {
        RunStandAlone = false;
        TaxProgramFolder = folder;
    }
}

bool TAnSetupObj::DecideRunMode() {
    const RTParamRec& rec = ParamRec();
    const std::string folder = AddBackSlash(rec.FileFolder);
    // A file the tax program names that cannot be seen is taken as given: its open names the
    // failure.
    const bool exists =
        !rec.FileName.empty() && !ProbeFile(ResolvePath(folder + rec.FileName)).Absent();
    const bool called = rec.CallerCode == "4";
    // Working for the tax program takes both the caller code "4" and a named file that is not
    // absent. A file given without that code leaves the run standing alone.
    const bool result = exists && called;
    // The tax program called but its customer file is missing. Yes requests termination, No goes
    // on; either way result is false and the run counts as standing alone.
    if (called && !exists) {
        const std::string text =
            "Kunden " + rec.FileName + " eksisterer ikke i dit datakatalog (" + folder +
            "). Vil du vende tilbage til LY:Zira? (Hvis ikke startes LY:Duderuvavo som 'stand "
            "alone' version).";
        if (MessageDlg(text, mtConfirmation, mbYesNo) == mrYes) {
            StopRequested = true;
            if (hooks_.RequestTermination) hooks_.RequestTermination();
        }
    }
    RunStandAlone = !result;
    if (result) paths_.DataYearPath = rec.FileFolder;
    return result;
}

bool TAnSetupObj::StartCheck() {
    if (RunStandAlone) return true;
    const CommandLineGlobals& g = CommandLineTexts();
    // The accepted range comes from the command line, so parsing must be done before this check. A
    // run that stands alone has no caller to match and has already passed.
    if (VersionInRange(kProgramVersion, g.MinModuleVersion, g.MaxModuleVersion)) return true;
    MessageDlg(std::string("Anlægskartotekmodulet har forkert versionsnummer: ") + kProgramVersion +
                   ". Det benyttede skattemodul accepterer kun et Anlægskartotekmodul med "
                   "versionsnummer mellem " +
                   g.MinModuleVersion + " og " + g.MaxModuleVersion + ". Opdatér snarest.",
               mtInformation, mbOK);
    return false;
}

std::string TAnSetupObj::GetStartFileName() const {
    return ParamRec().FileName;
}

std::string TAnSetupObj::GetCustomerNumber() const {
    const std::string file = GetCustomerFileName();
    if (file.empty()) return {};
    return CopyBefore(FileNamePart(file), ".");
}

std::string TAnSetupObj::ProgramFolder() const {
    return ::lyro::ProgramFolder();
}

void TAnSetupObj::SetCreator(const std::string& initials, WordDate date) {
    CreatorInitialsField = initials;
    CreatorDateField = date;
}

void TAnSetupObj::InitNewStamdata(TPrvdStamdataObj& record) {
    ::lyro::app::InitNewStamdata(0, 0, YearText, DefaultRate, CurrentInitials, record);
}

}  // namespace lyro::app
