// The one guard between the host's entry points and the geometry kernel.
//
// Every entry point that reaches the kernel runs its body through
// host::guarded(): a kernel exception (Standard_Failure and its kin), a
// standard exception or anything else thrown inside becomes the entry
// point's failure code, the message goes to the error sink as the host's
// other errors do, and the objects the call made before it failed are
// discarded, so a failed call builds nothing. The guard is also where the
// test fixture's injected kernel fault strikes (fail the Nth guarded call).
// Internal to the stand-in.
#ifndef CARVELL_HOST_KERNEL_GUARD_H
#define CARVELL_HOST_KERNEL_GUARD_H

#include "core/model.h"
#include "host_types.h"

namespace host {

// The guarded calls made so far, and the one (counted from 0) that the test
// fixture fails, -1 for none. Test settings, not model state: an undo mark
// never restores them.
struct GuardedCalls {
    long made = 0;
    long fail_at = -1;
};
extern GuardedCalls g_guarded_calls;

// Disarms the injected kernel fault and throws it.
[[noreturn]] void throw_injected_kernel_fault();

// Opens a guarded call: sets `mark` to the last tag given out at the time of
// the call, then counts the call and throws the injected kernel fault when
// the fixture armed it for this call. Every tag comes from next_tag(), so the
// mark bounds every object alive now and an object made later has a greater
// tag: no walk of the object table is needed for it. It is set before the
// injected fault can strike, so a failure discards only what the call made.
// Every entry point opens one, however cheap its own work, so it is inline:
// a load, a store and a count.
inline void enter_kernel_call(tag_t& mark) {
    mark = last_tag();
    if (g_guarded_calls.made++ == g_guarded_calls.fail_at) throw_injected_kernel_fault();
}
// Inside a catch: classifies the exception in flight, records it for the
// entry point in the error sink, discards the objects made after `mark`
// and answers `code`.
int kernel_failure(const char* entry, int code, tag_t mark);

// Runs `body` (answering the entry point's status) under the guard; a
// failure answers `code` (HM_ERR_GEOMETRY by default).
template <class Body>
int guarded(const char* entry, int code, Body&& body) {
    tag_t mark = 0;
    try {
        enter_kernel_call(mark);
        return body();
    } catch (...) {
        return kernel_failure(entry, code, mark);
    }
}
template <class Body>
int guarded(const char* entry, Body&& body) {
    return guarded(entry, HM_ERR_GEOMETRY, static_cast<Body&&>(body));
}

// For entry points that answer a value instead of a status: `failed` on a
// failure.
template <class T, class Body>
T guarded_value(const char* entry, T failed, Body&& body) {
    tag_t mark = 0;
    try {
        enter_kernel_call(mark);
        return body();
    } catch (...) {
        kernel_failure(entry, HM_ERR_GEOMETRY, mark);
        return failed;
    }
}

}  // namespace host

#endif
