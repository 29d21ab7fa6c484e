// Shrinkle (SHRINKLE): a small dialog window that follows the form in front and rescales it in
// place for a smaller screen. Positions, sizes, thicknesses, font sizes and table-frame columns
// are multiplied by one factor, size-to-fit and pinning are switched off, pictures are set to
// best fit and fixed fonts become Arial. The window polls every 500 ms.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "frame/Form.h"
#include "frame/HostArray.h"
#include "frame/ToolFrame.h"
#include "frame/UIObject.h"

namespace deskside::downscale {

inline constexpr const char* kTitle = "Shrinkle";

/// The factor of each resolution step, as the developer chooses it.
struct ResolutionStep {
  const char* label;
  double factor;
};
inline constexpr ResolutionStep kResolutionSteps[] = {
    {"1024x768 -> 800x600", 0.78125},
    {"1024x768 -> 640x480", 0.625},
    {"800x600 -> 640x480", 0.8},
};

/// The state of the window's one page, FirstPage#PAGE.
struct FirstPage_PAGE {
  /// The subject form, re-attached on every tick; a run changes it in place.
  Form f_PAGE_FORM;
  Array<String> deskTopWindowNames_PAGE_ARRAY;
  Array<String> deskTopFormNames_PAGE_ARRAY;
  /// The tool's own title, which the first open form is compared with.
  static constexpr const char* propertyTitle_PAGE_CONST = kTitle;
  /// The typefaces that a run replaces by Arial; filled when the window opens.
  Array<String> fixedFonts;
  /// The full names of the subject's objects, containers first; refilled by every run.
  Array<String> objectsInForm;
  /// The same names, for telling whether a selected object is one of them: views of the texts
  /// in objectsInForm, emptied before a run refills it, so that a run over a large form does
  /// not copy every name once more; filled when first asked.
  std::unordered_set<std::string_view> objectsInFormSet;
};

class ShrinkleTool : public ToolFrame {
 public:
  ToolWindow build() override;

  /// The rescaling run on the subject form. Raises when the subject cannot be read at all (it
  /// was closed after the last tick): then nothing has changed. Every change to an object is
  /// tried on its own, and one that fails is skipped.
  void Shrinkle(double factor);
  /// Sets Select to false on every object named in objectsInForm.
  void deSelectAll();

 private:
  void fillFixedFonts();
  bool isFixedFont(const std::string& typeface) const;
  void firstPass(const std::string& name);
  void replaceFixedFont(const UIObject& ui, const std::string& name, const std::string& typeface);
  /// Whether a full name is one of objectsInForm.
  bool namedInForm(const std::string& fullName);
  /// Whether the selection still starts with stayedLead_.
  bool stayedLeadHolds(const Array<UIObject>& selected) const;
  void secondPass(const std::string& name, double factor);
  void timer();
  void showSubject();
  void changeResolution();
  void pageClose();
  // The factor field and the resolution choice.
  void factorChangeValue(Event& e);
  void factorNewValue(const UIObject& field);
  void resolutionNewValue(const UIObject& choice);

  FirstPage_PAGE page_;
  /// SkipFontField as the run found it; the box of a notice is modal, so it cannot change.
  bool skipFontNotices_ = true;
  /// The status text of a text the factor field refused, while the field holds it; a run
  /// refuses to start with it.
  const char* factorRefused_ = nullptr;
  /// The selected objects that refused to be deselected during this run.
  std::unordered_set<ObjId> stayedSelected_;
  /// The objects of stayedSelected_ that led the selection, in its order, when deSelectAll
  /// last left it.
  std::vector<ObjId> stayedLead_;
  /// The name in objectsInForm of the object this run selected last for its font notice:
  /// the one the next deSelectAll most likely finds selected, told from the set's other names
  /// without hashing its name.
  std::string_view selectedByRun_;
};

}  // namespace deskside::downscale

namespace deskside {

/// The tool's factory, by which the program opens the deliverable SHRINKLE.
std::unique_ptr<Tool> makeShrinkle();

}  // namespace deskside
