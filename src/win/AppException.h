#pragma once
#include <exception>
#include <string>

// The exception whose message the application's exception box shows.
class AppException : public std::exception {
public:
    explicit AppException(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};
