// The web desktop's static files, built into the program from web/ (see web/embed.cmake).
// Requests are answered from this table only: no part of a request's path reaches the file
// system.
#pragma once
#include <span>
#include <string_view>

namespace deskside::web {

struct Asset {
  std::string_view name;  ///< the file's name in web/, e.g. "app.js"
  std::string_view type;  ///< its media type
  std::string_view body;
};

/// Every built-in file, sorted by name.
std::span<const Asset> assets();

/// The built-in file of exactly this name; nullptr for any other name.
const Asset* findAsset(std::string_view name);

}  // namespace deskside::web
