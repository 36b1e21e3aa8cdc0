// Load test (make stress, not part of make test): many threads run the mixed workload of
// tests/common/workload.h, each on a seed of its own, and every result is compared with what
// one thread computed for the same step beforehand. Reports the operations per second of each
// thread and of all together, and the count of wrong results (the exit status is 1 if any).
//
//   bcd58_stress [THREADS [OPS_PER_THREAD [SECONDS]]]   defaults 16, 1000000, 600
//   bcd58_stress --scaling [OPS_PER_THREAD]             1, 2, 4, ... threads up to the cores
//
// SECONDS bounds the run: a thread that reaches it stops early and reports what it did.
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "common/workload.h"

namespace {

using Clock = std::chrono::steady_clock;

struct ThreadReport {
    long ops = 0;
    long wrong = 0;
    double seconds = 0;
};

// The results of one period of steps of each seed, computed on one thread.
std::vector<std::vector<BcdNumber>> reference(int threads) {
    std::vector<std::vector<BcdNumber>> ref(threads);
    std::thread one([&] {
        for (int t = 0; t < threads; ++t) {
            ref[t].resize(workload_period());
            for (long i = 0; i < workload_period(); ++i) ref[t][i] = workload_step(t, i);
        }
    });
    one.join();
    return ref;
}

struct RunResult {
    std::vector<ThreadReport> reports;
    double wall = 0;
};

RunResult run(int threads, long ops, double limit, const std::vector<std::vector<BcdNumber>>& ref) {
    RunResult result;
    result.reports.resize(threads);
    std::atomic<int> ready{0};
    const Clock::time_point deadline_base = Clock::now();
    std::vector<std::thread> pool;
    Clock::time_point start;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&, t] {
            ready.fetch_add(1);
            while (ready.load() < threads) std::this_thread::yield();
            const Clock::time_point begin = Clock::now();
            const Clock::time_point deadline =
                deadline_base +
                std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limit));
            ThreadReport& rep = result.reports[t];
            const long period = workload_period();
            for (long i = 0; i < ops; ++i) {
                BcdNumber r = workload_step(t, i);
                if (std::memcmp(r.bytes, ref[t][i % period].bytes, 32) != 0) ++rep.wrong;
                ++rep.ops;
                if ((i & 1023) == 1023 && Clock::now() > deadline) break;
            }
            rep.seconds = std::chrono::duration<double>(Clock::now() - begin).count();
        });
    }
    start = Clock::now();
    for (std::thread& th : pool) th.join();
    result.wall = std::chrono::duration<double>(Clock::now() - start).count();
    return result;
}

long total_ops(const RunResult& r) {
    long n = 0;
    for (const ThreadReport& rep : r.reports) n += rep.ops;
    return n;
}

long total_wrong(const RunResult& r) {
    long n = 0;
    for (const ThreadReport& rep : r.reports) n += rep.wrong;
    return n;
}

// The report is the program's whole output: when it cannot be written, say so and fail.
int finish(int status) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "bcd58_stress: write error: %s\n", std::strerror(errno ? errno : EIO));
        return 1;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--scaling") == 0) {
        const long ops = argc > 2 ? std::atol(argv[2]) : 20000;
        const int cores = static_cast<int>(std::thread::hardware_concurrency());
        std::vector<int> counts;
        for (int n = 1; n < cores; n *= 2) counts.push_back(n);
        counts.push_back(cores);
        const auto ref = reference(cores);
        std::printf("threads  ops/s total  ops/s per thread  speed-up  wrong\n");
        double single = 0;
        long wrong = 0;
        for (int n : counts) {
            RunResult r = run(n, ops, 600, ref);
            const double rate = total_ops(r) / r.wall;
            if (n == 1) single = rate;
            wrong += total_wrong(r);
            std::printf("%7d  %11.0f  %16.0f  %8.2f  %5ld\n", n, rate, rate / n, rate / single,
                        total_wrong(r));
        }
        return finish(wrong == 0 ? 0 : 1);
    }
    const int threads = argc > 1 ? std::atoi(argv[1]) : 16;
    const long ops = argc > 2 ? std::atol(argv[2]) : 1000000;
    const double limit = argc > 3 ? std::atof(argv[3]) : 600;
    if (threads < 1 || ops < 1 || limit <= 0) {
        std::fprintf(stderr, "usage: bcd58_stress [THREADS [OPS_PER_THREAD [SECONDS]]]\n");
        return 2;
    }
    std::printf("%d threads x %ld mixed operations (%d kinds), at most %.0f s\n", threads, ops,
                workload_operation_count(), limit);
    const auto ref = reference(threads);
    RunResult r = run(threads, ops, limit, ref);
    for (int t = 0; t < threads; ++t) {
        const ThreadReport& rep = r.reports[t];
        std::printf("thread %2d: %9ld ops in %7.2f s, %9.0f ops/s, %ld wrong\n", t, rep.ops,
                    rep.seconds, rep.ops / rep.seconds, rep.wrong);
    }
    std::printf(
        "total: %ld ops in %.2f s, %.0f ops/s, %ld wrong%s\n", total_ops(r), r.wall,
        total_ops(r) / r.wall, total_wrong(r),
        total_ops(r) < static_cast<long>(threads) * ops ? " (stopped at the time bound)" : "");
    return finish(total_wrong(r) == 0 ? 0 : 1);
}
