// The platform's clipboard and global-memory functions over a clipboard backend.
//
// Memory blocks live in a table keyed by 16-bit handle; a "far address" is the handle in the
// high word, so lstrcpy and lstrlen can find the block behind an address. The clipboard holds
// text (format 1) and may hold a picture; the backend decides where the text really goes.
#pragma once
#include <functional>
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

/// The programs behind a system clipboard, each as an argv whose first word is an absolute
/// path: copy takes the text on its standard input, paste gives it on its standard output,
/// clear removes every format.
struct SystemClipboardCommands {
  std::vector<std::string> copy;
  std::vector<std::string> paste;
  std::vector<std::string> clear;
};

/// Picks the programs for the session that env describes (env gives "" for an unset variable):
/// wl-copy/wl-paste when WAYLAND_DISPLAY is set and both are on PATH, else xclip when DISPLAY
/// is set and xclip is on PATH; nullopt when neither is usable. Only absolute PATH entries are
/// searched, so nothing is ever run from the working directory.
std::optional<SystemClipboardCommands> systemClipboardCommands(
    const std::function<std::string(const std::string&)>& env);

/// A clipboard backend that runs these programs (posix_spawnp, an argv, never a shell). A
/// program that does not finish within timeoutMs is killed; a paste that fails or times out
/// reads as no text, and a copy that fails leaves the clipboard as the program left it.
/// The picture format is not carried: hasPicture is always false.
std::unique_ptr<ClipboardBackend> makeCommandClipboard(SystemClipboardCommands commands, int timeoutMs = 2000);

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
  /// The size in bytes of the block behind the text format; 0 when there is none.
  std::size_t clipboardTextBytes() const {
    auto it = blocks_.find(clipboardText_);
    return clipboardText_ && it != blocks_.end() ? it->second.bytes.size() : 0;
  }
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
