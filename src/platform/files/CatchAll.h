#pragma once
// The catch-all that most routines run their body under: a failure shows the routine's fixed text
// and the routine gives its empty result (nothing, empty text, 0 or false).
#include "platform/files/Messages.h"

#include <QDebug>
#include <exception>
#include <new>
#include <type_traits>

template <class Body>
auto CatchAll(const QString& failText, Body&& body) -> decltype(body())
{
    using Result = decltype(body());
    try {
        return body();
    } catch (const std::exception& e) {
        qDebug().noquote() << failText << "-" << e.what();
    } catch (...) {
        qDebug().noquote() << failText;
    }
    MsgBox(failText);
    if constexpr (!std::is_void_v<Result>)
        return Result{};
}

// The same, without a message: for the few routines whose catch-all shows nothing.
template <class Body>
auto CatchSilently(Body&& body) -> decltype(body())
{
    using Result = decltype(body());
    try {
        return body();
    } catch (const std::exception& e) {
        qDebug().noquote() << "caught:" << e.what();
    } catch (...) {
    }
    if constexpr (!std::is_void_v<Result>)
        return Result{};
}
