#include "app/FileKinds.h"

#include <sys/vfs.h>

#include <algorithm>
#include <array>

namespace app {

namespace {

// The magic numbers of linux/magic.h, spelled out so the header is not needed.
constexpr std::array<unsigned long, 14> kKernelFileSystems = {
    0x9fa0,      // proc
    0x62656572,  // sysfs
    0x64626720,  // debugfs
    0x74726163,  // tracefs
    0x27e0eb,    // cgroup
    0x63677270,  // cgroup2
    0x73636673,  // securityfs
    0x1cd1,      // devpts
    0xcafe4a11,  // bpf
    0x62656570,  // configfs
    0xde5e81e4,  // efivarfs
    0x6165676c,  // pstore
    0xf97cff8c,  // selinuxfs
    0x65735543,  // fusectl
};

bool isKernel(const struct statfs& fs) {
    const auto type = static_cast<unsigned long>(fs.f_type) & 0xffffffffUL;
    return std::find(kKernelFileSystems.begin(), kKernelFileSystems.end(), type) != kKernelFileSystems.end();
}

}  // namespace

bool onKernelFileSystem(int fd) {
    struct statfs fs {};
    return ::fstatfs(fd, &fs) == 0 && isKernel(fs);
}

bool onKernelFileSystem(const std::string& path) {
    struct statfs fs {};
    return ::statfs(path.c_str(), &fs) == 0 && isKernel(fs);
}

}  // namespace app
