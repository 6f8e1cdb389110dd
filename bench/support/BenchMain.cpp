// The main of every benchmark program: runs the registered benchmarks and prints one "name value"
// line each. A benchmark that sets the counter "value" reports it; any other reports its CPU time per
// iteration in microseconds (as a rate counter is of CPU time), so that a figure for one core does
// not count the time that other work on a shared machine took that core away.
#include <benchmark/benchmark.h>

#include <sched.h>

#include <cstdio>

namespace
{

class NameValueReporter final : public benchmark::BenchmarkReporter
{
public:
    bool ReportContext(const Context&) override { return true; }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
        {
            if (run.iterations == 0)
                continue;
            const auto counter = run.counters.find("value");
            const double value = counter != run.counters.end()
                                     ? double(counter->second)
                                     : run.cpu_accumulated_time * 1e6 / double(run.iterations);
            std::printf("%s %.6g\n", run.run_name.function_name.c_str(), value);
            std::fflush(stdout);
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    // Figures are for one core: stay on the one this program started on, so that moving between cores
    // does not cost the measure its caches.
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    sched_setaffinity(0, sizeof(one), &one);

    benchmark::Initialize(&argc, argv);
    NameValueReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
