// Frames per second of a headless scene of 1,000 objects, each with one component that updates
// every frame: the cost of the frame loop itself, without physics, navigation or rendering.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/EngineSystems.h"

namespace {

class Spinner : public engine::Component {
 public:
  void Update() override { angle += 90.0f * engine::Time::deltaTime(); }
  float angle = 0;
};

void BM_HeadlessFrame1000Objects(benchmark::State& state) {
  engine::Debug::SetConsoleEcho(false);
  engine::Runtime rt(engine::RuntimeConfig{});
  engine::AddEngineSystems(rt);
  rt.CreateScene("Bench");
  const int objects = static_cast<int>(state.range(0));
  for (int i = 0; i < objects; ++i) engine::GameObject::Create("Object " + std::to_string(i)).AddComponent<Spinner>();
  rt.Frame();  // every Start runs here, outside the measurement
  for (auto _ : state) rt.Frame();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessFrame1000Objects)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
