#pragma once
// Memory the program has freed goes back to the system: the allocator keeps freed memory of many
// small blocks (a report's rows and cells) for itself otherwise, and the program stays as large
// as its largest report long after that report's window closed.
namespace circ {

void releaseFreedMemory();

}  // namespace circ
