// Whether this build can start threads. The browser build has none (any static host serves its page
// without cross-origin isolation): there, work meant for a worker runs on the one thread.
#pragma once

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreadsAvailable = false;
#else
inline constexpr bool kThreadsAvailable = true;
#endif

// Whether the game may end itself. A page cannot close its tab: the browser build shows no Quit.
#ifdef __EMSCRIPTEN__
inline constexpr bool kCanQuit = false;
#else
inline constexpr bool kCanQuit = true;
#endif

// Whether the process can copy itself with fork() (the lookahead bot, parallel simulator runs).
#ifdef __EMSCRIPTEN__
inline constexpr bool kCanFork = false;
#else
inline constexpr bool kCanFork = true;
#endif
