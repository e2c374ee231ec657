#pragma once
// The main window's calculation and output commands without a window: share gains, bond gains,
// the sale simulation, the entry prices, the recomputation of annual data, printing, the Excel
// export, expanding and collapsing the table rows, the choice of person and the two
// price-database commands. The window implements CalcCommandsHost; the calculation comes
// through CommandCalculation (the program's is TCallDllCalculation), the result windows through
// the installed ResultWindowFactory, the messages through the message service. The hourglass
// and the busy window are put back on every way out of a command, also by an exception.
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "app/core/customertree.h"

namespace lyro {
class TBusinessObjList;
class TKunde;
}  // namespace lyro

namespace lyro::app {

// What the commands ask of the main window.
class CalcCommandsHost {
  public:
    virtual ~CalcCommandsHost() = default;
    // The shown customer (nullptr: none; the commands then do nothing).
    virtual TKunde* Kunde() const = 0;
    // The node the panel dispatcher works on (TfTreeMain.CurrentNode), and the selected node.
    virtual TreeNodeKind CurrentNodeKind() const = 0;
    virtual TreeNodeKind SelectedNodeKind() const = 0;
    // The current panel (none: no panel) and whether it is the customer or the annual panel.
    virtual PanelKind CurrentPanelKind() const = 0;
    // The current panel's commit (TfTreePnl.CommitData); false: refused.
    virtual bool CommitPanel(bool silent, bool focusOnError) = 0;
    // The panel dispatcher on the current node, the panel of a node shown again, the counts of
    // the tree's paper nodes.
    virtual void TreeViewChanging() = 0;
    virtual void RefreshPanel(TreeNodeKind node) = 0;
    virtual void UpdateNodeCounts() = 0;
    // Whether the Person 1 button is down; person 1 or 2 made the checked item and the pressed
    // button.
    virtual bool Person1Down() const = 0;
    virtual void SelectPerson(int person) = 0;
    // The hourglass, the busy window ("Beregner...") and the processing of pending events.
    virtual void SetHourglass(bool on) = 0;
    virtual void ShowBusy(const std::string& text) = 0;
    virtual void HideBusy() = 0;
    virtual void ProcessPendingEvents() = 0;
    // The report selection for the customer with person 0 or 1, modal; its modal result.
    virtual int RunPrintDialog(TKunde& kunde, std::uint8_t person) = 0;
    // The Excel exports of every paper of a list: the movements, or the annual records.
    virtual void ExportMovements(const TBusinessObjList& papers) = 0;
    virtual void ExportAnnualData(const TBusinessObjList& papers) = 0;
    // The dialog owner handed to the price library's download dialog.
    virtual std::uintptr_t DialogOwner() const = 0;
    // The price database now exists at path: the setup's flag is set.
    virtual void PriceDbFound(const std::string& path) = 0;
};

// What a calculation keeps while the object lives (see KeepShareTransfers).
class CalculationScope {
  public:
    virtual ~CalculationScope() = default;
};

// The calculations the commands run for a customer.
class CommandCalculation {
  public:
    virtual ~CommandCalculation() = default;
    // While the returned object lives, the customer's shares are built for the library once
    // and sent as built by each calculation (nullptr: nothing kept). Only around calculations
    // with nothing in between that can change the shares.
    virtual std::unique_ptr<CalculationScope> KeepShareTransfers() { return nullptr; }
    // The limit check (RunGranseKontrol): 1 means entry prices are still missing.
    virtual int LimitCheck(TKunde& kunde) = 0;
    // The share gains with the tax-form fields; the bond gains with sale lines and without the
    // tax-form fields; the simulated sale of the share at the index of the share list.
    virtual void ShareGains(TKunde& kunde) = 0;
    virtual void BondGains(TKunde& kunde) = 0;
    virtual void SimulatedSale(TKunde& kunde, int shareIndex) = 0;
    // The annual calculation of every share (or every bond); it reports its own failures.
    virtual void AnnualAll(TKunde& kunde, bool shares) = 0;
    // A failed calculation shown and logged (ReportCalcError).
    virtual void ReportError(const std::exception& error) = 0;
};

// The calculation of the installed wrapper (TCallDll); without one nothing is computed and the
// limit check answers 0.
class TCallDllCalculation final : public CommandCalculation {
  public:
    std::unique_ptr<CalculationScope> KeepShareTransfers() override;
    int LimitCheck(TKunde& kunde) override;
    void ShareGains(TKunde& kunde) override;
    void BondGains(TKunde& kunde) override;
    void SimulatedSale(TKunde& kunde, int shareIndex) override;
    void AnnualAll(TKunde& kunde, bool shares) override;
    void ReportError(const std::exception& error) override;
};

class TMainCalcCommands {
  public:
    TMainCalcCommands(CalcCommandsHost& host, CommandCalculation& calc)
        : host_(host), calc_(calc) {}

    // Beregning > Avance aktier > Avanceberegning.
    void ShareGains();
    // Beregning > Avance obligationer.
    void BondGains();
    // Beregning > Avance simulering.
    void Simulation();
    // The entry-price window (type 3) for the person the customer's civil status and selected
    // person give, captioned title; false when it was not shown (with showMessage the reason
    // is shown). modalResult: the window's modal result.
    bool ShowEntryPrices(const std::string& title, int mode, bool showMessage, int& modalResult);
    // Redigér > Aktier > Indgangsværdier (kurser), without the panel dispatcher that the menu
    // command runs afterwards (EntryPricesCommand).
    void EditEntryPrices();
    void EntryPricesCommand();
    // Beregning > Genberegn (F9).
    void Recalculate();
    // Fil > Udskriv.
    void Print();
    // The Excel button: the movements or the annual data of the current node's papers.
    void ExportToExcel();
    // Udfold alle (true) and Sammenfold alle (false).
    void ExpandAllRows(bool expanded);
    // Person 1 and Person 2 (1 or 2).
    void ShowPerson(int person);
    // Redigér > Hent kurser fra database.
    void PricesFromDatabase();
    // Redigér > Download data. The price library's failures pass on as exceptions.
    void DownloadData();

    // The price database's file the download writes: the run's price-database path when that
    // is an existing file's full path, else the file name in the program folder.
    static std::string PriceDbTarget();
    // Whether the two price commands are offered: the price library's path names an existing
    // file.
    static bool PriceCommandsShown();

  private:
    // The steps every gain command starts with: the period cleared, the panel committed, the
    // customer checked and warned about; false when the command stops.
    bool PrepareGains(TKunde& kunde);
    // Share gains (true) or bond gains: the common steps, the computation, the panel.
    void RunGains(bool shares);
    // The limit check, the entry-price window when prices are missing, then the gains.
    void ShareGainsAfterLimitCheck(TKunde& kunde);
    // The gains computed and shown; computed alone (a failure reported), false when it failed;
    // shown alone.
    void ComputeShareGains(TKunde& kunde);
    bool CalculateShareGains(TKunde& kunde);
    void ShowShareGains(TKunde& kunde);
    void ComputeBondGains(TKunde& kunde);

    CalcCommandsHost& host_;
    CommandCalculation& calc_;
};

}  // namespace lyro::app
