#pragma once
// The figures of a group whose one run measures them all: the run happens once, at the first figure
// asked for, and each figure is a benchmark of one iteration that reports it as its "value".

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <type_traits>

namespace Velkaro::Bench
{

template <auto Measure>
using FiguresOf = std::invoke_result_t<decltype(Measure)>;

template <auto Measure>
struct Figure
{
    const char* name;
    double FiguresOf<Measure>::*value;
};

// Registers the figures in the order given; call it once, at start (as `BENCHMARK` does).
template <auto Measure>
bool RegisterFigures(std::initializer_list<Figure<Measure>> figures)
{
    for (const Figure<Measure>& figure : figures)
        benchmark::RegisterBenchmark(figure.name, [value = figure.value](benchmark::State& run) {
            static const FiguresOf<Measure> measured = Measure();
            for ([[maybe_unused]] auto _ : run)
                run.counters["value"] = measured.*value;
        })->Iterations(1);
    return true;
}

} // namespace Velkaro::Bench
