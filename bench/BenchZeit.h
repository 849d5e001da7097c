#pragma once
// Timing for the benchmarks: the median of repeated runs, as wall-clock time
// and as the CPU time of the process (the figure to compare on a shared,
// loaded machine).

#include <QElapsedTimer>
#include <algorithm>
#include <ctime>
#include <functional>
#include <vector>

struct TZeit {
    double wallMs = 0;
    double cpuMs = 0;
};

inline double cpuNowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Medians of wall-clock and CPU time over the runs.
inline TZeit median(const std::function<void()>& fn, int runs)
{
    std::vector<double> wall, cpu;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        const double c0 = cpuNowMs();
        fn();
        cpu.push_back(cpuNowMs() - c0);
        wall.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    return {wall[wall.size() / 2], cpu[cpu.size() / 2]};
}
