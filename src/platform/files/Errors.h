#pragma once
// The failures that the program's catch-alls turn into their fixed message texts.
#include <memory>
#include <stdexcept>
#include <string>

struct RuntimeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Access through a reference that holds nothing.
struct NilObjectException : RuntimeError {
    NilObjectException() : RuntimeError("NilObjectException") {}
};

// An index or position outside what exists.
struct OutOfBoundsException : RuntimeError {
    OutOfBoundsException() : RuntimeError("OutOfBoundsException") {}
};

// Reading or writing a file failed.
struct IOException : RuntimeError {
    using RuntimeError::RuntimeError;
};

// Every member access through a shared reference is preceded by a test for nothing.
template <class P>
decltype(auto) Deref(P&& pointer)
{
    if (!pointer)
        throw NilObjectException();
    return *pointer;
}
