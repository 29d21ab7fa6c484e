/*
 * Scans the built-in table in order, returning a pointer into it.
 */
#include "app/web/Assets.h"

namespace deskside::web {

const Asset* findAsset(std::string_view name) {
  for (const Asset& a : assets())
    if (a.name == name) return &a;
  return nullptr;
}

}  // namespace deskside::web
