// The launcher's error value: a message and the chain of its causes.
//
// Owns: `Error` and `Result<T>`. A step that fails because a lower step
// failed puts its own message in front (`context`); the chain is shown
// outermost first, the messages joined by ": ". Plain values: any thread.
#pragma once

#include <tl/expected.hpp>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace merovance {

class Error {
 public:
  explicit Error(std::string message) {
    chain_.push_back(std::move(message));
    is_path_.push_back(false);
  }

  // The operating system's error passed on as it is, with its own text.
  [[nodiscard]] static Error from_os(const std::error_code& code) { return Error(code.message()); }
  [[nodiscard]] static Error from_errno(int error_number) {
    return from_os(std::error_code(error_number, std::system_category()));
  }
  // The operating system's error on the file at `path`, named in front of
  // it ("{path}: {text}", see `in_file`).
  [[nodiscard]] static Error from_os(const std::error_code& code,
                                     const std::filesystem::path& path);
  [[nodiscard]] static Error from_errno(int error_number, const std::filesystem::path& path) {
    return from_os(std::error_code(error_number, std::system_category()), path);
  }

  // A failure about the file at `path`, named after the reason ("{reason}:
  // {path}", see `in_file`).
  [[nodiscard]] static Error about_file(std::string reason, const std::filesystem::path& path) {
    Error error(path.string());
    error.is_path_.front() = true;
    return std::move(error).context(std::move(reason));
  }

  // This error as the cause of a new outermost message.
  [[nodiscard]] Error context(std::string message) && {
    chain_.insert(chain_.begin(), std::move(message));
    is_path_.insert(is_path_.begin(), false);
    return std::move(*this);
  }
  [[nodiscard]] Error context(std::string message) const& {
    return Error(*this).context(std::move(message));
  }
  // This error as the cause of a failure on the file at `path`, which is
  // named in front of it: kept whole, shown shortened as quoted texts are
  // (`to_string`), and relative to the game folder once the run says which
  // that is (`relative_to`).
  [[nodiscard]] Error in_file(const std::filesystem::path& path) &&;

  // Every file this error names that lies inside `folder`, named relative
  // to it ("data/data.grf"; the folder itself as "a pasta do jogo").
  [[nodiscard]] Error relative_to(const std::filesystem::path& folder) &&;

  // The messages, outermost first, files named whole.
  [[nodiscard]] const std::vector<std::string>& chain() const { return chain_; }
  // Whether the message at `index` of `chain()` names a file (`in_file`).
  [[nodiscard]] bool names_file(std::size_t index) const { return is_path_[index]; }
  [[nodiscard]] const std::string& message() const { return chain_.front(); }

  friend bool operator==(const Error&, const Error&) = default;

 private:
  std::vector<std::string> chain_;
  std::vector<bool> is_path_;  // beside `chain_`
};

// The chain rendered as one text: "outer: cause: root cause", with the files
// it names shortened (`shorten_middle`) and control characters escaped (see
// `escape_controls`).
[[nodiscard]] std::string to_string(const Error& error);

// `text` with each ASCII control character written out, so that a path or a
// server's text shown or logged cannot cut the line short or drive a
// terminal: NUL as "\0", the others and DEL as "\x1b" (two lower-case hex
// digits). Everything else, backslashes and UTF-8 included, stays as it is.
[[nodiscard]] std::string escape_controls(std::string_view text);

// The most characters of outside text (a path, a version, a token of a
// document) that one message quotes.
inline constexpr std::size_t kQuotedChars = 200;

// `text` as a message quotes it: whole when it holds at most `max_chars`
// characters, otherwise its first and last characters with "…" between them,
// `max_chars` characters in all, so that a long path still shows where it
// starts and which file it ends in. Characters are UTF-8 sequences; a byte
// that starts none counts as one, and no sequence is cut.
[[nodiscard]] std::string shorten_middle(std::string_view text,
                                         std::size_t max_chars = kQuotedChars);

template <typename T>
using Result = tl::expected<T, Error>;

// The failure value of a `Result`.
[[nodiscard]] inline tl::unexpected<Error> fail(std::string message) {
  return tl::make_unexpected(Error(std::move(message)));
}
[[nodiscard]] inline tl::unexpected<Error> fail(Error error) {
  return tl::make_unexpected(std::move(error));
}

// A `map_error` step that puts `message` in front of a failure.
[[nodiscard]] inline auto with_context(std::string message) {
  return [message = std::move(message)](Error error) { return std::move(error).context(message); };
}

}  // namespace merovance
