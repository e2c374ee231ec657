// The share purchase/sale panel's ShowData offscreen for the usual benchmark customer (500
// shares with 200 movements each): the whole rebuild the panel runs after every command, the
// sheet of person 1's movements built, collapsed, fitted and handed to the grid.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "domain/businessobjlist.h"
#include "domain/testing/bulk_customer.h"
#include "holdings/core/tablemanager.h"
#include "holdings/ui/tradepanel.h"

namespace {

using namespace lyro;

void BM_SharePanelShowData(benchmark::State& state) {
    testing::BenchFolder("panelbench");
    const auto customer =
        testing::BuildCustomer(testing::SharesShape(static_cast<int>(state.range(0))));
    holdings::TfTabAkKS panel;
    panel.resize(1000, 700);
    panel.SetBusinessObj(customer->AktieList.get(), 0, 0);
    panel.show();
    for (auto _ : state) {
        panel.NeedsRebuild = true;
        panel.ShowData();
        QApplication::processEvents();
    }
    state.counters["lines"] = panel.Manager().LineCount();
}
BENCHMARK(BM_SharePanelShowData)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
