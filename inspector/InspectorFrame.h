// The inspector's form-level state and start-up: the session on :PROP:, the settings read from
// its SAVEOPT table, the UTILS library, and the form's open, action filter and close, built on
// the frame the five tools share.
#pragma once
#include <string>

#include "frame/Data.h"
#include "frame/ToolFrame.h"

namespace deskside::inspector {

class InspectorFrame : public ToolFrame {
 public:
  /// Registers the form's open, action and close handlers on the window. The open shows
  /// startupMessage once the window is ready.
  void installInspectorFrame(ToolWindow& w, std::string startupMessage);

  /// Reads :PROP:SAVEOPT into the settings below: fields by position, keys compared exactly,
  /// the last record of a key wins, unknown keys skipped. Any error ends the reading with the
  /// host's error stack; settings already read keep their new values.
  void loadControlPanelParams();

  // Form-level state. The settings start as the shipped table has them, for a table that lacks
  // some of them.
  Session ses;
  Database myDB;
  Library utilsLib;
  bool displayConstantName_FORM_LOGICAL = true;
  bool testSelect_FORM_LOGICAL = true;
  String arrivedClass_FORM_STRING = "Field";
  String RGB_FORM_STRING = "Names";
  String positionStatus_FORM_STRING = "Active";
  String learningMode_FORM_STRING = "Inactive";
  bool pollingFrequencySet = false;

 private:
  void open(Event& e);
  /// The session, the :PROP: database with the tools' password, and the settings.
  void openSettings();
  /// The tools' action filter, with every action first shown to the library's fieldAppearance.
  void filterInspectorAction(Event& e);
  void close(Event& e);

  std::string startupMessage_;
};

}  // namespace deskside::inspector
