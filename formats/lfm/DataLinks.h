// Data-aware components name a data source (DataSource = CustomersSource), the data source names
// a data set (DataSet = CustomersTable), and the data set names its table (TableName =
// 'customer.dbf'). The host's fields name the table directly; this follows the chain one way
// and finds or makes it the other.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "formats/lfm/Document.h"

namespace deskside::lfm {

class DataLinks {
 public:
  explicit DataLinks(const Document& doc) : doc_(doc) {}

  /// The table behind a data source's name; nullopt when the chain ends before a table (a data
  /// source on another form, a query without a table name).
  std::optional<std::string> tableOf(std::string_view dataSource) const;
  /// The tables of the data sets that data sources name, each once, in the order of the file.
  std::vector<std::string> tables() const;


 private:
  const Document& doc_;
};

/// The data sources a written document needs: found in it, or made on the form once the rest is
/// written (blocks are added only then, so that nothing else of the document moves meanwhile).
class DataSourcesMade {
 public:
  explicit DataSourcesMade(Document& doc) : doc_(doc) {}

  /// The name of a data source for the table: one the file has, else one to be made, with a
  /// data set to be made for it when no component has that table.
  std::string sourceFor(const std::string& table);
  /// Adds the blocks of the data sources and data sets to be made; returns their names.
  std::vector<std::string> make();
  /// A component name neither the file nor a block to be made has: stem itself when bareFirst
  /// and it is free, else stem1, stem2...
  std::string unusedName(const std::string& stem, bool bareFirst);
  /// The document's names changed other than by a name given out here (a block renamed or
  /// removed), so the names known are read again.
  void namesChanged();
  /// A block of the document is renamed.
  void renamed(const std::string& from, const std::string& to);

 private:
  struct Planned {
    std::string table, source, dataSet, dataSetClass;
    bool newDataSet = false;
  };
  bool taken(const std::string& name) const;

  void knowNames(const Object& o);

  Document& doc_;
  std::vector<Planned> planned_;
  // The names the document holds (folded), counted, read once: a form of 100,000 components
  // asks for a name for each of them, too often to look through the whole document each time.
  std::unordered_map<std::string, int> names_;
  bool namesKnown_ = false;
  // For each stem, the number below which every stem+number is taken: names are only added
  // between two namesChanged(), so those stay taken.
  std::unordered_map<std::string, int> nextNumber_;
  // The data sources found in the document for a table, so that each of many fields bound to
  // it does not look for it again.
  std::unordered_map<std::string, std::string> found_;
};


}  // namespace deskside::lfm
