/*
 * Copies text to and from the clipboard through global memory blocks, which are locked for an
 * address and unlocked again before the clipboard is closed. Writing prepares the whole block
 * before it opens the clipboard, so a failure up to that point leaves the clipboard's old contents
 * alone.
 */
#include "frame/Clipboard.h"

#include "frame/Form.h"
#include "frame/Host.h"
#include "frame/Interaction.h"
#include "frame/Platform.h"

namespace deskside {

namespace {
std::uint16_t ownHandle() {
  Form me;
  me.attach();
  return me.isAssigned() ? me.windowHandle() : 0;
}
}  // namespace

void writeToClip(const std::string& s) {
  Platform& p = host().platform();
  // One byte more than the text, for the terminating zero that lstrcpy writes: "abc" needs 4.
  const std::uint32_t size = static_cast<std::uint32_t>(s.size()) + 1;
  HANDLE16 mem = p.GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  if (mem == 0) {
    msgStop("Prob", "GlobalAlloc");
    return;
  }
  FARPTR addr = p.GlobalLock(mem);
  if (addr == 0) {
    // The block never reached the clipboard, so it is still ours to give back.
    p.GlobalFree(mem);
    msgStop("Prob", "GlobalLock");
    return;
  }
  p.lstrcpy(addr, s);
  p.GlobalUnlock(mem);
  if (p.OpenClipboard(ownHandle()) == 0) {
    p.GlobalFree(mem);
    msgStop("Prob", "OpenClipboard");
    return;
  }
  p.EmptyClipboard();
  p.SetClipboardData(CF_TEXT, mem);  // from here on the block belongs to the clipboard
  p.CloseClipboard();
}

std::string readFromClip() {
  Platform& p = host().platform();
  if (p.OpenClipboard(ownHandle()) == 0) return "";
  std::string result;
  HANDLE16 mem = p.GetClipboardData(CF_TEXT);
  if (mem != 0) {
    FARPTR addr = p.GlobalLock(mem);
    if (addr != 0) {
      // Room for the terminator too: a text of 3 gets 4 bytes, and the cut at the zero below
      // brings it back to 3.
      std::string buffer(static_cast<std::size_t>(p.lstrlen(addr)) + 1, ' ');
      p.lstrcpy(buffer, addr);
      p.GlobalUnlock(mem);
      auto nul = buffer.find('\0');
      result = nul == std::string::npos ? buffer : buffer.substr(0, nul);
    }
  }
  p.CloseClipboard();
  return result;
}

}  // namespace deskside
