#include "engine/core/Object.h"

#include <atomic>
#include <cstddef>
#include <new>
#include <vector>
#include <mutex>
#include <unordered_map>

namespace engine {
namespace {

std::atomic<uint64_t> g_nextId{1};

struct IdTable {
  std::mutex mutex;
  std::unordered_map<uint64_t, Object*> objects;
};
IdTable& Ids() {
  static IdTable t;
  return t;
}

#if defined(__SANITIZE_ADDRESS__)
#define CD_POOL_LIVES 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CD_POOL_LIVES 0
#endif
#endif
#ifndef CD_POOL_LIVES
#define CD_POOL_LIVES 1
#endif

#if CD_POOL_LIVES
// Life records come from slabs of their own: one is made with every object, and a fixed-block free list
// makes that cheap. Freed records are reused; slabs live as long as the process. (Sanitizer builds use the
// heap, so a stale record is still caught there.)
class LifePool {
 public:
  static LifePool& Get() {
    static LifePool* pool = new LifePool();  // never destroyed: handles may be released during static teardown
    return *pool;
  }
  void* Allocate(size_t size) {
    if (size > kBlock) return ::operator new(size);
    std::lock_guard lock(mutex_);
    if (!free_) Grow();
    Node* n = free_;
    free_ = n->next;
    return n;
  }
  void Release(void* p, size_t size) {
    if (size > kBlock) {
      ::operator delete(p);
      return;
    }
    std::lock_guard lock(mutex_);
    auto* n = static_cast<Node*>(p);
    n->next = free_;
    free_ = n;
  }

 private:
  static constexpr size_t kBlock = 32;  // the shared record with its counts
  static constexpr size_t kPerSlab = 2048;
  struct Node {
    Node* next;
  };
  void Grow() {
    auto* slab = static_cast<std::byte*>(::operator new(kBlock * kPerSlab, std::align_val_t{64}));
    slabs_.push_back(slab);
    // Handed out from the front, so records made one after the other sit side by side.
    for (size_t i = kPerSlab; i-- > 0;) {
      auto* n = reinterpret_cast<Node*>(slab + i * kBlock);
      n->next = free_;
      free_ = n;
    }
  }
  std::mutex mutex_;
  Node* free_ = nullptr;
  std::vector<std::byte*> slabs_;
};

template <class T>
struct LifeAllocator {
  using value_type = T;
  LifeAllocator() = default;
  template <class U>
  LifeAllocator(const LifeAllocator<U>&) {}
  T* allocate(size_t n) { return static_cast<T*>(LifePool::Get().Allocate(n * sizeof(T))); }
  void deallocate(T* p, size_t n) { LifePool::Get().Release(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const LifeAllocator<U>&) const {
    return true;
  }
};

std::shared_ptr<ObjectLife> MakeLife() { return std::allocate_shared<ObjectLife>(LifeAllocator<ObjectLife>{}); }
#else
std::shared_ptr<ObjectLife> MakeLife() { return std::make_shared<ObjectLife>(); }
#endif

}  // namespace

Object::Object() : slot_(detail::LifeTable::Take()), id_(g_nextId++), life_(MakeLife()) {
  life_->object = this;
  std::lock_guard lock(Ids().mutex);
  Ids().objects.emplace(id_, this);
}

Object::~Object() {
  life_->object = nullptr;
  life_->destroyed = true;
  // Deleted without Destroy (teardown, a holder let go): handles still must read empty.
  if (!destroyed_) {
    destroyed_ = true;
    detail::LifeTable::Retire(slot_);
  }
  detail::LifeTable::Release(slot_);
  std::lock_guard lock(Ids().mutex);
  Ids().objects.erase(id_);
}

Object* Object::FindById(uint64_t id) {
  std::lock_guard lock(Ids().mutex);
  auto it = Ids().objects.find(id);
  if (it == Ids().objects.end() || it->second->isDestroyed()) return nullptr;
  return it->second;
}

}  // namespace engine
