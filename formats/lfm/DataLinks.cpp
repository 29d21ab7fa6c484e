#include "formats/lfm/DataLinks.h"

#include <algorithm>

#include "formats/lfm/MappingTable.h"

namespace deskside::lfm {

namespace {

constexpr const char* kDataSet = "DataSet";
constexpr const char* kTableName = "TableName";
// A data set made for a table is of the class the file's other data sets are, else this one,
// the component library's own table of files.
constexpr const char* kNewDataSetClass = "TDbf";

/// The block a reference names: a name, or the form's name and a name (Form1.Source1); a name on
/// another form or data module is not in this file.
const Object* referenced(const Object& root, std::string_view ref) {
  if (auto dot = ref.rfind('.'); dot != std::string_view::npos) {
    if (!sameName(ref.substr(0, dot), root.name)) return nullptr;
    ref = ref.substr(dot + 1);
  }
  return root.findObject(ref);
}

const Value* identifierOf(const Object& o, const char* prop) {
  const Property* p = o.find(prop);
  return p && p->value.kind == ValueKind::identifier ? &p->value : nullptr;
}

std::optional<std::string> tableOfSet(const Object& set) {
  const Property* t = set.find(kTableName);
  if (!t || t->value.kind != ValueKind::string || t->value.text.empty()) return std::nullopt;
  return t->value.text;
}

bool isDataSource(const Object& o) {
  const ClassRow* r = classRow(o.cls);
  return r && r->role == roleDataSource;
}

template <class Visit>
void eachObject(const Object& o, const Visit& visit) {
  for (const Object& c : o.children) {
    if (c.removed) continue;
    visit(c);
    eachObject(c, visit);
  }
}

}  // namespace

std::optional<std::string> DataLinks::tableOf(std::string_view dataSource) const {
  const Object* source = referenced(doc_.root, dataSource);
  if (!source || !isDataSource(*source)) return std::nullopt;
  const Value* set = identifierOf(*source, kDataSet);
  const Object* dataSet = set ? referenced(doc_.root, set->text) : nullptr;
  return dataSet ? tableOfSet(*dataSet) : std::nullopt;
}

std::vector<std::string> DataLinks::tables() const {
  std::vector<std::string> out;
  eachObject(doc_.root, [&](const Object& o) {
    if (!isDataSource(o)) return;
    const Value* set = identifierOf(o, kDataSet);
    if (!set) return;
    auto t = tableOf(o.name);
    if (!t) return;
    for (const std::string& seen : out)
      if (sameName(seen, *t)) return;
    out.push_back(*t);
  });
  return out;
}

void DataSourcesMade::knowNames(const Object& o) {
  for (const Object& c : o.children) {
    if (c.removed) continue;
    if (!c.name.empty()) ++names_[foldedName(c.name)];
    knowNames(c);
  }
}

void DataSourcesMade::namesChanged() {
  names_.clear();
  found_.clear();
  nextNumber_.clear();
  namesKnown_ = false;
}

void DataSourcesMade::renamed(const std::string& from, const std::string& to) {
  found_.clear();  // the block renamed may be one of them
  if (!namesKnown_) return;
  if (auto was = names_.find(foldedName(from)); was != names_.end() && --was->second == 0) {
    names_.erase(was);
    nextNumber_.clear();  // a name is free again, perhaps below a stem's number
  }
  ++names_[foldedName(to)];
}

bool DataSourcesMade::taken(const std::string& name) const {
  if (sameName(doc_.root.name, name) || names_.count(foldedName(name))) return true;
  for (const Planned& p : planned_)
    if (sameName(p.source, name) || sameName(p.dataSet, name)) return true;
  return false;
}

std::string DataSourcesMade::unusedName(const std::string& stem, bool bareFirst) {
  if (!namesKnown_) {
    knowNames(doc_.root);
    namesKnown_ = true;
  }
  std::string name = stem;
  if (!bareFirst || taken(stem)) {
    int& n = nextNumber_[foldedName(stem)];
    for (n = std::max(n, 1); taken(stem + std::to_string(n)); ++n) {
    }
    name = stem + std::to_string(n);
  }
  // Whoever asked gives the name to a block now or plans one under it: taken from here on.
  ++names_[foldedName(name)];
  return name;
}

std::string DataSourcesMade::sourceFor(const std::string& table) {
  for (const Planned& p : planned_)
    if (p.table == table) return p.source;
  if (auto f = found_.find(table); f != found_.end()) return f->second;
  const Object* withTable = nullptr;
  const Object* anySet = nullptr;
  std::string source;
  eachObject(doc_.root, [&](const Object& o) {
    if (!isDataSource(o) || !source.empty()) return;
    const Value* set = identifierOf(o, kDataSet);
    const Object* dataSet = set ? referenced(doc_.root, set->text) : nullptr;
    if (!dataSet) return;
    anySet = anySet ? anySet : dataSet;
    if (tableOfSet(*dataSet) == table) source = o.name;
  });
  if (!source.empty()) return found_[table] = source;
  eachObject(doc_.root, [&](const Object& o) {
    if (!withTable && tableOfSet(o) == table) withTable = &o;
  });
  Planned p;
  p.table = table;
  p.dataSetClass = anySet ? anySet->cls : kNewDataSetClass;
  p.newDataSet = !withTable;
  const std::string stem = p.dataSetClass.substr(p.dataSetClass.size() > 1 && p.dataSetClass[0] == 'T' ? 1 : 0);
  p.dataSet = withTable ? withTable->name : unusedName(stem, false);
  planned_.push_back(p);
  planned_.back().source = unusedName(p.dataSet + "Source", true);
  return planned_.back().source;
}

std::vector<std::string> DataSourcesMade::make() {
  std::vector<std::string> names;
  for (const Planned& p : planned_) {
    if (p.newDataSet) {
      doc_.root.addChild(p.dataSet, p.dataSetClass).set(kTableName, Value::ofString(p.table));
      names.push_back(p.dataSet);
    }
    doc_.root.addChild(p.source, "TDataSource").set(kDataSet, Value::ofIdentifier(p.dataSet));
    names.push_back(p.source);
  }
  planned_.clear();
  return names;
}

}  // namespace deskside::lfm
