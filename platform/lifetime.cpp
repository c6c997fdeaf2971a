/*
 * Hands out and takes back raw memory through the global operator new and delete, kept out of
 * line.
 */
#include "platform/lifetime.h"

namespace platform::lifetime {

void* allocate(std::size_t size) { return ::operator new(size); }

void release(void* memory) noexcept { ::operator delete(memory); }

}  // namespace platform::lifetime
