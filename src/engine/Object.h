#pragma once
// The base of scene objects and components, and Ref<T>: a non-owning handle that tests false once
// its object has been destroyed. Game code keeps Refs, never raw pointers, across frames.
#include <cassert>
#include <cstdint>
#include <memory>

namespace engine {

class Object {
public:
    Object();
    // A copy is a new object with its own identity.
    Object(const Object&);
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    uint64_t GetInstanceID() const { return id_; }
    std::weak_ptr<int> LifetimeToken() const { return alive_; }

private:
    std::shared_ptr<int> alive_;
    uint64_t id_;
};

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : p_(p) {
        if (p) w_ = p->LifetimeToken();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : p_(o.get()) {
        if (p_) w_ = p_->LifetimeToken();
    }

    T* get() const { return (p_ && !w_.expired()) ? p_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        T* g = get();
        assert(g && "Ref used after its object was destroyed");
        return g;
    }
    T& operator*() const { return *operator->(); }
    void reset() { p_ = nullptr; w_.reset(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    T* p_ = nullptr;
    std::weak_ptr<int> w_;
};

} // namespace engine
