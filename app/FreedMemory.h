#pragma once

// Hands the memory that the program has freed back to the system, at the
// moments when much of it has just been freed: after a preset has been
// loaded and when a long value stops being laid out whole.
//
// glibc returns a freed block of its own accord only when the block had been
// mapped on its own (larger than the mapping threshold) or lies at the top of
// the heap. Freeing a mapped block raises that threshold to the block's size
// (up to 32 MiB), so after one long value the next ones come from the heap,
// among small blocks that stay in use, and their pages stay with the process
// until it ends. malloc_trim() returns every whole free page of the heap.
void ReturnFreedMemory();
