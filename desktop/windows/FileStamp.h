// What a file was when it was read, so that a save can tell whether another program has
// written it since: its identity (device and inode), size and times, and a hash of its bytes
// when it was written so shortly before the read that a later write could leave the same times.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

namespace deskside {

struct FileStamp {
  std::filesystem::path path;  ///< absolute, its symbolic links followed
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  timespec mtime{}, ctime{};
  std::optional<std::uint64_t> hash;
};

/// The path with every symbolic link on its last part followed (the target of a link to a
/// link ...), made absolute. A path that is no link comes back as it was, made absolute.
std::filesystem::path followLinks(const std::filesystem::path& file);

/// The stamp of a file, taken before it is read; nullopt when it cannot be looked at.
std::optional<FileStamp> stampOf(const std::filesystem::path& file);

/// How the file at the stamp's path differs from the stamp ("has been removed", "has been
/// replaced by another file", "has been written"), or "" when nothing tells it apart.
std::string changeSince(const FileStamp& stamp);

/// "is a directory, not a regular file" (a FIFO, a character device ...), for a file of mode m
/// that is no regular file.
std::string notRegularFile(mode_t m);

/// True when path (links followed) is the file the stamp was taken of.
bool sameFile(const FileStamp& stamp, const std::filesystem::path& path);

}  // namespace deskside
