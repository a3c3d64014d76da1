// TriggerContacts: the trigger pairs that overlapped at the last fixed step, and the messages that
// follow from comparing them with a new step's pairs: OnTriggerExit for pairs that ended, then
// OnTriggerEnter for new ones, then OnTriggerStay for the rest, in a fixed order (by instance ids),
// each delivered to both sides. The pairs are updated before any message goes out, so handlers may
// destroy or disable colliders; a pair whose collider is gone by its turn is skipped.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

namespace engine {

class TriggerContacts {
 public:
  using Key = std::pair<uint64_t, uint64_t>;  // instance ids, the smaller first
  struct Pair {
    Ref<Collider> a, b;  // a has the smaller id
  };
  using PairMap = std::map<Key, Pair>;
  // The object of the Rigidbody a collider moves with (hears its contacts too), or nullptr.
  using BodyObjectOf = std::function<GameObject*(const Collider&)>;

  explicit TriggerContacts(BodyObjectOf bodyObject) : bodyObject_(std::move(bodyObject)) {}

  static Key KeyOf(const Collider& a, const Collider& b);
  static Pair PairOf(Collider& a, Collider& b);

  // This step's overlapping pairs replace the last step's; the messages go out.
  void Update(PairMap now);
  // The collider leaves: its pairs end now, with OnTriggerExit when `deliver`.
  void Remove(const Collider& collider, bool deliver);
  void Clear() { pairs_.clear(); }
  const PairMap& pairs() const { return pairs_; }

 private:
  enum class Kind { Enter, Stay, Exit };
  struct Event {
    Kind kind;
    Ref<Collider> a, b;
  };
  void Deliver(const std::vector<Event>& events);
  std::vector<Ref<Component>> Side(const Collider& self) const;

  PairMap pairs_;
  BodyObjectOf bodyObject_;
};

}  // namespace engine
