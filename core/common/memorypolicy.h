#pragma once

// How the C library's allocator hands memory back to the system, set once at the start of main.
// Large lists are built on every core, each pool thread allocating from an arena of its own. By
// default glibc keeps what is freed at the top of those arenas resident: it raises each arena's
// trim threshold up to twice the largest block it has unmapped (64 MB), and malloc_trim never
// shrinks a thread arena's top. After a catalogue of 200,000 movies is released the process kept
// about 110 MB it no longer used, and the next load grew on top of it.
namespace MemoryPolicy
{
// Thread arenas give back what is free at their top beyond 1 MB; blocks below 32 MB (parser
// buffers, the lists of a piece of a reply) stay in the arenas, reused from piece to piece instead
// of mapped and unmapped each time. No effect outside glibc.
void apply();
// Hands every arena's free pages back to the system (not only the top of the main arena). For
// after a large piece of work whose threads freed much more than they keep, e.g. the player closed.
void releaseFree();
} // namespace MemoryPolicy
