#pragma once

#include <cstdint>

namespace engine {

// Intrusive reference count shared by every engine object.
//
// An object starts with a count of 1, owned by whoever called `new`. `create()`
// functions hand that reference to the autorelease pool, so the caller gets an object
// that lives until the end of the current frame unless something retains it.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Drops one reference; when it was the last, deletes the object, unless its kind keeps
    // it (keepOnLastRelease).
    void release();
    // Hands one reference to the autorelease pool, which releases it when drained
    // (at the end of the frame). Returns this for chaining.
    Ref* autorelease();

    unsigned int retainCount() const { return m_refCount; }
    // A process-unique id, handy for stable ordering and for logs.
    std::uint64_t objectId() const { return m_id; }

protected:
    Ref();
    // Called as the last reference goes, with the count put back to 1 so that retains and
    // releases made meanwhile stay balanced. True keeps the object alive with that one
    // reference, which then belongs to whoever keeps it (a pool handing the object out
    // again); false, the default, deletes it.
    virtual bool keepOnLastRelease() { return false; }

private:
    unsigned int m_refCount = 1;
    std::uint64_t m_id;
};

// Null-safe helpers for the usual "swap a retained member" dance.
inline void safeRetain(Ref* r) {
    if (r) r->retain();
}
inline void safeRelease(Ref* r) {
    if (r) r->release();
}
// Retains `next`, releases what `slot` held, and stores `next`. Safe when both are equal.
template <class T>
void assignRetained(T*& slot, T* next) {
    safeRetain(next);
    safeRelease(slot);
    slot = next;
}

// Owning smart pointer over the intrusive count, for engine internals and tests.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : m_p(p) { safeRetain(m_p); }  // NOLINT: implicit by design
    RefPtr(const RefPtr& o) : m_p(o.m_p) { safeRetain(m_p); }
    RefPtr(RefPtr&& o) noexcept : m_p(o.m_p) { o.m_p = nullptr; }
    ~RefPtr() { safeRelease(m_p); }
    RefPtr& operator=(const RefPtr& o) {
        if (this != &o) assignRetained(m_p, o.m_p);
        return *this;
    }
    RefPtr& operator=(RefPtr&& o) noexcept {
        if (this != &o) {
            safeRelease(m_p);
            m_p = o.m_p;
            o.m_p = nullptr;
        }
        return *this;
    }
    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    bool operator==(const RefPtr& o) const { return m_p == o.m_p; }

private:
    T* m_p = nullptr;
};

// Builds an object in the engine's two-phase way: construct, run `init(args...)`,
// autorelease. Returns null (and deletes the object) when `init` fails. T's default
// constructor and `init` must be reachable from here: public, or befriended with
//   template <class U, class... A> friend U* engine::createWithInit(A&&...);
template <class T, class... Args>
T* createWithInit(Args&&... args) {
    T* obj = new T();
    if (obj->init(static_cast<Args&&>(args)...)) {
        obj->autorelease();
        return obj;
    }
    delete obj;
    return nullptr;
}

}  // namespace engine
