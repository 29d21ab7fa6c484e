/*
 * Emulates a 16-bit clipboard and global memory on a table of blocks, with the text itself kept by
 * a backend. To copy, a caller allocates a block, fills it through the address GlobalLock gives,
 * then opens the clipboard and hands the block over, which sends its text to the backend. Reading
 * goes the other way: the backend's text is put into a clipboard-owned block whose handle is
 * returned. Emptying, setting and getting fail unless the clipboard is open.
 */
#include "desktop/platform/ClipboardPlatform.h"

#include <cstring>

namespace deskside {

namespace {

// Text and picture are independent: writing one leaves the other, and only clear drops both. An
// empty text still counts as text, unlike nullopt.
class MemoryClipboard : public ClipboardBackend {
 public:
  std::optional<std::string> readText() override { return text_; }
  void writeText(const std::string& t) override { text_ = t; }
  bool hasPicture() override { return picture_; }
  void setPicture(bool on) override { picture_ = on; }
  void clear() override {
    text_.reset();
    picture_ = false;
  }

 private:
  std::optional<std::string> text_;
  bool picture_ = false;
};

// A far address is the block's handle in the high word and the offset in the low word.
HANDLE16 handleOf(FARPTR p) { return static_cast<HANDLE16>(p >> 16); }
// 0x00030005 is byte 5 of block 3.
std::uint16_t offsetOf(FARPTR p) { return static_cast<std::uint16_t>(p & 0xFFFF); }

}  // namespace

std::unique_ptr<ClipboardBackend> makeMemoryClipboard() { return std::make_unique<MemoryClipboard>(); }

ClipboardPlatform::ClipboardPlatform(std::unique_ptr<ClipboardBackend> backend) : backend_(std::move(backend)) {}

// A fault stays armed until its function is next called; arming it twice before then still fails
// one call.
bool ClipboardPlatform::fault(const std::string& fn) {
  if (fn != "GlobalAlloc" && fn != "GlobalLock" && fn != "OpenClipboard") return false;
  faults_.insert(fn);
  return true;
}

// Also keeps the call log, so functions that cannot be made to fail call it too. At 10001 entries
// the oldest 5000 go.
bool ClipboardPlatform::takeFault(const std::string& fn) {
  calls_.push_back(fn);
  if (calls_.size() > 10000) calls_.erase(calls_.begin(), calls_.begin() + 5000);
  return faults_.erase(fn) > 0;
}

std::uint16_t ClipboardPlatform::OpenClipboard(HANDLE16 owner) {
  // takeFault stands first so that a refused call is still logged and uses up its fault.
  if (takeFault("OpenClipboard") || busy_ || open_) return 0;
  open_ = true;
  openedBy_ = owner;
  return 1;
}

std::uint16_t ClipboardPlatform::EmptyClipboard() {
  takeFault("EmptyClipboard");
  if (!open_) return 0;
  if (clipboardText_) {
    blocks_.erase(clipboardText_);
    clipboardText_ = 0;
  }
  backend_->clear();
  return 1;
}

HANDLE16 ClipboardPlatform::SetClipboardData(std::uint16_t format, HANDLE16 mem) {
  takeFault("SetClipboardData");
  auto it = blocks_.find(mem);
  if (!open_ || format != CF_TEXT || it == blocks_.end()) return 0;
  // From here GlobalFree refuses the block; emptying the clipboard or setting another block
  // removes it.
  it->second.owned_by_clipboard = true;
  // Setting the same handle again must not erase the block being read below.
  if (clipboardText_ && clipboardText_ != mem) blocks_.erase(clipboardText_);
  clipboardText_ = mem;
  const auto& b = it->second.bytes;
  // The text ends at the first NUL, or at the block's end if it has none.
  backend_->writeText(std::string(b.data(), strnlen(b.data(), b.size())));
  return mem;
}

HANDLE16 ClipboardPlatform::GetClipboardData(std::uint16_t format) {
  takeFault("GetClipboardData");
  if (!open_ || format != CF_TEXT) return 0;
  auto text = backend_->readText();
  if (!text) return 0;
  // A block holds at most 64K with its NUL, and lstrlen counts in 16 bits: a longer text (from
  // another program) cannot be handed over whole, and a cut one would read back wrong.
  if (text->size() >= 0xFFFF) return 0;
  // The backend may have changed behind our back (the system clipboard): the block follows it.
  if (!clipboardText_) {
    // The cap leaves some of the 65535 nonzero handles free, so the search below ends even after
    // nextHandle_ wraps to 0.
    if (blocks_.size() >= 0xFFF0) return 0;
    while (blocks_.count(nextHandle_) || nextHandle_ == 0) ++nextHandle_;
    clipboardText_ = nextHandle_++;
    blocks_[clipboardText_].owned_by_clipboard = true;
  }
  auto& b = blocks_[clipboardText_].bytes;
  // Repeated reads refill the same block, so the handle stays the same while its bytes may move.
  b.assign(text->begin(), text->end());
  b.push_back('\0');
  return clipboardText_;
}

std::uint16_t ClipboardPlatform::CloseClipboard() {
  takeFault("CloseClipboard");
  if (!open_) return 0;
  open_ = false;
  openedBy_ = 0;
  return 1;
}

HANDLE16 ClipboardPlatform::GlobalAlloc(std::uint16_t, std::uint32_t bytes) {
  // 65535 bytes at most, so every offset fits the low word.
  if (takeFault("GlobalAlloc") || bytes == 0 || bytes > 0xFFFF || blocks_.size() >= 0xFFF0) return 0;
  while (blocks_.count(nextHandle_) || nextHandle_ == 0) ++nextHandle_;
  HANDLE16 h = nextHandle_++;
  blocks_[h].bytes.assign(bytes, '\0');
  return h;
}

FARPTR ClipboardPlatform::GlobalLock(HANDLE16 mem) {
  if (takeFault("GlobalLock")) return 0;
  auto it = blocks_.find(mem);
  if (it == blocks_.end()) return 0;
  ++it->second.locks;
  // Handle 3 gives 0x00030000, offset 0.
  return FARPTR(mem) << 16;
}

std::uint16_t ClipboardPlatform::GlobalUnlock(HANDLE16 mem) {
  takeFault("GlobalUnlock");
  auto it = blocks_.find(mem);
  if (it == blocks_.end() || it->second.locks == 0) return 0;
  // Gives the locks that remain, so 0 means either the last unlock or a refusal.
  return static_cast<std::uint16_t>(--it->second.locks);
}

HANDLE16 ClipboardPlatform::GlobalFree(HANDLE16 mem) {
  takeFault("GlobalFree");
  auto it = blocks_.find(mem);
  // Returning the handle signals failure; 0 signals success.
  if (it == blocks_.end() || it->second.owned_by_clipboard) return mem;
  blocks_.erase(it);
  return 0;
}

FARPTR ClipboardPlatform::lstrcpy(FARPTR dest, const std::string& src) {
  takeFault("lstrcpy");
  auto it = blocks_.find(handleOf(dest));
  if (it == blocks_.end()) return 0;
  auto& b = it->second.bytes;
  std::size_t off = offsetOf(dest);
  // Never write past the block, whatever the caller asked for.
  for (std::size_t i = 0; i <= src.size() && off + i < b.size(); ++i) b[off + i] = i < src.size() ? src[i] : '\0';
  return dest;
}

FARPTR ClipboardPlatform::lstrcpy(std::string& dest, FARPTR src) {
  takeFault("lstrcpy");
  auto it = blocks_.find(handleOf(src));
  if (it == blocks_.end()) return 0;
  const auto& b = it->second.bytes;
  std::size_t off = offsetOf(src);
  // The caller sizes dest beforehand, as its length never changes: "abc" into ten blanks leaves a
  // NUL and six blanks behind it.
  for (std::size_t i = 0; off + i < b.size() && i < dest.size(); ++i) {
    dest[i] = b[off + i];
    if (b[off + i] == '\0') break;
  }
  return src;
}

std::uint16_t ClipboardPlatform::lstrlen(FARPTR src) {
  takeFault("lstrlen");
  auto it = blocks_.find(handleOf(src));
  if (it == blocks_.end()) return 0;
  const auto& b = it->second.bytes;
  std::size_t off = offsetOf(src);
  // An offset at or past the block's end counts as an empty text.
  return static_cast<std::uint16_t>(off < b.size() ? strnlen(b.data() + off, b.size() - off) : 0);
}

std::size_t ClipboardPlatform::liveBlocks() const {
  std::size_t n = 0;
  for (auto& [h, b] : blocks_)
    if (!b.owned_by_clipboard) ++n;
  return n;
}

}  // namespace deskside
