// The share purchase/sale panel's ShowData offscreen for the usual benchmark customer (500
// shares with 200 movements each, half of them the shown person's): the rebuild the panel runs
// after every command, the sheet built, collapsed, fitted and handed to the grid. Measured
// three ways: a rebuild with nothing changed; a rebuild after a command (a movement added to
// one share, then taken away again, so the sheet gains or loses a line each time); and the
// panel's first showing (made, bound, shown and filled). The timed work of each lies in a
// function of its own, so that callgrind can count it alone (--toggle-collect).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "domain/businessobjlist.h"
#include "domain/testing/bulk_customer.h"
#include "holdings/core/tablemanager.h"
#include "holdings/ui/tradepanel.h"

namespace {

using namespace lyro;

std::unique_ptr<TKunde> BenchCustomer(benchmark::State& state) {
    testing::BenchFolder("panelbench");
    return testing::BuildCustomer(testing::SharesShape(static_cast<int>(state.range(0))));
}

void ShowOnScreen(holdings::TfTabAkKS& panel, TKunde& customer) {
    panel.resize(1000, 700);
    panel.SetBusinessObj(customer.AktieList.get(), 0, 0);
    panel.show();
}

// The rebuild before the timed ones (not counted when callgrind counts RebuildPanel).
void FirstRebuild(holdings::TfTabAkKS& panel) {
    panel.NeedsRebuild = true;
    panel.ShowData();
    QApplication::processEvents();
}

[[gnu::noinline]] void RebuildPanel(holdings::TfTabAkKS& panel) {
    panel.NeedsRebuild = true;
    panel.ShowData();
    QApplication::processEvents();
}

[[gnu::noinline]] std::unique_ptr<holdings::TfTabAkKS> ShowPanelFirstTime(TKunde& customer) {
    auto panel = std::make_unique<holdings::TfTabAkKS>();
    ShowOnScreen(*panel, customer);
    panel->ShowData();
    QApplication::processEvents();
    return panel;
}

void BM_SharePanelShowData(benchmark::State& state) {
    const auto customer = BenchCustomer(state);
    holdings::TfTabAkKS panel;
    ShowOnScreen(panel, *customer);
    FirstRebuild(panel);  // the first showing is measured apart
    for (auto _ : state) RebuildPanel(panel);
    state.counters["lines"] = panel.Manager().LineCount();
}
BENCHMARK(BM_SharePanelShowData)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SharePanelAfterCommand(benchmark::State& state) {
    const auto customer = BenchCustomer(state);
    holdings::TfTabAkKS panel;
    ShowOnScreen(panel, *customer);
    FirstRebuild(panel);
    TAktie& share = *customer->GetAktie(customer->AktieCount() / 2);
    const std::uint8_t person = panel.SelectedPerson;
    TBevagelse* added = nullptr;
    for (auto _ : state) {
        state.PauseTiming();
        if (added == nullptr) {
            auto b = share.NewBevagelseAktie();
            b->Ejer = person;
            b->Dato = share.GetBevagelse(3)->Dato + 0.25;
            b->PostType = ptKob;
            b->Aktietype = aktAktie;
            b->Stykstoerrelse = 100;
            b->Antal = b->AntalStyk = 7;
            b->Kurs = 151.25;
            added = share.AddBevagelse(std::move(b));
            share.SortBevagelser();
        } else {
            share.DeleteBevagelse(added);
            added = nullptr;
        }
        state.ResumeTiming();
        RebuildPanel(panel);
    }
    state.counters["lines"] = panel.Manager().LineCount();
}
BENCHMARK(BM_SharePanelAfterCommand)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SharePanelFirstShowing(benchmark::State& state) {
    const auto customer = BenchCustomer(state);
    for (auto _ : state) {
        auto panel = ShowPanelFirstTime(*customer);
        state.PauseTiming();
        panel.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SharePanelFirstShowing)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
