#pragma once
// Links that live inside the objects they chain (waits sit in coroutine frames), so parking a
// coroutine allocates nothing and a frame can leave any list in O(1) when it is destroyed.
namespace engine::detail {

struct ListNode {
  ListNode* prev = this;
  ListNode* next = this;

  ListNode() = default;
  // A copy starts unlinked: links belong to one place in memory.
  ListNode(const ListNode&) noexcept {}
  ListNode& operator=(const ListNode&) noexcept { return *this; }
  ~ListNode() { Unlink(); }

  bool Linked() const { return next != this; }
  void Unlink() noexcept {
    prev->next = next;
    next->prev = prev;
    prev = next = this;
  }
  // Appends this (unlinked) node before `head`, i.e. at the end of head's list.
  void LinkBefore(ListNode& head) noexcept {
    prev = head.prev;
    next = &head;
    head.prev->next = this;
    head.prev = this;
  }
  // Moves every node of this list onto the empty list `to`, keeping their order.
  void MoveAllTo(ListNode& to) noexcept {
    if (!Linked()) return;
    to.next = next;
    to.prev = prev;
    next->prev = &to;
    prev->next = &to;
    prev = next = this;
  }
};

// A node that knows the object it is embedded in.
template <class T>
struct OwnedNode : ListNode {
  T* owner = nullptr;
};

}  // namespace engine::detail
