#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/WorkerPool.h"

using namespace engine;

// Every index of a job is handed out exactly once, in pieces within [0, count), each piece run on
// its part's own thread, which stays the same from job to job (part 0 being the caller's), whatever
// the number of workers and the size of the job.
TEST(WorkerPool, HandsEveryIndexOutOnceEachPieceOnItsPartsOwnThread) {
  for (int workers : {0, 1, 3, 7}) {
    WorkerPool pool(workers);
    ASSERT_EQ(pool.parts(), workers + 1);
    std::vector<std::thread::id> threadOf(static_cast<size_t>(pool.parts()));
    std::mutex threadsMutex;
    for (int count : {0, 1, 2, 5, 8, 1000}) {
      SCOPED_TRACE(std::to_string(workers) + " workers, " + std::to_string(count) + " indices");
      std::vector<std::atomic<int>> done(static_cast<size_t>(count));
      std::atomic<int> badPieces{0}, wrongThread{0};
      pool.Run(count, [&](int part, int begin, int end) {
        if (part < 0 || part >= pool.parts() || begin < 0 || begin >= end || end > count) ++badPieces;
        {
          const std::lock_guard lock(threadsMutex);
          std::thread::id& t = threadOf[static_cast<size_t>(part)];
          if (t == std::thread::id()) t = std::this_thread::get_id();
          if (t != std::this_thread::get_id()) ++wrongThread;
        }
        for (int i = begin; i < end; ++i) done[static_cast<size_t>(i)].fetch_add(1);
      });
      EXPECT_EQ(badPieces.load(), 0);
      EXPECT_EQ(wrongThread.load(), 0);
      for (int i = 0; i < count; ++i) ASSERT_EQ(done[static_cast<size_t>(i)].load(), 1) << "index " << i;
    }
    EXPECT_TRUE(threadOf[0] == std::thread::id() || threadOf[0] == std::this_thread::get_id());
  }
}

// A part held up (here: the caller's, asleep in its first piece) does not hold the job up: the
// others take what is left of its slice.
TEST(WorkerPool, ThePartsTakeOverWhatAHeldUpPartLeft) {
  WorkerPool pool(3);
  std::vector<std::atomic<int>> ranBy(400);
  pool.Run(400, [&](int part, int begin, int end) {
    if (part == 0 && begin == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    for (int i = begin; i < end; ++i) ranBy[static_cast<size_t>(i)] = part;
  });
  int byOthers = 0;
  for (int i = 0; i < 100; ++i) byOthers += ranBy[static_cast<size_t>(i)] != 0 ? 1 : 0;  // part 0's slice
  EXPECT_GT(byOthers, 50);
}

// Jobs follow each other as a frame hands them out: some at once (the workers still spinning),
// some after a pause long enough for them to sleep. None is lost, none runs twice, and each reads
// what other parts wrote in the job before.
TEST(WorkerPool, RunsManyJobsInTurnWhetherTheWorkersSpinOrSleep) {
  constexpr size_t kSize = 64;
  constexpr int kJobs = 3000;
  auto step = [](const std::vector<long>& from, std::vector<long>& to, size_t begin, size_t end, int job) {
    for (size_t i = begin; i < end; ++i) to[i] = from[(i + 17) % kSize] * 3 % 1000003 + job;  // another part's
  };
  WorkerPool pool(3);
  std::vector<long> a(kSize, 1), b(kSize, 0);
  std::vector<long> expected(kSize, 1), scratch(kSize, 0);
  for (int job = 0; job < kJobs; ++job) {
    pool.Run(static_cast<int>(kSize),
             [&](int, int begin, int end) { step(a, b, static_cast<size_t>(begin), static_cast<size_t>(end), job); });
    std::swap(a, b);
    step(expected, scratch, 0, kSize, job);
    std::swap(expected, scratch);
    if (job % 500 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(a, expected);
}

// A piece that throws does not stop the others: the job runs to its end, Run throws the first
// exception on the caller's thread, and the pool takes the next job as if nothing happened.
TEST(WorkerPool, ThrowsAPiecesExceptionAfterEveryOtherPieceRanAndStaysUsable) {
  for (int thrower : {0, 2}) {
    SCOPED_TRACE("part " + std::to_string(thrower) + " throws");
    WorkerPool pool(3);
    std::vector<std::atomic<int>> done(40), thrown(40);
    try {
      pool.Run(40, [&](int part, int begin, int end) {
        if (part == thrower) {
          for (int i = begin; i < end; ++i) thrown[static_cast<size_t>(i)] = 1;
          throw std::runtime_error("part " + std::to_string(part));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));  // still busy when the thrower is done
        for (int i = begin; i < end; ++i) done[static_cast<size_t>(i)] = 1;
      });
      ADD_FAILURE() << "Run returned";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "part " + std::to_string(thrower));
    }
    for (int i = 0; i < 40; ++i)
      EXPECT_EQ(done[static_cast<size_t>(i)] + thrown[static_cast<size_t>(i)], 1) << "index " << i;
    std::atomic<int> total{0};
    pool.Run(40, [&](int, int begin, int end) {
      for (int i = begin; i < end; ++i) total += i;
    });
    EXPECT_EQ(total.load(), 40 * 39 / 2);
  }
}

// The destructor returns only once every worker thread has ended (its thread-local objects are
// gone), whether the pool ever ran a job or not.
TEST(WorkerPool, DestructionJoinsEveryWorker) {
  static std::atomic<int> ended{0};
  struct AtThreadEnd {
    ~AtThreadEnd() { ended.fetch_add(1); }
  };
  ended = 0;
  {
    WorkerPool pool(4);
    // Each thread waits in its first piece until every worker is in one: nobody is free to take
    // another's slice, so every worker runs a piece.
    std::atomic<int> arrived{0};
    pool.Run(20, [&](int part, int, int) {
      if (part != 0) {
        thread_local AtThreadEnd mark;
        thread_local bool counted = false;
        if (!std::exchange(counted, true)) ++arrived;
      }
      while (arrived.load() < 4) std::this_thread::yield();
    });
  }
  EXPECT_EQ(ended.load(), 4);
  for (int i = 0; i < 50; ++i) WorkerPool idle(3);  // workers perhaps not started yet
}
