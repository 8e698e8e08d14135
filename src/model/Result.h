#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace tg {

// Why input (a file, a typed line) was not taken. Every reader of the program reports in these
// terms, so that one place can turn any of them into the text the user sees.
struct InputError {
    // The numbered message that says what happened (288 for a file that cannot be read); 0 where
    // no numbered text fits, and `reason` is then the whole text.
    int message = 0;
    int line = 0;       // 1-based line of the file, 0 when the failure is not tied to a line
    std::string reason; // what the reader found wrong, e.g. "[SIZE HORIZONTAL] is not a number"
};

inline InputError Refusal(int message, int line, std::string reason) {
    return InputError{message, line, std::move(reason)};
}

// A value read from input, or the InputError that says why there is none. Result<> carries no
// value: readers that fill a large record in place return it.
template <class T = void> class [[nodiscard]] Result {
  public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(InputError error) : state_(std::in_place_index<1>, std::move(error)) {}

    explicit operator bool() const { return state_.index() == 0; }
    bool ok() const { return state_.index() == 0; }
    T& value() { return std::get<0>(state_); }
    const T& value() const { return std::get<0>(state_); }
    // The failure; an empty one on success, so that a report may name it either way.
    const InputError& error() const {
        static const InputError none;
        return state_.index() == 1 ? std::get<1>(state_) : none;
    }

  private:
    std::variant<T, InputError> state_;
};

template <> class [[nodiscard]] Result<void> {
  public:
    Result() = default;
    Result(InputError error) : error_(std::move(error)) {}

    explicit operator bool() const { return !error_; }
    bool ok() const { return !error_; }
    const InputError& error() const {
        static const InputError none;
        return error_ ? *error_ : none;
    }

  private:
    std::optional<InputError> error_;
};

} // namespace tg
