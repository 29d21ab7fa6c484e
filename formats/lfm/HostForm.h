// A form as the host's model sees it, in plain data: what the mapping makes of a Lazarus form
// file for the desktop, and what the desktop gives back to be written into one. Nothing here
// knows the desktop; the desktop's form-file layer turns this into windows and objects and back.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace deskside::lfm {

/// A property of a host object. text is as the host takes it in setProperty and gives it as
/// the raw value: points "(x,y)" in twips, logicals "True"/"False", constants (colours, font
/// attributes) as decimal numbers, texts as they are.
struct HostProp {
  std::string name;
  std::string text;
  /// Given back by the desktop: the object holds its class's default for it (as when it was
  /// never set).
  bool isDefault = false;
};

struct HostObject {
  /// A host class ("Field"), or, when foreign, the component's own class ("TCheckBox").
  std::string cls;
  /// A class the host's class table lacks: the desktop makes it an object of its own class
  /// that has a place and a size, so that the geometry tools still act on it.
  bool foreign = false;
  std::string name;  ///< empty: the host's noise name
  std::vector<HostProp> props;
  std::optional<std::vector<long>> columns;  ///< a TableFrame's column widths in twips
  std::vector<HostObject> children;
  int origin = 0;  ///< the id of the block it was made from (Object::id); 0 for one made since
  long line = 0;   ///< of that block, for messages

  const HostProp* find(std::string_view prop) const;
  /// Sets (or adds) a property's text.
  void set(std::string_view prop, std::string text);
};

struct HostPlace {
  long x = 0, y = 0, w = 0, h = 0;
};

struct HostForm {
  std::string title;
  std::optional<HostPlace> place;      ///< the window, in twips
  std::vector<std::string> dataModel;  ///< the tables of the form's data model
  /// The form object (class Form); its one child is the page (class Page) that holds the
  /// components.
  HostObject form;
};

}  // namespace deskside::lfm
