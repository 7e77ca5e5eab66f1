#pragma once
#include <memory>

namespace eng {

/// Gives an object a token that weak references can watch; the token dies with the object.
class Lifetime {
public:
    Lifetime() = default;
    Lifetime(const Lifetime&) : Lifetime() {}  // a copy is a new object with its own token
    Lifetime& operator=(const Lifetime&) { return *this; }
    const std::shared_ptr<char>& lifetimeToken() const { return token_; }

private:
    std::shared_ptr<char> token_ = std::make_shared<char>(0);
};

/// A reference that knows when its target is gone (destroyed objects read as null).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : p_(p) {
        if (p) w_ = p->lifetimeToken();
    }
    Ref(T& p) : Ref(&p) {}
    template <class U>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

    T* get() const { return w_.expired() ? nullptr : p_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    void reset() { p_ = nullptr; w_.reset(); }

private:
    T* p_ = nullptr;
    std::weak_ptr<char> w_;
};

}  // namespace eng
