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
