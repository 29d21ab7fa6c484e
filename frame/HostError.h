// The one exception type that crosses the host boundary, and the host's error codes.
//
// A raising host operation pushes an entry onto the host's error stack and throws HostError;
// tool code traps it with try/catch the way host scripts use try/on-fail blocks.
#pragma once
#include <exception>
#include <memory>
#include <optional>
#include <string>

namespace deskside {

/// Error codes the host reports. The property codes are the ones the inspector turns into texts.
namespace err {
inline constexpr int peWriteOnlyProperty = -31680;
inline constexpr int peCantAccessProperty = -31677;
inline constexpr int peInvalidProperty = -31679;
inline constexpr int peInternalError = -32510;
inline constexpr int peInvalidParameter = -31641;  ///< a text that does not convert
inline constexpr int peAttach = -30001;            ///< no window with that title / not attachable
inline constexpr int peObjectGone = -30002;        ///< the handle's window or object has gone
inline constexpr int peUnassigned = -30003;        ///< an unattached handle was used
inline constexpr int peArrayIndex = -30004;        ///< array subscript out of range
inline constexpr int peListSelection = -30005;     ///< a list cannot take that line index
inline constexpr int peTableOpen = -30101;         ///< table missing, corrupt or not a table
inline constexpr int pePassword = -30102;          ///< table is protected and no password fits
inline constexpr int peNoTable = -30103;           ///< cursor holds no open table
inline constexpr int peNoField = -30104;           ///< no such field
inline constexpr int peNoRecord = -30105;          ///< cursor is on no record
inline constexpr int peBadPath = -30106;           ///< name escapes its alias or is malformed
inline constexpr int peNoAlias = -30107;
inline constexpr int peWrite = -30108;             ///< table or directory cannot be written
inline constexpr int peSession = -30109;
inline constexpr int peTableLocked = -30110;       ///< another program holds the table locked
inline constexpr int peNoAccess = -30111;          ///< the file system refuses to let a table or directory be read
inline constexpr int peNoForm = -30201;            ///< outside form or library cannot be opened
inline constexpr int peNoMethod = -30202;
inline constexpr int peDataModel = -30203;
inline constexpr int peNotEditable = -30204;       ///< active object cannot enter edit mode
inline constexpr int peRefused = -30205;           ///< the host refused a write (made to fail)
}  // namespace err

/// An error's text, put together the first time someone reads it: an error that is trapped
/// and dropped (a tool trying a property an object may lack) costs no words. Copies (the
/// error stack's entry, the raised error) share one text.
class ErrorText {
 public:
  /// What the text is made from.
  class Source {
   public:
    virtual ~Source() = default;
    const std::string& text() const {
      if (!made_) made_ = make();
      return *made_;
    }

   protected:
    virtual std::string make() const = 0;
    mutable std::optional<std::string> made_;
  };

  ErrorText(std::string text);
  ErrorText(const char* text) : ErrorText(std::string(text)) {}
  explicit ErrorText(std::shared_ptr<const Source> source) : source_(std::move(source)) {}
  const std::string& str() const { return source_->text(); }

 private:
  std::shared_ptr<const Source> source_;
};

struct HostError : std::exception {
  HostError(int c, ErrorText t) : code(c), text_(std::move(t)) {}
  int code;
  /// The error's text, as the host shows it.
  const std::string& text() const { return text_.str(); }
  const ErrorText& errorText() const { return text_; }
  const char* what() const noexcept override { return text_.str().c_str(); }

 private:
  ErrorText text_;
};

}  // namespace deskside
