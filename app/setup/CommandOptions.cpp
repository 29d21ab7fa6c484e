#include "app/setup/CommandOptions.h"

#include <CLI/CLI.hpp>

#include "desktop/windows/FormFile.h"

namespace deskside::app {

void addKeepOption(CLI::App& sub, std::string& keep, const std::string& whose) {
  sub.add_option("--keep", keep, "Keep " + whose + " PROP and WORK directories under DIR")->type_name("DIR");
}

void addVersionOption(CLI::App& sub, std::string& version) {
  sub.add_option("--version", version, "The host version the desktop plays (default 5.0)")
      ->check(CLI::IsMember({"4.5", "5.0"}));
}

void addJobsOption(CLI::App& sub, unsigned& jobs) {
  sub.add_option("-j,--jobs", jobs, "Files run at once, each in a desktop and process of its own (default: one per core)")
      ->type_name("N")
      ->check(CLI::Range(1u, 4096u));
}

void oneValuePerUse(CLI::App& app) {
  // CLI11 lets an option of a list type take every word that follows it, which swallows the
  // positional files after it; one word per use keeps the option repeatable all the same.
  for (CLI::Option* opt : app.get_options())
    if (opt->nonpositional() && opt->get_items_expected_max() >= CLI::detail::expected_max_vector_size)
      opt->allow_extra_args(false);
  for (CLI::App* sub : app.get_subcommands([](CLI::App*) { return true; })) oneValuePerUse(*sub);
}

void addForceOption(CLI::App& sub, bool& force) {
  sub.add_flag("--force", force, "Write over a form file even when another program has written it since it was read");
}

std::string saveFailure(const FormFileError& e) {
  std::string why = e.what();
  if (dynamic_cast<const FormFileChanged*>(&e)) why += "; read it again, or give --force to write over it";
  return why;
}

void onRun(CLI::App& sub, std::function<int()> work) {
  sub.callback([work = std::move(work)] {
    if (int status = work()) throw CLI::RuntimeError(status);
  });
}

}  // namespace deskside::app
