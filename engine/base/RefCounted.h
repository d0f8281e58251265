#pragma once

#include <cstdint>

namespace engine {

// Intrusive reference count shared by every engine object that is owned through the scene graph.
//
// Lifetime: a new object starts with one reference held by its creator. Factory functions hand that
// reference to the release pool with releaseLater(), so an object nobody retains before the end of the
// frame is destroyed when the pool drains. retain()/release() must balance; release() to zero deletes.
class RefCounted {
  public:
    RefCounted();
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;
    virtual ~RefCounted();

    void retain();
    void release();
    // Queues one release() for the end of the current frame. Returns this for chaining in factories.
    RefCounted* releaseLater();

    [[nodiscard]] std::uint32_t referenceCount() const { return refs_; }

    // Number of RefCounted objects alive in the process; tests compare it against a baseline.
    [[nodiscard]] static std::int64_t liveObjects();

  private:
    std::uint32_t refs_ = 1;
};

// Retains `incoming` before releasing `held`, so assigning an object to itself is safe.
template <typename T>
void assignRetained(T*& held, T* incoming) {
    if (incoming)
        incoming->retain();
    if (held)
        held->release();
    held = incoming;
}

// Owning smart pointer over an intrusive count: copying retains, destruction releases.
template <typename T>
class Retained {
  public:
    Retained() = default;
    Retained(T* object) : object_(object) {  // NOLINT: implicit by design, like a raw pointer
        if (object_)
            object_->retain();
    }
    Retained(const Retained& other) : Retained(other.object_) {}
    Retained(Retained&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
    Retained& operator=(const Retained& other) {
        assignRetained(object_, other.object_);
        return *this;
    }
    Retained& operator=(Retained&& other) noexcept {
        if (this != &other) {
            if (object_)
                object_->release();
            object_ = other.object_;
            other.object_ = nullptr;
        }
        return *this;
    }
    ~Retained() {
        if (object_)
            object_->release();
    }
    void reset(T* object = nullptr) { assignRetained(object_, object); }
    [[nodiscard]] T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

  private:
    T* object_ = nullptr;
};

}  // namespace engine
