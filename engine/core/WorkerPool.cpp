#include "engine/core/WorkerPool.h"

#include <algorithm>
#include <chrono>

#if defined(__linux__)
#include <sched.h>
#endif

namespace engine {

namespace {

// How long a thread spins for the next job (or for the workers to finish) before it sleeps. A
// crowd frame hands out its jobs a few microseconds apart, and waking a sleeping thread costs
// tens of microseconds on a busy machine: a worker that spins through the rest of a short frame
// (a few hundred microseconds headless) is ready for the next one. It does not yield meanwhile: on
// a busy machine a yielding worker gives its core to another process for a whole time slice, and
// the next job waits for it that long. Spinning threads are preempted like any other, and block
// soon enough not to starve a small machine's other processes.
constexpr auto kSpin = std::chrono::microseconds(500);

// Indices taken from a slice at a time: few enough that a held-up thread leaves most of its slice
// to the others, enough that taking them costs next to nothing against an agent's step.
constexpr int kPiece = 4;

void Relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#else
  std::this_thread::yield();
#endif
}

// Spins until `done()` or kSpin passed; true when done.
template <class Done>
bool SpinFor(Done done) {
  const auto until = std::chrono::steady_clock::now() + kSpin;
  for (;;) {
    for (int i = 0; i < 64; ++i) {
      if (done()) return true;
      Relax();
    }
    if (std::chrono::steady_clock::now() >= until) return false;
  }
}

}  // namespace

int WorkerPool::UsableCores() {
  int cores = static_cast<int>(std::thread::hardware_concurrency());
#if defined(__linux__)
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) cores = CPU_COUNT(&set);
#endif
  return std::max(cores, 1);
}

WorkerPool::WorkerPool(int workers)
    : slices_(std::make_unique<Slice[]>(static_cast<size_t>(std::max(workers, 0) + 1))) {
  threads_.reserve(static_cast<size_t>(workers > 0 ? workers : 0));
  for (int i = 0; i < workers; ++i) threads_.emplace_back([this, i] { WorkerLoop(i + 1); });
}

WorkerPool::~WorkerPool() {
  stop_.store(true, std::memory_order_relaxed);
  generation_.fetch_add(1, std::memory_order_release);
  Wake();
  threads_.clear();  // joins
}

void WorkerPool::Wake() {
  bell_.fetch_add(1, std::memory_order_release);
  bell_.notify_all();
}

void WorkerPool::RunPart(int part) {
  // Its own slice first, then the others' in turn from the next one on.
  const int n = parts();
  for (int k = 0; k < n; ++k) {
    Slice& slice = slices_[static_cast<size_t>((part + k) % n)];
    for (int begin = slice.next.fetch_add(kPiece, std::memory_order_relaxed); begin < slice.end;
         begin = slice.next.fetch_add(kPiece, std::memory_order_relaxed)) {
      try {
        call_(fn_, part, begin, std::min(begin + kPiece, slice.end));
      } catch (...) {
        const std::lock_guard lock(errorMutex_);
        if (!error_) error_ = std::current_exception();
      }
    }
  }
}

void WorkerPool::RunErased(int count, Call call, void* fn) {
  call_ = call;
  fn_ = fn;
  count_ = count > 0 ? count : 0;
  error_ = nullptr;
  // Read by the workers after they see the new generation (released below).
  const int n = parts();
  for (int p = 0; p < n; ++p) {
    slices_[static_cast<size_t>(p)].next.store(static_cast<int>(static_cast<int64_t>(count_) * p / n),
                                               std::memory_order_relaxed);
    slices_[static_cast<size_t>(p)].end = static_cast<int>(static_cast<int64_t>(count_) * (p + 1) / n);
  }
  if (!threads_.empty()) {
    pending_.store(workers(), std::memory_order_relaxed);
    generation_.fetch_add(1, std::memory_order_release);
    Wake();
  }
  RunPart(0);
  if (!threads_.empty() && !SpinFor([this] { return pending_.load(std::memory_order_acquire) == 0; })) {
    for (int left = pending_.load(std::memory_order_acquire); left != 0;
         left = pending_.load(std::memory_order_acquire))
      pending_.wait(left, std::memory_order_acquire);
  }
  if (error_) {
    std::exception_ptr e = std::exchange(error_, nullptr);
    std::rethrow_exception(e);
  }
}

void WorkerPool::WorkerLoop(int part) {
  int seen = 0;
  for (;;) {
    // The job's generation is bumped before the bell rings: a ring missed between the two loads
    // below leaves the bell changed, and the wait returns at once.
    const int bell = bell_.load(std::memory_order_acquire);
    if (!SpinFor([&] { return generation_.load(std::memory_order_acquire) != seen; })) {
      bell_.wait(bell, std::memory_order_acquire);
      continue;  // spin again: a job, or one is coming
    }
    seen = generation_.load(std::memory_order_acquire);
    if (stop_.load(std::memory_order_relaxed)) return;
    RunPart(part);
    if (pending_.fetch_sub(1, std::memory_order_acq_rel) == 1) pending_.notify_one();
  }
}

}  // namespace engine
