#pragma once

namespace tg::cli {

// Lets the heap this process grows from now on live in large (2 MiB) pages where the system
// offers them. A run touches a few hundred KiB of fresh heap (documents, line records); on
// systems that fault memory in one 4 KiB page at a time, those faults cost more than solving a
// small puzzle. Does nothing under the sanitizers, which bring their own allocator.
void UseLargeHeapPages();

} // namespace tg::cli
