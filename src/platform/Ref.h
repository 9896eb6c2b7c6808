// Non-owning handles to scene things that read as empty once their target is destroyed.
#pragma once

#include <cstdint>
#include <utility>

// Shared by an object and every Ref to it; the object clears `target` when it dies.
// Counted without atomics: everything runs on the game thread.
struct LifeToken {
    void* target = nullptr;
    std::uint32_t refs = 1;
};

// Base of everything a Ref can point at (scene objects and components).
class Object {
public:
    Object() : life_(new LifeToken{this, 1}) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() {
        Invalidate();
        Release(life_);
    }

    LifeToken* life() const { return life_; }

    static void Retain(LifeToken* t) {
        if (t) ++t->refs;
    }
    // Out of line: g++ 12 cannot follow the count across shared tokens and warns falsely.
    static void Release(LifeToken* t);

protected:
    // Called when the object is destroyed by the runtime: Refs empty at once,
    // even while the memory is still being torn down.
    void Invalidate() {
        if (life_) life_->target = nullptr;
    }
    // An aside that destroyed the object is taken back: its Refs read it again.
    void Revive() {
        if (life_) life_->target = this;
    }
    friend class World;

private:
    LifeToken* life_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Reset(p); }
    Ref(const Ref& o) : token_(o.token_), ptr_(o.ptr_) { Object::Retain(token_); }
    Ref(Ref&& o) noexcept : token_(std::exchange(o.token_, nullptr)), ptr_(std::exchange(o.ptr_, nullptr)) {}
    template <class U>
    Ref(const Ref<U>& o) : token_(o.token()), ptr_(o.raw()) {
        Object::Retain(token_);
    }
    ~Ref() { Object::Release(token_); }

    Ref& operator=(const Ref& o) {
        if (this != &o) {
            Object::Retain(o.token_);
            Object::Release(token_);
            token_ = o.token_;
            ptr_ = o.ptr_;
        }
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        if (this != &o) {
            Object::Release(token_);
            token_ = std::exchange(o.token_, nullptr);
            ptr_ = std::exchange(o.ptr_, nullptr);
        }
        return *this;
    }
    Ref& operator=(T* p) {
        Reset(p);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        Reset(nullptr);
        return *this;
    }

    T* get() const { return (token_ && token_->target) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    // Identity comparison; two empty refs are equal, a destroyed target equals empty.
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    LifeToken* token() const { return token_; }
    T* raw() const { return ptr_; }

private:
    void Reset(T* p) {
        LifeToken* t = p ? static_cast<Object*>(p)->life() : nullptr;
        Object::Retain(t);
        Object::Release(token_);
        token_ = t;
        ptr_ = p;
    }

    LifeToken* token_ = nullptr;
    T* ptr_ = nullptr;
};
