#include "engine/physics/TriggerContacts.h"

#include "engine/physics/ComponentMessages.h"

namespace engine {

TriggerContacts::Key TriggerContacts::KeyOf(const Collider& a, const Collider& b) {
  uint64_t x = a.GetInstanceID(), y = b.GetInstanceID();
  return x < y ? Key{x, y} : Key{y, x};
}

TriggerContacts::Pair TriggerContacts::PairOf(Collider& a, Collider& b) {
  return a.GetInstanceID() < b.GetInstanceID() ? Pair{Ref<Collider>(a), Ref<Collider>(b)}
                                               : Pair{Ref<Collider>(b), Ref<Collider>(a)};
}

void TriggerContacts::Update(PairMap now) {
  std::vector<Event> exits, enters, stays;
  for (auto& [key, pair] : pairs_)
    if (!now.count(key)) exits.push_back({Kind::Exit, pair.a, pair.b});
  for (auto& [key, pair] : now) {
    if (pairs_.count(key))
      stays.push_back({Kind::Stay, pair.a, pair.b});
    else
      enters.push_back({Kind::Enter, pair.a, pair.b});
  }
  pairs_ = std::move(now);
  exits.insert(exits.end(), enters.begin(), enters.end());
  exits.insert(exits.end(), stays.begin(), stays.end());
  Deliver(exits);
}

void TriggerContacts::Remove(const Collider& collider, bool deliver) {
  uint64_t id = collider.GetInstanceID();
  std::vector<Event> exits;
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    if (it->first.first == id || it->first.second == id) {
      exits.push_back({Kind::Exit, it->second.a, it->second.b});
      it = pairs_.erase(it);
    } else {
      ++it;
    }
  }
  if (deliver) Deliver(exits);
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

void TriggerContacts::Deliver(const std::vector<Event>& events) {
  for (const Event& e : events) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b) continue;
    // Both sides are listed before either hears anything.
    auto toA = Side(*a);
    auto toB = Side(*b);
    // Small enough to live inside the std::function (no allocation per side of every pair); `e`
    // outlives the delivery.
    auto message = [kind = e.kind](const Ref<Collider>& other) {
      return [kind, other = &other](Component& c) {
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
    DeliverMessage(toA, message(e.b));
    DeliverMessage(toB, message(e.a));
  }
}

}  // namespace engine
