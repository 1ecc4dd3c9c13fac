#pragma once
// The coroutine library types the step sequences use. Standard libraries that have only the
// Coroutines TS header (emscripten's libc++) keep them in std::experimental; this header picks
// whichever exists and names them in engine.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace engine
#else
#include <experimental/coroutine>
namespace engine {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace engine
#endif
