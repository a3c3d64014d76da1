// WorkerPool: a few threads that share one job at a time with the thread that hands it out. Run
// cuts the index range into contiguous slices, one per thread, the caller taking the first; a
// thread done with its slice helps with what is left of the others'; Run returns when every index
// is done. Made for short jobs handed out many times a frame: between jobs
// a worker spins a moment (the next job usually follows at once) and then sleeps, so an idle pool
// costs nothing and never starves other processes of a small machine.
#pragma once
#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class WorkerPool {
 public:
  // `workers` threads besides the caller's (none: Run does everything on the caller's thread).
  explicit WorkerPool(int workers);
  // Wakes the workers and joins them.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // The cores this process may run on (taskset, a container's cpuset), not all the machine has:
  // threads beyond them only take turns on the same cores. At least 1.
  static int UsableCores();

  int workers() const { return static_cast<int>(threads_.size()); }
  int parts() const { return workers() + 1; }

  // A job is coming soon: sleeping workers wake now and spin for it, so that waking them (tens of
  // microseconds on a busy machine) overlaps what the caller still does before Run.
  void Wake();

  // Calls job(part, begin, end) for pieces of [0, count) that together cover it, every index
  // exactly once, and returns when all of them returned. `part` names the thread that runs the
  // piece (0: the calling thread); a part's thread is the same from job to job, so per-part scratch
  // needs no locking. Each part first works through its own contiguous slice (part p:
  // [count * p / parts, count * (p + 1) / parts)) a few indices at a time, then takes what is left
  // of the others' slices: a thread the system holds up, or a slice that costs more, does not keep
  // the job waiting. So the pieces a part gets, and their number, differ from run to run; a job
  // whose result depends on which thread ran an index must not be handed out here. When a piece
  // throws, every other piece still runs and then the first exception caught is thrown here; the
  // pool stays usable. One caller at a time, and never from inside a job.
  template <class Job>
  void Run(int count, Job&& job) {
    using Fn = std::remove_reference_t<Job>;
    RunErased(
        count, [](void* fn, int part, int begin, int end) { (*static_cast<Fn*>(fn))(part, begin, end); },
        const_cast<void*>(static_cast<const void*>(&job)));
  }

 private:
  using Call = void (*)(void*, int, int, int);
  void RunErased(int count, Call call, void* fn);
  void WorkerLoop(int part);
  void RunPart(int part);

  Call call_ = nullptr;
  void* fn_ = nullptr;
  int count_ = 0;
  // Per part: the next index of its slice not yet handed out, and the slice's end. On lines of
  // their own: the owner takes from its slice often, the others rarely.
  struct alignas(64) Slice {
    std::atomic<int> next{0};
    int end = 0;
  };
  std::unique_ptr<Slice[]> slices_;
  // Bumped once per job (and once more to stop); a worker runs a job when it sees a new value.
  std::atomic<int> generation_{0};
  // Rung by Run and Wake; sleeping workers wait on it, then spin for the next job.
  std::atomic<int> bell_{0};
  std::atomic<int> pending_{0};  // workers still busy with the current job
  std::atomic<bool> stop_{false};
  std::mutex errorMutex_;
  std::exception_ptr error_;
  std::vector<std::jthread> threads_;  // last: started when everything above exists
};

}  // namespace engine
