// Many threads at once: each runs the mixed workload (every family of the library and the
// evaluator with its variables) on arguments of its own, and every result must equal, byte for
// byte, what a lone thread computes for the same steps.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "common/test_util.h"
#include "common/workload.h"
#include "eval/eval.h"

namespace {

constexpr int kThreads = 8;

// The results of the first `steps` steps of a seed, computed on a fresh thread of its own.
std::vector<BcdNumber> lone_run(int seed, long steps) {
    std::vector<BcdNumber> results(static_cast<size_t>(steps));
    std::thread t([&] {
        for (long i = 0; i < steps; ++i) results[static_cast<size_t>(i)] = workload_step(seed, i);
    });
    t.join();
    return results;
}

TEST(Threads, EightThreadsGetTheResultsOfOne) {
    const long steps = 2L * workload_period();  // every operation 32 times per thread
    std::vector<std::vector<BcdNumber>> expected;
    for (int t = 0; t < kThreads; ++t) expected.push_back(lone_run(t, steps));

    std::vector<long> wrong(kThreads, 0), first_wrong(kThreads, -1);
    std::vector<BcdNumber> first_got(kThreads);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // All threads start together, so that their operations overlap.
            ready.fetch_add(1);
            while (ready.load() < kThreads) std::this_thread::yield();
            for (long i = 0; i < steps; ++i) {
                BcdNumber r = workload_step(t, i);
                if (std::memcmp(r.bytes, expected[t][static_cast<size_t>(i)].bytes, 32) != 0) {
                    if (wrong[t]++ == 0) {
                        first_wrong[t] = i;
                        first_got[t] = r;
                    }
                }
            }
        });
    }
    for (std::thread& th : threads) th.join();
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(wrong[t], 0) << "thread " << t;
        if (first_wrong[t] >= 0) {
            long i = first_wrong[t];
            EXPECT_BCD_SAME(first_got[t], expected[t][static_cast<size_t>(i)])
                << "thread " << t << " step " << i << " ("
                << workload_operation_name(workload_operation_of(i)) << ")";
        }
    }
}

// The workload covers every family, so that the test above exercises all working storage.
TEST(Threads, WorkloadCoversEveryFamily) {
    std::string names;
    for (int op = 0; op < workload_operation_count(); ++op)
        names += std::string(workload_operation_name(op)) + " ";
    for (const char* family : {"add ", "mul ", "div ", "Sqrt ", "Sin ", "ATan2 ", "Log ", "Exp ",
                               "Pow ", "Sinh ", "ATanh ", "Gamma ", "LnGamma ", "eval use "})
        EXPECT_NE(names.find(family), std::string::npos) << family;
}

// Each thread has its own variables and "ans": an assignment in one thread is not seen in
// another, and a new thread starts with none.
TEST(Threads, VariablesAndAnsArePerThread) {
    BcdNumber r;
    int pos = 0;
    ASSERT_EQ(eval_expression("thread_var = 7", &r, &pos), EVAL_OK);
    int other_status = -1;
    BcdNumber other_ans = K_ONE, other_pi = K_ZERO;
    std::thread t([&] {
        BcdNumber v;
        int p = 0;
        other_status = eval_expression("thread_var", &v, &p);
        other_ans = builtin_constants[0].value;
        eval_expression("Pi", &other_pi, &p);
    });
    t.join();
    EXPECT_EQ(other_status, EVAL_NO_SUCH_VARIABLE);
    EXPECT_BCD_SAME(other_ans, K_ZERO);
    EXPECT_BCD_SAME(other_pi, K_PI);
    ASSERT_EQ(eval_expression("thread_var + ans", &r, &pos), EVAL_OK);
    EXPECT_BCD(r, "14");
    var_delete("thread_var");
}

}  // namespace
