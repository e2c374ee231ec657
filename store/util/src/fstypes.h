#pragma once
// How a network file system is told from a local one: by the type the kernel's mount table
// gives the mount ("nfs4", "cifs", "fuse.sshfs"), or, where the table has no line for it, by
// the file system's magic number.
#include <string>
#include <string_view>

namespace lyro::detail {

// True for the mount types that live on another machine.
bool IsNetworkFsType(std::string_view type);
// The same decision from a statfs magic number (FUSE mounts cannot be told apart by it).
bool IsNetworkFsMagic(unsigned long magic);
// The mount type of the mount holding an existing path, from /proc/self/mountinfo; empty when
// the table has no line for its device.
std::string MountTypeOf(const std::string& path);

}  // namespace lyro::detail
