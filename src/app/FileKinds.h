#pragma once
#include <string>

namespace app {

/// True when the open file lies on one of the kernel's own file systems (/proc, /sys, ...): their
/// "regular" files are windows into a process's memory or the kernel's state, never player files.
bool onKernelFileSystem(int fd);
/// The same for a path that exists (a file or the folder a new file would go into).
bool onKernelFileSystem(const std::string& path);

}  // namespace app
