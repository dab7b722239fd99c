#pragma once
// A multicast list of callbacks that any thread may change; a raise calls the list as it was when it began.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

template <class... Args>
class VEKO_EventList {
 public:
  using Callback = std::function<void(Args...)>;
  using Id = uint64_t;

  // Adds one callback; the same callable added twice runs twice. Returns the id that removes it.
  Id Subscribe(Callback cb) {
    Id id = nextId_.fetch_add(1) + 1;
    Update([&](List& l) { l.push_back({id, std::move(cb)}); });
    return id;
  }
  // Removes the one subscription with that id; unknown ids are ignored.
  void Unsubscribe(Id id) {
    Update([&](List& l) {
      for (auto it = l.begin(); it != l.end(); ++it)
        if (it->id == id) {
          l.erase(it);
          return;
        }
    });
  }
  void Raise(Args... args) const {
    std::shared_ptr<const List> snapshot = list_.load();
    if (!snapshot) return;
    for (const Entry& e : *snapshot) e.callback(args...);
  }
  size_t Count() const {
    auto l = list_.load();
    return l ? l->size() : 0;
  }

 private:
  struct Entry {
    Id id;
    Callback callback;
  };
  using List = std::vector<Entry>;

  template <class F>
  void Update(F&& change) {
    std::shared_ptr<const List> old = list_.load();
    for (;;) {
      auto next = old ? std::make_shared<List>(*old) : std::make_shared<List>();
      change(*next);
      std::shared_ptr<const List> desired = std::move(next);
      if (list_.compare_exchange_weak(old, desired)) return;
    }
  }

  std::atomic<std::shared_ptr<const List>> list_;
  std::atomic<Id> nextId_{0};
};
