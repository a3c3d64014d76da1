/*
 * Turns each step's overlapping collider pairs into enter, stay and exit messages. Update merges
 * the sorted new pairs with the stored ones, replaces the stored list, and only then passes pairs
 * to Deliver, which sends to the components listed for each side. Remove ends one collider's pairs
 * between steps or from inside a handler. A depth counter shared by both tells Remove whether it
 * may erase entries or must mark them, and marked entries are erased once the outermost delivery
 * is over.
 */
#include "engine/physics/TriggerContacts.h"

#include <algorithm>

#include "engine/physics/ComponentMessages.h"

namespace engine {
namespace {

uint8_t BitOf(int kind) {
  // Indexed by the value of Kind, so the order here must follow its enumerators: Enter, Stay,
  // Exit.
  static constexpr uint8_t kBits[] = {kTriggerEnter, kTriggerStay, kTriggerExit};
  return kBits[kind];
}

// Marks messages going out for as long as it lives, however the delivery ends.
class Delivering {
 public:
  explicit Delivering(int& depth) : depth_(depth) { ++depth_; }
  ~Delivering() { --depth_; }
  Delivering(const Delivering&) = delete;
  Delivering& operator=(const Delivering&) = delete;

 private:
  int& depth_;
};

bool Hears(const GameObject& go, uint8_t bit) {
  for (const auto& c : go.components())
    if (c->triggerMessages() & bit) return true;
  return false;
}

}  // namespace

TriggerContacts::Found TriggerContacts::FoundOf(Collider& a, Collider& b) {
  uint64_t x = a.GetInstanceID(), y = b.GetInstanceID();
  // The smaller id goes first, so a pair has one key whichever way round it is reported: ids 9 and
  // 4 give {4, 9}, with `a` the collider whose id is 4.
  return x < y ? Found{{x, y}, &a, &b} : Found{{y, x}, &b, &a};
}

void TriggerContacts::Update(std::vector<Found>& now) {
  DropEnded();
  auto byKey = [](const Found& x, const Found& y) { return x.key < y.key; };
  if (!std::is_sorted(now.begin(), now.end(), byKey)) std::sort(now.begin(), now.end(), byKey);
  // A repeated key would find its stored entry already taken by the first one and be added again
  // as a new pair.
  now.erase(std::unique(now.begin(), now.end(), [](const Found& x, const Found& y) { return x.key == y.key; }),
            now.end());
  // Merged with the last step's pairs: those still overlapping keep their entry (no new handles).
  std::vector<Pair> exits;
  std::vector<Pair> next;
  next.reserve(now.size());
  size_t i = 0;
  for (const Found& f : now) {
    // Stored keys below the new one have no partner in this step, so they ended. With {1,2} and
    // {1,5} stored and {1,5} and {3,4} found, {1,2} exits, {1,5} stays and {3,4} enters.
    for (; i < pairs_.size() && pairs_[i].key < f.key; ++i) exits.push_back(std::move(pairs_[i]));
    if (i < pairs_.size() && pairs_[i].key == f.key) {
      next.push_back(std::move(pairs_[i++]));
      next.back().entered = false;
    } else {
      next.push_back({f.key, Ref<Collider>(f.a), Ref<Collider>(f.b), true});
    }
  }
  for (; i < pairs_.size(); ++i) exits.push_back(std::move(pairs_[i]));
  pairs_ = std::move(next);

  // While messages go out pairs_ keeps its entries in place (Remove only marks them), so the
  // handles passed on stay valid.
  {
    Delivering going(delivering_);
    for (const Pair& p : exits) Deliver(Kind::Exit, p.a, p.b);
    for (size_t k = 0; k < pairs_.size(); ++k)
      if (pairs_[k].entered) Deliver(Kind::Enter, pairs_[k].a, pairs_[k].b);
    for (size_t k = 0; k < pairs_.size(); ++k)
      if (!pairs_[k].entered) Deliver(Kind::Stay, pairs_[k].a, pairs_[k].b);
  }
  DropEnded();
}

void TriggerContacts::Remove(const Collider& collider, bool deliver) {
  uint64_t id = collider.GetInstanceID();
  auto involves = [id](const Pair& p) { return !p.ended && (p.key.first == id || p.key.second == id); };
  std::vector<Pair> exits;
  if (delivering_ > 0) {
    for (Pair& p : pairs_)
      if (involves(p)) {
        // Copied rather than moved: a delivery further up the stack may still be using this
        // entry's handles.
        exits.push_back(p);
        p.ended = true;
        hasEnded_ = true;
      }
  } else {
    auto kept = pairs_.begin();
    for (auto it = pairs_.begin(); it != pairs_.end(); ++it) {
      if (involves(*it)) {
        exits.push_back(std::move(*it));
      } else {
        // Survivors close up in their old order, which keeps the list sorted for the merge in
        // Update; the test avoids moving an entry onto itself.
        if (kept != it) *kept = std::move(*it);
        ++kept;
      }
    }
    pairs_.erase(kept, pairs_.end());
  }
  if (!deliver || exits.empty()) return;
  {
    Delivering going(delivering_);
    for (const Pair& p : exits) Deliver(Kind::Exit, p.a, p.b);
  }
  DropEnded();
}

size_t TriggerContacts::size() const {
  return static_cast<size_t>(std::count_if(pairs_.begin(), pairs_.end(), [](const Pair& p) { return !p.ended; }));
}

void TriggerContacts::DropEnded() {
  // A Remove called from a handler gets here with the outer delivery still counted, so the erasing
  // is left to the outermost caller.
  if (!hasEnded_ || delivering_ > 0) return;
  std::erase_if(pairs_, [](const Pair& p) { return p.ended; });
  hasEnded_ = false;
}

bool TriggerContacts::Heard(Kind kind, const Collider& self) const {
  uint8_t bit = BitOf(static_cast<int>(kind));
  const GameObject& own = self.gameObject();
  if (Hears(own, bit)) return true;
  GameObject* bodyObject = bodyObject_ ? bodyObject_(self) : nullptr;
  // Looks at the same two objects as Side; a body on the collider's own object is not looked at
  // twice.
  return bodyObject && bodyObject != &own && Hears(*bodyObject, bit);
}

std::vector<Ref<Component>> TriggerContacts::Side(const Collider& self) const {
  std::vector<Ref<Component>> out = MessageRecipients(self.gameObject());
  if (GameObject* bodyObject = bodyObject_ ? bodyObject_(self) : nullptr;
      bodyObject && bodyObject != &self.gameObject()) {
    auto more = MessageRecipients(*bodyObject);
    out.insert(out.end(), more.begin(), more.end());
  }
  return out;
}

void TriggerContacts::Deliver(Kind kind, const Ref<Collider>& ra, const Ref<Collider>& rb) {
  Collider* a = ra.get();
  Collider* b = rb.get();
  if (!a || !b) return;
  // Every call would be the base's empty handler: nothing to send (most pairs in a crowd).
  if (!Heard(kind, *a) && !Heard(kind, *b)) return;
  // Both sides are listed before either hears anything.
  auto toA = Side(*a);
  auto toB = Side(*b);
  // Small enough to live inside the std::function (no allocation per side of every pair); the
  // handles outlive the delivery.
  auto message = [kind](const Ref<Collider>& other) {
    return [kind, other = &other](Component& c) {
      // Looked up afresh for each recipient, since an earlier handler may have destroyed the other
      // collider; the remaining recipients are then not called.
      Collider* o = other->get();
      if (!o) return;
      switch (kind) {
        case Kind::Enter:
          c.OnTriggerEnter(*o);
          break;
        case Kind::Stay:
          c.OnTriggerStay(*o);
          break;
        case Kind::Exit:
          c.OnTriggerExit(*o);
          break;
      }
    };
  };
  DeliverMessage(toA, message(rb));
  DeliverMessage(toB, message(ra));
}

}  // namespace engine
