#pragma once
// The one place that picks the coroutine header: libc++ 13 (em++ 3.1.6) only has the experimental one.
#include <version>  // defines _LIBCPP_VERSION before the test below
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000 && __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#else
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#endif

// Symmetric transfer (await_suspend returning the next handle) compiles to a tail call, which
// WebAssembly without its tail-call feature cannot make: there the awaiters resume the next
// coroutine themselves, one stack frame deeper per nested sequence.
// (A desktop build may set it to 0 to test that path.)
#if !defined(ENGINE_CORO_SYMMETRIC_TRANSFER)
#if defined(__wasm__)
#define ENGINE_CORO_SYMMETRIC_TRANSFER 0
#else
#define ENGINE_CORO_SYMMETRIC_TRANSFER 1
#endif
#endif
