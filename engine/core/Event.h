#pragma once
// Multicast event: handlers run on a snapshot, so they may add or remove handlers while it is raised.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

using HandlerId = uint64_t;

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  // Adds a handler; the same handler added twice runs twice.
  HandlerId Add(Handler h) { return AddKeyed(std::move(h), {}); }
  template <class C>
  HandlerId Add(C* target, void (C::*method)(Args...)) {
    return AddKeyed([target, method](Args... a) { (target->*method)(a...); }, MakeKey(target, method));
  }
  void Remove(HandlerId id) {
    auto& hs = Writable();
    auto it = std::find_if(hs.begin(), hs.end(), [&](const Entry& e) { return e.id == id; });
    if (it != hs.end()) Erase(hs, it);
  }
  // Removes the most recently added registration of that method on that target.
  template <class C>
  void Remove(C* target, void (C::*method)(Args...)) {
    Key k = MakeKey(target, method);
    auto& hs = Writable();
    for (auto it = hs.rbegin(); it != hs.rend(); ++it) {
      if (it->key.set && it->key.bytes == k.bytes) {
        Erase(hs, std::next(it).base());
        return;
      }
    }
  }
  // Removes every handler registered for `target` (components call it when they go away).
  void RemoveTarget(const void* target) {
    auto& hs = Writable();
    for (auto it = hs.begin(); it != hs.end();) {
      if (it->key.set && it->key.target == target) it = Erase(hs, it);
      else
        ++it;
    }
  }
  void Raise(Args... args) const {
    // Holding the list keeps this round's handlers: changes made while it runs copy the list first.
    std::shared_ptr<const std::vector<Entry>> snapshot = handlers_;
    for (const Entry& e : *snapshot) {
      if (*e.alive) e.fn(args...);
    }
  }
  void operator()(Args... args) const { Raise(args...); }
  size_t Count() const { return handlers_->size(); }
  bool empty() const { return handlers_->empty(); }
  void Clear() {
    for (auto& e : *handlers_) *e.alive = false;
    handlers_ = std::make_shared<std::vector<Entry>>();
  }

 private:
  struct Key {
    bool set = false;
    const void* target = nullptr;
    std::array<unsigned char, 32> bytes{};
  };
  struct Entry {
    HandlerId id;
    Handler fn;
    Key key;
    std::shared_ptr<bool> alive;  // cleared on removal so a snapshot skips handlers removed mid-raise
  };
  template <class C, class M>
  static Key MakeKey(C* target, M method) {
    static_assert(sizeof(M) + sizeof(void*) <= 32);
    Key k;
    k.set = true;
    k.target = target;
    const void* t = target;
    std::memcpy(k.bytes.data(), &t, sizeof(t));
    std::memcpy(k.bytes.data() + sizeof(t), &method, sizeof(M));
    return k;
  }
  HandlerId AddKeyed(Handler h, Key k) {
    HandlerId id = ++nextId_;
    Writable().push_back(Entry{id, std::move(h), k, std::make_shared<bool>(true)});
    return id;
  }
  using Iter = typename std::vector<Entry>::iterator;
  static Iter Erase(std::vector<Entry>& hs, Iter it) {
    *it->alive = false;
    return hs.erase(it);
  }
  // The list to change: copied first when a raise is holding it.
  std::vector<Entry>& Writable() {
    if (handlers_.use_count() > 1) handlers_ = std::make_shared<std::vector<Entry>>(*handlers_);
    return *handlers_;
  }

  std::shared_ptr<std::vector<Entry>> handlers_ = std::make_shared<std::vector<Entry>>();
  HandlerId nextId_ = 0;
};

}  // namespace engine
