// TriggerContacts: the trigger pairs that overlapped at the last fixed step, and the messages that
// follow from comparing them with a new step's pairs: OnTriggerExit for pairs that ended, then
// OnTriggerEnter for new ones, then OnTriggerStay for the rest, in a fixed order (by instance ids),
// each delivered to both sides. The pairs are updated before any message goes out, so handlers may
// destroy or disable colliders; a pair whose collider is gone by its turn is skipped. A message
// that no component on either side handles (Component::triggerMessages) is not sent at all; the
// pair is kept all the same, so that a handler added later hears what really happened.
#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

namespace engine {

class TriggerContacts {
 public:
  using Key = std::pair<uint64_t, uint64_t>;  // instance ids, the smaller first
  // A pair overlapping at this step, its colliders valid while the step hands it over.
  struct Found {
    Key key;
    Collider* a;  // the smaller id
    Collider* b;
  };
  // The object of the Rigidbody a collider moves with (hears its contacts too), or nullptr.
  using BodyObjectOf = std::function<GameObject*(const Collider&)>;

  explicit TriggerContacts(BodyObjectOf bodyObject) : bodyObject_(std::move(bodyObject)) {}

  static Found FoundOf(Collider& a, Collider& b);

  // This step's overlapping pairs (any order, repeats allowed; sorted here unless they come
  // sorted by key) replace the last step's; the messages go out.
  void Update(std::vector<Found>& now);
  // The collider leaves: its pairs end now, with OnTriggerExit when `deliver`.
  void Remove(const Collider& collider, bool deliver);
  // Pairs overlapping as of the last step (less those that ended since).
  size_t size() const;

 private:
  enum class Kind { Enter, Stay, Exit };
  struct Pair {
    Key key;
    Ref<Collider> a, b;    // a has the smaller id
    bool entered = false;  // new at the last step
    bool ended = false;    // removed while messages were going out; dropped once they are done
  };
  void Deliver(Kind kind, const Ref<Collider>& a, const Ref<Collider>& b);
  bool Heard(Kind kind, const Collider& self) const;
  std::vector<Ref<Component>> Side(const Collider& self) const;
  void DropEnded();

  std::vector<Pair> pairs_;  // sorted by key
  int delivering_ = 0;       // messages going out (handlers may remove colliders meanwhile)
  bool hasEnded_ = false;
  BodyObjectOf bodyObject_;
};

}  // namespace engine
