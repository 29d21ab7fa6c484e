#include "app/web/BrowserClipboard.h"

namespace deskside::web {

namespace {

class BrowserClipboard : public ClipboardBackend {
 public:
  explicit BrowserClipboard(std::function<void(const std::string&)> onWrite) : onWrite_(std::move(onWrite)) {}
  std::optional<std::string> readText() override { return text_; }
  void writeText(const std::string& text) override {
    text_ = text;
    picture_ = false;
    if (onWrite_) onWrite_(text);
  }
  bool hasPicture() override { return picture_; }
  void setPicture(bool on) override { picture_ = on; }
  void clear() override {
    text_.reset();
    picture_ = false;
  }

 private:
  std::function<void(const std::string&)> onWrite_;
  std::optional<std::string> text_;
  bool picture_ = false;
};

}  // namespace

std::unique_ptr<ClipboardBackend> makeBrowserClipboard(std::function<void(const std::string&)> onWrite) {
  return std::make_unique<BrowserClipboard>(std::move(onWrite));
}

}  // namespace deskside::web
