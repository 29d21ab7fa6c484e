/*
 * Wraps the memory clipboard, passing each call on to it and adding a callback after text writes.
 * Reads are answered from that memory alone, without asking the page.
 */
#include "app/web/BrowserClipboard.h"

namespace deskside::web {

namespace {

/// The in-memory clipboard, telling of every text written to it.
class BrowserClipboard : public ClipboardBackend {
 public:
  explicit BrowserClipboard(std::function<void(const std::string&)> onWrite)
      : memory_(makeMemoryClipboard()), onWrite_(std::move(onWrite)) {}
  std::optional<std::string> readText() override { return memory_->readText(); }
  void writeText(const std::string& text) override {
    memory_->writeText(text);
    // The text is handed to memory before the callback runs. An empty function is skipped, as
    // calling one throws std::bad_function_call.
    if (onWrite_) onWrite_(text);
  }
  bool hasPicture() override { return memory_->hasPicture(); }
  void setPicture(bool on) override { memory_->setPicture(on); }
  void clear() override { memory_->clear(); }

 private:
  std::unique_ptr<ClipboardBackend> memory_;
  std::function<void(const std::string&)> onWrite_;
};

}  // namespace

std::unique_ptr<ClipboardBackend> makeBrowserClipboard(std::function<void(const std::string&)> onWrite) {
  return std::make_unique<BrowserClipboard>(std::move(onWrite));
}

}  // namespace deskside::web
