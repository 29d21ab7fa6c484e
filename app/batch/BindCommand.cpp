// `deskside bind`: the form file is loaded into a headless desktop of its own, Bindlet is opened
// beside it and driven as a developer would drive it (the objects selected in the order given,
// the alias chosen, the table clicked, the fields clicked over in the same order, the button
// pressed and its questions answered), and the result is saved atomically. Nothing here binds
// anything itself: the binding is the tool's. What the command does on its own is check the
// names it is given against what the tool shows, so that a wrong one is named instead of
// silently leaving a field unbound, and check afterwards that the form holds what was asked.
#include "app/batch/BindCommand.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <set>

#include "app/setup/CommandOptions.h"
#include "app/setup/EachFile.h"
#include "app/setup/RunEnvironment.h"
#include "app/setup/Targets.h"
#include "app/setup/Tools.h"
#include "desktop/Desktop.h"
#include "desktop/data/DataStore.h"
#include "desktop/windows/FormFile.h"

namespace deskside {
namespace app {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTool = "BIND800";
/// Between an object's name and its class in the tool's list of selected field objects.
constexpr const char* kEntryGap = "   ";

/// Why the file was not bound; nothing is written after one.
struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

/// Names joined with commas; a long list is cut short with how many more there are.
std::string listed(const std::vector<std::string>& names) {
  constexpr std::size_t kShown = 12;
  std::string all;
  for (std::size_t i = 0; i < names.size() && i < kShown; ++i) all += (i ? ", " : "") + names[i];
  if (names.size() > kShown) all += ", and " + std::to_string(names.size() - kShown) + " more";
  return all;
}

/// The line (from 1) of a name in a list: the same spelling first, else the same name in
/// another case, as the host matches tables and fields; 0 when it is not there.
long lineOf(const std::vector<std::string>& items, const std::string& name) {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i] == name) return long(i) + 1;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (sameName(items[i], name)) return long(i) + 1;
  return 0;
}

// ---------------------------------------------------------------- the options

struct TableRef {
  std::string alias;
  std::string file;
};

/// ":ALIAS:TABLE.DB" (".DB" added when the name has no extension); nullopt when malformed.
std::optional<TableRef> parseTable(const std::string& t) {
  if (t.size() < 4 || t[0] != ':') return std::nullopt;
  const std::size_t second = t.find(':', 1);
  if (second == std::string::npos || second == 1 || second + 1 == t.size()) return std::nullopt;
  TableRef r{t.substr(1, second - 1), t.substr(second + 1)};
  // A table is a file of the alias's directory, never a path into another one.
  if (r.file.find_first_of(":/\\") != std::string::npos || r.file == "." || r.file == "..") return std::nullopt;
  if (r.file.find('.') == std::string::npos) r.file += ".DB";
  return r;
}

struct AliasArg {
  std::string name;
  fs::path dir;
};

/// The bad usage in the options, or "" when they are sound; fills the --alias directories.
std::string usageProblem(const BindOptions& o, std::vector<AliasArg>& aliases) {
  if (o.file.empty()) return "no form file given";
  if (o.output && o.inPlace) return "give -o OUT or --in-place, not both";
  if (o.objects.empty())
    return o.unassign ? "give the objects to unbind with --object O" : "give at least one pair of --field F and --object O";
  if (o.unassign) {
    if (!o.fields.empty()) return "--unassign unbinds the objects given with --object and takes no --field";
    if (!o.table.empty()) return "--unassign takes no --table: it takes the field binding away, whatever the table";
    if (o.addToDataModel) return "--add-to-datamodel goes with binding, not with --unassign";
  } else {
    if (o.table.empty()) return "give the table with --table :ALIAS:TABLE.DB";
    if (!parseTable(o.table)) return "--table takes :ALIAS:TABLE.DB, not " + inQuotes(o.table);
    if (o.fields.size() != o.objects.size())
      return "--field and --object go in pairs, and there are " + std::to_string(o.fields.size()) + " --field and " +
             std::to_string(o.objects.size()) + " --object";
    // One run picks each field once: the tool moves it out of the table's list when it is picked.
    for (std::size_t i = 0; i < o.fields.size(); ++i)
      for (std::size_t j = 0; j < i; ++j)
        if (sameName(o.fields[i], o.fields[j])) return "the field " + inQuotes(o.fields[i]) + " is given twice";
  }
  for (std::size_t i = 0; i < o.objects.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      if (o.objects[i] == o.objects[j]) return "the object " + inQuotes(o.objects[i]) + " is given twice";
  std::set<std::string> names;
  for (const std::string& a : o.aliases) {
    const std::size_t eq = a.find('=');
    if (eq == std::string::npos || eq == 0 || eq + 1 == a.size()) return "--alias takes NAME=DIR, not " + inQuotes(a);
    AliasArg arg{a.substr(0, eq), a.substr(eq + 1)};
    if (arg.name.find(':') != std::string::npos) return "the alias name " + inQuotes(arg.name) + " holds a \":\"";
    const std::string up = lower(arg.name);
    if (up == "prop" || up == "work")
      return "the alias " + arg.name + " is the desktop's own; every run has a private one";
    if (!names.insert(up).second) return "the alias " + arg.name + " is given twice";
    std::error_code ec;
    if (!fs::is_directory(arg.dir, ec)) return "the alias " + arg.name + " names " + arg.dir.string() + ", which is no directory";
    arg.dir = fs::absolute(arg.dir, ec);
    aliases.push_back(std::move(arg));
  }
  return "";
}

// ---------------------------------------------------------------- one run

/// Each object given, with its binding before the run.
struct Target {
  std::string ref;  ///< as given
  ObjId id = 0;
  std::string tableBefore, fieldBefore;
};

class BindRun {
 public:
  BindRun(const BindOptions& o, const RunSetup& setup, const std::vector<AliasArg>& extra)
      : o_(o), dirs_(setup.propSource, std::nullopt, "bind"), desk_(desktopOptions(dirs_, "5.0", setup.config, false)) {
    addConfiguredAliases(desk_, setup.config);
    for (const AliasArg& a : extra) desk_.data().setAlias(a.name, a.dir);
    // Every question the tool asks that is not answered ahead is answered No, so that a
    // failure stops the run instead of going on with the other objects.
    desk_.user().responder = [](const std::string&, const std::string&) {
      return std::optional<std::vector<std::string>>(std::vector<std::string>{"No"});
    };
  }

  /// Binds or unbinds; returns what changed. Throws Failure, FormFileError or DesktopError.
  std::string run() {
    if (!o_.unassign) table_ = checkedTable();
    try {
      form_ = loadFormFile(desk_, o_.file);
    } catch (const FormFileError& e) {
      throw Failure(e.what());
    }
    targets_ = checkedObjects();
    dataModelBefore_ = desk_.window(form_).dataModel;
    openTool();
    if (!o_.unassign) pickFields();
    press();
    return o_.unassign ? unbound() : bound();
  }

  void save(const fs::path& target) {
    try {
      saveFormFileLastTime(desk_, form_, target, o_.force);
    } catch (const FormFileError& e) {
      throw Failure("its result cannot be saved: " + saveFailure(e));
    }
  }

 private:
  std::string qualified() const { return ":" + table_.alias + ":" + table_.file; }

  /// The table with its alias as the desktop spells it; the file is checked against the tool's
  /// list later.
  TableRef checkedTable() {
    TableRef t = *parseTable(o_.table);
    const std::vector<std::string> known = desk_.data().aliasNames();
    const long at = lineOf(known, t.alias);
    if (at == 0)
      throw Failure("the alias " + t.alias + " is not known; the aliases are " + listed(known) +
                    " (add one with --alias NAME=DIR or in the configuration)");
    t.alias = known[std::size_t(at) - 1];
    return t;
  }

  std::vector<Target> checkedObjects() {
    Window& w = desk_.window(form_);
    std::vector<Target> out;
    std::set<ObjId> seen;
    for (const std::string& ref : o_.objects) {
      Object* o = nullptr;
      try {
        o = &desk_.object(w, ref);
      } catch (const DesktopError&) {
        throw Failure("the " + std::string(kindName(w.kind)) + " " + inQuotes(w.title) + " has no object " + inQuotes(ref));
      }
      if (o->cls != "Field") throw Failure(inQuotes(ref) + " is a " + o->cls + ", not a field object");
      if (!seen.insert(o->id).second) throw Failure(inQuotes(ref) + " names an object given already");
      out.push_back({ref, o->id, property(o->id, "TableName"), property(o->id, "FieldName")});
    }
    return out;
  }

  std::string property(ObjId id, const std::string& name) { return desk_.getPropertyAsString(form_, id, name); }

  std::vector<std::string> items(const std::string& list) {
    Window& tool = desk_.window(kTool);
    Object* l = desk_.listOf(tool, desk_.object(tool, list));
    return l ? l->items : std::vector<std::string>{};
  }

  /// Whatever the tool showed since the dialog log had `from` entries, as a failure.
  void noDialogsSince(std::size_t from, const std::string& doing) {
    for (std::size_t i = from; i < desk_.dialogs().size(); ++i) throw Failure(doing + ", Bindlet said " + said(desk_.dialogs()[i]));
  }

  static std::string said(const DialogRecord& d) {
    std::string text = d.text;
    for (char& c : text)
      if (c == '\n') c = ' ';
    return inQuotes(d.title + ": " + text);
  }

  /// Opens the tool, selects the objects in their order and lets a tick list them.
  void openTool() {
    const std::size_t shown = desk_.dialogs().size();
    desk_.openTool(kTool, makeTool(kTool));
    Window& w = desk_.window(form_);
    desk_.select(w.title, o_.objects);
    desk_.wait(500);
    noDialogsSince(shown, "while it took the form");
    std::vector<std::string> want;
    for (const Target& t : targets_) want.push_back(w.objects.at(t.id).name + kEntryGap + "Field");
    if (!desk_.window(kTool).visible || items("SelectedField") != want)
      throw Failure("Bindlet did not list the objects given as the selected field objects of " + inQuotes(w.title));
  }

  /// Chooses the alias, clicks the table and clicks the fields over in their order.
  void pickFields() {
    const std::size_t shown = desk_.dialogs().size();
    desk_.choose(kTool, "aliasField", table_.alias);
    // An alias whose directory cannot be listed shows the host's error, which says why.
    noDialogsSince(shown, "listing the tables of the alias " + table_.alias);
    const std::vector<std::string> tables = items("fileField");
    const long line = lineOf(tables, table_.file);
    if (line == 0) {
      // PROP and WORK are private directories of the run, gone when it ends: not worth naming.
      const bool own = sameName(table_.alias, "PROP") || sameName(table_.alias, "WORK");
      const std::string where = own ? "" : " (" + desk_.data().aliasDir(table_.alias).string() + ")";
      throw Failure("the alias " + table_.alias + where + " has no table " + table_.file +
                    (tables.empty() ? "; it has no tables" : "; its tables are " + listed(tables)));
    }
    table_.file = tables[std::size_t(line) - 1];
    desk_.click(kTool, "fileField", line, false, false);
    noDialogsSince(shown, "listing the fields of " + qualified());
    const std::vector<std::string> all = items("sourceField");
    for (const std::string& f : o_.fields) {
      const long at = lineOf(items("sourceField"), f);
      if (at == 0) throw Failure("the table " + qualified() + " has no field " + inQuotes(f) + "; its fields are " + listed(all));
      picked_.push_back(items("sourceField")[std::size_t(at) - 1]);
      desk_.click(kTool, "sourceField", at, false, false);
    }
    if (items("destinationField") != picked_) throw Failure("Bindlet did not take the fields in the order given");
  }

  void press() {
    const bool asks = !o_.unassign && !desk_.dmHasTable(form_, table_.file);
    if (asks) desk_.user().queue(Answer{"answer", {o_.addToDataModel ? "Yes" : "No"}});
    const std::size_t shown = desk_.dialogs().size();
    desk_.press(kTool, o_.unassign ? "unAssignButton" : "AssignButton");
    for (std::size_t i = shown; i < desk_.dialogs().size(); ++i) {
      const DialogRecord& d = desk_.dialogs()[i];
      if (d.kind == "question" && d.title == "Table not in Data Model" && asks) {
        if (!o_.addToDataModel)
          throw Failure("the table " + qualified() +
                        " is not in the form's data model; nothing is bound (give --add-to-datamodel to add it)");
        continue;
      }
      // The container question is answered No: the command unbinds the objects it names.
      if (d.kind == "question" && d.title == "Unassign container" && o_.unassign) {
        containerKept_ = true;
        continue;
      }
      throw Failure(std::string(o_.unassign ? "unbinding" : "binding") + " stopped: Bindlet said " + said(d));
    }
  }

  /// What the run changed, checked against what was asked: a binding the tool did not make
  /// is a failure, not a line of success.
  std::string bound() {
    std::string pairs;
    long changed = 0;
    for (std::size_t i = 0; i < targets_.size(); ++i) {
      const Target& t = targets_[i];
      const std::string table = property(t.id, "TableName"), field = property(t.id, "FieldName");
      if (table != qualified() || field != picked_[i])
        throw Failure(inQuotes(t.ref) + " is bound to " + inQuotes(table + " " + field) + " after the run, not to " +
                      inQuotes(qualified() + " " + picked_[i]));
      if (table != t.tableBefore || field != t.fieldBefore) ++changed;
      pairs += (i ? ", " : "") + t.ref + " = " + field;
    }
    const bool added = desk_.window(form_).dataModel != dataModelBefore_;
    return "bound to " + qualified() + ": " + pairs + " (" + objectsChanged(changed) + "); " +
           (added ? "the table added to the data model" : "the table in the data model already");
  }

  std::string unbound() {
    std::string names;
    long changed = 0;
    for (std::size_t i = 0; i < targets_.size(); ++i) {
      const Target& t = targets_[i];
      const std::string field = property(t.id, "FieldName");
      if (!field.empty()) throw Failure(inQuotes(t.ref) + " is still bound to the field " + inQuotes(field) + " after the run");
      if (field != t.fieldBefore) ++changed;
      names += (i ? ", " : "") + t.ref;
    }
    std::string line = "unbound: " + names + " (" + objectsChanged(changed) + ")";
    if (containerKept_) line += "; the table frame or multi-record object around " + targets_.front().ref + " keeps its table";
    return line;
  }

  static std::string objectsChanged(long n) { return std::to_string(n) + (n == 1 ? " object" : " objects") + " changed"; }

  const BindOptions& o_;
  PrivateDirs dirs_;
  Desktop desk_;
  TableRef table_;
  WinId form_ = 0;
  std::vector<Target> targets_;
  std::vector<std::string> picked_;  ///< the fields as the table spells them, in order
  std::vector<std::string> dataModelBefore_;
  bool containerKept_ = false;
};

}  // namespace

int runBind(const BindOptions& o, std::ostream& out, std::ostream& err) {
  std::vector<AliasArg> aliases;
  if (std::string why = usageProblem(o, aliases); !why.empty()) {
    err << "deskside bind: " << why << "\n";
    return 2;
  }
  const std::string file = o.file.string();
  try {
    const RunSetup setup = prepareRun("");
    BindRun run(o, setup, aliases);
    const std::string changed = run.run();
    const std::optional<fs::path> target = o.inPlace ? std::optional<fs::path>(o.file) : o.output;
    if (target) run.save(*target);
    out << file << ": " << changed << "; " << whereWritten(target, o.inPlace) << "\n";
    return 0;
  } catch (const SetupError& e) {
    err << "deskside bind: " << e.what() << "\n";
    return 2;
  } catch (const Failure& e) {
    // A form file's own errors name the file and line already.
    const std::string why = e.what();
    err << "deskside bind: " << (why.rfind(file + ":", 0) == 0 ? why : file + ": " + why) << "\n";
  } catch (const DesktopError& e) {
    err << "deskside bind: " << file << ": " << e.what() << "\n";
  } catch (const NoAnswer& e) {
    err << "deskside bind: " << file << ": " << e.what() << "\n";
  }
  return 1;
}

int runBindEach(const BindOptions& o, const std::vector<fs::path>& files, const std::string& output, unsigned jobs,
                std::ostream& out, std::ostream& err) {
  const bool several = files.size() > 1;
  // Bad usage is told once, not once for each file.
  std::vector<AliasArg> aliases;
  BindOptions first = o;
  first.file = files.front();
  if (std::string why = usageProblem(first, aliases); !why.empty()) {
    err << "deskside bind: " << why << "\n";
    return 2;
  }
  if (several && !output.empty() && !fs::is_directory(output)) {
    err << "deskside bind: with several files, -o names an existing directory, and " << output << " is none\n";
    return 2;
  }
  const TargetOf target = [&](const fs::path& file) -> std::optional<fs::path> {
    if (o.inPlace) return file;
    if (output.empty()) return std::nullopt;
    return several ? fs::path(output) / file.filename() : fs::path(output);
  };
  const std::vector<std::string> refused = refusedTargets(files, target);
  return runEachFile(
      "deskside bind", files, resultsMeetInputs(files, target) ? 1 : jobs ? jobs : defaultJobs(),
      [&](std::size_t i, std::ostream& fileOut, std::ostream& fileErr) {
        BindOptions one = o;
        one.file = files[i];
        if (!refused[i].empty()) {
          fileErr << "deskside bind: " << one.file.string() << ": " << refused[i] << "\n";
          return 1;
        }
        if (!output.empty()) one.output = target(one.file);
        return runBind(one, fileOut, fileErr);
      },
      out, err);
}

}  // namespace app

void addBindCommand(CLI::App& app) {
  auto o = std::make_shared<app::BindOptions>();
  auto files = std::make_shared<std::vector<std::filesystem::path>>();
  auto output = std::make_shared<std::string>();
  auto jobs = std::make_shared<unsigned>(0);
  CLI::App* sub = app.add_subcommand("bind", "Binds field objects of a form file to the fields of a table with Bindlet");
  sub->add_option("FILE", *files, "The form or report files")->required();
  sub->add_option("--table", o->table, "The table, with its alias")->type_name(":ALIAS:TABLE.DB");
  sub->add_option("--field", o->fields, "A field of the table; the n-th --field goes to the n-th --object")
      ->type_name("F")
      ->allow_extra_args(false);
  sub->add_option("--object", o->objects, "A field object of the form, by name or full name")
      ->type_name("O")
      ->allow_extra_args(false);
  sub->add_flag("--add-to-datamodel", o->addToDataModel,
                "Add the table to the form's data model when it is not there (else nothing is bound)");
  auto* out = sub->add_option("-o,--output", *output, "Write the result to this file (- standard output); with several files, a directory")
                  ->type_name("OUT");
  auto* inPlace = sub->add_flag("--in-place", o->inPlace, "Write the result over FILE");
  out->excludes(inPlace);
  app::addForceOption(*sub, o->force);
  sub->add_option("--alias", o->aliases, "An alias for this run, besides the configured ones, PROP and WORK")
      ->type_name("NAME=DIR")
      ->allow_extra_args(false);
  sub->add_flag("--unassign", o->unassign, "Take the field binding away from the objects given (no --table, no --field)");
  sub->footer(
      "The objects are selected in the order given, the table's fields picked in the same order, and\n"
      "\"Assign Fields\" (or \"Unassign Fields\") pressed. Without -o or --in-place nothing is written:\n"
      "the line tells what the run would change. After any failure nothing is written. Several files\n"
      "are bound alike, each in a desktop of its own, their lines in the order of the files.\n"
      "Exit status: 0 done, 1 a name, the file, the binding or the save failed, 2 bad usage.\n");
  app::addJobsOption(*sub, *jobs);
  app::onRun(*sub, [o, files, output, jobs]() {
    // With the result on standard output, what was done goes to the error stream.
    return app::runBindEach(*o, *files, *output, *jobs, *output == "-" ? std::cerr : std::cout, std::cerr);
  });
}

}  // namespace deskside
