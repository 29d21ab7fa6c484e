// The platform's clipboard and global-memory functions over a clipboard backend.
//
// Memory blocks live in a table keyed by 16-bit handle; a "far address" is the handle in the
// high word, so lstrcpy and lstrlen can find the block behind an address. The clipboard holds
// text (format 1) and may hold a picture; the backend decides where the text really goes.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "frame/Platform.h"

namespace deskside {

/// Where clipboard contents really live.
class ClipboardBackend {
 public:
  virtual ~ClipboardBackend() = default;
  virtual std::optional<std::string> readText() = 0;
  virtual void writeText(const std::string& text) = 0;
  virtual bool hasPicture() = 0;
  virtual void setPicture(bool on) = 0;
  /// Removes every format.
  virtual void clear() = 0;
};

/// Kept in memory: scenarios and tests.
std::unique_ptr<ClipboardBackend> makeMemoryClipboard();
/// The system clipboard through wl-copy/wl-paste or xclip, started without a shell, the text
/// on standard input; nullptr when neither a display nor the programs are there.
std::unique_ptr<ClipboardBackend> makeSystemClipboard();

class ClipboardPlatform : public Platform {
 public:
  explicit ClipboardPlatform(std::unique_ptr<ClipboardBackend> backend);

  std::uint16_t OpenClipboard(HANDLE16 owner) override;
  std::uint16_t EmptyClipboard() override;
  HANDLE16 SetClipboardData(std::uint16_t format, HANDLE16 mem) override;
  HANDLE16 GetClipboardData(std::uint16_t format) override;
  std::uint16_t CloseClipboard() override;
  HANDLE16 GlobalAlloc(std::uint16_t flags, std::uint32_t bytes) override;
  FARPTR GlobalLock(HANDLE16 mem) override;
  std::uint16_t GlobalUnlock(HANDLE16 mem) override;
  HANDLE16 GlobalFree(HANDLE16 mem) override;
  FARPTR lstrcpy(FARPTR dest, const std::string& src) override;
  FARPTR lstrcpy(std::string& dest, FARPTR src) override;
  std::uint16_t lstrlen(FARPTR src) override;

  /// The next call of the named function fails ("GlobalAlloc", "GlobalLock", "OpenClipboard").
  /// False when the name is not one that can be made to fail.
  bool fault(const std::string& function);
  /// Another window holds the clipboard open.
  void setBusy(bool busy) { busy_ = busy; }
  ClipboardBackend& backend() { return *backend_; }
  /// Blocks allocated and not yet handed over or freed (a leak shows here).
  std::size_t liveBlocks() const;
  /// Every call made, in order, by function name (for tests of the call sequence).
  const std::vector<std::string>& calls() const { return calls_; }

 private:
  struct Block {
    std::vector<char> bytes;
    int locks = 0;
    bool owned_by_clipboard = false;
  };
  bool takeFault(const std::string& fn);
  std::unique_ptr<ClipboardBackend> backend_;
  std::map<HANDLE16, Block> blocks_;
  std::set<std::string> faults_;
  std::vector<std::string> calls_;
  HANDLE16 nextHandle_ = 1;
  HANDLE16 openedBy_ = 0;
  bool open_ = false;
  bool busy_ = false;
  HANDLE16 clipboardText_ = 0;  ///< the block behind the text format, if the tool handed one
};

}  // namespace deskside
