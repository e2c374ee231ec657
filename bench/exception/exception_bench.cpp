// What raising an exception costs now that every one remembers where it was raised: a store
// exception thrown and caught (with the capture), the same with a plain standard exception
// (no capture), both from a deeper stack, the capture alone and composing the fault text.
#include <benchmark/benchmark.h>

#include <stdexcept>

#include "store/util/exception.h"
#include "store/util/faulttext.h"

namespace {

template <class E>
[[gnu::noinline]] void Raise(int depth) {
    if (depth > 0) {
        Raise<E>(depth - 1);
        benchmark::ClobberMemory();  // keeps each level a frame of its own
        return;
    }
    throw E("Kunde ikke findes");
}

void ThrowCatchStore(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    for (auto _ : state) {
        try {
            Raise<lyro::Exception>(depth);
        } catch (const lyro::Exception& e) {
            benchmark::DoNotOptimize(e.Capture().count);
        }
    }
}
BENCHMARK(ThrowCatchStore)->Arg(0)->Arg(30);

void ThrowCatchStandard(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    for (auto _ : state) {
        try {
            Raise<std::runtime_error>(depth);
        } catch (const std::runtime_error& e) {
            benchmark::DoNotOptimize(e.what());
        }
    }
}
BENCHMARK(ThrowCatchStandard)->Arg(0)->Arg(30);

void CaptureOnly(benchmark::State& state) {
    for (auto _ : state) {
        lyro::FaultCapture c;
        lyro::CaptureFault(c, 0);
        benchmark::DoNotOptimize(c.count);
    }
}
BENCHMARK(CaptureOnly);

void ComposeFaultText(benchmark::State& state) {
    const lyro::Exception e("Kunde ikke findes");
    for (auto _ : state) benchmark::DoNotOptimize(e.FaultText());
}
BENCHMARK(ComposeFaultText);

}  // namespace

BENCHMARK_MAIN();
