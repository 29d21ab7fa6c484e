// The clipboard of `deskside serve`: kept in memory on the desktop's side, and every text
// written to it is handed to the page, which puts it on the browser's clipboard.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "desktop/platform/ClipboardPlatform.h"

namespace deskside::web {

/// onWrite runs on the desktop's thread with each text a tool writes.
std::unique_ptr<ClipboardBackend> makeBrowserClipboard(std::function<void(const std::string&)> onWrite);

}  // namespace deskside::web
