#pragma once

// Internal helpers shared by File and Directory; not part of the engine's API.

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/io/Bytes.h"

namespace engine::detail
{

/// Writes "<what> <path>: <reason>" to `error` when given; answers false for `return Fail(...)`.
bool Fail(std::string* error, std::string_view what, const std::filesystem::path& path, std::error_code code);
/// As Fail, with the reason taken from errno.
bool FailErrno(std::string* error, std::string_view what, const std::filesystem::path& path);
/// open(2) of a regular file only: a FIFO, device or folder at the path fails (without blocking) with
/// the reason in `error`. Answers the descriptor (blocking, close-on-exec) or -1.
int OpenRegular(const std::filesystem::path& path, int flags, std::string* error);
/// Writes all bytes to the descriptor, resuming after partial writes and interruptions.
bool WriteFully(int fd, ByteSpan bytes);
/// fsync of a file or folder by path.
bool SyncPath(const std::filesystem::path& path, bool directory, std::string* error);
/// rename(2) that refuses to replace an existing destination.
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to, std::string* error);

} // namespace engine::detail
