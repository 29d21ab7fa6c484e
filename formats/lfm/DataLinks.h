// Data-aware components name a data source (DataSource = CustomersSource), the data source names
// a data set (DataSet = CustomersTable), and the data set names its table (TableName =
// 'customer.dbf'). The host's fields name the table directly; this follows the chain one way
// and finds or makes it the other.
#pragma once
#include <optional>
#include <string>
#include <string_view>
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
  std::string unusedName(const std::string& stem, bool bareFirst) const;

 private:
  struct Planned {
    std::string table, source, dataSet, dataSetClass;
    bool newDataSet = false;
  };
  bool taken(const std::string& name) const;

  Document& doc_;
  std::vector<Planned> planned_;
};


}  // namespace deskside::lfm
