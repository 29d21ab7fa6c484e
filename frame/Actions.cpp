/*
 * Translates action ids to names and back by a linear search of one table, so both directions
 * agree on every listed id. Other ids still get a computed text on the way out, but actionByName
 * does not turn such a text back into an id.
 */
#include "frame/Actions.h"

#include <array>
#include <utility>

namespace deskside {

namespace {
constexpr std::array<std::pair<int, const char*>, 15> kActions{{
    {act::dataBeginEdit, "dataBeginEdit"},
    {act::dataEndEdit, "dataEndEdit"},
    {act::dataInsertRecord, "dataInsertRecord"},
    {act::dataDeleteRecord, "dataDeleteRecord"},
    {act::dataPostRecord, "dataPostRecord"},
    {act::editEnterPersistFieldView, "editEnterPersistFieldView"},
    {act::editProperties, "editProperties"},
    {act::MoveDown, "MoveDown"},
    {act::MoveUp, "MoveUp"},
    {act::MoveScrollPageDown, "MoveScrollPageDown"},
    {act::MoveScrollPageUp, "MoveScrollPageUp"},
    {act::MoveScrollDown, "MoveScrollDown"},
    {act::MoveScrollUp, "MoveScrollUp"},
    {act::MoveEnd, "MoveEnd"},
    {act::MoveBegin, "MoveBegin"},
}};
}  // namespace

std::optional<int> actionByName(const std::string& name) {
  for (auto& [id, n] : kActions)
    if (name == n) return id;
  return std::nullopt;
}

std::string actionName(int id) {
  for (auto& [i, n] : kActions)
    if (i == id) return n;
  // The larger base is tested first, because ids from UserMenu up would also pass the UserAction
  // test: 8195 gives "UserMenu+3", 2050 gives "UserAction+2".
  if (id >= UserMenu) return "UserMenu+" + std::to_string(id - UserMenu);
  if (id >= UserAction) return "UserAction+" + std::to_string(id - UserAction);
  return std::to_string(id);
}

}  // namespace deskside
