#pragma once
#include <cassert>
#include <memory>
#include <type_traits>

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

/// A reference that knows when its target is gone (destroyed objects read as null). Test it
/// before use: dereferencing one whose target is gone asserts in debug builds.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : p_(p) {
        if (p) w_ = p->lifetimeToken();
    }
    Ref(T& p) : Ref(&p) {}
    /// Only the conversions a plain pointer makes implicitly (a derived class to its base).
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : Ref(o.get()) {}

    T* get() const { return w_.expired() ? nullptr : p_; }
    T* operator->() const { return alive(); }
    T& operator*() const { return *alive(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    void reset() {
        p_ = nullptr;
        w_.reset();
    }

private:
    T* alive() const {
        T* p = get();
        assert(p && "a handle to an object that is gone");
        return p;
    }

    T* p_ = nullptr;
    std::weak_ptr<char> w_;
};

}  // namespace eng
