// An object of a window's whose own call may wait on something shown (a list's read that says in a
// box that it failed) while whatever ends the window's work (its close, another user's unlock, the
// program's end) lets go of it: the window's handler deletes it under that call, which would go on,
// or unwind, in freed memory.
//
// A class that derives from OutlivesItsCalls<itself> is deleted as any other (by its unique_ptr, its
// QObject parent, a plain delete), but the delete ends it only: when no call of its own runs, it is
// freed at once; when one does, it is marked ended() and freed as its outermost call returns or
// unwinds. Each of its calls that can run the event loop holds a Call, as its first local, for its
// whole length, and after whatever ran the loop looks at ended(): an ended object does nothing more
// for anyone (its owner let go of it, and may have emptied what it showed). One ended while a call
// of its own runs leaves its QObject parent at once, as if freed.
#pragma once

#include <QObject>

#include <cstddef>
#include <new>
#include <type_traits>

namespace platform {

namespace lifetime {
// The memory of such an object, out of line: a compiler that sees a free through a base's address
// takes it for a free of something never allocated.
void* allocate(std::size_t size);
void release(void* memory) noexcept;
}  // namespace lifetime

template <class T>
class OutlivesItsCalls {
public:
    // Whether its owner let go of it while a call of its own ran.
    bool ended() const { return m_ended; }

    static void* operator new(std::size_t size) { return lifetime::allocate(size); }
    // Only for a constructor that throws: the memory goes back as it came.
    static void operator delete(void* memory) noexcept { lifetime::release(memory); }
    // Every delete of the object comes here instead of to its destructor (a destroying delete).
    static void operator delete(OutlivesItsCalls* base, std::destroying_delete_t) noexcept {
        T* object = static_cast<T*>(base);
        if (base->m_calls > 0) {
            base->m_ended = true;
            if constexpr (std::is_base_of_v<QObject, T>) object->QObject::setParent(nullptr);
            return;
        }
        void* whole = object;
        if constexpr (std::is_polymorphic_v<T>) whole = dynamic_cast<void*>(object);
        object->~T();
        lifetime::release(whole);
    }

protected:
    OutlivesItsCalls() = default;
    ~OutlivesItsCalls() = default;
    OutlivesItsCalls(const OutlivesItsCalls&) = delete;
    OutlivesItsCalls& operator=(const OutlivesItsCalls&) = delete;

    // For the length of a call of the object's (or of a caller that holds it over one of its own
    // calls): a delete meanwhile ends it, and the last Call to go frees it.
    class Call {
    public:
        explicit Call(OutlivesItsCalls& object) : m_object(object) { ++m_object.m_calls; }
        ~Call() {
            if (--m_object.m_calls == 0 && m_object.m_ended) delete static_cast<T*>(&m_object);
        }
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

    private:
        OutlivesItsCalls& m_object;
    };

private:
    int m_calls = 0;
    bool m_ended = false;
};

}  // namespace platform
