// Reading the postcode register: 1,200 postcodes with their municipalities and 300
// municipalities with ten years of rates each, parsed and sorted into the register's lists.
// The customer page's own reading (postcodes and towns only) is measured beside it.
#include <benchmark/benchmark.h>

#include <string>

#include "app/core/postbykom.h"

namespace {

using namespace lyro::app;

std::string MakeRegister() {
    std::string x =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PostByKom>\n"
        "<Version versno=\"2007.1\"/>\n";
    for (int i = 0; i < 1200; ++i) {
        const int postNr = 800 + i * 7;
        x += "<Postnummer postnr=\"" + std::to_string(postNr) + "\"><ByNavn>Byen Ø" +
             std::to_string(postNr) + "</ByNavn><KommuneNr komnr=\"" +
             std::to_string(101 + i % 300) + "\"/></Postnummer>\n";
    }
    for (int k = 0; k < 300; ++k) {
        x += "<Kommune komnr=\"" + std::to_string(101 + k) +
             "\" startAar=\"2007\"><KommuneNavn>Kommune Å" + std::to_string(k) + "</KommuneNavn>";
        for (int y = 2000; y < 2010; ++y)
            x += "<KomPct aarstal=\"" + std::to_string(y) +
                 "\" amtPct=\"0\" kommunePct=\"24.4\" kirkePct=\"0.73\" grundskyldPr=\"12.5\" "
                 "amtGrundskyldPr=\"0\"/>";
        x += "</Kommune>\n";
    }
    return x + "</PostByKom>\n";
}

void ReadRegister(benchmark::State& state, TXMLParseType parseType) {
    const std::string xml = MakeRegister();
    for (auto _ : state) {
        TPostByKomLink link;
        link.XMLParseType = parseType;
        link.ReadDocument(xml);
        benchmark::DoNotOptimize(link.PostList().Count());
    }
    state.counters["bytes"] = static_cast<double>(xml.size());
}

void BM_ReadWholeRegister(benchmark::State& state) {
    ReadRegister(state, xmlptAll);
}
BENCHMARK(BM_ReadWholeRegister)->Unit(benchmark::kMillisecond);

void BM_ReadPostcodesAndTowns(benchmark::State& state) {
    ReadRegister(state, xmlptPostCity);
}
BENCHMARK(BM_ReadPostcodesAndTowns)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
