// The clipboard and global-memory functions, under the platform's own names, widths and
// results: handles are 16-bit words, far addresses 32-bit, block sizes 32-bit longs.
#pragma once
#include <cstdint>
#include <string>

namespace deskside {

using HANDLE16 = std::uint16_t;
using FARPTR = std::uint32_t;

inline constexpr std::uint16_t CF_TEXT = 1;
inline constexpr std::uint16_t GMEM_MOVEABLE = 0x02;
inline constexpr std::uint16_t GMEM_ZEROINIT = 0x40;

class Platform {
 public:
  virtual ~Platform() = default;
  // USER
  /// Nonzero when opened for this window; 0 when another window holds the clipboard.
  virtual std::uint16_t OpenClipboard(HANDLE16 owner) = 0;
  virtual std::uint16_t EmptyClipboard() = 0;
  /// Hands the block over to the clipboard.
  virtual HANDLE16 SetClipboardData(std::uint16_t format, HANDLE16 mem) = 0;
  /// 0 when the clipboard holds nothing in that format.
  virtual HANDLE16 GetClipboardData(std::uint16_t format) = 0;
  virtual std::uint16_t CloseClipboard() = 0;
  // KERNEL
  /// A new zero-filled block; 0 when memory is short.
  virtual HANDLE16 GlobalAlloc(std::uint16_t flags, std::uint32_t bytes) = 0;
  /// Far address of the block's first byte; 0 on failure.
  virtual FARPTR GlobalLock(HANDLE16 mem) = 0;
  virtual std::uint16_t GlobalUnlock(HANDLE16 mem) = 0;
  /// 0 when freed.
  virtual HANDLE16 GlobalFree(HANDLE16 mem) = 0;
  /// Copies a text with its NUL to a far address.
  virtual FARPTR lstrcpy(FARPTR dest, const std::string& src) = 0;
  /// Copies the NUL-terminated text at a far address into a text buffer, NUL included; the
  /// buffer keeps its length, the text ends at the first NUL.
  virtual FARPTR lstrcpy(std::string& dest, FARPTR src) = 0;
  virtual std::uint16_t lstrlen(FARPTR src) = 0;
};

}  // namespace deskside
