// The errors of the data and settings files, each carrying the message the user is shown.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace nudgeon {

// The program's message, followed by the cause the system gave when it gave one.
inline std::string MessageWithCause(const std::string& message, const std::string& cause)
{
    return cause.empty() ? message : message + ": " + cause;
}

// The cause the system gave for a failure, kept apart from the message that carries it.
class ESystemCause {
public:
    const std::string& Cause() const { return cause_; }

protected:
    explicit ESystemCause(std::string cause) : cause_(std::move(cause)) {}

private:
    std::string cause_;
};

// A value in the data file is not of the kind expected at its place.
class EPropertyError : public std::runtime_error {
public:
    EPropertyError() : std::runtime_error("Invalid property value") {}
};

// A byte that is no tag of the value stream at all where a value must begin: damage, not a
// value of another kind.
class EUnknownTagError : public EPropertyError {};

// The data file ended, or could not be read, before a value was complete.
class EReadError : public std::runtime_error {
public:
    EReadError() : std::runtime_error("Stream read error") {}

protected:
    explicit EReadError(const std::string& message) : std::runtime_error(message) {}
};

// The system refused to read the file (an I/O error): unlike the end of the data, this says
// nothing about the file's contents.
class EFileReadError : public EReadError, public ESystemCause {
public:
    explicit EFileReadError(const std::string& cause)
        : EReadError(MessageWithCause("Stream read error", cause)), ESystemCause(cause)
    {}
};

// Writing the data file failed part-way.
class EWriteError : public std::runtime_error, public ESystemCause {
public:
    explicit EWriteError(const std::string& cause = {})
        : std::runtime_error(MessageWithCause("Stream write error", cause)), ESystemCause(cause)
    {}
};

class EFCreateError : public std::runtime_error, public ESystemCause {
public:
    explicit EFCreateError(const std::string& path, const std::string& cause = {})
        : std::runtime_error(MessageWithCause("Cannot create file " + path, cause)),
          ESystemCause(cause)
    {}
};

class EFOpenError : public std::runtime_error, public ESystemCause {
public:
    explicit EFOpenError(const std::string& path, const std::string& cause = {})
        : std::runtime_error(MessageWithCause("Cannot open file " + path, cause)),
          ESystemCause(cause)
    {}
};

// The settings file refused a write.
class EIniFileError : public std::runtime_error {
public:
    explicit EIniFileError(const std::string& path, const std::string& cause = {})
        : std::runtime_error(MessageWithCause("Unable to write to " + path, cause))
    {}
};

} // namespace nudgeon
